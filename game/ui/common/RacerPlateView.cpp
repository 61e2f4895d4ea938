/*
 * Fills one row of the results table from a RacerInfo, and for the player's own row also swaps the
 * colours and starts a bounce routine that repeats while the row is active and enabled.
 */
#include "game/ui/common/RacerPlateView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/ViewExtensions.h"

namespace Quorvane::UI::Common {

void RacerPlateView::Setup(const RacerInfo& racer, bool player) {
    isPlayer = player;
    if (Engine::Text* text = placeText.Get()) text->SetText("#" + std::to_string(racer.Place()));
    if (Engine::Text* text = nickText.Get()) text->SetText(racer.Name());
    UpdateCoins(racer.Coins());
    // Touches the badge only when its state has to change: place 1 turns it on, and place 2 turns
    // it off if it was showing.
    if (Engine::GameObject* badge = winnerBadge.Get(); badge && badge->ActiveSelf() != (racer.Place() == 1))
        badge->SetActive(racer.Place() == 1);
    if (!player) return;
    if (Engine::Image* image = backgroundImage.Get()) image->SetColor(playerBackgroundColor);
    if (Engine::Text* text = nickText.Get()) text->SetColor(playerTextColor);
    if (IsActiveAndEnabled()) StartRoutine(Bounce());
}

void RacerPlateView::UpdateCoins(std::int32_t newAmount) {
    if (Engine::Text* text = coinsText.Get()) text->SetText("+" + std::to_string(newAmount));
}

Engine::Routine RacerPlateView::Bounce() {
    // The wait comes first, so a round lasts bouncePeriod plus the bounce itself.
    while (IsActiveAndEnabled()) {
        co_await Engine::WaitSeconds(bouncePeriod);
        co_await Quorvane::Common::ViewExtensions::Bounce(GetGameObject().GetTransform(), bounceCurve);
    }
}

}  // namespace Quorvane::UI::Common
