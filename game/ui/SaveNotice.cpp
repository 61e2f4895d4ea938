/*
 * Polls the profile's save state and shows or hides the banner to match, touching it only on a
 * change.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/Player.h"

namespace Quorvane::UI {

void SaveNotice::Update() {
    Engine::Image* pill = banner.Get();
    if (!pill) return;
    // Asked for anew in each update; an unset getter or a null profile counts as not failing and
    // hides the banner.
    const Model::Player* player = profile ? profile() : nullptr;
    const bool failing = player && player->SaveFailing();
    if (pill->GetGameObject().ActiveSelf() != failing) pill->GetGameObject().SetActive(failing);
}

bool SaveNotice::Showing() const {
    const Engine::Image* pill = banner.Get();
    return pill && pill->GetGameObject().ActiveSelf();
}

}  // namespace Quorvane::UI
