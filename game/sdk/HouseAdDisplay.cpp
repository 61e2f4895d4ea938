/*
 * Shows house ads in the current scene: full-screen ones through HouseAdView, banners through
 * HouseBanner.
 */
#include "game/sdk/HouseAdDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/sdk/HouseAdView.h"
#include "game/sdk/HouseBanner.h"

namespace Quorvane::Sdk {

void HouseAdDisplay::Present(std::shared_ptr<AdPlayback> ad) {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) {
        // The failure goes to the playback, as this method returns nothing.
        ad->FailToDisplay("No scene to show the ad in");
        return;
    }
    HouseAdView::Make(*scene, std::move(ad), autoClose);
}

// The text argument is ignored, and without a scene nothing happens.
void HouseAdDisplay::ShowBanner(const std::string&) {
    if (Engine::Scene* scene = Engine::Scene::Current()) HouseBanner::ShowIn(*scene);
}

}  // namespace Quorvane::Sdk
