#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Routine.h"
#include "game/ads/AdsStatus.h"
#include "game/ui/common/BaseScreen.h"

namespace Engine {
class Button;
class GameObject;
class SwipeDetector;
class Text;
enum class SwipeDirection;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
class MoveAroundCamera;
}  // namespace Quorvane::Core

namespace Quorvane::UI {

class StoreSection;

/// The store: an overlay of the menu in which the player looks at the car up close, picks an
/// owned skin or trail, unlocks a random new one for coins, or watches a video for coins. Owned by
/// the menu (never shown through the screen controller), which calls `Setup` on every visit and
/// `OpenStore` from its store button.
///
/// Closed (camera far, controls hidden) -> opening (camera approaching, the menu's own controls
/// hidden) -> open (after the camera's motion: controls and the active section shown) -> closed
/// again (camera moving away, controls hidden at once, the skins section selected for next time).
class StoreView : public Common::BaseScreen {
public:
    // ---- Set by the template ----
    /// The store's content: activated each time the store is shown, never deactivated by it.
    Engine::Ref<Engine::GameObject> rootObject;
    /// The store's controls, hidden while it is closed.
    Engine::Ref<Engine::GameObject> generalElements;
    Engine::Ref<Engine::Button> closeStoreButton;
    Engine::Ref<Engine::Button> openSkinsSection;
    Engine::Ref<Engine::Button> openTrailsSection;
    Engine::Ref<StoreSection> carSkinSection;
    Engine::Ref<StoreSection> trailsSection;
    /// A rewarded video for coins.
    Engine::Ref<Engine::Button> adButton;
    /// Unlocks a random ordinary item of the active section.
    Engine::Ref<Engine::Button> openSkinButton;
    /// Unlocks a random special item of the active section.
    Engine::Ref<Engine::Button> specialOfferButton;
    /// The coins the video pays, and the two prices of the active section.
    Engine::Ref<Engine::Text> adPrizeLabel;
    Engine::Ref<Engine::Text> ordinaryPriceLabel;
    Engine::Ref<Engine::Text> specialPriceLabel;

    /// On every menu visit. `onStoreOpen` hears true when the store opens and false when it
    /// closes; `swipeDetector` (may be null) pages the active section. Everything given must
    /// outlive the view's use of it.
    void Setup(Core::IMeta& meta, const Configuration::GameConfig& gameConfig, Core::MoveAroundCamera& camera,
               std::function<void(bool)> onStoreOpen, Engine::SwipeDetector* swipeDetector);
    /// The menu's store button: the camera approaches and the store opens (a tap while the camera
    /// moves only clicks).
    void OpenStore();
    /// The close button: the camera moves back and the controls hide (ignored during the car's
    /// trail preview; a tap while the camera moves only clicks).
    void CloseStore();
    bool IsStoreOpen() const { return storeOpen; }
    /// The two unlock buttons for the active section: hidden when its pack is complete, greyed
    /// out while the player cannot pay. The menu calls it whenever the coins change.
    void CheckStoreButtons();

    void OpenSkinsSection();
    void OpenTrailsSection();
    void OrdinaryVisualOnClick();
    void SpecialVisualOnClick();
    /// The coin video, through the connectivity gate.
    void AdButtonOnClick();
    /// Throws std::out_of_range ("status") for a value that names no status.
    void AdvertisementOnOnRewardedVideo(AdsSystems::AdsStatus status);
    void OnSwipeDetected(Engine::SwipeDirection direction);

    StoreSection* ActiveSection() const { return activeSection.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateStoreStatus(bool value);
    Engine::Routine ShowStoreWithDelay();
    void ActivateSection(StoreSection& newSection, int coefficient);
    void UpdateButtons(StoreSection& section);
    void SubscribeSwipes();
    void UnsubscribeSwipes();
    void UnsubscribeRewardedVideo();
    /// While the store is open the back key (Esc, Back, the pad's east button) closes it.
    void AddBackHandler();
    void RemoveBackHandler();
    static void PlayClick();

    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* config = nullptr;
    Engine::Ref<Engine::SwipeDetector> swipeDetector;
    Engine::EventToken swipeToken = 0;
    Engine::EventToken rewardedVideoToken = 0;
    int backHandlerToken = 0;
    Engine::Ref<StoreSection> activeSection;
    bool storeOpen = false;
    Engine::Ref<Core::MoveAroundCamera> storeCamera;
    std::function<void(bool)> onStoreOpen;
};

}  // namespace Quorvane::UI
