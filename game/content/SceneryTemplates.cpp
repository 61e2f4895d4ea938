/*
 * Makes four outdoor sceneries from code and seeded random numbers. A style function fills a
 * SceneryKit, which gathers lit and glowing geometry in two mesh builders, and an Air with the
 * light and fog. LookOf runs that function once per style and keeps the finished meshes;
 * BuildScenery then puts the shared look on a root object, with the atmosphere, a ground collider
 * and, for the volcano, embers. The random draws come from one generator in program order, so
 * adding or removing a draw changes everything placed after it in that scenery.
 */
#include "game/content/SceneryTemplates.h"

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/Atmosphere.h"
#include "game/content/Content.h"
#include "game/content/ContentAssets.h"
#include "game/content/MeshKit.h"
#include "game/content/TrailTemplates.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;

Color Hex(std::uint32_t rgb) { return Color::FromHex(rgb); }

/// Where the field floats, seen from above: props stay low inside it (they show through the holes
/// the cars eat) and grow taller outside.
constexpr float FieldRadius = 13.0f;

/// Builds one scenery's meshes: `solid` is lit, `glow` (lava, lit windows) is drawn unlit.
struct SceneryKit {
    MeshKit solid;
    // Kept apart because it needs a material of its own. It stays empty in a scenery without
    // glowing parts, and LookOf then makes no mesh from it.
    MeshKit glow;
    // Seeded from the style, so a scenery comes out the same each time the same build of the game
    // makes it.
    std::mt19937 random;

    explicit SceneryKit(unsigned seed) : random(seed) {}

    // The lower bound must not exceed the upper one; the distribution requires it.
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(random); }
    /// A point on the ground at a random angle, `min`..`max` from the middle.
    glm::vec3 Around(float min, float max) {
        const float a = Range(0.0f, 2.0f * Engine::Mathf::Pi);
        // Drawing the square of the distance spreads points evenly over the area; drawing the
        // distance itself would crowd them near the middle. For 6 to 60 the squares run from 36 to
        // 3600, and the halfway value 1818 gives a distance of about 42.6.
        const float r = std::sqrt(Range(min * min, max * max));
        return {std::sin(a) * r, 0.0f, std::cos(a) * r};
    }
    glm::quat Yaw() { return Engine::Rotation::AngleAxis(Range(0.0f, 360.0f), {0, 1, 0}); }
    // Shifts the shade up or down by at most `amount`. It uses up one random number, so callers
    // that want matching parts keep the result and reuse it.
    Color Vary(const Color& c, float amount) { return Shade(c, Range(-amount, amount)); }

    /// The ground: rings of flat faces in patchy shades, flat where cars fall, rising into hills
    /// far out (`hill` tall at the rim, in `hillColor`). Many small faces, because fog is worked
    /// out per vertex.
    void Ground(const Color& base, float patch, const Color& hillColor, float hill) {
        // The rings are narrow near the field and widen outwards, so the small faces are spent
        // where the camera is close. The first radius of 0 makes the middle a single point, which
        // the face loop below relies on.
        const float radii[] = {0, 6, 12, 18, 25, 33, 42, 54, 70, 90, 120, 170, 240};
        constexpr int Segments = 28;
        constexpr int Rings = static_cast<int>(std::size(radii));
        // Heights are drawn once per corner and stored, because neighbouring faces share corners.
        // Drawing them again for each face would tear gaps in the hills.
        std::vector<float> heights(static_cast<std::size_t>(Rings * Segments));
        for (int i = 0; i < Rings; ++i)
            for (int j = 0; j < Segments; ++j) {
                // Zero up to a radius of 45 and full from 125 on. The rings up to 42 are therefore
                // flat; at 90 the rise is 45 / 80, about 0.56, which with a hill of 14 allows
                // heights from about 1.6 to 7.9.
                const float rise = Engine::Mathf::Clamp01((radii[i] - 45.0f) / 80.0f);
                heights[static_cast<std::size_t>(i * Segments + j)] = rise * hill * Range(0.2f, 1.0f);
            }
        const auto point = [&](int i, int j) {
            // The remainder makes corner 28 the same as corner 0, which closes the ring without a
            // seam.
            const float a = 2.0f * Engine::Mathf::Pi * static_cast<float>(j % Segments) / Segments;
            const float h = heights[static_cast<std::size_t>(i * Segments + (j % Segments))];
            return glm::vec3(std::sin(a) * radii[i], h, std::cos(a) * radii[i]);
        };
        for (int i = 0; i + 1 < Rings; ++i)
            for (int j = 0; j < Segments; ++j) {
                // The colour follows the inner edge of the strip and changes a little sooner than
                // the height: it has turned fully into the hill colour at 105.
                const float far = Engine::Mathf::Clamp01((radii[i] - 45.0f) / 60.0f);
                const Color tone = Color::Lerp(base, hillColor, far);
                const glm::vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
                // In the innermost strip a and b are both the middle point, so a triangle a, b, c
                // would have no area. One triangle per segment is enough there.
                if (i == 0) {
                    solid.Polygon({a, c, d}, {0, 1, 0}, Vary(tone, patch));
                } else {
                    // The two halves of a quad draw separate shades, which gives the patchy look;
                    // as one polygon they would share a colour.
                    solid.Polygon({a, b, c}, {0, 1, 0}, Vary(tone, patch));
                    solid.Polygon({a, c, d}, {0, 1, 0}, Vary(tone, patch));
                }
            }
    }

    /// A flat patch on the ground (a pond, a lake, a sand patch), lying just above it.
    void Patch(MeshKit& kit, const glm::vec3& at, float radius, const Color& color, int corners = 9) {
        std::vector<glm::vec3> ring;
        for (int k = 0; k < corners; ++k) {
            const float a = 2.0f * Engine::Mathf::Pi * static_cast<float>(k) / static_cast<float>(corners);
            // Each corner pulls in by up to a quarter for an uneven shore: a radius of 6 gives
            // corners between 4.5 and 6. The corners go round in order of angle, as the outline
            // needs.
            const float r = radius * Range(0.75f, 1.0f);
            // Lifted by 0.03 so that the patch doesn't flicker against the ground in the same
            // plane. Callers that stack patches add a bit more to `at`.
            ring.push_back(at + glm::vec3(std::sin(a) * r, 0.03f, std::cos(a) * r));
        }
        kit.Polygon(ring, {0, 1, 0}, color);
    }

    void Rock(const glm::vec3& at, float size, const Color& color) {
        // The height factor of 0.5 to 0.8 is below the width's 0.8 to 1.3, so rocks come out
        // squat, and the random turn hides that they share one shape.
        solid.Sphere(Place(at, Yaw(), glm::vec3(Range(0.8f, 1.3f), Range(0.5f, 0.8f), 1.0f) * size), glm::vec3(1.0f), Vary(color, 0.08f), 5,
                     3, true);
    }

    void RoundTree(const glm::vec3& at, float size, const Color& trunk, const Color& leaves) {
        solid.Cylinder(Place(at), 0.22f * size, 0.16f * size, 1.6f * size, trunk, 5, true, false);
        // The shade is drawn once for both crowns, so the smaller one is just a darker part of the
        // same tree.
        const Color c = Vary(leaves, 0.1f);
        // The crown's middle is at 2.1 sizes and it reaches 1.0 down, to 1.1, so it swallows the
        // trunk's top at 1.6.
        solid.Sphere(Place(at + glm::vec3(0, 2.1f * size, 0), Yaw()), glm::vec3(1.1f * size, 1.0f * size, 1.1f * size), c, 7, 4, true);
        solid.Sphere(Place(at + glm::vec3(0.45f * size, 1.6f * size, 0.2f * size), Yaw()), glm::vec3(0.7f * size), Shade(c, -0.08f), 6,
                     3, true);
    }

    void Pine(const glm::vec3& at, float size, const Color& trunk, const Color& needles, const Color* snow) {
        solid.Cylinder(Place(at), 0.18f * size, 0.14f * size, 0.8f * size, trunk, 5, true, false);
        const Color c = Vary(needles, 0.08f);
        for (int tier = 0; tier < 3; ++tier) {
            // The tiers start at 0.6, 1.35 and 2.1 sizes with radii of 1.05, 0.77 and 0.49. They
            // are 1.1 high and therefore overlap, and the lowest starts below the trunk's top at
            // 0.8, which leaves no gap.
            const float y = (0.6f + 0.75f * static_cast<float>(tier)) * size;
            const float r = (1.05f - 0.28f * static_cast<float>(tier)) * size;
            // Kept in a variable so that the snow cap gets the same turn and its faces line up
            // with those of the cone beneath.
            const glm::quat turn = Yaw();
            solid.Cylinder(Place(at + glm::vec3(0, y, 0), turn), r, 0.0f, 1.1f * size, c, 6, true);
            // The cap starts 0.62 up a cone 1.1 high, where the cone has narrowed to about 0.44 of
            // its radius. At 0.45 the cap lies just outside, and 0.62 + 0.48 brings both to the
            // same tip. A null `snow` leaves the tree bare.
            if (snow) solid.Cylinder(Place(at + glm::vec3(0, y + 0.62f * size, 0), turn), r * 0.45f, 0.0f, 0.48f * size, *snow, 6, true, false);
        }
    }

    void Cloud(const glm::vec3& at, float size, const Color& color) {
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 offset((static_cast<float>(k) - 1.0f) * 1.1f * size, Range(-0.1f, 0.2f) * size, Range(-0.4f, 0.4f) * size);
            // The middle puff has a fixed, larger size, so a cloud is thickest at its centre, with
            // smaller puffs to both sides.
            const float s = (k == 1 ? 1.15f : Range(0.7f, 0.9f)) * size;
            solid.Sphere(Place(at + offset), glm::vec3(s * 1.1f, s * 0.65f, s), Vary(color, 0.03f), 7, 4);
        }
    }

    /// Puffs of cloud floating below the field's level, around it.
    void Clouds(int count, const Color& color, float minY, float maxY) {
        for (int i = 0; i < count; ++i) {
            // The clouds' middles keep at least 3 units outside the field's radius, so they gather
            // round it rather than under its centre. Around returns ground level, and the next
            // line replaces that height.
            glm::vec3 at = Around(FieldRadius + 3.0f, 42.0f);
            at.y = Range(minY, maxY);
            Cloud(at, Range(1.2f, 2.2f), color);
        }
    }
};

/// A level block's light and air, as its `Atmosphere` will give them to the scene.
struct Air {
    // Defaults for what a style function doesn't set. The meadow, desert and winter keep the fog
    // distances given here, and no style changes the sun's intensity.
    Color ambient{0.5f, 0.53f, 0.62f, 1.0f};
    Color fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    float fogStartDistance = 45.0f;
    float fogEndDistance = 150.0f;
    Color skyZenith{0.34f, 0.66f, 0.96f, 1.0f};
    Color sunColor{1.0f, 0.97f, 0.9f, 1.0f};
    float sunIntensity = 1.0f;
};

// ---- The four level blocks ----

void Meadow(SceneryKit& k, Air& air) {
    k.Ground(Hex(0x5aa845), 0.06f, Hex(0x4d8f62), 14.0f);
    k.Patch(k.solid, {-18.0f, 0.0f, 9.0f}, 6.0f, Hex(0x4fc3f7), 11);
    // A smaller, lighter patch, 0.01 above the first, makes the pond look shallower in the middle;
    // at equal height the two would fight for the same pixels.
    k.Patch(k.solid, {-18.0f, 0.01f, 9.0f}, 4.0f, Hex(0x81d4fa), 9);
    for (int i = 0; i < 8; ++i) k.Patch(k.solid, k.Around(4.0f, 40.0f), k.Range(1.5f, 3.5f), Hex(0x78c257), 7);
    const Color trunk = Hex(0x8d6e63);
    for (int i = 0; i < 26; ++i) {
        const glm::vec3 at = k.Around(6.0f, 60.0f);
        // The point lies at height 0, so its length is the distance from the middle. A tree at
        // distance 10 gets at most 1.1 and one at 20 at least 1.1.
        const float size = glm::length(at) < FieldRadius ? k.Range(0.8f, 1.1f) : k.Range(1.1f, 1.8f);
        // Every fourth tree is a pine, 7 of the 26. The counter chooses the kind, so the mix
        // doesn't depend on the random numbers.
        if (i % 4 == 0) k.Pine(at, size, trunk, Hex(0x2e8b57), nullptr);
        else k.RoundTree(at, size, trunk, i % 3 == 0 ? Hex(0x43a047) : Hex(0x66bb6a));
    }
    for (int i = 0; i < 14; ++i) k.solid.Sphere(Place(k.Around(5.0f, 45.0f), k.Yaw()), glm::vec3(0.9f, 0.6f, 0.9f) * k.Range(0.6f, 1.0f),
                                                 k.Vary(Hex(0x57b846), 0.08f), 6, 3, true);
    for (int i = 0; i < 10; ++i) k.Rock(k.Around(5.0f, 50.0f), k.Range(0.4f, 0.9f), Hex(0xa7a9ac));
    const Color petals[] = {Hex(0xffffff), Hex(0xffe14d), Hex(0xff6f91), Hex(0xb388ff)};
    for (int i = 0; i < 40; ++i) k.solid.Sphere(Place(k.Around(3.0f, 30.0f) + glm::vec3(0, 0.12f, 0)), glm::vec3(0.16f), petals[i % 4], 4, 2, true);
    // A farmhouse with a red roof.
    const glm::vec3 house(22.0f, 0.0f, -16.0f);
    // Walls and roof share this turn and the same origin; turning one alone would twist the roof
    // off the house.
    const glm::quat turn = Engine::Rotation::AngleAxis(30.0f, {0, 1, 0});
    // The box is placed by its middle: 2.4 high at 1.2, it stands on the ground and ends at 2.4,
    // where the roof's outline begins.
    k.solid.Box(Place(house + glm::vec3(0, 1.2f, 0), turn), {4.0f, 2.4f, 3.0f}, Hex(0xfff3e0), 0.1f);
    k.solid.Extrude(Place(house, turn), {{-1.8f, 2.4f}, {1.8f, 2.4f}, {0.0f, 4.0f}}, 4.4f, Hex(0xe53935), 0.1f);
    k.Clouds(9, Hex(0xffffff), 3.0f, 7.5f);
    air.skyZenith = Hex(0x4aa8ff);
    air.fogColor = Hex(0xcdeeff);
    air.ambient = {0.52f, 0.56f, 0.64f, 1.0f};
    air.sunColor = {1.0f, 0.97f, 0.9f, 1.0f};
}

void Desert(SceneryKit& k, Air& air) {
    k.Ground(Hex(0xd9ad68), 0.05f, Hex(0xc98c55), 10.0f);
    const Color sand = Hex(0xe0b874);
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = k.Around(8.0f, 60.0f);
        // The stretch goes in with the placement and so turns along with it, giving long, low
        // dunes that point in different directions.
        k.solid.Sphere(Place(at, k.Yaw(), glm::vec3(k.Range(4.0f, 8.0f), k.Range(0.8f, 1.6f), k.Range(2.5f, 4.0f))), glm::vec3(1.0f),
                       k.Vary(sand, 0.05f), 8, 3, true);
    }
    const Color cactus = Hex(0x5fa84a);
    for (int i = 0; i < 16; ++i) {
        const glm::vec3 at = k.Around(5.0f, 48.0f);
        const float s = glm::length(at) < FieldRadius ? k.Range(0.7f, 1.0f) : k.Range(1.0f, 1.6f);
        const Color c = k.Vary(cactus, 0.08f);
        // The trunk and its arms share one colour and have round sections, so the arms seem to
        // grow out of it.
        k.solid.Tube({at, at + glm::vec3(0, 2.6f * s, 0)}, 0.32f * s, c, 6);
        for (float side : {-1.0f, 1.0f}) {
            // An arm is left out a quarter of the time, independently on each side, so about 9 in
            // 16 cacti have two arms and 1 in 16 has none.
            if (k.Range(0.0f, 1.0f) < 0.25f) continue;
            const float y = k.Range(0.9f, 1.5f) * s;
            const glm::vec3 out(side * 0.75f * s, 0, 0);
            // The arm goes straight out and then up. It leaves the trunk at 1.5 s at most and
            // rises 1.0 s at most, so its tip stays below the trunk's top at 2.6 s.
            k.solid.Tube({at + glm::vec3(0, y, 0), at + out + glm::vec3(0, y, 0), at + out + glm::vec3(0, y + k.Range(0.6f, 1.0f) * s, 0)},
                         0.2f * s, c, 5);
        }
    }
    // Mesas on the horizon, banded.
    const Color bands[] = {Hex(0xd9774a), Hex(0xe8a060), Hex(0xc8643c)};
    for (int i = 0; i < 7; ++i) {
        glm::vec3 at = k.Around(48.0f, 85.0f);
        const float r = k.Range(6.0f, 12.0f);
        float y = 0.0f;
        for (int band = 0; band < 3; ++band) {
            const float h = k.Range(2.5f, 4.5f);
            // A band's top radius is the next band's bottom radius: with r = 10 they run 10, 9.2,
            // 8.4 and 7.6. The bands therefore meet without a step, though their separate turns
            // set the corners at different angles.
            const float top = r * (1.0f - 0.08f * static_cast<float>(band + 1));
            k.solid.Cylinder(Place(at + glm::vec3(0, y, 0), k.Yaw()), r * (1.0f - 0.08f * static_cast<float>(band)), top, h, bands[band], 7, true);
            // Bands differ in height, so the next one has to start from the sum of those below it.
            y += h;
        }
    }
    for (int i = 0; i < 14; ++i) k.Rock(k.Around(5.0f, 50.0f), k.Range(0.5f, 1.2f), Hex(0xc98b5a));
    k.Clouds(4, Hex(0xfff8ee), 4.0f, 8.0f);
    air.skyZenith = Hex(0x59aef0);
    air.fogColor = Hex(0xffe6bf);
    air.ambient = {0.6f, 0.54f, 0.48f, 1.0f};
    air.sunColor = {1.0f, 0.93f, 0.8f, 1.0f};
}

void Winter(SceneryKit& k, Air& air) {
    k.Ground(Hex(0xd6e4f2), 0.035f, Hex(0xc5d6ea), 18.0f);
    k.Patch(k.solid, {16.0f, 0.0f, 14.0f}, 8.0f, Hex(0xa9def9), 12);
    k.Patch(k.solid, {16.0f, 0.01f, 14.0f}, 5.5f, Hex(0xc6ecfc), 10);
    const Color snow = Hex(0xffffff);
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 at = k.Around(5.0f, 62.0f);
        const float s = glm::length(at) < FieldRadius ? k.Range(0.8f, 1.1f) : k.Range(1.1f, 2.0f);
        // The snow colour is passed by address because Pine takes null to mean no snow; the
        // meadow's pines use that.
        k.Pine(at, s, Hex(0x6d4c41), Hex(0x2e7d5b), &snow);
    }
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 at = k.Around(6.0f, 40.0f);
        const float h = k.Range(1.0f, 2.4f);
        // The lean of up to 15 degrees is applied first and the turn about the upright axis
        // second, so the spikes lean in different directions. The radius is a fifth of the height,
        // which keeps tall and short ones equally slender.
        k.solid.Cylinder(Place(at, k.Yaw() * Engine::Rotation::AngleAxis(k.Range(-15.0f, 15.0f), {1, 0, 0})), 0.5f * h * 0.4f, 0.0f, h,
                         k.Vary(Hex(0xbfeeff), 0.05f), 5, true);
    }
    // An igloo and a snowman keeping it company.
    const glm::vec3 igloo(-20.0f, 0.0f, -14.0f);
    k.solid.Sphere(Place(igloo), glm::vec3(3.0f, 2.4f, 3.0f), Hex(0xf7fbff), 10, 6, true);
    // The porch is 1.4 deep around 2.7, so its front is at 3.4. The dark door below is a slab of
    // 0.05 around 3.38 and sticks out by 0.005, just enough to be seen.
    k.solid.Box(Place(igloo + glm::vec3(0.0f, 0.7f, 2.7f)), {1.4f, 1.4f, 1.4f}, Hex(0xeaf3fd), 0.3f);
    k.solid.Box(Place(igloo + glm::vec3(0.0f, 0.6f, 3.38f)), {0.9f, 1.0f, 0.05f}, Hex(0x5d7fa3));
    const glm::vec3 snowman(-15.0f, 0.0f, -18.0f);
    for (int i = 0; i < 3; ++i) {
        const float r = 0.9f - 0.25f * static_cast<float>(i);
        k.solid.Sphere(Place(snowman + glm::vec3(0, 0.8f + 1.25f * static_cast<float>(i) * 0.95f, 0)), glm::vec3(r), snow, 8, 5);
    }
    // The cone would stand upright; a quarter turn about the x axis lays it down with its tip
    // towards +z, the side the igloo's door is on.
    k.solid.Cylinder(Place(snowman + glm::vec3(0, 2.9f, 0.35f), Engine::Rotation::AngleAxis(90.0f, {1, 0, 0})), 0.1f, 0.0f, 0.5f,
                     Hex(0xff8a1f), 6);
    k.Clouds(8, Hex(0xf4f8ff), 3.0f, 7.0f);
    air.skyZenith = Hex(0x6fa8e8);
    air.fogColor = Hex(0xe6f0fb);
    air.ambient = {0.6f, 0.64f, 0.74f, 1.0f};
    air.sunColor = {0.95f, 0.97f, 1.0f, 1.0f};
}

void Volcano(SceneryKit& k, Air& air) {
    k.Ground(Hex(0x5a4640), 0.07f, Hex(0x3f302e), 16.0f);
    const Color lava = Hex(0xff7a1a);
    // Lava pools and the cooling crust around them.
    for (int i = 0; i < 7; ++i) {
        const glm::vec3 at = k.Around(6.0f, 40.0f);
        const float r = k.Range(2.0f, 4.5f);
        // The crust goes into the lit mesh and the pool into the glowing one. The crust is made
        // 1.3 times as wide so that a dark rim shows, and the pool lies 0.01 higher to stay on top
        // of it.
        k.Patch(k.solid, at, r * 1.3f, Hex(0x2e2422), 9);
        k.Patch(k.glow, at + glm::vec3(0, 0.01f, 0), r, k.Vary(lava, 0.08f), 9);
    }
    // Volcanoes round the field, their craters aglow.
    for (int i = 0; i < 5; ++i) {
        glm::vec3 at = k.Around(40.0f, 75.0f);
        const float r = k.Range(10.0f, 16.0f);
        const float h = k.Range(10.0f, 16.0f);
        k.solid.Cylinder(Place(at, k.Yaw()), r, r * 0.22f, h, k.Vary(Hex(0x4a3532), 0.08f), 9, true, false);
        // The glowing disc is slightly narrower than the crater, 0.2 against 0.22 of the radius,
        // and reaches from 0.2 below the rim to 0.05 above it, so it shows from the side as well.
        k.glow.Cylinder(Place(at + glm::vec3(0, h - 0.2f, 0)), r * 0.2f, r * 0.2f, 0.25f, Hex(0xffa030), 9, true);
        for (int run = 0; run < 2; ++run) {
            const glm::quat side = Engine::Rotation::AngleAxis(k.Range(0.0f, 360.0f), {0, 1, 0});
            // Despite its name this is a level direction, outwards from the cone; the descent
            // comes from the heights in the tube's points.
            const glm::vec3 down = side * glm::vec3(0, 0, 1);
            // The points follow the slope from rim to foot. Halfway up, the cone is 0.61 of its
            // radius wide, so the middle point at 0.62 keeps the lava on the surface instead of
            // inside the mountain.
            k.glow.Tube({at + glm::vec3(0, h, 0) + down * (r * 0.2f), at + glm::vec3(0, h * 0.5f, 0) + down * (r * 0.62f),
                         at + glm::vec3(0, 0.3f, 0) + down * r},
                        0.6f, lava, 5, false);
        }
    }
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 at = k.Around(5.0f, 50.0f);
        k.Rock(at, k.Range(0.5f, 1.5f), Hex(0x3b2f33));
    }
    // Dark crystals and burnt stumps.
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 at = k.Around(6.0f, 40.0f);
        // As with the ice spikes, the lean comes before the turn, so the crystals don't tip the
        // same way.
        k.solid.Cylinder(Place(at, k.Yaw() * Engine::Rotation::AngleAxis(k.Range(-20.0f, 20.0f), {0, 0, 1})), 0.5f, 0.0f, k.Range(1.5f, 3.0f),
                         Hex(0x7e57c2), 4, true);
    }
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 at = k.Around(8.0f, 45.0f);
        k.solid.Tube({at, at + glm::vec3(0, 2.0f, 0), at + glm::vec3(0.7f, 2.8f, 0)}, 0.2f, Hex(0x2b2220), 5, false);
    }
    k.Clouds(6, Hex(0x7a6470), 3.0f, 7.0f);
    air.skyZenith = Hex(0x5b3a8a);
    air.fogColor = Hex(0xf59a72);
    air.ambient = {0.62f, 0.48f, 0.48f, 1.0f};
    air.sunColor = {1.0f, 0.82f, 0.68f, 1.0f};
    // The fog starts and ends nearer than the defaults of 45 and 150, which makes the air thicker
    // here than in the other blocks.
    air.fogStartDistance = 35.0f;
    air.fogEndDistance = 130.0f;
}

/// Embers drifting up from the lava: the volcano's one moving thing.
Engine::ParticleSettings Embers() {
    Engine::ParticleSettings s;
    s.Looping = true;
    s.PlayOnAwake = true;
    s.StartLifetime = {3.0f, 5.0f};
    s.StartSpeed = {0.3f, 1.0f};
    s.StartSize = {0.2f, 0.35f};
    s.StartColor = Color(1.0f, 0.6f, 0.2f, 1.0f);
    // Negative gravity pulls upwards, so the embers gain speed as they rise.
    s.GravityModifier = -0.06f;
    // At 12 a second and up to 5 seconds of life, about 60 embers are alive at once, which fits
    // under the limit of 64. Raise the limit along with the rate or the lifetime.
    s.RateOverTime = 12.0f;
    s.Shape = Engine::ParticleShape::Circle;
    s.ShapeRadius = 28.0f;
    s.Space = Engine::SimulationSpace::World;
    s.MaxParticles = 64;
    // Embers begin and end with zero alpha, so they don't pop in or out. They reach full strength
    // after a fifth of their life, then redden and fade.
    s.ColorOverLifetime = Engine::Gradient(std::vector<Engine::GradientKey>{
        {0.0f, Color(1, 1, 1, 0)}, {0.2f, Color::White()}, {1.0f, Color(1.0f, 0.3f, 0.1f, 0.0f)}});
    return s;
}

struct SceneryStyle {
    // A view, not a copy: it has to point at text that outlives the table, as the string literals
    // in Styles do. It also names the template and the meshes.
    std::string_view name;
    unsigned seed;
    std::function<void(SceneryKit&, Air&)> build;
};

const std::vector<SceneryStyle>& Styles() {
    // Made on first use and not changed afterwards, so references and pointers to its entries stay
    // good; the registered templates rely on that.
    static const std::vector<SceneryStyle> styles = {
        {"SceneryMeadow", 11u, Meadow},
        {"SceneryDesert", 23u, Desert},
        {"SceneryWinter", 37u, Winter},
        {"SceneryVolcano", 41u, Volcano},
    };
    return styles;
}

/// A scenery's meshes and air, made once per run: every instance (one per match set-up) shares them.
struct SceneryLook {
    std::shared_ptr<Engine::Mesh> land;
    std::shared_ptr<Engine::Mesh> glow;
    Air air;
};

const SceneryLook& LookOf(const SceneryStyle& style) {
    // The transparent comparison allows a lookup by string_view without building a string. A map
    // doesn't move its entries when others are added, so the references handed out stay valid.
    static std::map<std::string, SceneryLook, std::less<>> made;
    if (auto found = made.find(style.name); found != made.end()) return found->second;
    SceneryLook look;
    SceneryKit kit(style.seed);
    style.build(kit, look.air);
    const std::string name(style.name);
    look.land = kit.solid.Build(name + "/Land");
    // With no glowing triangles the pointer stays null, and BuildScenery tests for that before
    // adding the model.
    if (kit.glow.TriangleCount() > 0) look.glow = kit.glow.Build(name + "/Glow");
    return made.emplace(name, std::move(look)).first->second;
}

void BuildScenery(Engine::GameObject& root, const SceneryStyle& style) {
    const SceneryLook& look = LookOf(style);
    auto& air = root.AddComponent<Atmosphere>();
    // Copies the shared values into this instance's own component, so changing one instance's
    // atmosphere leaves the stored look alone.
    air.ambient = look.air.ambient;
    air.fogColor = look.air.fogColor;
    air.fogStartDistance = look.air.fogStartDistance;
    air.fogEndDistance = look.air.fogEndDistance;
    air.skyZenith = look.air.skyZenith;
    air.sunColor = look.air.sunColor;
    air.sunIntensity = look.air.sunIntensity;
    // Comes after the assignments, so that the scene gets this block's values and not the
    // component's own defaults.
    air.Apply();

    // The ground far below the field: touching it puts a car out.
    Engine::GameObject& ground = root.GetScene().CreateObject("Ground", &root.GetTransform());
    ground.SetLayer(GroundLayer);
    // The collider is a plane, whereas the hills exist in the drawn mesh alone; far out, the
    // visible ground and the one that can be touched differ.
    ground.AddComponent<Engine::PlaneCollider>();
    // The mesh is shared between instances, so it must not be altered through one of them.
    ContentAssets::AddModel(ground, "Land", look.land, ContentAssets::Material("VertexPaint", Color::White())).SetCastShadows(false);
    if (look.glow)
        ContentAssets::AddModel(ground, "Glow", look.glow, ContentAssets::Material("VertexGlow", Color::White(), Engine::Shading::Unlit))
            .SetCastShadows(false);
    // The embers are tied to the style by its name. Renaming it in Styles without changing this
    // line would silently leave the volcano without them.
    if (style.name == "SceneryVolcano") {
        auto& embers = ContentAssets::AddParticles(root, "Embers", Embers(),
                                                   ContentAssets::Material("Embers", Color::White(), Engine::Shading::Additive,
                                                                           ParticleShape("Flame")));
        // Raised one unit so that the embers start above the lava and not in the ground.
        embers.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    }
}

}  // namespace

const std::vector<std::string_view>& SceneryNames() {
    // Built once from the style table, so the names come in the table's order and a new style
    // appears here without further work. The views still point at the literals in that table.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const SceneryStyle& style : Styles()) all.push_back(style.name);
        return all;
    }();
    return names;
}

void RegisterSceneryTemplates() {
    for (const SceneryStyle& style : Styles()) {
        // An existing template is kept, so registering twice does no harm.
        if (Engine::TemplateLibrary::Find(style.name)) continue;
        // The builder may run long after this loop has ended, so it captures a pointer to the
        // lasting table entry and not the loop's reference.
        const SceneryStyle* kept = &style;
        Engine::TemplateLibrary::Make(std::string(style.name), [kept](Engine::GameObject& root) { BuildScenery(root, *kept); });
    }
}

}  // namespace Quorvane::Content
