#include "engine/ui/SteadyPictures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

/// Parts not drawn for this many frames are forgotten (their pictures' room is reused only once
/// the pictures are let go).
constexpr std::uint64_t ForgetAfterFrames = 600;

std::uint64_t Mix(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0x100000001b3ull;
}

/// The first pixel whose centre lies at or right of (above) `edge`: a rectangle from a to b covers
/// the pixels PixelAt(a) .. PixelAt(b) - 1, as the rasterizer fills it.
int PixelAt(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

bool SameCorner(const UiVertex& a, const UiVertex& b) {
    return a.X == b.X && a.Y == b.Y && a.U == b.U && a.V == b.V;
}

/// Whether six vertices are one upright rectangle as UiGeometry sends it (two triangles of the
/// corners min, (max, min), max, (min, max), sharing the diagonal), one colour, read from the
/// atlas with texture coordinates that follow x and y alone.
bool UprightRect(const UiVertex* v) {
    const UiVertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];
    if (!SameCorner(v[3], a) || !SameCorner(v[4], c)) return false;
    if (!(a.X < b.X && b.Y < c.Y) || a.Y != b.Y || b.X != c.X || c.Y != d.Y || d.X != a.X) return false;
    if (a.V != b.V || b.U != c.U || c.V != d.V || d.U != a.U) return false;
    for (int k = 1; k < 6; ++k)
        if (std::memcmp(v[k].Rgba, a.Rgba, 4) != 0 || v[k].Slot != a.Slot) return false;
    return a.Slot < UiDrawList::OwnTexture - 0.5f;
}

} // namespace

SteadyPictures::Part SteadyPictures::Scan(const UiDrawList& list, int first) {
    const std::vector<UiVertex>& v = list.Vertices();
    Part part;
    part.First = first;
    part.Last = static_cast<int>(v.size());
    const int count = part.Last - first;
    if (count <= 0) return part;
    // Everything that decides the pixels: where, what is read, in which colour.
    static_assert(sizeof(UiVertex) % sizeof(std::uint64_t) == 0, "vertices are hashed as whole words");
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(v.data() + first);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) * sizeof(UiVertex); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        h = (h ^ word) * 0x100000001b3ull;
    }
    part.Hash = h;
    part.Rects = count / 6;
    part.Flat = count % 6 == 0;
    for (int i = first; part.Flat && i < part.Last; i += 6) {
        const UiVertex* quad = &v[static_cast<std::size_t>(i)];
        part.Flat = UprightRect(quad);
        part.Min = glm::min(part.Min, glm::vec2(quad[0].X, quad[0].Y));
        part.Max = glm::max(part.Max, glm::vec2(quad[2].X, quad[2].Y));
    }
    return part;
}

void SteadyPictures::Merge(Part& into, const Part& child) {
    if (child.Last == child.First) {
        into.Flat = into.Flat && child.Flat;  // a model view draws no triangles
        return;
    }
    if (into.Last == into.First) into.First = child.First;
    into.Hash = Mix(into.Hash, child.Hash);
    into.Last = child.Last;
    into.Rects += child.Rects;
    into.Flat = into.Flat && child.Flat;
    into.Min = glm::min(into.Min, child.Min);
    into.Max = glm::max(into.Max, child.Max);
}

void SteadyPictures::Record(const void* owner, const Part& part) {
    // A small lone rectangle costs about what its picture would; a big one (a strip, a backdrop)
    // is blended faster as a picture.
    const glm::vec2 extent = part.Max - part.Min;
    if (part.Rects == 0 || (part.Rects < 2 && extent.x * extent.y < BigRectPixels)) return;
    candidates.push_back({owner, part});
}

void SteadyPictures::Apply(UiDrawList& list, GlyphAtlas& atlas) {
    ++frame;
    drawn = 0;
    chosen.clear();
    pictureAtlas.BeginFrame();
    // How long each part has stayed the same (counted in the frames it is drawn, so that a screen
    // hidden now and then keeps its pictures); the atlas's generation, because a wiped atlas
    // holds its glyphs elsewhere.
    for (Candidate& c : candidates) {
        Entry& e = entries[c.Owner];
        const std::uint64_t key = Mix(c.What.Hash, atlas.Generation());
        if (e.Key != key) {
            e.Key = key;
            e.Steady = 0;
            e.HasPicture = false;
        } else if (e.Steady < AfterFrames) {
            ++e.Steady;
        }
        // Its picture's room was let go (others needed it): painted again below.
        if (e.HasPicture && e.Slot.Generation != pictureAtlas.Generation()) e.HasPicture = false;
        e.LastSeen = frame;
        c.Found = &e;
    }
    // Outermost first: in the walk's order a widget comes after everything under it, so backwards
    // each one comes before its descendants, which follow it together. What lies inside the part
    // chosen last is part of its picture.
    int coverFirst = INT_MAX, coverLast = INT_MIN;
    float painted = 0.0f;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const Part& p = it->What;
        Entry& e = *it->Found;
        if (p.First >= coverFirst && p.Last <= coverLast) continue;
        const glm::vec2 extent = p.Max - p.Min;
        if (!p.Flat || e.Steady < AfterFrames || e.Refused == e.Key || extent.x >= PictureAtlas::MaxWidth ||
            extent.y >= PictureAtlas::MaxHeight)
            continue;
        if (!e.HasPicture) {
            // A few pictures a frame: a screen that has just become steady is painted over a few
            // frames, not in one long one. Until then it is drawn as it is, all of it.
            const float cost = extent.x * extent.y;
            if (painted > 0.0f && painted + cost > PaintPixelsPerFrame) {
                coverFirst = p.First;
                coverLast = p.Last;
                continue;
            }
            painted += cost;
            e.HasPicture = Paint(list, p, atlas, e);
            if (!e.HasPicture) {
                e.Refused = e.Key;
                continue;
            }
        }
        UiDrawList::Replacement r;
        r.First = p.First;
        r.Last = p.Last;
        const glm::vec2 lo(e.Min), hi(e.Min + e.Size);
        UiVertex corner[4];
        const glm::vec2 at[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        const glm::vec2 uv[4] = {{e.Uv.x, e.Uv.y}, {e.Uv.z, e.Uv.y}, {e.Uv.z, e.Uv.w}, {e.Uv.x, e.Uv.w}};
        for (int k = 0; k < 4; ++k) {
            corner[k].X = at[k].x;
            corner[k].Y = at[k].y;
            corner[k].U = uv[k].x;
            corner[k].V = uv[k].y;
            corner[k].Slot = static_cast<float>(UiDrawList::Picture);
        }
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) r.Quad[k] = corner[order[k]];
        chosen.push_back(r);
        coverFirst = p.First;
        coverLast = p.Last;
    }
    candidates.clear();
    // Front to back for the draw list. A part is recorded when the list has just reached its end,
    // so of two parts apart the earlier is recorded first: chosen backwards, they came last first.
    std::reverse(chosen.begin(), chosen.end());
    list.SetPictures(pictureAtlas.GetTexture());
    list.Replace(chosen);
    drawn = static_cast<int>(chosen.size());
    if (drawn > 0) GatherPictures(list);
    if (frame % 256 == 0)
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.LastSeen + ForgetAfterFrames < frame ? entries.erase(it) : std::next(it);
}

bool SteadyPictures::Paint(const UiDrawList& list, const Part& part, GlyphAtlas& atlas, Entry& entry) {
    const std::vector<UiVertex>& v = list.Vertices();
    glm::ivec2 lo{INT_MAX}, hi{INT_MIN};
    for (int i = part.First; i < part.Last; i += 6) {
        const UiVertex &a = v[static_cast<std::size_t>(i)], &c = v[static_cast<std::size_t>(i + 2)];
        lo = glm::min(lo, glm::ivec2(PixelAt(a.X), PixelAt(a.Y)));
        hi = glm::max(hi, glm::ivec2(PixelAt(c.X), PixelAt(c.Y)));
    }
    const glm::ivec2 size = hi - lo;
    if (size.x <= 0 || size.y <= 0 || size.x > PictureAtlas::MaxWidth || size.y > PictureAtlas::MaxHeight) return false;
    const auto width = static_cast<std::size_t>(size.x);
    scratch.assign(width * static_cast<std::size_t>(size.y) * 4, 0.0f);
    constexpr float Size = static_cast<float>(GlyphAtlas::Size);
    // Each rectangle as the renderer draws it: the pixels whose centres it covers, each reading the
    // atlas filtered (clamped at its edges) where the texture coordinates put that centre, times
    // the colour, blended over what lies under it.
    for (int i = part.First; i < part.Last; i += 6) {
        const UiVertex &a = v[static_cast<std::size_t>(i)], &c = v[static_cast<std::size_t>(i + 2)];
        const float tint[4] = {a.Rgba[0] / 255.0f, a.Rgba[1] / 255.0f, a.Rgba[2] / 255.0f, a.Rgba[3] / 255.0f};
        const float du = (c.U - a.U) / (c.X - a.X), dv = (c.V - a.V) / (c.Y - a.Y);
        // Where filtering gives the texel itself (plain colour reads one texel; glyphs and the
        // like lie texel for texel on whole pixels), it is read directly.
        const auto onCentre = [](float f) { return std::abs(f - std::round(f)) < 1e-3f; };
        const float fx0 = (a.U + (static_cast<float>(PixelAt(a.X)) + 0.5f - a.X) * du) * Size - 0.5f;
        const float fy0 = (a.V + (static_cast<float>(PixelAt(a.Y)) + 0.5f - a.Y) * dv) * Size - 0.5f;
        const bool exact = onCentre(fx0) && onCentre(fy0) && (du == 0.0f || std::abs(du * Size - 1.0f) < 1e-4f) &&
                           (dv == 0.0f || std::abs(dv * Size - 1.0f) < 1e-4f);
        for (int y = PixelAt(a.Y); y < PixelAt(c.Y); ++y) {
            const float fy = (a.V + (static_cast<float>(y) + 0.5f - a.Y) * dv) * Size - 0.5f;
            const float ty = std::floor(fy), wy = fy - ty;
            for (int x = PixelAt(a.X); x < PixelAt(c.X); ++x) {
                const float fx = (a.U + (static_cast<float>(x) + 0.5f - a.X) * du) * Size - 0.5f;
                float src[4];
                if (exact) {
                    const std::uint8_t* t = atlas.TexelAt(static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
                    for (int k = 0; k < 4; ++k) src[k] = t[k] / 255.0f * tint[k];
                } else {
                    const float tx = std::floor(fx), wx = fx - tx;
                    const int ix = static_cast<int>(tx), iy = static_cast<int>(ty);
                    const std::uint8_t* t00 = atlas.TexelAt(ix, iy);
                    const std::uint8_t* t10 = atlas.TexelAt(ix + 1, iy);
                    const std::uint8_t* t01 = atlas.TexelAt(ix, iy + 1);
                    const std::uint8_t* t11 = atlas.TexelAt(ix + 1, iy + 1);
                    for (int k = 0; k < 4; ++k) {
                        const float bottom = t00[k] + (t10[k] - t00[k]) * wx, top = t01[k] + (t11[k] - t01[k]) * wx;
                        src[k] = (bottom + (top - bottom) * wy) / 255.0f * tint[k];
                    }
                }
                const float sa = src[3];
                if (sa <= 0.0f) continue;
                // Straight colour and alpha, layer over layer, as blending them one by one does.
                float* d = &scratch[(static_cast<std::size_t>(y - lo.y) * width + static_cast<std::size_t>(x - lo.x)) * 4];
                const float da = d[3] * (1.0f - sa), oa = sa + da;
                for (int k = 0; k < 3; ++k) d[k] = (src[k] * sa + d[k] * da) / oa;
                d[3] = oa;
            }
        }
    }
    // Stored with the colour premultiplied by alpha: a renderer draws such a picture over what is
    // there with its fastest blend (a software one copies it a row at a time).
    bytes.resize(scratch.size());
    const auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < scratch.size(); i += 4) {
        const float a = scratch[i + 3];
        for (int k = 0; k < 3; ++k) bytes[i + static_cast<std::size_t>(k)] = byte(scratch[i + static_cast<std::size_t>(k)] * a);
        bytes[i + 3] = byte(a);
    }
    if (!pictureAtlas.Add(size.x, size.y, bytes.data(), entry.Slot, entry.Uv)) return false;
    entry.Min = lo;
    entry.Size = size;
    return true;
}

SteadyPictures::Box SteadyPictures::BoxOf(const UiVertex* v, int count) {
    Box b;
    for (int i = 0; i < count; ++i) {
        b.Min = glm::min(b.Min, glm::vec2(v[i].X, v[i].Y));
        b.Max = glm::max(b.Max, glm::vec2(v[i].X, v[i].Y));
    }
    return b;
}

void SteadyPictures::GatherPictures(UiDrawList& list) {
    // Within each batch, the pictures go after the other triangles they are not under, so that
    // they are drawn in as few runs as their overlaps allow (a run of pictures is a draw of its
    // own). Shapes move in whole sixes of vertices, the pairs of triangles the rasterizer fills
    // as rectangles. A segment ends where a shape lies over a picture before it: that picture
    // must be drawn before the shape, as it was.
    std::vector<UiVertex>& v = list.MutableVertices();
    for (int b = 0; b < list.BatchCount(); ++b) {
        const UiDrawList::Batch& batch = list.BatchAt(b);
        if (batch.Type != UiDrawList::Kind::Triangles || batch.VertexCount % 6 != 0) continue;
        const int end = batch.FirstVertex + batch.VertexCount;
        ordered.clear();
        held.clear();
        heldBoxes.clear();
        const auto flush = [&] {
            ordered.insert(ordered.end(), held.begin(), held.end());
            held.clear();
            heldBoxes.clear();
        };
        for (int i = batch.FirstVertex; i < end; i += 6) {
            const UiVertex* shape = &v[static_cast<std::size_t>(i)];
            const Box box = BoxOf(shape, 6);
            if (shape[0].Slot > UiDrawList::Picture - 0.5f) {
                held.insert(held.end(), shape, shape + 6);
                heldBoxes.push_back(box);
                continue;
            }
            for (const Box& p : heldBoxes)
                if (p.Overlaps(box)) {
                    flush();
                    break;
                }
            ordered.insert(ordered.end(), shape, shape + 6);
        }
        flush();
        std::copy(ordered.begin(), ordered.end(), v.begin() + batch.FirstVertex);
    }
}

} // namespace Engine
