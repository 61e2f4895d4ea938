/*
 * Hands web addresses to an installed handler, or notes them in a list when none is set. Open runs
 * IsWebAddress first, so refused text reaches neither. The handler and the list are process-wide
 * and shared by the static methods.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace Engine {
namespace {

UrlOpener::Handler& InstalledHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

std::vector<std::string>& RecordedAddresses() {
    static std::vector<std::string> recorded;
    return recorded;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, and a plain char above
               // 0x7f can be negative.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

/// The refused text as it may go into a log line: control characters shown as '?', and cut short.
std::string Printable(std::string_view text) {
    constexpr std::size_t MaxShown = 200;
    std::string shown(text.substr(0, MaxShown));
    // Works on the cut copy, so a 250-byte text is logged as 200 bytes plus three dots.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > MaxShown) shown += "...";
    return shown;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // With the scheme cut off, a rest such as "?q" names no host and is refused.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // Bytes from 0x80 up pass, because the cast keeps them above 0x20.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open \"{}\": only http:// and https:// web addresses are opened", Printable(url));
        return false;
    }
    const std::string address(url);
    if (const Handler& handler = InstalledHandler()) {
        Log::Info("Opening {} in the browser", address);
        const bool opened = handler(address);
        if (!opened) Log::Warning("The desktop could not open {}", address);
        return opened;
    }
    Log::Info("No browser here: {} noted instead of opened", address);
    // The caller gets true here although nothing was opened; repeated addresses are each kept.
    RecordedAddresses().push_back(address);
    return true;
}

// An empty handler switches Open back to recording.
void UrlOpener::SetHandler(Handler handler) { InstalledHandler() = std::move(handler); }
bool UrlOpener::HasHandler() { return static_cast<bool>(InstalledHandler()); }
const std::vector<std::string>& UrlOpener::Recorded() { return RecordedAddresses(); }
void UrlOpener::ClearRecorded() { RecordedAddresses().clear(); }

}  // namespace Engine
