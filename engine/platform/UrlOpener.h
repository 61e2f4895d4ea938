#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Opens web addresses in the player's browser (the legal pages, the game's store page). Only an
/// http:// or https:// address with a host and without spaces or control characters is handed
/// over; anything else is refused with a warning in the log and nothing is started.
///
/// The window's platform installs the real opener (SDL's, which starts the desktop's URL handler
/// directly, never through a shell). Without one, in headless runs and tests, a stand-in takes
/// the address instead: it logs it and keeps it in `Recorded`. The game keeps running either way;
/// whether a browser comes up is the desktop's business. Main thread only.
class UrlOpener {
public:
    UrlOpener() = delete;

    /// Hands `url` to the installed opener; returns whether the opener took it (true). Installed
    /// by the platform; nullptr brings the recording stand-in back.
    using Handler = std::function<bool(const std::string& url)>;

    /// True for "http://host..." or "https://host..." (scheme in any case) with a non-empty host
    /// and no character at or below a space, nor DEL.
    static bool IsWebAddress(std::string_view url);

    /// Opens `url` when it is a web address (see IsWebAddress), else logs "Refused to open ..."
    /// and does nothing. Returns whether the address was handed over.
    static bool Open(std::string_view url);

    static void SetHandler(Handler handler);
    static bool HasHandler();

    /// Addresses the stand-in took since the last ClearRecorded, oldest first.
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
};

}  // namespace Engine
