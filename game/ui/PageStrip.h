#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace Quorvane::UI {

/// The paging of one store section without the scene: where the pages stand, which page a swipe
/// or a cell leads to, and how the strip slides there. `SwipeView` applies it to its strip.
class PageStrip {
public:
    PageStrip() = delete;

    /// The page a swipe leads to from `currentPage` of `pageCount` pages: the previous one when
    /// `towardsPrevious` (a swipe to the right), else the next one; nothing past the first or the
    /// last page.
    static std::optional<int> SwipeTarget(int currentPage, int pageCount, bool towardsPrevious);
    /// The page that holds cell `cellIndex` when every page holds `visualsPerPage` cells.
    /// Throws std::invalid_argument when `visualsPerPage` is not positive.
    static int PageOfCell(int cellIndex, int visualsPerPage);
    /// Where page `pageIndex` stands inside the strip: one page width apart, side by side.
    static glm::vec2 PagePosition(int pageIndex, float pageWidth);
    /// Where the strip stands when page `pageIndex` fills the view (its height kept at `y`).
    static glm::vec2 StripPositionFor(int pageIndex, float pageWidth, float y);
    /// "" when a section with these counts works, else what is wrong: every item the player can
    /// own needs a cell, every cell a page, every page a dot, and a page holds at least one cell.
    static std::string CheckLayout(int itemCount, int cellCount, int pageCount, int dotCount, int visualsPerPage);

    /// One slide of the strip: linear from a fixed start to a fixed finish over `duration`
    /// seconds, advanced once per frame.
    class Slide {
    public:
        Slide(glm::vec2 start, glm::vec2 finish, float duration) : start(start), finish(finish), duration(duration) {}
        /// One frame. Returns false once the slide is over, with `position` exactly at the finish;
        /// otherwise advances by `deltaSeconds` and gives the position between start and finish.
        bool Step(float deltaSeconds, glm::vec2& position);

    private:
        glm::vec2 start;
        glm::vec2 finish;
        float duration;
        float elapsed = 0.0f;
    };
};

}  // namespace Quorvane::UI
