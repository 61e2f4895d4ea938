#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Routine.h"
#include "game/ui/ShopType.h"

namespace Engine {
class Image;
class RectTransform;
enum class SwipeDirection;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

class Cell;
class Swipe;

/// The paged strip of one store section: pages one screen wide side by side inside a strip that
/// slides sideways, a dot per page, and the cells of every page in reading order. Swipes page
/// back and forth; selecting a cell brings its page into view.
class SwipeView : public Engine::Component {
public:
    // ---- Set by the template ----
    /// The strip that holds every page; moved sideways to change page.
    Engine::Ref<Engine::RectTransform> shopSectionRoot;
    /// One dot per page (at least as many as pages).
    std::vector<Engine::Ref<Engine::Image>> shopPageDots;
    /// The pages, in order.
    std::vector<Engine::Ref<Engine::RectTransform>> shopPages;
    /// Every cell of the section across all pages, in reading order.
    std::vector<Engine::Ref<Cell>> cells;

    SwipeView();
    ~SwipeView() override;

    /// On every menu visit, by the section: a new cell controller for `shopType` (`NO_TYPE` keeps
    /// the one there is), page 0 and no page change running. The strip itself is not moved.
    /// `meta` and `config` must outlive the view.
    void Setup(Core::IMeta& meta, const Configuration::GameConfig& config, ShopType shopType);
    /// One page back (a swipe to the right) or forward (any other direction). Ignored while a page
    /// change runs, while the strip is hidden, and past the first or the last page.
    void SwipePage(Engine::SwipeDirection direction);
    /// Highlights cell `cellIndex`, then brings the page that holds it (pages of `visualsPerPage`
    /// cells) into view: a slide while the strip is shown (`mute` leaves out the page sound), at
    /// once and silently while it is hidden.
    void SetVisualCell(int cellIndex, int visualsPerPage, bool mute);
    /// The page change: dots, sound, then a linear slide of `swipeDuration` seconds. Started on this
    /// view.
    Engine::Routine SelectShopPage(int pageIndex, bool mute);

    /// The cell controller, or null before the first `Setup`.
    UI::Swipe* Swipe() const { return swipe.get(); }
    int CurrentShopPage() const { return currentShopPage; }
    bool SwipeInProgress() const { return swipeInProgress; }
    /// One page: the width of the strip's frame, which spans the screen (the screen's width in
    /// canvas units, or in the units of a store frame drawn smaller).
    float PageWidth() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// Waits until there is a cell controller, then lets it hear the cells.
    Engine::Routine EnableSwipeWhenReady();
    /// Puts page i at i page widths along the strip.
    void LayOutPages();
    /// Page `pageIndex` in view at once, without sound (while the strip is hidden).
    void JumpToPage(int pageIndex);
    /// The current page's dot in the active colour, the other pages' in the inactive one.
    void PaintDots();
    bool StripShown() const;

    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* config = nullptr;
    std::unique_ptr<UI::Swipe> swipe;
    int currentShopPage = 0;
    bool swipeInProgress = false;
    /// The page width the pages were laid out for (a resized window lays them out again).
    float laidOutWidth = 0.0f;
};

}  // namespace Quorvane::UI
