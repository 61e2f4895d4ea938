#pragma once

#include <string>
#include <vector>

namespace Engine {
class Draw2D;
}

namespace Quorvane::Core {
class Meta;
}

namespace Quorvane::App {

class InterimFlow;

/// The few words on screen until the screens exist, drawn with the 2D layer: the level, the coins
/// and the cars still in play during a match; "Tap to play" in the menu; the place, the
/// congratulation and the prize on the result. Sizes follow the screen's height (laid out for 960 pixels).
/// Texts are remade only when what they show changes.
class MatchHud {
public:
    /// Stands under the top bar while the profile cannot be saved.
    static constexpr const char* CannotSaveText = "Progress cannot be saved right now";

    /// Fills `list` for a screen of `widthPixels` x `heightPixels`.
    void Build(const Core::Meta& session, const InterimFlow& flow, Engine::Draw2D& list, int widthPixels,
               int heightPixels);

private:
    int shownLevel = -1;
    int shownCoins = -1;
    int shownCars = -1;
    int shownTotal = -1;
    int shownPlace = -1;
    std::string levelText;
    std::string coinsText;
    std::string carsText;
    std::string placeText;
    std::string prizeText;
    std::vector<std::string> congratsLines;
};

}  // namespace Quorvane::App
