#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ui/RacerInfo.h"
#include "game/ui/common/RacerPlateView.h"

namespace Engine {
class RectTransform;
}

namespace Quorvane::UI {

/// The final screen's results table: one row per car out of play, the best place on top.
class RacersTable : public Engine::Component {
public:
    // ---- Set by the screen's template. ----
    /// One row; its root carries a `RacerPlateView`.
    Engine::TemplatePtr platePrefab;
    /// A vertical layout whose children are the rows, top to bottom.
    Engine::Ref<Engine::RectTransform> platesLayout;

    /// Rebuilds the rows from `racers` (worst place first, as the match keeps them); the row
    /// whose place is `playerPlace` is the player's.
    void Setup(const std::vector<RacerInfo>& racers, std::int32_t playerPlace);
    void AddRacer(const RacerInfo& racer, bool isPlayer);
    void UpdatePlayerPlateCoins(std::int32_t amount);

    /// The rows as they stand, top first (tests).
    std::vector<Common::RacerPlateView*> Rows() const;
    Common::RacerPlateView* PlayerPlate() const { return playerPlate.Get(); }

private:
    Engine::Ref<Common::RacerPlateView> playerPlate;
};

}  // namespace Quorvane::UI
