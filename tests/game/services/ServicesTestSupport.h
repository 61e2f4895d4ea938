#pragma once

// A fixture for tests of the ad, analytics and connectivity services: a fresh application on the
// virtual clock, and every service and SDK stand-in back to its first state before and after.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/ads/Advertisement.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/CloudAnalyticsWrapper.h"
#include "game/core/Pinger.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/CloudAnalyticsSdk.h"
#include "game/sdk/SocialSdk.h"

namespace Quorvane::Testing {

inline const AdsSystems::Advertisement::AccountSettings TestAccount{
    std::string(86, 'k'), "00000000000000aa", "00000000000000bb", "00000000000000cc"};

inline void ResetServices() {
    AdsSystems::Advertisement::Reset();
    AnalyticsSystems::CloudAnalyticsWrapper::Reset();
    AnalyticsSystems::Analytics::SetEnabled(true);
    Core::Pinger::Reset();
    Sdk::AdMediationSdk::Instance().Reset();
    Sdk::AnalyticsSdk::Instance().Reset();
    Sdk::CloudAnalyticsSdk::Instance().Reset();
    Sdk::SocialSdk::Instance().Reset();
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetServices();
        AdsSystems::Advertisement::Configure(TestAccount);
        // Quick stand-ins: tests count frames, not seconds.
        auto& ads = Sdk::AdMediationSdk::Instance().MutableSettings();
        ads.InitializationSeconds = 0.1f;
        ads.LoadSeconds = 0.1f;
        ads.CountryCode = "DE";
        Sdk::CloudAnalyticsSdk::Instance().SetSettings({Sdk::DependencyStatus::Available, false, 0.01});
    }
    void TearDown() override {
        app.reset();
        ResetServices();
    }

    Engine::Application& App() { return *app; }
    void RunFrames(int count) { app->RunFrames(count); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        return app->RunUntil(condition, maxFrames);
    }
    /// RunUntil with a millisecond of real time after each frame, for what answers in real time
    /// (the cloud back-end's dependency check on its own thread, loopback servers).
    bool RunPacedUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            app->RunFrame();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    /// Keeps the services' log lines off the console, and lets tests look at them.
    Engine::LogCapture log;

    std::unique_ptr<Engine::Application> app = std::make_unique<Engine::Application>();
};

/// "event result placement" for each ad report the analytics stand-in received, in order.
inline std::vector<std::string> AdReports(std::size_t from = 0) {
    std::vector<std::string> out;
    const auto events = Sdk::AnalyticsSdk::Instance().ReportedEvents();
    for (std::size_t i = from; i < events.size(); ++i) {
        const auto& e = events[i];
        const auto* result = e.Parameters.Find("result");
        const auto* placement = e.Parameters.Find("placement");
        if (!result || !placement) continue;
        out.push_back(e.Name + " " + std::get<std::string>(*result) + " " + std::get<std::string>(*placement));
    }
    return out;
}

}  // namespace Quorvane::Testing
