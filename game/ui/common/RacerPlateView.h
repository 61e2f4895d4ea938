#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/render/Color.h"
#include "game/ui/RacerInfo.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class Routine;
}  // namespace Engine

namespace Quorvane::UI::Common {

/// One row of the final screen's results table: "#place", the racer's name, "+coins". The
/// player's row wears the player's colours and bounces now and then.
class RacerPlateView : public Engine::Component {
public:
    // ---- Set by the row's template. ----
    Engine::Ref<Engine::Text> placeText;
    Engine::Ref<Engine::Text> nickText;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::Image> backgroundImage;
    /// Shown on the winner's row only (optional).
    Engine::Ref<Engine::GameObject> winnerBadge;
    Engine::Color playerBackgroundColor;
    Engine::Color playerTextColor;
    Engine::Curve bounceCurve;
    /// Seconds between two bounces of the player's row.
    float bouncePeriod = 1.0f;

    void Setup(const RacerInfo& racer, bool isPlayer);
    void UpdateCoins(std::int32_t newAmount);

    bool IsPlayer() const { return isPlayer; }

private:
    Engine::Routine Bounce();

    bool isPlayer = false;
};

}  // namespace Quorvane::UI::Common
