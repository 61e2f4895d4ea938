#include "game/sdk/SdkStandIns.h"

#include "engine/platform/UserPaths.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/CloudAnalyticsSdk.h"

namespace Quorvane::Sdk {

void UseDataFolderForStandIns() {
    Engine::UserPaths::EnsureExists(Engine::UserPaths::DataDir());
    AnalyticsSdk::Instance().SetOutputFile(AnalyticsSdk::DefaultOutputFile());
    AnalyticsSdk::Instance().SetProfileFile(AnalyticsSdk::DefaultProfileFile());
    CloudAnalyticsSdk::Instance().SetOutputFile(CloudAnalyticsSdk::DefaultOutputFile());
    AdMediationSdk::Instance().SetStateFile(AdMediationSdk::DefaultStateFile());
}

}  // namespace Quorvane::Sdk
