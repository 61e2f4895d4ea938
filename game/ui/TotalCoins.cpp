/*
 * Shows a coin balance in a text label and animates increases. The label's own text is the only
 * record of the displayed amount: a recount parses it for its starting value, then rewrites it
 * frame by frame up to the target. Without Setup there is no configuration, so a recount jumps
 * straight to its total and a bounce does nothing.
 */
#include "game/ui/TotalCoins.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/Text.h"
#include "game/common/ViewExtensions.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::UI {

void TotalCoins::Setup(const Configuration::GameConfig& gameConfig) { config = &gameConfig; }

void TotalCoins::Write(std::int32_t value) {
    if (Engine::Text* label = amount.Get()) label->SetText(std::to_string(value));
}

std::int32_t TotalCoins::ShownAmount() const {
    const Engine::Text* label = amount.Get();
    if (!label) return 0;
    const std::string& text = label->GetText();
    std::int32_t value = 0;
    // Text that doesn't start with a number leaves value at 0, because from_chars reports failure
    // without throwing.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void TotalCoins::SetCoinsAmount(std::int32_t totalAmount) { Write(totalAmount); }

void TotalCoins::Recount(std::int32_t totalAmount) {
    if (!IsActiveAndEnabled()) {
        // A hidden counter has no frames to count in: it shows the balance when it comes back.
        Write(totalAmount);
        return;
    }
    StartRoutine(VisualizeRecount(totalAmount));
}

void TotalCoins::Bounce() {
    if (!config || !IsActiveAndEnabled()) return;
    StartRoutine(Quorvane::Common::ViewExtensions::Bounce(GetGameObject().GetTransform(), config->CoinsBounceCurve()));
}

Engine::Routine TotalCoins::VisualizeRecount(std::int32_t total) {
    const std::int32_t start = ShownAmount();
    const std::int32_t difference = total - start;
    const float recountTime = config ? config->CoinsRecountTime() : 0.0f;
    const float speed = recountTime > 0.0f ? static_cast<float>(difference) / recountTime : 0.0f;
    float t = 0.0f;
    std::int32_t shown = 0;
    // A fall or no change makes difference zero or negative, so the loop is skipped and only the
    // final write runs. Going from 100 to 150 in 1 second gives a speed of 50: at t = 0.5, shown
    // is 25 and the label reads 125.
    while (t < recountTime && shown < difference) {
        t += Engine::Time::DeltaTime();
        shown = std::min(difference, static_cast<std::int32_t>(std::floor(t * speed)));
        Write(start + shown);
        co_await Engine::NextFrame();
    }
    Write(total);
}

}  // namespace Quorvane::UI
