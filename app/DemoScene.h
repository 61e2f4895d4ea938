#pragma once

namespace Quorvane::Demo {

/// Registers "DemoScene": a stand-in shown by the window until the match can be played from the
/// executable. A 30 x 30 field of hexagon tiles (a few of them colour, sink and rise), six boxes
/// for cars circling over it with name plates and a trail, a camera and a light. It goes once the
/// game's own scene takes over the executable.
void RegisterDemoScene();

/// The demo's field size, for the benchmarks (tiles per side).
inline constexpr int DemoFieldSize = 30;
inline constexpr int DemoCarCount = 6;

} // namespace Quorvane::Demo
