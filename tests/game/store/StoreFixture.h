#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PreferenceStore.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/match/MatchFixture.h"

namespace Engine {
class AudioClip;
class Button;
class GameObject;
class SwipeDetector;
}  // namespace Engine
namespace Quorvane::Core {
class FollowCamera;
class MoveAroundCamera;
}  // namespace Quorvane::Core
namespace Quorvane::Sdk {
class AdPlayback;
}
namespace Quorvane::UI {
class ShopSkinCell;
class ShopTrailCell;
class StoreView;
class SwipeView;
}  // namespace Quorvane::UI

namespace Quorvane::Testing {

/// The menu's scene with the real store in it: the player's car on the field, the match and store
/// cameras, a canvas of the game's reference size on a 540 x 960 screen with the event system and
/// the swipe detector, and the store set up as the menu sets it up (and told of every change of
/// coins, as the menu tells it). Input goes in as the player's
/// touches, keys and pad buttons. The ad SDK's display is the only stand-in.
class StoreScreenTest : public ::testing::Test {
protected:
    StoreScreenTest();
    ~StoreScreenTest() override;

    /// Builds the scene; `editProfile` changes the loaded profile before anything reads it (and it
    /// is saved so).
    void Build(const std::function<void(Model::Player&)>& editProfile = {});

    /// The menu's store button, then frames until the store's controls are shown.
    void OpenStore();
    /// The store's close button, then frames until the camera is back.
    void CloseStore();

    /// A finger down and up on the middle of `button`'s rect, with the frames between.
    void Tap(Engine::Button& button);
    void TapAt(glm::vec2 screenPx);
    /// A quick finger drag from `from` to `to` (pixels), then frames until a page change is over.
    void Drag(glm::vec2 from, glm::vec2 to);
    void PressKey(Engine::KeyCode key);
    void PressPadButton(Engine::GamepadButton button);
    /// Frames until nothing moves: the page changes and the tab animations are over.
    void Settle();

    Engine::Button& ButtonNamed(const std::string& name) const;
    Engine::Button& OrdinaryButton() const { return ButtonNamed("openSkinButton"); }
    Engine::Button& SpecialButton() const { return ButtonNamed("specialOfferButton"); }
    Engine::Button& VideoButton() const { return ButtonNamed("adButton"); }
    UI::SwipeView& SkinsGrid() const;
    UI::SwipeView& TrailsGrid() const;
    UI::ShopSkinCell& SkinCell(int index) const;
    UI::ShopTrailCell& TrailCell(int index) const;
    Engine::Button& CellButton(UI::SwipeView& grid, int index) const;
    /// The cells whose selection frame shows.
    std::vector<int> Highlighted(UI::SwipeView& grid) const;
    /// Where the grid's strip stands, in pages (0 for the first page).
    float StripPage(UI::SwipeView& grid) const;
    /// The grid's dot in the active colour, or -1 when none or several are.
    int LitDot(UI::SwipeView& grid) const;
    bool Shown(const Engine::Button& button) const;
    /// The profile as the preference store holds it.
    nlohmann::json StoredProfile() const;
    /// The clip the sound player's effect source holds: the last effect asked for.
    const Engine::AudioClip* LastSound() const;
    /// Forgets the last effect (so that the next check sees only what comes after).
    void ClearLastSound();
    /// The `skin_unlock` and `trail_unlock` events reported so far, as "event name pack".
    std::vector<std::string> UnlockReports() const;

    Engine::LogCapture log;
    std::filesystem::path dataDir;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Configuration::GameConfig> config;
    std::unique_ptr<Engine::PreferenceStore> store;
    std::unique_ptr<Model::Player> profile;
    std::unique_ptr<RecordingMeta> meta;
    std::unique_ptr<Core::Game> game;
    Core::FollowCamera* followCamera = nullptr;
    Core::MoveAroundCamera* storeCamera = nullptr;
    Engine::SwipeDetector* swipeDetector = nullptr;
    UI::StoreView* storeView = nullptr;
    /// What the store told the menu: true on opening, false on closing.
    std::vector<bool> menuNotifications;
};

}  // namespace Quorvane::Testing
