/*
 * Turns an image's settings into quads and triangles for the canvas. The setters raise the version
 * so that cached geometry gets rebuilt, and BuildGeometry then fits the rect to the sprite's
 * proportions if asked and goes on to a single quad, a nine-slice or a partial fill. Positions are
 * in the local rect and texture coordinates are cut from the UV rect in step with them, so the
 * picture and its shape stay matched.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiGeometry.h"

namespace Engine {

void Image::SetSprite(std::shared_ptr<Texture> value) {
    sprite = std::move(value);
    Touch();
}

bool Image::SetSprite(std::string_view spriteName) {
    auto found = SpriteLibrary::Find(spriteName);
    if (!found) {
        Log::Error("Image {}: no sprite named \"{}\"", GetGameObject().Name(), spriteName);
        return false;
    }
    SetSprite(std::move(found));
    return true;
}

void Image::SetUvRect(const glm::vec4& value) { uvRect = value; Touch(); }
void Image::SetType(Type value) { type = value; Touch(); }
void Image::SetBorder(const glm::vec4& texels) { border = glm::max(texels, glm::vec4(0.0f)); Touch(); }
void Image::SetBorderScale(float value) { borderScale = std::max(value, 0.0f); Touch(); }
void Image::SetFillCenter(bool value) { fillCenter = value; Touch(); }
void Image::SetFillMethod(FillMethod value) { fillMethod = value; Touch(); }
void Image::SetFillOrigin(FillOrigin value) { fillOrigin = value; Touch(); }
void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); Touch(); }
void Image::SetFillClockwise(bool value) { fillClockwise = value; Touch(); }
void Image::SetPreserveAspect(bool value) { preserveAspect = value; Touch(); }

glm::vec2 Image::NativeSize() const {
    if (!sprite) return glm::vec2(0.0f);
    // The absolute value keeps the size positive when the UV rect runs backwards to mirror the
    // picture. A UV width of 0.5 on a texture 256 texels wide gives 128.
    return {std::abs(uvRect.z - uvRect.x) * static_cast<float>(sprite->Width()),
            std::abs(uvRect.w - uvRect.y) * static_cast<float>(sprite->Height())};
}

Rect2D Image::DrawRect(const Rect2D& r) const {
    const glm::vec2 native = NativeSize();
    // A nine-slice fills its rect by stretching its edges, so it is never fitted. The zero checks
    // also guard the divisions below.
    if (!preserveAspect || type == Type::Sliced || native.x <= 0.0f || native.y <= 0.0f || r.Width <= 0.0f || r.Height <= 0.0f)
        return r;
    // The largest rect of the sprite's proportions inside, centred (the pivot's side kept).
    const float aspect = native.x / native.y;
    Rect2D out = r;
    // A 200 x 100 rect with a square sprite has 2 > 1, so the width becomes 100 and X moves in by
    // 50.
    if (r.Width / r.Height > aspect) {
        out.Width = r.Height * aspect;
        out.X = r.X + (r.Width - out.Width) * 0.5f;
    } else {
        out.Height = r.Width / aspect;
        out.Y = r.Y + (r.Height - out.Height) * 0.5f;
    }
    return out;
}

void Image::BuildGeometry(UiGeometry& out) {
    const Rect2D r = DrawRect(out.LocalRect());
    // An empty rect has nothing to draw, and the radial fill divides by both of its sides.
    if (r.Width <= 0.0f || r.Height <= 0.0f) return;
    switch (type) {
    case Type::Simple: out.Quad({r.X, r.Y}, {r.XMax(), r.YMax()}, uvRect, GetColor(), sprite); break;
    case Type::Sliced: BuildSliced(out, r); break;
    case Type::Filled: BuildFilled(out, r); break;
    }
}

bool Image::PlainCenter() {
    if (!sprite) return true;
    if (centerOf == sprite.get() && centerVersion == sprite->Version() && centerBorder == border) return plainCenter;
    centerOf = sprite.get();
    centerVersion = sprite->Version();
    centerBorder = border;
    // The texels strictly inside the borders (of the sprite's part of its texture).
    const int w = sprite->Width(), h = sprite->Height();
    // Rounded inward to whole texels, with the far ends exclusive: 32 texels with borders of 8
    // give 8 up to 24.
    const int x0 = static_cast<int>(std::ceil(uvRect.x * static_cast<float>(w) + border.x));
    const int x1 = static_cast<int>(std::floor(uvRect.z * static_cast<float>(w) - border.z));
    const int y0 = static_cast<int>(std::ceil(uvRect.y * static_cast<float>(h) + border.y));
    const int y1 = static_cast<int>(std::floor(uvRect.w * static_cast<float>(h) - border.w));
    plainCenter = true;
    const std::vector<std::uint8_t>& px = sprite->Pixels();
    const auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4; };
    // A middle with no texels has nothing to compare, so the answer stays true.
    if (x1 <= x0 || y1 <= y0 || px.empty()) return plainCenter;
    // One texel more each way: filtering at the middle's rim reads those too.
    const int ax = std::max(x0 - 1, 0), ay = std::max(y0 - 1, 0), bx = std::min(x1 + 1, w), by = std::min(y1 + 1, h);
    const std::size_t first = at(ax, ay);
    // The inner break leaves only the row, so the outer condition also has to stop the scan at the
    // first texel that differs.
    for (int y = ay; y < by && plainCenter; ++y)
        for (int x = ax; x < bx; ++x) {
            const std::size_t i = at(x, y);
            if (px[i] != px[first] || px[i + 1] != px[first + 1] || px[i + 2] != px[first + 2] || px[i + 3] != px[first + 3]) {
                plainCenter = false;
                break;
            }
        }
    return plainCenter;
}

void Image::BuildSliced(UiGeometry& out, const Rect2D& r) {
    if (!sprite || border == glm::vec4(0.0f)) {
        out.Quad({r.X, r.Y}, {r.XMax(), r.YMax()}, uvRect, GetColor(), sprite);
        return;
    }
    // At least 1, since the borders are divided by these to get texture coordinates.
    const float tw = static_cast<float>(std::max(sprite->Width(), 1)), th = static_cast<float>(std::max(sprite->Height(), 1));
    // Corner sizes in canvas units, shrunk together when the rect is smaller than both corners.
    float left = border.x * borderScale, bottom = border.y * borderScale, right = border.z * borderScale, top = border.w * borderScale;
    // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, so they meet instead of
    // overlapping and keep their proportion.
    if (left + right > r.Width && left + right > 0.0f) {
        const float k = r.Width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.Height && bottom + top > 0.0f) {
        const float k = r.Height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.X, r.X + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.Y, r.Y + bottom, r.YMax() - top, r.YMax()};
    // These come from the unscaled border in texels, so a shrunken corner shows its whole picture
    // squeezed rather than cut off.
    const float us[4] = {uvRect.x, uvRect.x + border.x / tw, uvRect.z - border.z / tw, uvRect.z};
    const float vs[4] = {uvRect.y, uvRect.y + border.y / th, uvRect.w - border.w / th, uvRect.w};
    const bool plain = PlainCenter();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const bool center = i == 1 && j == 1;
            if (center && !fillCenter) continue;
            // Neighbouring cells share their grid lines, so no gap opens between them. The last
            // argument is true only for a middle of one colour.
            out.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, GetColor(), sprite, center && plain);
        }
}

void Image::BuildFilled(UiGeometry& out, const Rect2D& r) {
    if (fillAmount <= 0.0f) return;
    const glm::vec4 uv = uvRect;
    // A full fill is one quad for each method, so the code below deals only with amounts strictly
    // between 0 and 1.
    if (fillAmount >= 1.0f) {
        out.Quad({r.X, r.Y}, {r.XMax(), r.YMax()}, uv, GetColor(), sprite);
        return;
    }
    if (fillMethod == FillMethod::Horizontal) {
        // Rect and texture coordinates are cut by the same fraction, so the fill uncovers the
        // picture instead of squeezing it. An origin other than Right grows from the left.
        const float w = r.Width * fillAmount, du = (uv.z - uv.x) * fillAmount;
        if (fillOrigin == FillOrigin::Right)
            out.Quad({r.XMax() - w, r.Y}, {r.XMax(), r.YMax()}, {uv.z - du, uv.y, uv.z, uv.w}, GetColor(), sprite);
        else
            out.Quad({r.X, r.Y}, {r.X + w, r.YMax()}, {uv.x, uv.y, uv.x + du, uv.w}, GetColor(), sprite);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.Height * fillAmount, dv = (uv.w - uv.y) * fillAmount;
        if (fillOrigin == FillOrigin::Top)
            out.Quad({r.X, r.YMax() - h}, {r.XMax(), r.YMax()}, {uv.x, uv.w - dv, uv.z, uv.w}, GetColor(), sprite);
        else
            out.Quad({r.X, r.Y}, {r.XMax(), r.Y + h}, {uv.x, uv.y, uv.z, uv.y + dv}, GetColor(), sprite);
        return;
    }
    // Radial: a fan from the middle through the rect's edge, from the origin's side round by
    // FillAmount of a turn.
    constexpr float Pi = 3.14159265358979f;
    const glm::vec2 centre{r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f};
    const glm::vec2 half{r.Width * 0.5f, r.Height * 0.5f};
    // Angles run counter-clockwise from the right, with y up. Top is the start unless another
    // origin is set.
    float start = Pi * 0.5f;
    if (fillOrigin == FillOrigin::Right) start = 0.0f;
    if (fillOrigin == FillOrigin::Bottom) start = -Pi * 0.5f;
    if (fillOrigin == FillOrigin::Left) start = Pi;
    const float direction = fillClockwise ? -1.0f : 1.0f;
    const float sweep = fillAmount * 2.0f * Pi;
    // Follows a ray from the middle to whichever side it meets first, the smaller of the two
    // distances. The thresholds skip a side the ray runs nearly parallel to, which would mean
    // dividing by almost zero.
    const auto edgePoint = [&](float angle) {
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        float t = 1e9f;
        if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
        if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
        return centre + d * t;
    };
    const auto uvOf = [&](const glm::vec2& p) {
        const glm::vec2 f{(p.x - r.X) / r.Width, (p.y - r.Y) / r.Height};
        return glm::vec2{uv.x + (uv.z - uv.x) * f.x, uv.y + (uv.w - uv.y) * f.y};
    };
    // Points along the edge: the start, every corner passed, the end.
    glm::vec2 points[8];
    int count = 0;
    points[count++] = edgePoint(start);
    // Taken from the rect's real proportions, since the corners lie at 45 degrees only in a
    // square.
    const float cornerAngle = std::atan2(half.y, half.x);
    const float corners[4] = {cornerAngle, Pi - cornerAngle, Pi + cornerAngle, 2.0f * Pi - cornerAngle};
    // Walk the corners in the sweep's direction, each at its distance from the start.
    float passed[4];
    int passedCount = 0;
    for (float c : corners) {
        float d = (c - start) * direction;
        // Adding two full turns keeps the value positive, because fmod keeps the sign of its
        // input. In a square filled clockwise from the top by 0.25, the sweep is 90 degrees: the
        // top right corner lies 45 degrees on and is passed, while the top left comes out at 315
        // and is not.
        d = std::fmod(d + 4.0f * Pi, 2.0f * Pi);
        if (d > 0.0f && d < sweep) passed[passedCount++] = d;
    }
    // The corners are listed counter-clockwise from the right, so their distances from another
    // start or direction can come out of order, and the fan would then fold over itself.
    for (int i = 1; i < passedCount; ++i)  // at most four: by insertion
        for (int j = i; j > 0 && passed[j - 1] > passed[j]; --j) std::swap(passed[j - 1], passed[j]);
    for (int i = 0; i < passedCount; ++i) points[count++] = edgePoint(start + direction * passed[i]);
    points[count++] = edgePoint(start + direction * sweep);
    // Each pair of neighbouring points makes one triangle with the middle. The quarter fill of a
    // square has three points, so two triangles.
    for (int i = 0; i + 1 < count; ++i) {
        const glm::vec2 p[3] = {centre, points[i], points[i + 1]};
        const glm::vec2 t[3] = {uvOf(centre), uvOf(points[i]), uvOf(points[i + 1])};
        out.Triangle(p, t, GetColor(), sprite);
    }
}

} // namespace Engine
