#include "game/analytics/SocialSdkManager.h"

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "game/sdk/SocialSdk.h"

namespace Quorvane::AnalyticsSystems {

void SocialSdkManager::Awake() {
    auto& sdk = Sdk::SocialSdk::Instance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK keeps these callbacks for the rest of the process; the component lives as long as
    // the main scene, and neither needs anything of it.
    sdk.Init([] { InitCallback(); }, [](bool isGameShown) { OnHideGame(isGameShown); });
}

void SocialSdkManager::OnApplicationPause(bool paused) {
    if (paused) return;
    auto& sdk = Sdk::SocialSdk::Instance();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        sdk.Init([] { Sdk::SocialSdk::Instance().ActivateApp(); }, nullptr);
}

void SocialSdkManager::InitCallback() {
    auto& sdk = Sdk::SocialSdk::Instance();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        Engine::Log::Error("Failed to initialize the social platform SDK");
}

void SocialSdkManager::OnHideGame(bool isGameShown) { Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace Quorvane::AnalyticsSystems
