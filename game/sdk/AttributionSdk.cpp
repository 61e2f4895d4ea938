/*
 * Logs the start on first activation; the flag makes later activations do nothing.
 */
#include "game/sdk/AttributionSdk.h"

#include "engine/core/Log.h"

namespace Quorvane::Sdk {

void AttributionSdk::OnEnable() {
    if (started) return;
    started = true;
    Engine::Log::Info("Attribution SDK started");
}

}  // namespace Quorvane::Sdk
