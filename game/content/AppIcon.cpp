#include "game/content/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "game/content/IconCanvas.h"
#include "game/content/MeshKit.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;

/// The six corners of a hexagon with a corner straight up, as the field's rows look from above.
std::vector<glm::vec2> HexCorners(const glm::vec2& centre, float radius) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 6; ++i) {
        const float a = (static_cast<float>(i) * 60.0f - 90.0f) * Engine::Mathf::Deg2Rad;
        corners.emplace_back(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius);
    }
    return corners;
}

/// One floor tile seen from above and a little in front: its side as a darker hexagon a step
/// lower, its top, and a lighter rim along the top's upper edges.
void Tile(IconCanvas& canvas, const glm::vec2& centre, float radius, const Color& top, float depth, bool detail) {
    canvas.Polygon(HexCorners(centre + glm::vec2(0.0f, depth), radius), Shade(top, -0.45f));
    canvas.Polygon(HexCorners(centre, radius), top);
    if (detail) canvas.Polygon(HexCorners(centre + glm::vec2(0.0f, radius * 0.06f), radius * 0.8f), Shade(top, 0.18f));
}

}  // namespace

std::shared_ptr<Engine::Texture> AppIcon(int sizePixels) {
    const int size = std::clamp(sizePixels, 16, 1024);
    const float s = static_cast<float>(size);
    const bool detail = size >= 32;
    IconCanvas canvas(size, size);

    // The tile of sky: the match's sky colour fading to its haze, with a thin darker edge so the
    // icon stands on a light desktop too. Small icons fill more of their square.
    const float margin = size >= 48 ? s * 0.06f : s * 0.02f;
    const float corner = s * 0.2f;
    canvas.RoundedRect({margin, margin + s * 0.012f}, {s - margin, s - margin + s * 0.012f}, corner,
                       Color::FromHex(0x1b4f8a).WithAlpha(0.35f));
    canvas.GradientCard({margin, margin}, {s - margin, s - margin}, corner, Color::FromHex(0x3f93ea),
                        Color::FromHex(0xbfe3ff));

    // The cluster: a middle tile and six around it, as on the field (rows offset by half a tile).
    const float r = s * (detail ? 0.14f : 0.165f);
    const float w = r * 1.7320508f;
    const glm::vec2 middle(s * 0.5f, s * 0.47f);
    const float depth = r * 0.28f;
    const Color rest = Color::FromHex(0x52abcc);
    const Color hot = Color::FromHex(0xd63c5e);
    const Color warm = Color::FromHex(0xdcc23a);
    struct Place {
        glm::vec2 offset;
        int kind;  // 0 at rest, 1 warming, 2 sinking, 3 gone
    };
    const Place places[] = {
        {{-w * 0.5f, -r * 1.5f}, 0}, {{w * 0.5f, -r * 1.5f}, 1}, {{-w, 0.0f}, 0}, {{w, 0.0f}, 3},
        {{-w * 0.5f, r * 1.5f}, 0},  {{w * 0.5f, r * 1.5f}, 2},  {{0.0f, 0.0f}, 0},
    };
    for (const Place& place : places) {
        const glm::vec2 c = middle + place.offset;
        switch (place.kind) {
        case 0:
            Tile(canvas, c, r * 0.96f, rest, depth, detail);
            break;
        case 1:
            Tile(canvas, c, r * 0.96f, warm, depth, detail);
            break;
        case 2:
            // Sunk a little and smaller: on its way down.
            Tile(canvas, c + glm::vec2(0.0f, r * 0.35f), r * 0.8f, hot, depth * 0.8f, detail);
            break;
        default:
            // A hole: only a faint outline where the tile will rise again.
            if (detail) canvas.Polygon(HexCorners(c, r * 0.9f), Color::FromHex(0x1b4f8a).WithAlpha(0.18f));
            break;
        }
    }

    // The car on the middle tile, seen from behind and above: body, cabin, rear window, wheels.
    const glm::vec2 car = middle + glm::vec2(0.0f, -r * 0.25f);
    const float cw = r * 1.2f;
    const float ch = r * 0.8f;
    const Color body = Color::FromHex(0xe53935);
    canvas.RoundedRect({car.x - cw * 0.5f, car.y + ch * 0.25f}, {car.x - cw * 0.28f, car.y + ch * 0.62f}, cw * 0.06f,
                       Color::FromHex(0x263238));
    canvas.RoundedRect({car.x + cw * 0.28f, car.y + ch * 0.25f}, {car.x + cw * 0.5f, car.y + ch * 0.62f}, cw * 0.06f,
                       Color::FromHex(0x263238));
    canvas.RoundedRect({car.x - cw * 0.46f, car.y - ch * 0.05f}, {car.x + cw * 0.46f, car.y + ch * 0.5f}, cw * 0.14f, body);
    canvas.RoundedRect({car.x - cw * 0.3f, car.y - ch * 0.45f}, {car.x + cw * 0.3f, car.y + ch * 0.05f}, cw * 0.14f,
                       Shade(body, -0.12f));
    if (detail) {
        canvas.RoundedRect({car.x - cw * 0.22f, car.y - ch * 0.36f}, {car.x + cw * 0.22f, car.y - ch * 0.04f}, cw * 0.08f,
                           Color::FromHex(0xcfeaff));
        canvas.RoundedRect({car.x - cw * 0.38f, car.y + ch * 0.12f}, {car.x - cw * 0.22f, car.y + ch * 0.24f}, cw * 0.04f,
                           Color::FromHex(0xffe082));
        canvas.RoundedRect({car.x + cw * 0.22f, car.y + ch * 0.12f}, {car.x + cw * 0.38f, car.y + ch * 0.24f}, cw * 0.04f,
                           Color::FromHex(0xffe082));
    }
    return canvas.ToTexture("AppIcon");
}

}  // namespace Quorvane::Content
