#include "game/sdk/Haptics.h"

#include "engine/input/Input.h"

namespace Quorvane::Sdk {

namespace {

void Rumble(float lowFrequency, float highFrequency, int durationMs) {
    // Asking a missing pad is harmless (Input checks), but skipping it keeps the intent plain.
    if (!Engine::Input::GamepadConnected()) return;
    Engine::Input::RumbleGamepad(lowFrequency, highFrequency, static_cast<float>(durationMs) / 1000.0f);
}

}  // namespace

void Haptics::LightTap() { Rumble(LightTapLowFrequency, LightTapHighFrequency, LightTapDurationMs); }

void Haptics::HeavyTap() { Rumble(HeavyTapLowFrequency, HeavyTapHighFrequency, HeavyTapDurationMs); }

}  // namespace Quorvane::Sdk
