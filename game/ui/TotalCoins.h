#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
class Routine;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::UI {

/// The coin counter of the menu and of the final screen: a label holding the balance as a plain
/// decimal number. A rise counts up over `coinsRecountTime`; a fall (or no change) shows at once.
class TotalCoins : public Engine::Component {
public:
    /// The number's label; set by the screen's template. Nothing but this component writes it.
    Engine::Ref<Engine::Text> amount;

    /// Called by the owning screen's own Setup before anything else.
    void Setup(const Configuration::GameConfig& gameConfig);
    /// Writes the balance at once.
    void SetCoinsAmount(std::int32_t totalAmount);
    /// Counts from what the label shows to `totalAmount` (a routine on this component; several
    /// may run at once, each writing its own values until it ends).
    void Recount(std::int32_t totalAmount);
    /// The counter's bounce (the tuning asset's coins bounce curve) on this object.
    void Bounce();

    /// The number the label shows now (0 when it holds none).
    std::int32_t ShownAmount() const;

private:
    Engine::Routine VisualizeRecount(std::int32_t total);
    void Write(std::int32_t value);

    const Configuration::GameConfig* config = nullptr;
};

}  // namespace Quorvane::UI
