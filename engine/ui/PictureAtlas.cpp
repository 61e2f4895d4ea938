#include "engine/ui/PictureAtlas.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr int Edge = 1;
}

PictureAtlas::PictureAtlas() : texture(std::make_shared<Texture>("ui-pictures", Size, Size, Color::Clear())) {
    // Read texel for texel, never scaled: no mipmaps (and only changed rows are sent again).
    texture->SetMipmaps(false);
    texture->SetWrap(TextureWrap::Clamp);
    texture->SetFilter(TextureFilter::Point);
}

void PictureAtlas::Drop() {
    shelfX = shelfY = shelfHeight = 0;
    ++generation;
}

bool PictureAtlas::Pack(int width, int height, int& x, int& y) {
    const int w = width + 2 * Edge, h = height + 2 * Edge;
    if (w > Size || h > Size) return false;
    const bool newShelf = shelfX + w > Size;
    const int atX = newShelf ? 0 : shelfX, atY = newShelf ? shelfY + shelfHeight : shelfY;
    if (atY + h > Size) return false;
    if (newShelf) shelfHeight = 0;
    x = atX + Edge;
    y = atY + Edge;
    shelfX = atX + w;
    shelfY = atY;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

bool PictureAtlas::Add(int width, int height, const std::uint8_t* rgba, Slot& slot, glm::vec4& region) {
    if (!rgba || width <= 0 || height <= 0 || width > MaxWidth || height > MaxHeight) return false;
    if (slot.Generation != generation || width > slot.Width || height > slot.Height) {
        // Room for a slightly wider picture next time (a label a little longer).
        const int w = std::min(MaxWidth, width + width / 4 + 4), h = height;
        int x = 0, y = 0;
        if (!Pack(w, h, x, y)) {
            if (frames < nextDrop) return false;
            // The pictures of parts gone from the screen go with the others; those still shown
            // are painted again.
            nextDrop = frames + DropFrames;
            Drop();
            if (!Pack(w, h, x, y)) return false;
        }
        slot = {x, y, w, h, generation};
    }
    // The whole slot and its rim cleared, the picture in its bottom-left corner.
    const int pw = slot.Width + 2 * Edge, ph = slot.Height + 2 * Edge;
    scratch.assign(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4, 0);
    for (int row = 0; row < height; ++row)
        std::copy_n(rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4, static_cast<std::size_t>(width) * 4,
                    scratch.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(row + Edge) * static_cast<std::size_t>(pw) + Edge) * 4));
    texture->SetRegion(slot.X - Edge, slot.Y - Edge, pw, ph, scratch.data());
    const float inv = 1.0f / static_cast<float>(Size);
    region = {static_cast<float>(slot.X) * inv, static_cast<float>(slot.Y) * inv, static_cast<float>(slot.X + width) * inv,
              static_cast<float>(slot.Y + height) * inv};
    return true;
}

} // namespace Engine
