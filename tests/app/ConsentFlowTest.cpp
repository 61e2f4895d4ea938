// The consent popup in the running game: the ad stand-in decides by the player's country whether
// the consent dialog applies, the session opens the popup while no consent is recorded, and the
// player's answer reaches the stand-in.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/sdk/AdMediationSdk.h"

namespace Quorvane::App::Testing {
namespace {

class ConsentFlowTest : public MainSceneFixture {};

TEST_F(ConsentFlowTest, ThePopupComesWhereTheLawAsksAndTheAnswerReachesTheAdStandIn) {
    struct Case {
        const char* country;
        bool shown;
        const char* answer;  // the button tapped, or nullptr
        bool consent;
    };
    const Case cases[] = {
        {"US", false, nullptr, false},
        {"DE", true, "AcceptButton", true},
        {"GB", true, "closeButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        TearDown();
        SetUp();
        auto& ads = Sdk::AdMediationSdk::Instance();
        ads.MutableSettings().ConsentByRegion = true;
        ads.MutableSettings().CountryCode = c.country;
        Launch(MainSceneOptions{});
        ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen") && ads.IsInitialized(); }, 600));
        app->RunFrames(40);
        EXPECT_EQ(Shown("GDPRPopup"), c.shown);
        if (c.answer) {
            ASSERT_TRUE(TapButton(c.answer));
            app->RunFrames(40);
            EXPECT_FALSE(Shown("GDPRPopup"));
        }
        EXPECT_EQ(ads.HasUserConsent(), c.consent);
    }
}

}  // namespace
}  // namespace Quorvane::App::Testing
