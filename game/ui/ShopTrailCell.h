#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/Cell.h"
#include "game/ui/ICell.h"

namespace Engine {
class AspectRatioFitter;
class Button;
class GameObject;
class Image;
}  // namespace Engine
namespace Quorvane::Configuration {
class TrailConfig;
}

namespace Quorvane::UI {

/// A trails cell: a lock until it is filled, then the trail's store picture in the same image.
/// Tapping a filled cell (unless it is marked as the default trail's) raises `ChangeVisual` with
/// its trail and plays the change-car sound; otherwise the tap only clicks.
class ShopTrailCell : public Cell, public ICell<std::string, const Configuration::TrailConfig*> {
public:
    /// Part of a trail template's name that marks the plain default trail, whose picture is drawn
    /// smaller (`DefaultTrailImageSize`).
    static constexpr const char* DefaultTrailMark = "Default";
    static constexpr glm::vec2 DefaultTrailImageSize{120.0f, 120.0f};

    // ---- Set by the template ----
    Engine::Ref<Engine::GameObject> highlighting;
    Engine::Ref<Engine::Button> button;
    /// The lock while empty, the trail's picture once filled.
    Engine::Ref<Engine::Image> lockedImage;
    /// Keeps the lock's proportions; switched off once the cell shows a picture.
    Engine::Ref<Engine::AspectRatioFitter> aspectRatioFitter;
    /// The cell is the default trail's and never raises `ChangeVisual`.
    bool isDefaultTrail = false;
    /// Size of a filled cell's picture, canvas units.
    glm::vec2 imageWidthHeight{210.0f, 210.0f};

    /// The trail shown, or null while the cell is empty.
    const Configuration::TrailConfig* Trail() const { return trail; }

    /// Shows the trail's picture; the name is not used. A cell that shows a trail keeps it.
    void SetVisual(const std::string& visualName, const Configuration::TrailConfig* const& visual) override;
    void Highlight(bool isHighlighted) override;
    void ButtonOnClick() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    const Configuration::TrailConfig* trail = nullptr;
    Engine::EventToken clickToken = 0;
};

}  // namespace Quorvane::UI
