#include "engine/ui/UiDrawList.h"

namespace Engine {

void UiDrawList::Clear() {
    vertices.clear();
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

} // namespace Engine
