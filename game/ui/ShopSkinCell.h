#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ui/Cell.h"
#include "game/ui/ICell.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
}  // namespace Engine

namespace Quorvane::UI {

class CellTurntable;

/// A skins cell: a lock until it is filled, then a copy of the skin's car model, drawn on the
/// "UI" layer inside the cell. Tapping a filled cell raises `ChangeVisual` with the cell's skin
/// and plays the change-car sound; tapping a locked one only clicks.
class ShopSkinCell : public Cell, public ICell<std::string, Engine::TemplatePtr> {
public:
    // ---- Set by the template ----
    /// The selection frame.
    Engine::Ref<Engine::GameObject> highlighting;
    /// The cell's tap area.
    Engine::Ref<Engine::Button> button;
    /// Shown while the cell is empty.
    Engine::Ref<Engine::GameObject> lockedImage;
    /// Where the car model is placed.
    Engine::Ref<Engine::Transform> skinHolder;
    /// Turns the model while the cell is selected (may be null).
    Engine::Ref<CellTurntable> turntable;

    /// Name of the skin shown; empty until filled.
    const std::string& SkinName() const { return skinName; }
    /// The model made in the cell, or null while it is empty.
    Engine::GameObject* CarModel() const { return carModel.Get(); }

    /// Makes a copy of `skin` under `skinHolder` on the "UI" layer and hides the lock; a cell
    /// that holds a model already keeps it.
    void SetVisual(const std::string& visualName, const Engine::TemplatePtr& skin) override;
    /// Shows or hides the selection frame; the selected cell's car turns.
    void Highlight(bool isHighlighted) override;
    void ButtonOnClick() override;

    /// Moves `go` and every descendant, inactive ones included, to `layerNumber`.
    static void SetLayerRecursively(Engine::GameObject& go, int layerNumber);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string skinName;
    Engine::TemplatePtr skin;
    Engine::Ref<Engine::GameObject> carModel;
    Engine::EventToken clickToken = 0;
};

}  // namespace Quorvane::UI
