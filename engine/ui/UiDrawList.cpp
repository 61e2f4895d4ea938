/*
 * Collects a frame's vertices in one array that the batches divide by index range. Use or
 * AddModels opens a batch, vertices are then appended to the last one, and Replace can afterwards
 * shorten the array and shift the ranges to match. Only the first `used` batches are live; later
 * slots wait for reuse.
 */
#include "engine/ui/UiDrawList.h"

namespace Engine {

void UiDrawList::Clear() {
    vertices.clear();
    // Resetting a slot releases its shared texture, which an idle slot would otherwise keep alive.
    for (int i = 0; i < used; ++i) batches[static_cast<std::size_t>(i)] = Batch{};
    used = 0;
}

UiDrawList::Batch& UiDrawList::Open() {
    if (used == static_cast<int>(batches.size())) batches.emplace_back();
    Batch& b = batches[static_cast<std::size_t>(used++)];
    b = Batch{};
    b.FirstVertex = static_cast<int>(vertices.size());
    return b;
}

void UiDrawList::Use(const std::shared_ptr<Texture>& own) {
    Batch* open = used > 0 ? &batches[static_cast<std::size_t>(used - 1)] : nullptr;
    // A batch that has read only the atlas so far can still take on a texture of its own.
    if (open && open->Type == Kind::Triangles && (!own || !open->Own || open->Own == own)) {
        if (own) open->Own = own;
        return;
    }
    Batch& b = Open();
    b.Own = own;
}

void UiDrawList::AddModels(ModelView* view, const Rect2D& viewport, const Rect2D& clip) {
    Batch& b = Open();
    b.Type = Kind::Models;
    b.View = view;
    b.Viewport = viewport;
    b.Clip = clip;
}

void UiDrawList::Replace(const std::vector<Replacement>& sorted) {
    if (sorted.empty()) return;
    // Where vertex `i` goes: back by what the replacements before it took out.
    const auto moved = [&](int i) {
        int out = 0;
        for (const Replacement& r : sorted) {
            if (r.Last > i) break;
            // Six vertices stay of each range: replacing [6, 30) takes out 18, so vertex 30 moves
            // to 12 while vertex 6 stays.
            out += r.Last - r.First - 6;
        }
        return i - out;
    };
    for (int b = 0; b < used; ++b) {
        Batch& batch = batches[static_cast<std::size_t>(b)];
        const int first = moved(batch.FirstVertex);
        // The end is mapped from the old start, so FirstVertex must be overwritten last.
        batch.VertexCount = moved(batch.FirstVertex + batch.VertexCount) - first;
        batch.FirstVertex = first;
    }
    // In place, front to back: each replacement is no longer than what it replaces.
    std::size_t write = 0, read = 0;
    for (const Replacement& r : sorted) {
        while (read < static_cast<std::size_t>(r.First)) vertices[write++] = vertices[read++];
        for (const UiVertex& v : r.Quad) vertices[write++] = v;
        read = static_cast<std::size_t>(r.Last);
    }
    while (read < vertices.size()) vertices[write++] = vertices[read++];
    vertices.resize(write);
}

} // namespace Engine
