/*
 * Fills the results table by making one row object per `RacerInfo` under the layout. `Setup`
 * clears out the old rows and then calls `AddRacer` for each racer, and it is `AddRacer` that
 * remembers the player's plate. `UpdatePlayerPlateCoins` later changes the coins on that
 * remembered plate without searching the rows.
 */
#include "game/ui/RacersTable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/common/RacerPlateView.h"

namespace Quorvane::UI {

void RacersTable::Setup(const std::vector<RacerInfo>& racers, std::int32_t playerPlace) {
    if (Engine::RectTransform* layout = platesLayout.Get()) {
        // Last child first. A destroyed row lingers until the end of the frame, so it is also
        // taken out of the layout at once: the new rows must not queue behind the old ones.
        const auto children = layout->GetGameObject().GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Engine::GameObject& row = (*it)->GetGameObject();
            row.SetActive(false);
            row.GetScene().Destroy(row);
        }
    }
    // Forgotten before the rebuild, so if no racer has `playerPlace`, later coin updates do
    // nothing.
    playerPlate = nullptr;
    // Walked from the back because the list runs worst place first: places 3, 2, 1 are added as 1,
    // 2, 3, which puts the winner on top.
    for (auto it = racers.rbegin(); it != racers.rend(); ++it) AddRacer(*it, it->Place() == playerPlace);
}

void RacersTable::AddRacer(const RacerInfo& racer, bool isPlayer) {
    Engine::RectTransform* layout = platesLayout.Get();
    if (!platePrefab || !layout) return;
    Engine::GameObject& row = GetGameObject().GetScene().Instantiate(*platePrefab, &layout->GetGameObject().GetTransform());
    auto* plate = row.GetComponent<Common::RacerPlateView>();
    if (!plate) return;
    plate->Setup(racer, isPlayer);
    if (isPlayer) playerPlate = plate;
}

void RacersTable::UpdatePlayerPlateCoins(std::int32_t amount) {
    if (Common::RacerPlateView* plate = playerPlate.Get()) plate->UpdateCoins(amount);
}

std::vector<Common::RacerPlateView*> RacersTable::Rows() const {
    std::vector<Common::RacerPlateView*> rows;
    if (const Engine::RectTransform* layout = platesLayout.Get())
        for (const Engine::Transform* child : layout->GetGameObject().GetTransform().Children()) {
            const Engine::GameObject& row = child->GetGameObject();
            // Rows retired by `Setup` are switched off at once, so this check leaves them out.
            if (!row.ActiveSelf()) continue;
            if (auto* plate = row.GetComponent<Common::RacerPlateView>()) rows.push_back(plate);
        }
    return rows;
}

}  // namespace Quorvane::UI
