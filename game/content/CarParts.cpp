/*
 * Turns a few measurements of a car into polygons, extrusions and cylinders added to the caller's
 * MeshKit, which is the only thing these functions change. Solid parts are side profiles in (z, y)
 * extruded across the car's width, or cylinders turned from the y axis. Flat parts are single
 * polygons lifted slightly off the surface beneath, and mirrored parts come from a loop over the
 * signs -1 and +1.
 */
#include "game/content/CarParts.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"

namespace Quorvane::Content::CarParts {

namespace {

/// How far decals stand off their surface: enough not to flicker at the match camera's distance.
constexpr float DecalLift = 0.006f;

}  // namespace

// `normal` and `right` may have any length but must not be zero or parallel, since both they and
// their cross product are normalised. `right` is not squared up against `normal`, so a slanted one
// gives a slanted plate.
void Plate(MeshKit& kit, const glm::vec3& centre, const glm::vec3& normal, const glm::vec3& right, float width,
           float height, const Engine::Color& color) {
    const glm::vec3 n = glm::normalize(normal);
    const glm::vec3 r = glm::normalize(right) * (width * 0.5f);
    const glm::vec3 u = glm::normalize(glm::cross(n, glm::normalize(right))) * (height * 0.5f);
    const glm::vec3 c = centre + n * DecalLift;
    kit.Polygon({c - r - u, c - r + u, c + r + u, c + r - u}, n, color);
}

// Plate adds the lift itself, so the centre goes in at exactly halfWidth.
void SidePlates(MeshKit& kit, float halfWidth, float z, float y, float length, float height, const Engine::Color& color) {
    for (float s : {-1.0f, 1.0f})
        Plate(kit, {s * halfWidth, y, z}, {s, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, length, height, color);
}

void SidePolygons(MeshKit& kit, float halfWidth, const std::vector<glm::vec2>& cornersZy, const Engine::Color& color) {
    for (float s : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> corners;
        // The pairs hold z first, hence c.y before c.x. The lift is added here because Polygon
        // gets the corners directly. Both sides use one corner order, which runs opposite ways
        // seen from outside; the normal tells them apart.
        for (const glm::vec2& c : cornersZy) corners.emplace_back(s * (halfWidth + DecalLift), c.y, c.x);
        kit.Polygon(corners, {s, 0.0f, 0.0f}, color);
    }
}

void Shell(MeshKit& kit, float width, float length, float bottomY, float topY, const Engine::Color& paint, float noseDrop,
           float noseRun, float chamfer) {
    const float h = length * 0.5f;
    // Caps the chamfer at 40% of the height so the cut edges cannot meet: a shell 0.1 high asked
    // for 0.06 gets 0.04. `noseDrop` must stay below the height less this chamfer, or the front
    // edge folds over.
    const float c = std::min(chamfer, 0.4f * (topY - bottomY));
    const std::vector<glm::vec2> profile = {
        {-h, bottomY + c},    {-h + c, bottomY},          {h - c, bottomY},          {h, bottomY + c},
        {h, topY - noseDrop}, {h - noseRun, topY},        {-h + 0.07f, topY},        {-h, topY - 0.05f},
    };
    kit.Extrude(Place(), profile, width, paint, c);
}

void Cabin(MeshKit& kit, const CabinShape& s, const Engine::Color& paint, const Engine::Color& glass) {
    const std::vector<glm::vec2> profile = {
        {s.RearBottomZ, s.BottomY}, {s.FrontBottomZ, s.BottomY}, {s.FrontTopZ, s.TopY}, {s.RearTopZ, s.TopY}};
    kit.Extrude(Place(), profile, s.Width, paint, s.Chamfer);

    const float height = s.TopY - s.BottomY;
    // These give the z of the slanted rear and front edges at height y, so the side windows follow
    // the slope. TopY must differ from BottomY, as the height is the divisor.
    const auto rearZ = [&](float y) { return s.RearBottomZ + (s.RearTopZ - s.RearBottomZ) * (y - s.BottomY) / height; };
    const auto frontZ = [&](float y) { return s.FrontBottomZ + (s.FrontTopZ - s.FrontBottomZ) * (y - s.BottomY) / height; };
    // The margin keeps glass off the chamfered edges. With the default shape it is 0.085, so the
    // side windows run from y = 0.585 to 0.735.
    const float m = s.Chamfer + 0.035f;
    const float ya = s.BottomY + m, yb = s.TopY - m;
    if (s.Pillar) {
        // The pillar is centred on the top edge of the glass, where the cabin is usually shortest,
        // and stands upright. By default mid is about -0.23 and both panes are about 0.18 long at
        // the top.
        const float mid = 0.5f * (rearZ(yb) + frontZ(yb));
        const float gap = 0.03f;
        SidePolygons(kit, s.Width * 0.5f, {{rearZ(ya) + m, ya}, {mid - gap, ya}, {mid - gap, yb}, {rearZ(yb) + m, yb}}, glass);
        SidePolygons(kit, s.Width * 0.5f, {{mid + gap, ya}, {frontZ(ya) - m, ya}, {frontZ(yb) - m, yb}, {mid + gap, yb}}, glass);
    } else {
        SidePolygons(kit, s.Width * 0.5f, {{rearZ(ya) + m, ya}, {frontZ(ya) - m, ya}, {frontZ(yb) - m, yb}, {rearZ(yb) + m, yb}},
                     glass);
    }

    // Windscreen and rear window: on the slanted faces, inset from their edges.
    const float x = s.Width * 0.5f - s.Chamfer - 0.05f;
    for (bool front : {true, false}) {
        const glm::vec2 a = front ? glm::vec2(s.FrontBottomZ, s.BottomY) : glm::vec2(s.RearBottomZ, s.BottomY);
        const glm::vec2 b = front ? glm::vec2(s.FrontTopZ, s.TopY) : glm::vec2(s.RearTopZ, s.TopY);
        const glm::vec2 d = b - a;
        glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x));
        // The perpendicular can point into the cabin, so it is flipped until its z part faces
        // forward for the windscreen and backward for the rear window. Here x holds z, which is
        // why the 3D normal swaps the two.
        if ((n.x > 0.0f) != front) n = -n;
        const glm::vec3 normal(0.0f, n.y, n.x);
        const glm::vec2 p0 = a + d * 0.14f + n * DecalLift;
        const glm::vec2 p1 = a + d * 0.86f + n * DecalLift;
        kit.Polygon({{-x, p0.y, p0.x}, {x, p0.y, p0.x}, {x, p1.y, p1.x}, {-x, p1.y, p1.x}}, normal, glass);
    }
}

void Lights(MeshKit& kit, float x, float y, float z, float width, float height, const Engine::Color& color) {
    const float facing = z >= 0.0f ? 1.0f : -1.0f;
    for (float s : {-1.0f, 1.0f})
        Plate(kit, {s * x, y, z}, {0.0f, 0.0f, facing}, {1.0f, 0.0f, 0.0f}, width, height, color);
}

void RoundLights(MeshKit& kit, float x, float y, float z, float radius, const Engine::Color& color) {
    const float facing = z >= 0.0f ? 1.0f : -1.0f;
    const glm::quat turn = Engine::Rotation::FromToRotation({0, 1, 0}, {0, 0, facing});
    for (float s : {-1.0f, 1.0f}) kit.Cylinder(Place({s * x, y, z}, turn), radius, radius, 0.035f, color, 8, true);
}

void Disc(MeshKit& kit, const glm::vec3& centre, const glm::vec3& axis, float radius, float thickness,
          const Engine::Color& tyre, const Engine::Color& hub, int segments) {
    const glm::vec3 a = glm::normalize(axis);
    const glm::quat turn = Engine::Rotation::FromToRotation({0, 1, 0}, a);
    kit.Cylinder(Place(centre - a * (thickness * 0.5f), turn), radius, radius, thickness, tyre, segments);
    // The hub starts 0.01 before the tyre and ends 0.01 after it, so its faces never share a plane
    // with the tyre's. For a thickness of 0.12 the tyre spans -0.06 to 0.06 and the hub -0.07 to
    // 0.07.
    kit.Cylinder(Place(centre - a * (thickness * 0.5f + 0.01f), turn), radius * 0.55f, radius * 0.55f, thickness + 0.02f, hub,
                 segments, true);
}

}  // namespace Quorvane::Content::CarParts
