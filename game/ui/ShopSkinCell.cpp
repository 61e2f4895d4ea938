/*
 * Fills a shop cell with a live copy of a car model and turns taps into skin changes. `carModel`
 * decides the cell's state: while it is null the cell is locked and a tap only clicks, and once
 * `SetVisual` sets it, a tap raises `ChangeVisual` with the stored skin. The button is listened to
 * only between `OnEnable` and `OnDisable`.
 */
#include "game/ui/ShopSkinCell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"
#include "game/ui/CellTurntable.h"

namespace Quorvane::UI {

void ShopSkinCell::SetVisual(const std::string& visualName, const Engine::TemplatePtr& visual) {
    // The first fill wins; a second call would otherwise leave two models under the holder.
    if (carModel) return;
    if (!visual) {
        Engine::Log::Error("Skin cell {}: no skin to show for {}", GetGameObject().Name(), visualName);
        return;
    }
    skinName = visualName;
    skin = visual;
    Engine::GameObject& model = GetScene().Instantiate(*visual, skinHolder.Get());
    carModel = &model;
    // Done after the copy is parented, and for the whole tree, since a car's child parts have
    // layers of their own.
    SetLayerRecursively(model, Engine::Layers::NameToLayer("UI"));
    if (Engine::GameObject* locked = lockedImage.Get()) locked->SetActive(false);
}

void ShopSkinCell::Highlight(bool isHighlighted) {
    if (Engine::GameObject* frame = highlighting.Get()) frame->SetActive(isHighlighted);
    if (CellTurntable* turn = turntable.Get()) turn->SetEnabled(isHighlighted);
}

void ShopSkinCell::ButtonOnClick() {
    auto* sound = Core::SoundManager::Instance();
    if (carModel) {
        ChangeVisual.Raise(*this, skin);
        if (sound) sound->PlayChangeCar();
    } else if (sound) {
        sound->PlayClick();
    }
}

void ShopSkinCell::SetLayerRecursively(Engine::GameObject& go, int layerNumber) { go.SetLayerRecursively(layerNumber); }

void ShopSkinCell::OnEnable() {
    if (Engine::Button* tap = button.Get()) clickToken = tap->OnClick.Subscribe([this] { ButtonOnClick(); });
}

void ShopSkinCell::OnDisable() {
    // A token of 0 means nothing is subscribed, so there is nothing to remove.
    if (Engine::Button* tap = button.Get(); tap && clickToken) tap->OnClick.Unsubscribe(clickToken);
    clickToken = 0;
}

}  // namespace Quorvane::UI
