/*
 * Small stateless helpers for clamping, interpolation, angle wrapping and rounding. The angle
 * functions build on Repeat, and the rounding ones share a half-to-even core that works in double.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine::Mathf {

float Abs(float value) { return std::fabs(value); }
int Abs(int value) { return value < 0 ? -value : value; }
float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Also works for a descending range: from 10 to 0, the value 2.5 gives 0.75. Equal ends give 0
// instead of a division by zero.
float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshooting and leaves no rounding residue on arrival.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 around 1000; the Epsilon term is
    // a floor for values near zero.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Zero counts as positive, so the result is never 0.
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Repeat(float t, float length) {
    // floor rounds downwards, so negative input wraps upwards: -30 with length 360 gives 330.
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t; keep the half-open range.
    if (wrapped >= length) return 0.0f;
    return Clamp(wrapped, 0.0f, length);
}

float DeltaAngle(float currentDegrees, float targetDegrees) {
    float delta = Repeat(targetDegrees - currentDegrees, 360.0f);
    // Picks the shorter way round, in (-180, 180]: from 350 to 10 is 20, from 10 to 350 is -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for doubles
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    // An exact tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

double RoundHalfToEven(double value, int decimals) {
    if (decimals < 0 || decimals > 15) {
        throw std::invalid_argument("RoundHalfToEven: decimals must be between 0 and 15");
    }
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Beyond 2^52 every double is already whole: nothing is left to round.
    if (std::fabs(scaled) >= 4503599627370496.0) return value;
    // For example, 0.125 with 2 decimals becomes 12.5, rounds to 12 and returns 0.12.
    return RoundHalfToEven(scaled) / scale;
}

int RoundToInt(float value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfToEven(static_cast<double>(value));
    // Casting a double outside the range of int is undefined, so large values and infinities
    // saturate before the cast.
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(rounded);
}

}  // namespace Engine::Mathf
