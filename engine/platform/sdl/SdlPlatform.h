#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/Application.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/gl/Draw2D.h"
#include "engine/render/gl/RgbaImage.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class GlRenderer;

struct WindowOptions {
    /// Size in the desktop's units (pixels unless the desktop scales); a phone held upright.
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
    bool Vsync = true;
    bool Resizable = true;
    /// Not shown on the desktop (the window still renders; tests and screenshots use it).
    bool Hidden = false;
    /// Escape quits (desktops); phones use it as the back button instead.
    bool QuitOnEscape = true;
    /// Losing the focus pauses the game, as a phone does when another app comes up.
    bool PauseOnFocusLoss = true;
    /// Ask for OpenGL ES 3.0 first, what phones speak (desktop drivers that offer it too draw the
    /// same picture with it); OpenGL 3.3 core when it cannot be had. Otherwise the other way round.
    /// Builds against the GLES library (QUORVANE_GLES) ask for it first by default.
#if defined(QUORVANE_GLES)
    bool Gles = true;
#else
    bool Gles = false;
#endif
    std::string Title = "Quorvane";
    /// A window nobody can see (SDL's offscreen or dummy driver) is fine: pictures and
    /// measurements. Otherwise Create refuses such a driver unless SDL_VIDEODRIVER names it.
    bool AllowInvisible = false;
};

/// The game's window on SDL2: an OpenGL 3.3 core context (GLES 3.0 where that is all there is),
/// the event pump feeding Input, focus and minimising as app pause and resume, quitting, gamepad
/// rumble behind Input::RumbleGamepad, the renderer and the 2D layer, screenshots. Plugs into the
/// frame loop as its FramePlatform. One per process, main thread only.
class SdlPlatform final : public FramePlatform {
public:
    /// Opens the window and its context; nullptr (and `error` says why) when there is no display
    /// or no suitable GL.
    static std::unique_ptr<SdlPlatform> Create(const WindowOptions& options, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Hooks the platform into `app` and sets up Input (screen size and density, the mouse as a
    /// touch, rumble). Call after the Application is made (it resets Input).
    void Attach(Application& app);

    void PollEvents(Application& app) override;
    void WaitWhilePaused(Application& app, Scene& scene) override;
    void Render(Scene& scene) override;
    void UpdateAudio(Scene& scene, float realDeltaSeconds) override;

    /// Called every frame before drawing, to fill the 2D layer (the user interface). The list is
    /// cleared before each call.
    void SetOverlayBuilder(std::function<void(Draw2D& list, int widthPixels, int heightPixels)> builder);
    /// Developer tools: `eventHook` sees every window event first and keeps it from the game by
    /// returning true; `drawHook` draws over the finished frame, before it is shown (and before
    /// a screenshot is taken of it).
    void SetDeveloperHooks(std::function<bool(const SDL_Event& event)> eventHook,
                           std::function<void(int widthPixels, int heightPixels)> drawHook);
    void* GlContext() const { return context; }

    /// Called every frame after rendering, with the scene and the real frame time (the audio
    /// backend's update).
    void SetAudioUpdate(std::function<void(Scene& scene, float realDeltaSeconds)> update);

    /// The next rendered frame is also written to `file` as a PNG.
    void RequestScreenshot(std::filesystem::path file);
    /// The last frame's picture when it was asked for with `CaptureNextFrame` (tests).
    void CaptureNextFrame() { captureNext = true; }
    const RgbaImage& CapturedFrame() const { return captured; }

    /// Drawable size in pixels.
    glm::ivec2 PixelSize() const;
    /// The part of the screen free of notches and rounded corners, in pixels from the bottom-left.
    /// SDL 2 reports none on desktops, so this is the whole drawable there.
    Rect2D SafeArea() const;
    GlRenderer& Renderer() { return *renderer; }
    SDL_Window* Window() const { return window; }
    /// "OpenGL 3.3 (Mesa ...)" and the like.
    const std::string& GlDescription() const { return glDescription; }
    bool IsGles() const { return gles; }

private:
    SdlPlatform() = default;
    void UpdateGeometry();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = false;
    bool minimised = false;
    /// The window showed again or changed size since the last look: it must be drawn.
    bool exposed = false;
    std::string glDescription;
    std::unique_ptr<GlRenderer> renderer;
    SdlInput input;
    Draw2D overlay;
    std::function<void(Draw2D&, int, int)> overlayBuilder;
    std::function<void(Scene&, float)> audioUpdate;
    std::function<bool(const SDL_Event&)> developerEvents;
    std::function<void(int, int)> developerDraw;
    std::optional<std::filesystem::path> screenshotFile;
    bool captureNext = false;
    RgbaImage captured;
};

} // namespace Engine
