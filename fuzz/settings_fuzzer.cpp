// The deployment settings (settings.json), which hold the ad account's keys. Properties: every
// refusal is a ConfigError naming the file that never shows a piece of the account's values (the
// fuzzer starts from the shipped file, so they are in most inputs) nor the text the parser read
// last; accepted settings hold two probe addresses or none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "ShippedSettings.h"
#include "engine/core/Log.h"
#include "game/configuration/ConfigError.h"
#include "game/configuration/DeploymentSettings.h"

void QuorvaneFuzz::SilenceLog() { Engine::Log::SetLevel(Engine::LogLevel::Off); }

namespace {

// Every 8-character piece of the shipped account values.
std::vector<std::string> SecretPieces() {
    const auto shipped = nlohmann::json::parse(ShippedSettingsText);
    std::vector<std::string> pieces;
    for (const auto& [key, value] : shipped["ads"].items()) {
        const std::string secret = value.get<std::string>();
        for (std::size_t i = 0; i + 8 <= secret.size(); ++i) pieces.push_back(secret.substr(i, 8));
    }
    return pieces;
}

// Whether the message can be checked for account values: it may name the input's keys as a path
// (a key is the file's own word for a field, not a value), so an input whose keys hold a piece of
// an account value, or the characters a path escapes, is left out. A key is any string literal
// followed by a colon.
bool KeysAreClean(std::string_view text, const std::vector<std::string>& pieces) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) break;
        std::size_t after = end + 1;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\n' || text[after] == '\t' || text[after] == '\r'))
            ++after;
        if (after < text.size() && text[after] == ':') {
            const auto key = nlohmann::json::parse(text.substr(i, end + 1 - i), nullptr, false);
            // A key that does not even decode is shown as nothing the parser could read: fine.
            if (key.is_string()) {
                const std::string name = key.get<std::string>();
                if (name.find_first_of("~/") != std::string::npos) return false;
                for (const std::string& piece : pieces)
                    if (name.find(piece) != std::string::npos) return false;
                if (name.find("last read") != std::string::npos) return false;
            }
        }
        i = end;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuorvaneFuzz::SilenceLog(), true);
    (void)quiet;
    using namespace Quorvane::Configuration;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const DeploymentSettings settings = DeploymentSettings::Parse(text);
        const auto probes = settings.EchoServers().size();
        QuorvaneFuzz::Check(probes == 0 || probes == 2, "two probe addresses or none");
        QuorvaneFuzz::Check(settings.StorePageLink().rfind("https://", 0) == 0, "the store page is https");
    } catch (const ConfigError& error) {
        const std::string_view message = error.what();
        QuorvaneFuzz::Check(message.rfind("settings.json: ", 0) == 0, "a refusal names the file", message);
        static const std::vector<std::string> pieces = SecretPieces();
        if (!KeysAreClean(text, pieces)) return 0;
        for (const std::string& piece : pieces)
            QuorvaneFuzz::Check(message.find(piece) == std::string_view::npos, "a refusal never shows an account value",
                                message);
        QuorvaneFuzz::Check(message.find("last read") == std::string_view::npos, "a syntax error never quotes the file",
                            message);
    }
    return 0;
}
