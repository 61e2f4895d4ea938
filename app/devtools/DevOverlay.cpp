/*
 * Puts a Dear ImGui window over the game through two platform hooks, one for events and one for
 * drawing. HandleEvent toggles the window and decides which input the game no longer gets; Draw
 * keeps the frame average and the file watch going even while the window is closed, and builds the
 * window only when open. Edits go through a copy of the reloader's document and take effect only
 * if Apply accepts them. The ImGui context and both backends live exactly as long as this object.
 */
#include "app/devtools/DevOverlay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/TuningReloader.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"

namespace Quorvane::App {

namespace {

/// Frames between two looks at the tuning asset on disk (half a second at 60 frames a second).
constexpr int PollFrames = 30;

}  // namespace

DevOverlay::DevOverlay(Engine::SdlPlatform& sdl, Engine::Application& application, TuningReloader& tuning)
    : platform(sdl), app(application), reloader(tuning) {
    IMGUI_CHECKVERSION();
    // The context comes first, since the style, the IO settings and both backends work on it.
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    ImGui_ImplSDL2_InitForOpenGL(platform.Window(), platform.GlContext());
    // The GLSL version line has to suit the context: ES 3.0 or desktop 3.3 core.
    ImGui_ImplOpenGL3_Init(platform.IsGles() ? "#version 300 es" : "#version 330 core");
    // Hooked up last, so no callback can run before ImGui is ready. Both lambdas hold `this`,
    // which is why the overlay must stay at one address.
    platform.SetDeveloperHooks([this](const SDL_Event& event) { return HandleEvent(event); },
                               [this](int width, int height) { Draw(width, height); });
}

DevOverlay::~DevOverlay() {
    // Unhooked first, so that no event or drawing reaches a backend already shut down; then the
    // rest is taken down in the reverse of the order it was set up. The platform's GL context must
    // still exist here.
    platform.SetDeveloperHooks({}, {});
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    // Repeats are left out, or holding F1 would flip the window open and shut.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        open = !open;
        return true;
    }
    if (!open) return false;
    // ImGui sees every event while open, including those the game gets too; its capture flags then
    // decide whether the game is kept from this one. True means the event is used up.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                       event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL;
    const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // The game keeps what the overlay does not want: steering goes on while it is open.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DevOverlay::Draw(int widthPixels, int heightPixels) {
    (void)widthPixels;
    (void)heightPixels;
    const double frameMs = static_cast<double>(Engine::Time::UnscaledDeltaTime()) * 1000.0;
    // A moving average in which each new frame weighs 5 percent: an average of 16 ms and a frame
    // of 36 ms give 15.2 + 1.8 = 17 ms. The first frame is taken as it is, so the figure does not
    // climb slowly from 0.
    averageFrameMs = averageFrameMs <= 0.0 ? frameMs : averageFrameMs * 0.95 + frameMs * 0.05;
    // The counter starts at 0, so the first drawing polls at once and then every thirtieth does.
    // It comes before the check of `open`, so a changed file is applied with the window closed as
    // well.
    if (--framesToPoll <= 0) {
        framesToPoll = PollFrames;
        reloader.Poll();
    }
    if (!open) return;
    // Both backends prepare their part before ImGui::NewFrame, which uses the display size and
    // input they set. Each NewFrame needs its Render, so the return for a closed window has to
    // stay above this.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Only a starting place and size: once the window has been shown, moving or resizing it holds
    // for the rest of the run.
    ImGui::SetNextWindowPos({12.0f, 12.0f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420.0f, 560.0f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    if (ImGui::Begin("Live tuning (F1)")) {
        DrawFigures();
        DrawTuning();
    }
    // End is due even when Begin returned false for a collapsed window, so it stands outside the
    // condition.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawFigures() {
    if (!ImGui::CollapsingHeader("Frame and physics", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const Engine::RenderStats& render = platform.Renderer().Stats();
    // Frames per second come from the averaged time, 20 ms giving 50, with 0 shown while there is
    // no average yet.
    ImGui::TextWrapped("frame %.2f ms (%.1f per second), game time %.1f s", averageFrameMs,
                averageFrameMs > 0.0 ? 1000.0 / averageFrameMs : 0.0, Engine::Time::GameTime());
    ImGui::TextWrapped("draw calls %d, batches %d, instances %d, triangles %d", render.DrawCalls, render.Batches,
                render.Instances, render.Triangles);
    ImGui::TextWrapped("particles %d, labels %d, uploads %d", render.Particles, render.Labels, render.UploadedInstances);
    const Engine::PhysicsWorld::Statistics physics = app.GetScene().System<Engine::PhysicsWorld>().GetStatistics();
    ImGui::TextWrapped("physics: %d objects, %d awake, %d resting out of the world", physics.CollisionObjects,
                physics.ActiveObjects, physics.RestingObjects);
    // The cast makes the step count match %llu whatever integer type it is stored in.
    ImGui::TextWrapped("contacts: %d manifolds, %d touching pairs; step %llu", physics.Manifolds, physics.TouchingPairs,
                static_cast<unsigned long long>(physics.Steps));
}

void DevOverlay::DrawTuning() {
    if (!ImGui::CollapsingHeader("Tuning asset", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::TextWrapped("%s (applied %d times)", reloader.File().string().c_str(), reloader.Reloads());
    // Reads the file whether or not its stamp has changed, which also brings back the file's
    // values after edits made here.
    if (ImGui::Button("Reload now")) reloader.Reload();
    ImGui::SameLine();
    ImGui::TextDisabled("the file is watched");
    if (!reloader.LastError().empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
        ImGui::TextWrapped("Refused, the running values stay: %s", reloader.LastError().c_str());
        ImGui::PopStyleColor();
    }
    // Refilled from `filter` on each drawing. The buffer leaves room for 63 characters and the
    // ending zero, and snprintf cuts anything longer.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s", filter.c_str());
    if (ImGui::InputText("filter", text.data(), text.size())) filter = text.data();

    ImGui::BeginChild("values", {0.0f, 0.0f}, true);
    // The field's name needs room beside its box.
    ImGui::PushItemWidth(-210.0f);
    // A copy, so a refused edit leaves the reloader's document alone and the old value is back in
    // the next frame. A null document, from an asset that did not parse at start, simply lists
    // nothing.
    nlohmann::ordered_json edited = reloader.Document();
    bool changed = false;
    for (auto& [key, value] : edited.items()) {
        // A plain, case-sensitive search anywhere in the key; an empty filter shows all.
        if (!filter.empty() && key.find(filter) == std::string::npos) continue;
        // The numbers and switches of the asset; lists, names and curves are edited in the file.
        if (value.is_boolean()) {
            bool on = value.get<bool>();
            if (ImGui::Checkbox(key.c_str(), &on)) {
                value = on;
                changed = true;
            }
        } else if (value.is_number_integer()) {
            int number = value.get<int>();
            ImGui::InputInt(key.c_str(), &number);
            // Taken over only when the box is left after an edit; otherwise typing 120 would apply
            // 1 and 12 on the way.
            if (ImGui::IsItemDeactivatedAfterEdit()) {
                value = number;
                changed = true;
            }
        } else if (value.is_number_float()) {
            float number = value.get<float>();
            ImGui::InputFloat(key.c_str(), &number, 0.0f, 0.0f, "%.4f");
            if (ImGui::IsItemDeactivatedAfterEdit()) {
                value = number;
                changed = true;
            }
        }
    }
    ImGui::PopItemWidth();
    ImGui::EndChild();
    // Applied once after the loop, because the check covers the whole document and not a single
    // key.
    if (changed) reloader.Apply(edited);
}

}  // namespace Quorvane::App
