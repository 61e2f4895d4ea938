/*
 * Gives the reported screen density, or the fallback when it is not positive.
 */
#include "engine/ui/ScreenDensity.h"

#include "engine/input/Input.h"

namespace Engine {

float ScreenDensity::PixelsPerInch() {
    const float dpi = Input::ScreenDpi();
    return dpi > 0.0f ? dpi : FallbackPixelsPerInch;
}

}  // namespace Engine
