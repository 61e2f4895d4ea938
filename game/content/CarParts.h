#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "game/content/MeshKit.h"

/// The parts the skins are made of: shells, cabins with their windows, lights, flat decals. All
/// in the car's own space: x right, y up, z forward, the ground at y = 0.
namespace Quorvane::Content::CarParts {

inline Engine::Color Hex(std::uint32_t rgb) { return Engine::Color::FromHex(rgb); }

// The colours every skin shares.
inline const Engine::Color Glass = Hex(0x26364f);
inline const Engine::Color Trim = Hex(0x2c2f36);
inline const Engine::Color Chrome = Hex(0xdfe5ec);
inline const Engine::Color HeadLight = Hex(0xfff3c4);
inline const Engine::Color TailLight = Hex(0xff3b4e);
inline const Engine::Color Black = Hex(0x1d1f24);
inline const Engine::Color White = Hex(0xf7f8fb);

/// A flat decal facing `normal`, just off the surface it lies on: `width` along `right`,
/// `height` along the cross of normal and right.
void Plate(MeshKit& kit, const glm::vec3& centre, const glm::vec3& normal, const glm::vec3& right, float width,
           float height, const Engine::Color& color);
/// A decal on a side of the car: the same quad on the left (x = -halfWidth) and the right
/// (x = +halfWidth), centred at (z, y) of the side.
void SidePlates(MeshKit& kit, float halfWidth, float z, float y, float length, float height, const Engine::Color& color);
/// A decal given by its corners in the side view (z, y), on both sides at ±halfWidth.
void SidePolygons(MeshKit& kit, float halfWidth, const std::vector<glm::vec2>& cornersZy, const Engine::Color& color);

/// The body below the belt line: a box-like side profile from the rear (z = -length / 2) to the
/// front, from `bottomY` to `topY`, its nose cut down by `noseDrop` over `noseRun`, its edges
/// chamfered.
void Shell(MeshKit& kit, float width, float length, float bottomY, float topY, const Engine::Color& paint,
           float noseDrop = 0.08f, float noseRun = 0.16f, float chamfer = 0.06f);

/// A cabin: its side view a trapezoid from (rearBottomZ .. frontBottomZ) at `bottomY` to
/// (rearTopZ .. frontTopZ) at `topY`, `width` across, with a windscreen, a rear window and side
/// windows (split by a pillar when `pillar`).
struct CabinShape {
    float Width = 0.8f;
    float BottomY = 0.5f;
    float TopY = 0.82f;
    float RearBottomZ = -0.6f;
    float FrontBottomZ = 0.25f;
    float RearTopZ = -0.5f;
    float FrontTopZ = 0.0f;
    float Chamfer = 0.05f;
    bool Pillar = true;
};
void Cabin(MeshKit& kit, const CabinShape& shape, const Engine::Color& paint, const Engine::Color& glass = Glass);

/// A pair of lights on the front (`z` > 0, facing +z) or the back (`z` < 0, facing -z), at
/// ±x, height y.
void Lights(MeshKit& kit, float x, float y, float z, float width, float height, const Engine::Color& color);
/// Round lights: a pair of small discs.
void RoundLights(MeshKit& kit, float x, float y, float z, float radius, const Engine::Color& color);

/// A spare wheel or any other disc on an axis: a short cylinder with a hub, along `axis`.
void Disc(MeshKit& kit, const glm::vec3& centre, const glm::vec3& axis, float radius, float thickness,
          const Engine::Color& tyre, const Engine::Color& hub, int segments = 12);

}  // namespace Quorvane::Content::CarParts
