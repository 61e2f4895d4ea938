#pragma once

#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerFixture.h"
#include "game/content/PopupTemplate.h"
#include "game/ui/common/BasePopup.h"
#include "game/ui/common/BaseScreen.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::UI::Common {

/// A screen with one button whose handler it registers when created; counts its hooks and taps.
class MenuLike : public BaseScreen {
public:
    Engine::Ref<Engine::Button> play;
    int enables = 0, disables = 0, plays = 0;

    void Awake() override { AddOnEnableSubscription(play->OnClick, [this] { ++plays; }); }
    void OnEnable() override {
        BaseScreen::OnEnable();
        ++enables;
    }
    void OnDisable() override {
        BaseScreen::OnDisable();
        ++disables;
    }
    /// What a second registration for the same event does.
    void RegisterPlayAgain() { AddOnEnableSubscription(play->OnClick, [] {}); }
};

/// A screen class derived from another: `ShowScreen<MenuLike>` must not take it.
class DerivedMenu : public MenuLike {};

/// Two popup classes built in the standard frame; they count their close-button reactions.
class RedPopup : public BasePopup {
public:
    int closeReactions = 0;
    void CloseButtonOnClick() override {
        ++closeReactions;
        BasePopup::CloseButtonOnClick();
    }
};
class BluePopup : public RedPopup {};

/// A 1080 x 1920 screen, its canvas with the screen controller filling it, two screens with a
/// button each in the middle, and the templates of the two popups.
class ScreenFrameworkFixture : public Engine::PointerFixture {
public:
    void SetUp() override {
        PointerFixture::SetUp();
        Content::PopupTemplate::RegisterSprites();
        Engine::GameObject& object = Engine::UiBuilder::Fill(canvas->GetGameObject(), "Screens").GetGameObject();
        controller = &object.AddComponent<ScreenController>();
        controller->canvas = canvas;
        derived = &MakeScreen<DerivedMenu>("Derived menu");
        menu = &MakeScreen<MenuLike>("Menu");
        controller->screens = {derived, menu};
        controller->AddPopupPrefab<RedPopup>(PopupOf<RedPopup>("Red popup"));
        controller->AddPopupPrefab<BluePopup>(PopupOf<BluePopup>("Blue popup"));
        app->RunFrame();
    }

    template <typename T>
    T& MakeScreen(const std::string& name) {
        Engine::GameObject& object = Engine::UiBuilder::Fill(controller->GetGameObject(), name).GetGameObject();
        Engine::Button& play = MakeButton(object, name + " play", {540, 960}, {400, 200});
        object.SetActive(false);
        // Made inactive: its Awake runs when it is first shown, as a screen kept hidden in the scene.
        T& screen = object.AddComponent<T>();
        screen.play = &play;
        return screen;
    }

    template <typename T>
    static Engine::TemplatePtr PopupOf(const std::string& name) {
        return std::make_shared<Engine::Template>(name, [](Engine::GameObject& root) {
            T& popup = root.AddComponent<T>();
            Content::PopupTemplate::Build(root, popup, {.Title = "TEST"});
        });
    }

    /// Runs frames until the popup's opening has played out.
    void Settle() { app->RunFrames(30); }

    /// Screen points: the middle of a popup's panel, the dimmed area outside it, its close button
    /// (the default panel is 880 x 1000 in the middle; the close button at its top right corner).
    static constexpr glm::vec2 PanelMiddle{540, 960};
    static constexpr glm::vec2 OutsidePanel{540, 200};
    static constexpr glm::vec2 CloseButton{540 + 440 - 36, 960 + 500 - 36};

    ScreenController* controller = nullptr;
    MenuLike* menu = nullptr;
    DerivedMenu* derived = nullptr;
};

}  // namespace Quorvane::UI::Common
