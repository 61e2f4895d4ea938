#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/common/Singleton.h"
#include "game/ui/common/BasePopup.h"
#include "game/ui/common/BaseScreen.h"

namespace Quorvane::UI::Common {

/// Switches the screens and makes the popups; one per scene, reached through `Instance()`.
/// Its object lies under the canvas and covers it, with the screens among its descendants;
/// popups are made as its last children, so each one draws over everything made before it.
///
/// While the key U is held, the current screen is hidden (a look at the scene behind it).
/// The back key (Esc, Back, the pad's east button) presses the close button of the topmost popup
/// that is still open. Every screen and popup shown starts the keys' focus over, and the press
/// keys wait a moment before they work on it, so keys meant for what was there before (the
/// match's jump) press nothing on it.
class ScreenController : public Quorvane::Common::Singleton<ScreenController> {
public:
    /// A popup template and the exact class of the popup it makes.
    struct PopupPrefab {
        std::type_index Type;
        Engine::TemplatePtr Template;
    };

    /// Every screen of the game, already in the scene (inactive until shown).
    std::vector<Engine::Ref<BaseScreen>> screens;
    /// One template per popup class; templates make active objects, so a copy comes to life at once.
    std::vector<PopupPrefab> popupPrefabs;
    Engine::Ref<Engine::Canvas> canvas;

    /// Adds the template of popups of class T (whose root carries a T).
    template <typename T>
    void AddPopupPrefab(Engine::TemplatePtr recipe) {
        popupPrefabs.push_back({std::type_index(typeid(T)), std::move(recipe)});
    }

    /// The user interface's canvas.
    Engine::Canvas* Canvas() const { return canvas.Get(); }
    /// The screen shown last, or null.
    BaseScreen* CurrentScreen() const { return currentScreen.Get(); }

    /// Hides the current screen, then activates the first screen of exactly class T (a class
    /// derived from T does not match) and makes it current. Showing the current screen again
    /// hides and shows it, so its disable and enable hooks both run. Throws std::runtime_error
    /// when no screen is of class T (the previous screen is hidden by then).
    template <typename T>
    T* ShowScreen() {
        HideCurrentScreen();
        for (const Engine::Ref<BaseScreen>& ref : screens) {
            BaseScreen* screen = ref.Get();
            if (!screen || typeid(*screen) != typeid(T)) continue;
            currentScreen = screen;
            screen->GetGameObject().SetActive(true);
            Engine::EventSystem::NewTopmostOnCurrent();
            return static_cast<T*>(screen);
        }
        throw std::runtime_error(std::string("Sequence contains no matching element: no screen of class ") +
                                 typeid(T).name());
    }

    /// Makes a copy of the popup template of exactly class T as the last child of this object and
    /// returns it; its creation and enable hooks, and so `Show`, have run. Throws std::out_of_range
    /// when no template is of class T (nothing is made).
    template <typename T>
    T* ShowPopup() {
        for (const PopupPrefab& prefab : popupPrefabs) {
            if (prefab.Type != std::type_index(typeid(T)) || !prefab.Template) continue;
            Engine::GameObject& copy = GetScene().Instantiate(*prefab.Template, &GetTransform());
            Engine::EventSystem::NewTopmostOnCurrent();
            return copy.GetComponent<T>();
        }
        throw std::out_of_range(std::string("Index was out of range: no popup template of class ") + typeid(T).name());
    }

    /// The last child that is a popup still open (not closing), or null.
    BasePopup* TopmostPopup() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HideCurrentScreen();
    static void HideScreen(BaseScreen& screen);
    bool BackToTopmostPopup();

    Engine::Ref<BaseScreen> currentScreen;
    int backToken = 0;
};

}  // namespace Quorvane::UI::Common
