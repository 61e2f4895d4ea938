/*
 * Lets SDL open the game's URLs when it runs a desktop video driver, and otherwise leaves no
 * handler set.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include <string_view>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace Engine {

void InstallSdlUrlOpener() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A string_view must not be built from null, so a missing driver becomes an empty name.
    const std::string_view name = driver != nullptr ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy") {
        UrlOpener::SetHandler(nullptr);
        return;
    }
    UrlOpener::SetHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Warning("SDL could not open the address: {}", SDL_GetError());
        return false;
    });
}

void RemoveSdlUrlOpener() { UrlOpener::SetHandler(nullptr); }

}  // namespace Engine
