#include "engine/ui/UiDrawList.h"

namespace Engine {

void UiDrawList::Clear() {
    vertices.clear();
    for (int i = 0; i < used; ++i) {
        Batch& b = batches[static_cast<std::size_t>(i)];
        for (auto& t : b.Textures) t.reset();
        b = Batch{};
    }
    used = 0;
}

UiDrawList::Batch& UiDrawList::Open() {
    if (used == static_cast<int>(batches.size())) batches.emplace_back();
    Batch& b = batches[static_cast<std::size_t>(used++)];
    b = Batch{};
    b.FirstVertex = static_cast<int>(vertices.size());
    return b;
}

int UiDrawList::SlotFor(const std::shared_ptr<Texture>& texture) {
    Batch* open = used > 0 ? &batches[static_cast<std::size_t>(used - 1)] : nullptr;
    if (!open || open->Type != Kind::Triangles) {
        open = &Open();
        open->Textures[0] = atlas;
        open->TextureCount = 1;
    }
    if (!texture || texture == atlas) return 0;
    for (int i = 1; i < open->TextureCount; ++i)
        if (open->Textures[static_cast<std::size_t>(i)] == texture) return i;
    if (open->TextureCount == MaxTextures) {
        open = &Open();
        open->Textures[0] = atlas;
        open->TextureCount = 1;
    }
    open->Textures[static_cast<std::size_t>(open->TextureCount)] = texture;
    return open->TextureCount++;
}

void UiDrawList::AddModels(ModelView* view, const Rect2D& viewport, const Rect2D& clip) {
    Batch& b = Open();
    b.Type = Kind::Models;
    b.View = view;
    b.Viewport = viewport;
    b.Clip = clip;
}

} // namespace Engine
