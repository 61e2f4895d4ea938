#pragma once

namespace Quorvane::Sdk {

/// Our stand-in for the haptics plug-in: the two taps the game asks for. On a phone they would
/// be the device's vibration motor; on a desktop they become a rumble of the first connected
/// gamepad (through the engine's input layer), and without a pad nothing happens. A rumble the
/// pad refuses is not an error. Main thread only.
class Haptics {
public:
    /// Length of one light tap, in milliseconds.
    static constexpr int LightTapDurationMs = 20;
    /// Length of one heavy tap, in milliseconds.
    static constexpr int HeavyTapDurationMs = 80;

    /// Rumble strengths (0 .. 1) of the low- and high-frequency motors for each tap.
    static constexpr float LightTapLowFrequency = 0.15f;
    static constexpr float LightTapHighFrequency = 0.45f;
    static constexpr float HeavyTapLowFrequency = 0.9f;
    static constexpr float HeavyTapHighFrequency = 0.6f;

    /// A short, soft tap (the turn feedback while drifting).
    static void LightTap();
    /// A strong tap (collisions and rocket hits).
    static void HeavyTap();
};

}  // namespace Quorvane::Sdk
