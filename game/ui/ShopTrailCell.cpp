/*
 * Fills a shop cell with a trail's picture and turns taps into trail changes. A non-null `trail`
 * marks the cell as filled; the lock image is then reused for the picture. The button is listened
 * to only while the cell is enabled.
 */
#include "game/ui/ShopTrailCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/configuration/TrailConfig.h"
#include "game/core/SoundManager.h"
#include "game/core/TrailVisual.h"

namespace Quorvane::UI {

void ShopTrailCell::SetVisual(const std::string&, const Configuration::TrailConfig* const& visual) {
    if (trail || !visual) return;
    // Stored before the image is looked up, so a cell without an image still counts as filled and
    // can be tapped.
    trail = visual;
    Engine::Image* image = lockedImage.Get();
    if (!image) return;
    image->SetSprite(visual->TrailSprite());
    image->SetColor(Engine::Color::White());
    // Switched off before the size is set, so that the lock's proportions are not forced on the
    // picture.
    if (Engine::AspectRatioFitter* fitter = aspectRatioFitter.Get()) fitter->SetEnabled(false);
    // A case-sensitive search anywhere in the name: "DefaultTrail" would get 120 by 120, other
    // names `imageWidthHeight`.
    const bool plain = TrailVisual::NameOf(*visual).find(DefaultTrailMark) != std::string::npos;
    if (Engine::RectTransform* rect = image->GetRectTransform())
        rect->SetSize(plain ? DefaultTrailImageSize : imageWidthHeight);
}

void ShopTrailCell::Highlight(bool isHighlighted) {
    if (Engine::GameObject* frame = highlighting.Get()) frame->SetActive(isHighlighted);
}

void ShopTrailCell::ButtonOnClick() {
    auto* sound = Core::SoundManager::Instance();
    if (trail && !isDefaultTrail) {
        ChangeVisual.Raise(*this, trail);
        if (sound) sound->PlayChangeCar();
    } else if (sound) {
        sound->PlayClick();
    }
}

void ShopTrailCell::OnEnable() {
    if (Engine::Button* tap = button.Get()) clickToken = tap->OnClick.Subscribe([this] { ButtonOnClick(); });
}

void ShopTrailCell::OnDisable() {
    if (Engine::Button* tap = button.Get(); tap && clickToken) tap->OnClick.Unsubscribe(clickToken);
    // Cleared so that a repeated disable does not unsubscribe with an old token.
    clickToken = 0;
}

}  // namespace Quorvane::UI
