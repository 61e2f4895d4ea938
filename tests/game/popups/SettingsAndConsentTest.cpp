// The settings popup (the sound switch kept in the profile, the terms link) and the consent popup
// (its links, and an answer that reaches the ad stand-in or, refused, leaves it without consent).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Toggle.h"
#include "engine/platform/PreferenceStore.h"
#include "game/common/TilePaletteSetting.h"
#include "game/content/TilePalettes.h"
#include "game/core/Player.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/ui/GDPRPopup.h"
#include "game/ui/SettingsPopup.h"
#include "PopupFixture.h"

namespace Quorvane::UI {
namespace {

using Engine::AudioListener;
using Engine::UrlOpener;

class SettingsPopupTest : public Testing::PopupFixture {
protected:
    // Setup is given the sound object through meta->Sound(), so the on or off state must be chosen
    // before this is called. A test that has to change the popup between Open and Setup makes
    // those calls itself.
    SettingsPopup& OpenSettings() {
        SettingsPopup& popup = Open<SettingsPopup>();
        popup.Setup(*meta, *config, *meta->Sound());
        Settle();
        return popup;
    }
};

// Runs the same round trip from both starting states. In the muted pass the switch opens off at
// volume 0, the tap turns it on at volume 1, and the reloaded profile holds MuteSound false.
TEST_F(SettingsPopupTest, TheSwitchShowsTheStoredSoundAndATapIsKeptInTheProfile) {
    struct Case {
        const char* name;
        bool muted;
    };
    for (const Case c : {Case{"sound on", false}, Case{"muted", true}}) {
        SCOPED_TRACE(c.name);
        // Set explicitly in both passes, so a pass does not depend on what the tap in the one
        // before left behind.
        if (c.muted) meta->sound.Off();
        else meta->sound.On();

        SettingsPopup& popup = OpenSettings();
        EXPECT_EQ(popup.soundToggle->IsOn(), !c.muted);
        EXPECT_EQ(AudioListener::Volume(), c.muted ? 0.0f : 1.0f);

        TapOn(*popup.soundToggle);
        EXPECT_EQ(popup.soundToggle->IsOn(), c.muted);
        EXPECT_EQ(AudioListener::Volume(), c.muted ? 1.0f : 0.0f);
        EXPECT_EQ(Reloaded()->MuteSound, !c.muted) << "saved at once";
        // The click follows the switch: heard when the sound came on, silent when it went off.
        EXPECT_EQ(ClickPlaying(), c.muted);

        // The popup is closed and settled before the next pass opens its own, so two settings
        // popups are not on screen together.
        TapOn(*popup.closeButton);
        Settle();
    }
}

// Setup must bring a switch that disagrees with the sound into line, and here that goes through
// the toggle's change event. Open and Setup are called separately to leave room for forcing the
// switch on in between.
TEST_F(SettingsPopupTest, OpeningMutedOverASwitchShowingOnTurnsItOffAndSavesAgain) {
    meta->sound.Off();
    SettingsPopup& popup = Open<SettingsPopup>();
    popup.soundToggle->SetIsOn(true, false);  // the template's state, whatever it was
    int toggles = 0;
    // Subscribed after the switch is forced on and before Setup, so the count of 1 belongs to
    // Setup turning it off.
    auto counting = popup.soundToggle->OnValueChanged.SubscribeScoped([&](bool) { ++toggles; });
    popup.Setup(*meta, *config, meta->sound);
    EXPECT_FALSE(popup.soundToggle->IsOn());
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(Reloaded()->MuteSound);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(sound->globalSource->IsPlaying()) << "the click is asked for at zero volume: not started";
}

TEST_F(SettingsPopupTest, ThePaletteButtonStepsThroughThePalettesAndKeepsTheChoiceBesideTheProfile) {
    SettingsPopup& popup = OpenSettings();
    ASSERT_TRUE(popup.tilePaletteButton);
    EXPECT_EQ(popup.tilePaletteText->GetText(), "Default");
    struct Step {
        Content::TilePalette palette;
        const char* caption;
        const char* stored;
    };
    // Three taps go once round from Default and back to it, so the order of the steps matters:
    // each one starts from the palette the step before left.
    for (const Step step : {Step{Content::TilePalette::RedGreen, "Red-green", "red-green"},
                            Step{Content::TilePalette::HighContrast, "High contrast", "high-contrast"},
                            Step{Content::TilePalette::Default, "Default", "default"}}) {
        TapOn(*popup.tilePaletteButton);
        EXPECT_EQ(Content::CurrentTilePalette(), step.palette);
        EXPECT_EQ(popup.tilePaletteText->GetText(), step.caption);
        // The choice lies under its own key in the player's store, in a lower-case hyphenated form
        // that differs from the caption, such as "high-contrast" for "High contrast".
        EXPECT_EQ(meta->Player().Store()->Get(Quorvane::Common::TilePaletteSetting::Key), step.stored);
    }
    EXPECT_TRUE(popup.IsShow());
}

TEST_F(SettingsPopupTest, TheTermsLinkOpensTheConfiguredPageAndThePopupStays) {
    SettingsPopup& popup = OpenSettings();
    TapOn(*popup.termsAndPrivacyButton);
    // The whole record is compared, so a second page opened by the same tap would fail too.
    EXPECT_EQ(UrlOpener::Recorded(), std::vector<std::string>{config->TermsAndPrivacyLink()});
    EXPECT_TRUE(popup.IsShow());
}

class GDPRPopupTest : public Testing::PopupFixture {
protected:
    GDPRPopup& OpenConsent() {
        GDPRPopup& popup = Open<GDPRPopup>();
        popup.Setup(*config, *meta);
        Settle();
        return popup;
    }
};

// Accepting is the one answer that gives consent. Closing the popup and tapping beside it both
// count as a refusal, and both play the click.
TEST_F(GDPRPopupTest, ConsentGivenOrRefusedReachesTheAdStandIn) {
    enum class Answer { Accept, Close, Beside };
    struct Case {
        const char* name;
        Answer answer;
        bool consent;
        bool click;
    };
    const Case cases[] = {
        {"accepted", Answer::Accept, true, false},
        {"closed", Answer::Close, false, true},
        {"tapped beside it", Answer::Beside, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ad SDK is one shared instance, so the consent given in the first case would
        // otherwise still be there when the refusals are checked.
        Sdk::AdMediationSdk::Instance().Reset();
        // Silences a click left from the previous case, so ClickPlaying answers for this tap.
        sound->globalSource->Stop();
        GDPRPopup& popup = OpenConsent();
        Engine::Ref<GDPRPopup> ref(&popup);
        if (c.answer == Answer::Accept) TapOn(*popup.acceptButton);
        if (c.answer == Answer::Close) TapOn(*popup.closeButton);
        if (c.answer == Answer::Beside) TapBeside();
        // The popup stops showing at once, but the object goes only during Settle. It may be read
        // here, while after Settle only the Ref may be asked.
        EXPECT_FALSE(popup.IsShow());
        EXPECT_EQ(ClickPlaying(), c.click) << "accepting closes without the click";
        Settle();
        EXPECT_FALSE(ref);
        EXPECT_EQ(Sdk::AdMediationSdk::Instance().HasUserConsent(), c.consent);
    }
}

TEST_F(GDPRPopupTest, TheLinksOpenTheirPagesAndThePopupWaitsForTheAnswer) {
    GDPRPopup& popup = OpenConsent();
    TapOn(*popup.privacyButton);
    TapOn(*popup.termsButton);
    // The pages are compared in the order of the taps, privacy first and terms second.
    EXPECT_EQ(UrlOpener::Recorded(),
              (std::vector<std::string>{config->PrivacyPolicyLink(), config->TermsOfServiceLink()}));
    EXPECT_TRUE(popup.IsShow());
    // Reading the linked pages is not an answer, so consent stays false.
    EXPECT_FALSE(Sdk::AdMediationSdk::Instance().HasUserConsent());
}

}  // namespace
}  // namespace Quorvane::UI
