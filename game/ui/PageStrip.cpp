/*
 * Pure arithmetic for pages laid side by side, plus a slide that keeps only its own elapsed time.
 */
#include "game/ui/PageStrip.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvane::UI {

std::optional<int> PageStrip::SwipeTarget(int currentPage, int pageCount, bool towardsPrevious) {
    if (towardsPrevious) {
        if (currentPage <= 0) return std::nullopt;
        return currentPage - 1;
    }
    if (currentPage >= pageCount - 1) return std::nullopt;
    return currentPage + 1;
}

int PageStrip::PageOfCell(int cellIndex, int visualsPerPage) {
    if (visualsPerPage <= 0) throw std::invalid_argument("visualsPerPage must be positive");
    // Integer division: with 3 cells a page, cells 6 to 8 are on page 2.
    return cellIndex / visualsPerPage;
}

glm::vec2 PageStrip::PagePosition(int pageIndex, float pageWidth) {
    return {static_cast<float>(pageIndex) * pageWidth, 0.0f};
}

glm::vec2 PageStrip::StripPositionFor(int pageIndex, float pageWidth, float y) {
    // The negative of the page's own place. At width 300, page 2 stands at 600 and the strip moves
    // to -600, so the two cancel out.
    return {-pageWidth * static_cast<float>(pageIndex), y};
}

std::string PageStrip::CheckLayout(int itemCount, int cellCount, int pageCount, int dotCount, int visualsPerPage) {
    if (visualsPerPage <= 0) return "a page must hold at least one cell";
    if (cellCount < itemCount)
        return std::to_string(itemCount) + " items but only " + std::to_string(cellCount) + " cells";
    // For example, 2 pages of 3 hold 6 cells, too few for 7.
    if (pageCount * visualsPerPage < cellCount)
        return std::to_string(cellCount) + " cells but only " + std::to_string(pageCount) + " pages of " +
               std::to_string(visualsPerPage);
    if (dotCount < pageCount)
        return std::to_string(pageCount) + " pages but only " + std::to_string(dotCount) + " dots";
    return "";
}

bool PageStrip::Slide::Step(float deltaSeconds, glm::vec2& position) {
    // The step that reaches the finish still returns true, and only the next call returns false. A
    // duration of 0 ends on the first call.
    if (elapsed >= duration) {
        position = finish;
        return false;
    }
    elapsed += deltaSeconds;
    // Clamped so that a long frame cannot carry the strip past the finish.
    const float f = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    position = start + (finish - start) * f;
    return true;
}

}  // namespace Quorvane::UI
