#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tasks/Routine.h"
#include "game/ui/ShopType.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

class SwipeView;
class Visual;

/// One section of the store (skins or trails): its tab, its paged grid and its unlock logic.
/// Sits on an object that stays active while the menu is shown, so that its tab animation runs
/// while the store's controls are hidden.
class StoreSection : public Engine::Component {
public:
    // ---- Set by the template ----
    /// The section's content (its paged grid).
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<UI::SwipeView> swipeView;
    ShopType shopType = ShopType::NO_TYPE;
    /// Tab colour when selected, and when not.
    Engine::Color activeSectionColor = Engine::Color::White();
    Engine::Color inactiveSectionColor = Engine::Color::Gray();
    /// Seconds the tab takes to its selected or unselected look.
    float buttonAnimationTime = 0.2f;
    /// The tab's rest position; zero: where the tab stands at the first `Setup`.
    glm::vec2 referencePosition{0.0f};

    StoreSection();
    ~StoreSection() override;

    /// On every menu visit, by the store: a new unlock logic for `shopType`, the tab taken from
    /// `button`, the grid set up, the tab animated to its look for `isOpen`, the content hidden.
    void Setup(Core::IMeta& meta, const Configuration::GameConfig& gameConfig, bool isOpen, Engine::Button& button);
    /// Shows or hides the content and animates the tab to its selected or unselected look.
    void SetActive(bool isActive);
    /// The tab animation: size, position and colour ease towards their targets each frame.
    Engine::Routine AnimateButton(float animationTime, bool isActive);

    /// The section's unlock logic, or null before `Setup` (and for `NO_TYPE`).
    UI::Visual* Visual() const { return visual.get(); }
    Engine::RectTransform* ShopSectionRect() const;
    Engine::Image* ShopSectionImage() const;

private:
    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* config = nullptr;
    Engine::Ref<Engine::RectTransform> shopSectionRect;
    Engine::Ref<Engine::Image> shopSectionImage;
    std::unique_ptr<UI::Visual> visual;
};

}  // namespace Quorvane::UI
