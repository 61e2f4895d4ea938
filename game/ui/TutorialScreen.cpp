/*
 * Runs a two-step tutorial by swapping texts, animations and buttons on one screen. Setup puts up
 * the first step and hooks the next-step button; that click moves to the second step, where the
 * close area appears and its click asks the session to start the game. The close listener follows
 * the view's enable cycle, while the next-step listener is held by a token and attached only by
 * Setup.
 */
#include "game/ui/TutorialScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/configuration/GameConfig.h"
#include "game/core/IMeta.h"
#include "game/core/SoundManager.h"

namespace Quorvane::UI {

namespace {
void SetActive(Engine::GameObject* object, bool value) {
    if (object && object->ActiveSelf() != value) object->SetActive(value);
}
}  // namespace

void TutorialScreen::Awake() {
    BaseScreen::Awake();
    // The button is dereferenced here without a null check, so it has to be set before Awake runs.
    AddOnEnableSubscription(closeAreaButton->OnClick, [this] { CloseTutorial(); });
}

void TutorialScreen::OnDisable() {
    BaseScreen::OnDisable();
    DetachNextStep();
}

void TutorialScreen::DetachNextStep() {
    if (nextStepToken)
        if (Engine::Button* button = nextStepButton.Get()) button->OnClick.Unsubscribe(nextStepToken);
    // Zero means nothing is subscribed, which makes repeated calls harmless.
    nextStepToken = 0;
}

void TutorialScreen::Setup(const Configuration::GameConfig& gameConfig, Core::IMeta& sessionMeta) {
    config = &gameConfig;
    meta = &sessionMeta;
    step = 1;
    if (Engine::Button* close = closeAreaButton.Get()) SetActive(&close->GetGameObject(), false);
    if (Engine::Text* text = description.Get()) text->SetText(config->MoveTutorialDescription());
    if (Engine::Text* text = actionText.Get()) text->SetText(config->SwitchTutorialText());
    // A repeated Setup drops the earlier listener first; otherwise one click would run
    // ShowNextStep twice.
    DetachNextStep();
    if (Engine::Button* next = nextStepButton.Get()) {
        SetActive(&next->GetGameObject(), true);
        nextStepToken = next->OnClick.Subscribe([this] { ShowNextStep(); });
    }
    SetActive(moveAnimation.Get(), true);
    SetActive(jumpAnimation.Get(), false);
}

void TutorialScreen::ShowNextStep() {
    if (Core::SoundManager* sound = Core::SoundManager::Instance()) sound->PlayClick();
    DetachNextStep();
    if (Engine::Button* next = nextStepButton.Get()) SetActive(&next->GetGameObject(), false);
    step = 2;
    if (config) {
        if (Engine::Text* text = description.Get()) text->SetText(config->JumpTutorialDescription());
        if (Engine::Text* text = actionText.Get()) text->SetText(config->CloseTutorialText());
    }
    SetActive(moveAnimation.Get(), false);
    SetActive(jumpAnimation.Get(), true);
    // The close area becomes active only now, so the tutorial can't be closed from the first step.
    if (Engine::Button* close = closeAreaButton.Get()) SetActive(&close->GetGameObject(), true);
}

void TutorialScreen::CloseTutorial() {
    if (meta) meta->StartGameAfterTutorial();
}

}  // namespace Quorvane::UI
