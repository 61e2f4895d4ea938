#pragma once

// The window the renderer's tests draw in.

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace Testing {

/// A window of `width` × `height` for a test: frames back to back (no vsync), a fixed size, never
/// paused by the focus. `allowInvisible`: SDL's offscreen or dummy driver will do (the test
/// only reads pixels back).
inline Engine::WindowOptions TestWindowOptions(int width, int height, bool allowInvisible = true) {
    Engine::WindowOptions options;
    options.Width = width;
    options.Height = height;
    options.Vsync = false;
    options.Resizable = false;
    options.PauseOnFocusLoss = false;
    options.AllowInvisible = allowInvisible;
    return options;
}

/// The window made with `options` and attached to `app`; null, with the reason in `error`, where
/// there is no display (the caller skips its test then).
inline std::unique_ptr<Engine::SdlPlatform> OpenTestWindow(Engine::Application& app, const Engine::WindowOptions& options,
                                                           std::string& error) {
    auto platform = Engine::SdlPlatform::Create(options, error);
    if (platform) platform->Attach(app);
    return platform;
}

} // namespace Testing
