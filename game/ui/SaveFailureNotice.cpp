/*
 * Matches the strip's visibility to the profile's save state in each `LateUpdate`, calling
 * `SetActive` only when the two differ.
 */
#include "game/ui/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "game/core/IMeta.h"
#include "game/core/Player.h"

namespace Quorvane::UI {

void SaveFailureNotice::LateUpdate() {
    Engine::GameObject* strip = notice.Get();
    if (!strip || !meta) return;
    const bool failing = meta->Player().SaveFailing();
    if (strip->ActiveSelf() != failing) strip->SetActive(failing);
}

}  // namespace Quorvane::UI
