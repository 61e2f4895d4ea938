#pragma once

#include <limits>

namespace Engine::Mathf {

inline constexpr float Pi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = Pi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
/// The smallest positive float (a denormal), not the machine epsilon: the floor under which a
/// difference counts as nothing at all.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

float Abs(float value);
int Abs(int value);
float Min(float a, float b);
float Max(float a, float b);
int Min(int a, int b);
int Max(int a, int b);

/// `value` limited to [min, max]; with min > max the result is min.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

/// a + (b - a) * t with t limited to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where `value` lies between a and b as a fraction limited to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// `current` moved towards `target` by at most `maxDelta` (never past it).
float MoveTowards(float current, float target, float maxDelta);

/// True when a and b are equal up to a relative tolerance of 1e-6 (absolute near zero).
bool Approximately(float a, float b);
/// +1 for zero and positive values, -1 for negative ones.
float Sign(float value);
/// `t` wrapped into [0, length): Repeat(370, 360) = 10, Repeat(-10, 360) = 350.
float Repeat(float t, float length);
/// The shortest signed difference target - current between two angles in degrees, in (-180, 180].
float DeltaAngle(float currentDegrees, float targetDegrees);

/// Rounds to the nearest integer; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4,
/// -2.5 -> -2). Values beyond the int range saturate; NaN gives 0.
int RoundToInt(float value);
/// Rounds to the nearest whole number; an exact half goes to the even neighbour.
double RoundHalfToEven(double value);
/// Rounds to `decimals` digits after the point (0 to 15), ties to even: the value is scaled by
/// 10^decimals, rounded half to even, and scaled back, so 0.125 -> 0.12 for two decimals.
double RoundHalfToEven(double value, int decimals);

}  // namespace Engine::Mathf
