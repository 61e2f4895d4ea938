// What a backend must send again after a texture changed: only the rows regions were written to,
// while nothing else changed and it has not fallen too far behind; otherwise the whole texture.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {
namespace {

TEST(TextureTest, RowsChangedSinceAnUploadAreTheRegionsWrittenOrNothingKnown) {
    const std::vector<std::uint8_t> block(4 * 4 * 4, 200);
    struct Case {
        const char* what;
        std::function<void(Texture&)> change;
        bool known;
        int first, last;
    };
    const Case cases[] = {
        {"one region", [&](Texture& t) { t.SetRegion(1, 5, 4, 4, block.data()); }, true, 5, 8},
        {"two regions: their rows together", [&](Texture& t) {
             t.SetRegion(0, 2, 4, 4, block.data());
             t.SetRegion(3, 20, 4, 4, block.data());
         }, true, 2, 23},
        {"a region cut at the top edge", [&](Texture& t) { t.SetRegion(0, 30, 4, 4, block.data()); }, true, 30, 31},
        {"a region and a pixel", [&](Texture& t) {
             t.SetRegion(0, 2, 4, 4, block.data());
             t.SetPixel(0, 0, Color::Red());
         }, false, 0, 0},
        {"the sampling changed", [&](Texture& t) { t.SetFilter(TextureFilter::Point); }, false, 0, 0},
        {"more regions than remembered", [&](Texture& t) {
             for (int i = 0; i <= Texture::RememberedRegions; ++i) t.SetRegion(0, 0, 4, 4, block.data());
         }, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture texture("t", 32, 32);
        texture.SetRegion(0, 0, 4, 4, block.data());
        const std::uint64_t uploaded = texture.Version();
        c.change(texture);
        int first = -1, last = -1;
        ASSERT_EQ(texture.RowsChangedSince(uploaded, first, last), c.known);
        if (!c.known) continue;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    // A version from before the last change that was not a region's: nothing known.
    Texture texture("t", 32, 32);
    const std::uint64_t made = texture.Version();
    texture.SetPixels(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0));
    texture.SetRegion(0, 0, 4, 4, block.data());
    int first = 0, last = 0;
    EXPECT_FALSE(texture.RowsChangedSince(made, first, last));
}

} // namespace
} // namespace Engine
