/*
 * Binds a tab button, a paged grid and the unlock logic that fits shopType. Setup rebuilds the
 * logic and takes the tab's rect and image from the button, and SetActive then switches the
 * content and starts AnimateButton. The animation works on the stored tab references and on sizes
 * from the configuration, so Setup has to run before SetActive can move a tab.
 */
#include "game/ui/StoreSection.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/configuration/GameConfig.h"
#include "game/core/SkinVisual.h"
#include "game/core/TrailVisual.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::UI {

StoreSection::StoreSection() = default;

// Defined here because the header only forward-declares the type that the unique_ptr owns, and
// deleting it needs the complete type.
StoreSection::~StoreSection() = default;

Engine::RectTransform* StoreSection::ShopSectionRect() const { return shopSectionRect.Get(); }

Engine::Image* StoreSection::ShopSectionImage() const { return shopSectionImage.Get(); }

void StoreSection::Setup(Core::IMeta& metaValue, const Configuration::GameConfig& gameConfig, bool isOpen,
                         Engine::Button& button) {
    meta = &metaValue;
    config = &gameConfig;
    SwipeView* grid = swipeView.Get();
    // The old logic is destroyed before a new one is built on the same grid, so two never exist
    // side by side.
    visual.reset();
    if (grid && shopType == ShopType::CAR_TRAILS) visual = std::make_unique<TrailVisual>(gameConfig, metaValue, *grid);
    if (grid && shopType == ShopType::CAR_SKINS) visual = std::make_unique<SkinVisual>(gameConfig, metaValue, *grid);

    shopSectionRect = button.GetGameObject().GetComponent<Engine::RectTransform>();
    shopSectionImage = button.GetGameObject().GetComponentInChildren<Engine::Image>(true);
    // A squared length below 1e-10 counts as unset. Once a non-zero position is stored, later
    // set-ups keep it and do not pick up wherever an animation has left the tab.
    if (Engine::RectTransform* tab = shopSectionRect.Get(); tab && glm::dot(referencePosition, referencePosition) < 1e-10f)
        referencePosition = tab->AnchoredPosition();

    if (grid) grid->Setup(metaValue, gameConfig, shopType);
    SetActive(isOpen);
    // Must follow SetActive, which shows the content when isOpen is true: the tab gets its
    // selected look while the content waits for the store to open.
    if (Engine::GameObject* content = root.Get()) content->SetActive(false);
}

void StoreSection::SetActive(bool isActive) {
    if (Engine::GameObject* content = root.Get()) content->SetActive(isActive);
    // With the component inactive no routine starts, and the tab keeps its present look.
    if (IsActiveAndEnabled()) StartRoutine(AnimateButton(buttonAnimationTime, isActive));
}

Engine::Routine StoreSection::AnimateButton(float animationTime, bool isActive) {
    const glm::vec2 targetSize = config ? (isActive ? config->ActiveSize() : config->InactiveSize()) : glm::vec2(0.0f);
    const glm::vec2 targetPosition = referencePosition;
    const Engine::Color targetColor = isActive ? activeSectionColor : inactiveSectionColor;
    float t = 0.0f;
    while (t <= animationTime) {
        t += Engine::Time::DeltaTime();
        const float f = animationTime > 0.0f ? std::clamp(t / animationTime, 0.0f, 1.0f) : 1.0f;
        if (Engine::RectTransform* tab = shopSectionRect.Get()) {
            const glm::vec2 size = tab->Size();
            // Each step starts from the current size, not the first one, so the tab closes in
            // faster than linearly. With 0.2 s and frames of 0.05 s, f is 0.25, 0.5, 0.75 and 1,
            // leaving 75%, 37.5%, 9.4% and 0% of the way.
            tab->SetSize(size + (targetSize - size) * f);
            const glm::vec2 position = tab->AnchoredPosition();
            tab->SetAnchoredPosition(position + (targetPosition - position) * f);
        }
        if (Engine::Image* image = shopSectionImage.Get())
            image->SetColor(Engine::Color::Lerp(image->GetColor(), targetColor, f));
        co_await Engine::EndOfFrame();
    }
    // Sets the exact targets after the last wait. A negative animationTime skips the loop, so
    // these lines alone then give the tab its look.
    if (Engine::RectTransform* tab = shopSectionRect.Get()) {
        tab->SetSize(targetSize);
        tab->SetAnchoredPosition(targetPosition);
    }
    if (Engine::Image* image = shopSectionImage.Get()) image->SetColor(targetColor);
}

}  // namespace Quorvane::UI
