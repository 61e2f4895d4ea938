#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/render/gl/GlRenderer.h"

namespace Engine {
namespace {

constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

SDL_GLContext MakeContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

} // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options, std::string& error) {
    // A mouse click is the mouse; SDL should not also report it as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(Subsystems) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a usable display SDL falls back to a driver that draws where nobody sees: a game
    // that runs there plays on, invisible, until killed. Only a run that asked for it may.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if ((driverName == "offscreen" || driverName == "dummy") && !options.AllowInvisible) {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!asked || driverName != asked) {
            SDL_QuitSubSystem(Subsystems);
            error = "no display: no usable video driver (SDL could only offer \"" + driverName + "\", which shows nothing)";
            return nullptr;
        }
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into a target of its own that has the depth buffer (see GlFrameTarget);
    // the window only shows the finished frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    platform->window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.Width, options.Height, flags);
    if (!platform->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    platform->context = MakeContext(platform->window, options.Gles);
    platform->gles = options.Gles && platform->context;
    if (!platform->context) {
        // Phones and some embedded drivers only speak GLES; some desktops only desktop GL.
        platform->context = MakeContext(platform->window, !options.Gles);
        platform->gles = !options.Gles && platform->context;
    }
    if (!platform->context) {
        error = std::string("no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(platform->window, platform->context);
    if (options.Vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (!options.Vsync) SDL_GL_SetSwapInterval(0);
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    platform->glDescription = text(GL_VERSION) + " on " + text(GL_RENDERER);
    Log::Info("Window {}x{} with {} (video driver {})", options.Width, options.Height, platform->glDescription,
              SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    platform->renderer = std::make_unique<GlRenderer>();
    if (!platform->renderer->Ready()) {
        error = "the renderer's shaders do not build on " + platform->glDescription;
        return nullptr;
    }
    platform->input.SetQuitOnEscape(options.QuitOnEscape);
    platform->input.SetPauseOnFocusLoss(options.PauseOnFocusLoss);
    platform->UpdateGeometry();
    platform->input.OpenController();
    return platform;
}

SdlPlatform::~SdlPlatform() {
    if (context) SDL_GL_MakeCurrent(window, context);
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    Input::SetRumbleHandler(nullptr);
    RemoveSdlUrlOpener();
    SDL_QuitSubSystem(Subsystems);
}

void SdlPlatform::Attach(Application& app) {
    app.SetPlatform(this);
    Input::SetMouseAsTouch(true);
    Input::SetRumbleHandler([this](float low, float high, float seconds) { return input.Rumble(low, high, seconds); });
    if (input.Controller()) Input::InjectGamepadConnected(true);
    InstallSdlUrlOpener();
    UpdateGeometry();
}

glm::ivec2 SdlPlatform::PixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

Rect2D SdlPlatform::SafeArea() const {
    // SDL 2 has no safe area of its own (notches and rounded corners are a phone's); the phone
    // ports ask their system and report it here.
    const glm::ivec2 size = PixelSize();
    return {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
}

void SdlPlatform::UpdateGeometry() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const glm::ivec2 pixels = PixelSize();
    input.SetGeometry(ww, wh, pixels.x, pixels.y);
    Input::SetScreenSize(pixels.x, pixels.y);
    Input::SetSafeArea(SafeArea());
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
        // SDL measures the desktop's units; the drawable may hold more pixels than that.
        Input::SetScreenDpi(dpi * static_cast<float>(pixels.x) / static_cast<float>(std::max(ww, 1)));
    } else {
        Input::SetScreenDpi(0.0f);
    }
}

void SdlPlatform::PollEvents(Application& app) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            exposed = true;
        if (developerEvents && developerEvents(event)) continue;
        switch (input.Handle(event)) {
        case SdlInput::Action::Quit: app.Quit(0); break;
        case SdlInput::Action::Pause:
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
            app.SetPaused(true);
            break;
        case SdlInput::Action::Resume:
            minimised = false;
            app.SetPaused(false);
            break;
        case SdlInput::Action::Resized: UpdateGeometry(); break;
        case SdlInput::Action::None: break;
        }
    }
}

void SdlPlatform::SetDeveloperHooks(std::function<bool(const SDL_Event&)> eventHook,
                                    std::function<void(int, int)> drawHook) {
    developerEvents = std::move(eventHook);
    developerDraw = std::move(drawHook);
}

void SdlPlatform::WaitWhilePaused(Application& app, Scene& scene) {
    // Half a second at most, so that a quit asked from elsewhere is seen soon.
    exposed = false;
    SDL_WaitEventTimeout(nullptr, 500);
    PollEvents(app);
    if (exposed && app.Paused()) Render(scene);
    exposed = false;
}

void SdlPlatform::SetOverlayBuilder(std::function<void(Draw2D&, int, int)> builder) { overlayBuilder = std::move(builder); }

void SdlPlatform::SetAudioUpdate(std::function<void(Scene&, float)> update) { audioUpdate = std::move(update); }

void SdlPlatform::RequestScreenshot(std::filesystem::path file) { screenshotFile = std::move(file); }

void SdlPlatform::Render(Scene& scene) {
    // A minimised window shows nothing; drawing into it only burns the battery.
    if (minimised && !screenshotFile && !captureNext) return;
    const glm::ivec2 size = PixelSize();
    overlay.Clear();
    if (overlayBuilder) overlayBuilder(overlay, size.x, size.y);
    renderer->Render(scene, size.x, size.y, &overlay);
    // Over the finished frame (and in its picture when one is taken).
    if (developerDraw) developerDraw(size.x, size.y);
    if (screenshotFile || captureNext) {
        RgbaImage image = renderer->ReadPixels(size.x, size.y);
        if (screenshotFile) {
            if (image.SavePng(*screenshotFile)) Log::Info("Screenshot written to {}", screenshotFile->string());
            screenshotFile.reset();
        }
        if (captureNext) {
            captured = std::move(image);
            captureNext = false;
        }
    }
    SDL_GL_SwapWindow(window);
}

void SdlPlatform::UpdateAudio(Scene& scene, float realDeltaSeconds) {
    if (audioUpdate) audioUpdate(scene, realDeltaSeconds);
}

} // namespace Engine
