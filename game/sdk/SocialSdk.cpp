/*
 * Imitates initialisation by posting its end to the main scheduler, and keeps the flags and counts
 * that tests read.
 */
#include "game/sdk/SocialSdk.h"

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"

namespace Quorvane::Sdk {

SocialSdk& SocialSdk::Instance() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::Reset() {
    // Outdates completions still queued: one posted at generation 1 finds 2 and returns without
    // setting `initialized` or calling back.
    ++generation;
    initializationFails = false;
    initialized = false;
    activations = 0;
    inits = 0;
    hideCallback = nullptr;
}

void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHideGame) {
    ++inits;
    // An empty callback leaves the earlier one in place.
    if (onHideGame) hideCallback = std::move(onHideGame);
    Engine::Scheduler::Main().Post([this, gen = generation, done = std::move(onInitComplete)] {
        if (gen != generation) return;
        // Read when the task runs, so a failure set after `Init` still counts.
        if (!initializationFails) initialized = true;
        if (done) done();
    });
}

void SocialSdk::ActivateApp() {
    if (!initialized) {
        Engine::Log::Warning("Social SDK: app activation before initialisation is ignored");
        return;
    }
    ++activations;
    Engine::Log::Info("Social SDK: app activated");
}

void SocialSdk::SimulateHideGame(bool isGameShown) {
    if (hideCallback) hideCallback(isGameShown);
}

}  // namespace Quorvane::Sdk
