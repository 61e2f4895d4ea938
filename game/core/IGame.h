#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/RacerInfo.h"

namespace Quorvane::Core {

class BotCar;

/// What the screens see of the running match. `Game` implements it.
///
/// The two events are the interface's subscribe-and-unsubscribe pairs: `Subscribe` returns a
/// token, `Unsubscribe` takes it (or keep a `SubscribeScoped` subscription).
class IGame {
public:
    virtual ~IGame() = default;

    /// The bots still in play, in spawn order. A bot leaves the list in the step it falls out.
    virtual const std::vector<Engine::Ref<BotCar>>& Bots() const = 0;
    /// The results rows in the order they were decided.
    virtual const std::vector<UI::RacerInfo>& OutOfPlayCars() const = 0;

    /// A bot fell out while others are still in play; the argument is its name.
    Engine::Event<const std::string&> BotFallOut;
    /// The results list changed (a car is out, or the delayed winner was declared).
    Engine::Event<const std::vector<UI::RacerInfo>&> UpdateRaceResults;

    /// Steering from the game screen, once per physics step while a finger is down; `direction`
    /// in -1 .. 1, negative turns left.
    virtual void TurnPlayerCar(float direction) = 0;
    /// The finger is up: let the player's car stop turning. Ignored outside a match.
    virtual void PlayerStopTurn() = 0;
    /// A tap: the player's car jumps. Ignored outside a match.
    virtual void TapOnScreen() = 0;
    /// The player leaves the final screen: every bot still in play is removed without a row.
    virtual void FinishGameForBots() = 0;

protected:
    IGame() = default;
    IGame(const IGame&) = delete;
    IGame& operator=(const IGame&) = delete;
};

}  // namespace Quorvane::Core
