/*
 * Starts the connectivity worker before looking for the application, so the worker runs even when
 * the missing application stops the scene load.
 */
#include "game/core/Loading.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/core/Pinger.h"

namespace Quorvane::Core {

void Loading::Start() {
    Pinger::StartWorker();
    Engine::Application* app = Engine::Application::Current();
    if (!app) {
        Engine::Log::Error("Loading: no application to load {} into", MainSceneName);
        return;
    }
    app->LoadScene(MainSceneName);
}

}  // namespace Quorvane::Core
