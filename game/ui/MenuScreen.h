#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "game/ui/common/BaseScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class SwipeDetector;
class Text;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
struct LevelInfo;
}  // namespace Quorvane::Configuration
namespace Quorvane::Core {
class IMeta;
class MoveAroundCamera;
}  // namespace Quorvane::Core

namespace Quorvane::UI {

class StoreView;
class TotalCoins;

/// The screen between matches, over the player's car framed by the store camera: the full-screen
/// play button with its hint, the coin counter, the level-progress strip of the current block,
/// the gloves and rocket offers, and the store, settings and daily missions buttons.
///
/// Shown by the session with `ShowScreen<MenuScreen>()`, then `Setup`, at start-up and after
/// every final screen. Keeps nothing between visits: `Setup` rebuilds it all.
class MenuScreen : public Common::BaseScreen {
public:
    // ---- Set by the screen's template. ----
    Engine::Ref<Engine::GameObject> tapToPlayHintLabel;
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<TotalCoins> totalCoins;
    Engine::Ref<Engine::Button> storeButton;
    /// The store overlay, built into the menu; the menu hands it the session on every visit.
    Engine::Ref<StoreView> storeView;
    Engine::Ref<Engine::Button> dailyMissionsButton;
    Engine::Ref<Engine::SwipeDetector> swipeDetector;
    Engine::Ref<Engine::RectTransform> boostersParent;
    Engine::Ref<Engine::Button> glovesButton;
    Engine::Ref<Engine::Button> rocketButton;
    /// The video badges on the two offers: shown only while the offer costs a rewarded video
    /// (a profile's first gloves and first rocket are free).
    Engine::Ref<Engine::GameObject> glovesVideoBadge;
    Engine::Ref<Engine::GameObject> rocketVideoBadge;
    Engine::Ref<Engine::GameObject> levelsPanel;
    Engine::Ref<Engine::Image> currentLevelImage;
    Engine::Ref<Engine::Image> nextLevelImage;
    Engine::Ref<Engine::Text> levelLabel;
    Engine::Ref<Engine::Text> currentLevelText;
    /// One dot per level of a block, in order; at least `maxLevelsInStage` of them.
    std::vector<Engine::Ref<Engine::Image>> levelsImages;
    Engine::Color reachedLevelColor;
    Engine::Color nonReachedLevelColor;
    Engine::Color nextLevelColor;
    Engine::Ref<Engine::Button> settingButton;
    /// The store's open/close notification; holds `OnStoreOpen` while the menu is enabled. The
    /// swipe detector listens only while the store is open, so that the arrow keys move the
    /// buttons' focus on the menu itself.
    std::function<void(bool)> onStoreOpen;

    void Setup(Core::IMeta& meta, const Configuration::GameConfig& gameConfig, Core::MoveAroundCamera& storeCamera,
               const Configuration::LevelInfo& currentBlockInfo, const Configuration::LevelInfo& nextBlockInfo);

    /// Fills the level-progress strip: the two block icons (sprite names), the caption, the block
    /// number and the dots' colours for the player's level.
    void SetupLevelsView(const std::string& currentBlockSprite, const std::string& nextBlockSprite);
    /// Opens the daily missions panel without the click sound.
    void OpenDailyMissionsSilent();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayButtonOnClick();
    void OpenStore();
    void GetBoosterButtonOnClick();
    void GetRocketButtonOnClick();
    void SettingButtonOnClick();
    void DailyMissionsButtonOnClick();

    void PlayerOnSoftMoneyChanged(std::int32_t value);
    void UpdateGlovesButtonVisibility();
    void UpdateRocketButtonVisibility();
    void OnStoreOpen(bool value);
    bool IsStoreOpen() const;
    void Unsubscribe();

    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* config = nullptr;
    Engine::EventToken softMoneyToken = 0;
    Engine::EventToken glovesToken = 0;
    Engine::EventToken rocketToken = 0;
};

}  // namespace Quorvane::UI
