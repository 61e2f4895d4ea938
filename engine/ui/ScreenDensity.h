#pragma once

namespace Engine {

/// Pixels per inch of the screen, for thresholds the player feels in inches (a drag, a swipe).
/// The input's screen density when the platform reports one; otherwise 160, the density at which
/// a desktop window of phone size feels like a phone under the mouse.
class ScreenDensity {
public:
    static constexpr float FallbackPixelsPerInch = 160.0f;
    static float PixelsPerInch();
    /// `inches` in pixels at the current density.
    static float InchesToPixels(float inches) { return inches * PixelsPerInch(); }
};

}  // namespace Engine
