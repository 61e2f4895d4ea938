#include "game/ui/SwipeView.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeDetector.h"
#include "game/configuration/GameConfig.h"
#include "game/core/SoundManager.h"
#include "game/ui/PageStrip.h"
#include "game/ui/Swipe.h"
#include "game/ui/SwipeSkins.h"
#include "game/ui/SwipeTrails.h"

namespace Quorvane::UI {

SwipeView::SwipeView() = default;

SwipeView::~SwipeView() = default;

void SwipeView::Setup(Core::IMeta& metaValue, const Configuration::GameConfig& configValue, ShopType shopType) {
    meta = &metaValue;
    config = &configValue;
    // The old controller stops hearing the cells as it goes.
    if (shopType == ShopType::CAR_SKINS) swipe = std::make_unique<SwipeSkins>(metaValue, cells, configValue);
    if (shopType == ShopType::CAR_TRAILS) swipe = std::make_unique<SwipeTrails>(metaValue, cells, configValue);
    if (swipe && IsActiveAndEnabled()) swipe->OnEnable();
    currentShopPage = 0;
    swipeInProgress = false;
}

bool SwipeView::StripShown() const {
    const Engine::RectTransform* strip = shopSectionRoot.Get();
    return strip && strip->GetGameObject().ActiveInHierarchy();
}

void SwipeView::SwipePage(Engine::SwipeDirection direction) {
    if (swipeInProgress || !StripShown()) return;
    const auto target = PageStrip::SwipeTarget(currentShopPage, static_cast<int>(shopPages.size()),
                                               direction == Engine::SwipeDirection::Right);
    if (!target) return;
    StartRoutine(SelectShopPage(*target, false));
}

void SwipeView::SetVisualCell(int cellIndex, int visualsPerPage, bool mute) {
    if (swipe) swipe->SelectVisualCell(cellIndex, mute);
    const int page = PageStrip::PageOfCell(cellIndex, visualsPerPage);
    if (StripShown() && IsActiveAndEnabled()) {
        StartRoutine(SelectShopPage(page, mute));
    } else {
        // Hidden (the store is still opening): the strip waits at the selected cell's page, so the
        // section opens where its highlight is and the dots, the page and the strip agree.
        JumpToPage(page);
    }
}

void SwipeView::JumpToPage(int pageIndex) {
    currentShopPage = pageIndex;
    PaintDots();
    if (Engine::RectTransform* strip = shopSectionRoot.Get())
        strip->SetAnchoredPosition(PageStrip::StripPositionFor(pageIndex, PageWidth(), strip->AnchoredPosition().y));
}

void SwipeView::PaintDots() {
    if (!config) return;
    const std::size_t pages = shopPages.size();
    for (std::size_t i = 0; i < shopPageDots.size() && i < pages; ++i)
        if (Engine::Image* dot = shopPageDots[i].Get()) dot->SetColor(Engine::Color::FromVec4(config->InactiveDotColor()));
    if (currentShopPage >= 0 && static_cast<std::size_t>(currentShopPage) < shopPageDots.size())
        if (Engine::Image* dot = shopPageDots[static_cast<std::size_t>(currentShopPage)].Get())
            dot->SetColor(Engine::Color::FromVec4(config->ActiveDotColor()));
}

Engine::Routine SwipeView::SelectShopPage(int pageIndex, bool mute) {
    currentShopPage = pageIndex;
    PaintDots();
    swipeInProgress = true;
    if (!mute)
        if (auto* sound = Core::SoundManager::Instance()) sound->FlipPage();

    Engine::RectTransform* strip = shopSectionRoot.Get();
    if (!strip) {
        swipeInProgress = false;
        co_return;
    }
    const glm::vec2 start = strip->AnchoredPosition();
    PageStrip::Slide slide(start, PageStrip::StripPositionFor(pageIndex, PageWidth(), start.y),
                           config ? config->SwipeDuration() : 0.0f);
    glm::vec2 position = start;
    while (slide.Step(static_cast<float>(Engine::Time::DeltaTime()), position)) {
        if (Engine::RectTransform* s = shopSectionRoot.Get()) s->SetAnchoredPosition(position);
        co_await Engine::NextFrame();
    }
    if (Engine::RectTransform* s = shopSectionRoot.Get()) s->SetAnchoredPosition(position);
    swipeInProgress = false;
}

float SwipeView::PageWidth() const {
    // The strip's frame spans the screen: one page is its width, which is the screen's width in
    // canvas units unless the store's frame is drawn smaller on a low screen.
    const Engine::RectTransform* strip = shopSectionRoot.Get();
    if (!strip) return 0.0f;
    if (const Engine::RectTransform* view = strip->ParentRect()) return view->Size().x;
    const Engine::Canvas* canvas = strip->GetCanvas();
    return canvas ? canvas->ScreenSize().x / canvas->ScaleFactor() : 0.0f;
}

void SwipeView::LayOutPages() {
    const float width = PageWidth();
    for (std::size_t i = 0; i < shopPages.size(); ++i)
        if (Engine::RectTransform* page = shopPages[i].Get())
            page->SetAnchoredPosition(PageStrip::PagePosition(static_cast<int>(i), width));
    laidOutWidth = width;
}

void SwipeView::Start() { LayOutPages(); }

void SwipeView::LateUpdate() {
    // A window that changes width (a phone turned, a desktop window resized) gets its pages laid
    // out again, with the current page kept in view.
    const float width = PageWidth();
    if (std::fabs(width - laidOutWidth) < 0.5f) return;
    LayOutPages();
    if (!swipeInProgress)
        if (Engine::RectTransform* strip = shopSectionRoot.Get())
            strip->SetAnchoredPosition(
                PageStrip::StripPositionFor(currentShopPage, width, strip->AnchoredPosition().y));
}

void SwipeView::OnEnable() { StartRoutine(EnableSwipeWhenReady()); }

Engine::Routine SwipeView::EnableSwipeWhenReady() {
    while (!swipe) co_await Engine::WaitSeconds(0.1);
    swipe->OnEnable();
}

void SwipeView::OnDisable() {
    // A page change cut short by hiding the section leaves no change "running".
    swipeInProgress = false;
    if (swipe) swipe->OnDisable();
}

}  // namespace Quorvane::UI
