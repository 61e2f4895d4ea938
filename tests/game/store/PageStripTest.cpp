/*
 * Tests the arithmetic behind a strip of store pages without building any UI. It covers which page
 * a swipe leads to, which page a cell is on, where pages and strip stand, how a slide moves over
 * time, and whether a layout's counts fit together. The inputs are plain numbers, so the expected
 * values can be worked out by hand.
 */
#include <optional>

#include <gtest/gtest.h>

#include "game/ui/PageStrip.h"

namespace Quorvane::UI {
namespace {

struct SwipeCase {
    int current;
    int pages;
    bool towardsPrevious;
    // Empty when there is no page in that direction, as for both directions of a strip with one
    // page.
    std::optional<int> expected;
};

TEST(PageStripTest, SwipesStopAtTheFirstAndTheLastPage) {
    const SwipeCase cases[] = {
        {0, 3, true, std::nullopt}, {0, 3, false, 1}, {1, 3, true, 0},          {1, 3, false, 2},
        {2, 3, false, std::nullopt}, {2, 3, true, 1}, {0, 1, true, std::nullopt}, {0, 1, false, std::nullopt},
    };
    for (const SwipeCase& c : cases)
        EXPECT_EQ(PageStrip::SwipeTarget(c.current, c.pages, c.towardsPrevious), c.expected)
            << "page " << c.current << " of " << c.pages << (c.towardsPrevious ? ", back" : ", forward");
}

// Whole-number division from index 0: cell 9 with 4 per page is on page 2, the third. A page size
// of 0 throws instead of dividing by zero.
TEST(PageStripTest, ACellIsOnThePageOfItsIndexOverThePageSize) {
    EXPECT_EQ(PageStrip::PageOfCell(9, 4), 2);
    EXPECT_EQ(PageStrip::PageOfCell(3, 4), 0);
    EXPECT_EQ(PageStrip::PageOfCell(4, 4), 1);
    EXPECT_EQ(PageStrip::PageOfCell(11, 6), 1);
    EXPECT_THROW(PageStrip::PageOfCell(1, 0), std::invalid_argument);
}

TEST(PageStripTest, PagesStandOneWidthApartAndTheStripMovesTheOtherWay) {
    EXPECT_EQ(PageStrip::PagePosition(2, 540.0f), glm::vec2(1080.0f, 0.0f));
    EXPECT_EQ(PageStrip::StripPositionFor(2, 540.0f, 7.0f), glm::vec2(-1080.0f, 7.0f));
}

TEST(PageStripTest, ASlideIsLinearAndEndsExactlyAtItsFinish) {
    PageStrip::Slide slide({0.0f, 5.0f}, {-540.0f, 5.0f}, 0.3f);
    glm::vec2 position{};
    ASSERT_TRUE(slide.Step(0.1f, position));
    EXPECT_NEAR(position.x, -180.0f, 0.01f);
    EXPECT_FLOAT_EQ(position.y, 5.0f);
    ASSERT_TRUE(slide.Step(0.1f, position));
    EXPECT_NEAR(position.x, -360.0f, 0.01f);
    // Frames of 1/60 s do not add up to 0.3 exactly: the slide still ends on the finish.
    int frames = 0;
    while (slide.Step(1.0f / 60.0f, position)) ++frames;
    // After 0.2 s of the 0.3 s, 0.1 s is left, which is about six frames of 1/60 s; the seventh
    // allows for rounding. The final position is compared exactly because the slide must land on
    // the finish itself.
    EXPECT_LE(frames, 7);
    EXPECT_EQ(position, glm::vec2(-540.0f, 5.0f));
}

TEST(PageStripTest, ALayoutNeedsACellPerItemAPagePerCellAndADotPerPage) {
    struct Case {
        int items, cells, pages, dots, perPage;
        bool ok;
    };
    // CheckLayout returns an empty text when the counts fit: 12 items in 12 cells at 6 per page
    // make 2 pages with 2 dots. The other rows break this with an extra item, an extra cell, a
    // missing dot and a page size of 0.
    const Case cases[] = {
        {12, 12, 2, 2, 6, true}, {13, 12, 2, 2, 6, false}, {12, 13, 2, 2, 6, false},
        {12, 12, 2, 1, 6, false}, {0, 0, 1, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageStrip::CheckLayout(c.items, c.cells, c.pages, c.dots, c.perPage).empty(), c.ok)
            << c.items << " items, " << c.cells << " cells, " << c.pages << " pages, " << c.dots << " dots, "
            << c.perPage << " per page";
}

}  // namespace
}  // namespace Quorvane::UI
