/*
 * Checks how HalfSize shrinks an RGBA image to the next smaller level. Each case gives source
 * texels and the texels expected from them; the test flattens the source to bytes, halves it and
 * compares channel by channel. Colours are averaged by alpha weight and alpha plainly, with
 * results rounded to the nearest value. Sizes are halved rounding down, but not below 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/MipChain.h"

namespace Engine {
namespace {

using Texel = std::array<int, 4>;

struct HalfSizeCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    std::string Name;
    int Width;
    int Height;
    std::vector<Texel> Source;
    int HalfWidth;
    int HalfHeight;
    std::vector<Texel> Expected;
};

class HalfSizeTest : public ::testing::TestWithParam<HalfSizeCase> {};

TEST_P(HalfSizeTest, EachTexelIsTheAlphaWeightedMeanOfWhatItCovers) {
    const HalfSizeCase& c = GetParam();
    std::vector<std::uint8_t> rgba;
    for (const Texel& t : c.Source)
        for (int v : t) rgba.push_back(static_cast<std::uint8_t>(v));
    // HalfSize gets a bare pointer without a length, so a source that does not fill Width x Height
    // must end the test before the call.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(c.Width * c.Height * 4));
    const MipLevel half = HalfSize(c.Width, c.Height, rgba.data());
    ASSERT_EQ(half.Width, c.HalfWidth);
    ASSERT_EQ(half.Height, c.HalfHeight);
    ASSERT_EQ(half.Pixels.size(), c.Expected.size() * 4);
    for (std::size_t i = 0; i < c.Expected.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(half.Pixels[i * 4 + static_cast<std::size_t>(k)], c.Expected[i][static_cast<std::size_t>(k)])
                << "texel " << i << ", channel " << k;
}

const Texel Red{255, 0, 0, 255};
const Texel Blue{0, 0, 255, 255};
const Texel White{255, 255, 255, 255};
const Texel Clear{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Levels, HalfSizeTest,
    ::testing::Values(
        HalfSizeCase{"TwoByTwoOpaque", 2, 2, {Red, Blue, Blue, Red}, 1, 1, {{128, 0, 128, 255}}},
        // An odd size: the last texel takes the last three, so nothing is dropped.
        HalfSizeCase{"FiveWideOneHigh", 5, 1, {Red, Red, Blue, Blue, Blue}, 2, 1, {Red, Blue}},
        HalfSizeCase{"ThreeByThree", 3, 3, {Red, Red, Red, Red, Blue, Red, Red, Red, Red}, 1, 1,
                     {{227, 0, 28, 255}}},
        // A glyph's rim: the clear texel's black must not darken the white.
        HalfSizeCase{"ClearTexelsKeepTheirColourOut", 2, 2, {White, Clear, Clear, Clear}, 1, 1,
                     {{255, 255, 255, 64}}},
        HalfSizeCase{"AllClearAveragesPlainly", 2, 1, {{200, 100, 0, 0}, {100, 0, 50, 0}}, 1, 1,
                     {{150, 50, 25, 0}}},
        HalfSizeCase{"OneByOneStays", 1, 1, {Blue}, 1, 1, {Blue}},
        HalfSizeCase{"TallAndThin", 1, 4, {Red, Red, Blue, Blue}, 1, 2, {Red, Blue}}),
    [](const ::testing::TestParamInfo<HalfSizeCase>& info) { return info.param.Name; });

TEST(HalfSizeTest, NothingInGivesNothingOut) {
    // The null pointer must not be read when a side is zero.
    EXPECT_TRUE(HalfSize(0, 4, nullptr).Pixels.empty());
    const std::uint8_t texel[4] = {1, 2, 3, 4};
    EXPECT_EQ(HalfSize(-1, 1, texel).Width, 0);
}

} // namespace
} // namespace Engine
