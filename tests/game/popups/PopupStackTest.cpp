// What every popup of the game shares, through taps on the real ones: a close control pressed twice
// reacts once, and popups of different classes open at once stack, the later on top.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/DailyMissionsPanel.h"
#include "game/ui/GDPRPopup.h"
#include "game/ui/GlovesRewardPopup.h"
#include "game/ui/NoAdPopup.h"
#include "game/ui/RateUsPanel.h"
#include "game/ui/RocketRewardPopup.h"
#include "game/ui/SettingsPopup.h"
#include "PopupFixture.h"

namespace Quorvane::UI {
namespace {

using Common::BasePopup;
using Testing::PopupFixture;

class PopupStackTest : public PopupFixture {
protected:
    /// Where a popup stands among the screen controller's children: later ones draw over earlier.
    int DrawPosition(const BasePopup& popup) const {
        const Engine::Transform& parent = controller->GetTransform();
        for (int i = 0; i < parent.ChildCount(); ++i)
            if (parent.GetChild(i) == &popup.GetTransform()) return i;
        return -1;
    }
};

/// Opens one popup class and sets it up as its opener does; `closes` counts its close action.
struct Kind {
    const char* name;
    std::function<BasePopup&(PopupFixture&, int& closes)> open;
};

TEST_F(PopupStackTest, AClosePressedTwiceReactsOnce) {
    const Kind kinds[] = {
        {"gloves", [](PopupFixture& f, int& closes) -> BasePopup& {
             auto& p = f.Open<GlovesRewardPopup>();
             p.Setup(*f.meta, Model::GamePlace::Pregame, [&closes] { ++closes; });
             return p;
         }},
        {"rocket", [](PopupFixture& f, int& closes) -> BasePopup& {
             auto& p = f.Open<RocketRewardPopup>();
             p.Setup(*f.meta, Model::GamePlace::Pregame, [&closes] { ++closes; });
             return p;
         }},
        {"missions", [](PopupFixture& f, int&) -> BasePopup& {
             auto& p = f.Open<DailyMissionsPanel>();
             p.Setup(*f.meta, *f.config, 100.0f);
             return p;
         }},
        {"settings", [](PopupFixture& f, int&) -> BasePopup& {
             auto& p = f.Open<SettingsPopup>();
             p.Setup(*f.meta, *f.config, f.meta->sound);
             return p;
         }},
        {"rating", [](PopupFixture& f, int&) -> BasePopup& {
             auto& p = f.Open<RateUsPanel>();
             p.Setup(*f.meta, *f.config);
             return p;
         }},
        {"consent", [](PopupFixture& f, int&) -> BasePopup& {
             auto& p = f.Open<GDPRPopup>();
             p.Setup(*f.config, *f.meta);
             return p;
         }},
        {"no video", [](PopupFixture& f, int&) -> BasePopup& { return f.Open<NoAdPopup>(); }},
    };
    for (const Kind& kind : kinds) {
        for (const char* control : {"close button", "close area", "ok"}) {
            const bool ok = std::string(control) == "ok";
            if (ok && std::string(kind.name) != "no video") continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + control);
            int closes = 0;
            BasePopup& popup = kind.open(*this, closes);
            Engine::Ref<BasePopup> ref(&popup);
            Settle();
            const int declines = player->DeclineRateUsCounter;
            for (int press = 0; press < 2; ++press) {
                if (ok)
                    TapOn(*static_cast<NoAdPopup&>(popup).okButton);
                else if (std::string(control) == "close button")
                    TapOn(*popup.closeButton);
                else
                    TapBeside();
            }
            EXPECT_FALSE(popup.IsShow());
            Settle();
            EXPECT_FALSE(ref) << "gone after its closing animation";
            EXPECT_EQ(closes, std::string(kind.name) == "gloves" || std::string(kind.name) == "rocket" ? 1 : 0);
            EXPECT_EQ(player->DeclineRateUsCounter - declines, std::string(kind.name) == "rating" ? 1 : 0);
        }
    }
}

TEST_F(PopupStackTest, TwoPopupsOfDifferentClassesOpenAtOnceTheLaterOnTop) {
    GlovesRewardPopup& gloves = Open<GlovesRewardPopup>();
    gloves.Setup(*meta, Model::GamePlace::Menu, {});
    SettingsPopup& settings = Open<SettingsPopup>();
    settings.Setup(*meta, *config, meta->sound);
    Settle();
    EXPECT_GT(DrawPosition(settings), DrawPosition(gloves));
    EXPECT_GE(DrawPosition(gloves), 0);

    // The gloves' button lies under the settings popup: the tap reaches the settings, not the gloves.
    Engine::Ref<SettingsPopup> settingsRef(&settings);
    TapOn(*gloves.getRewardedButton);
    EXPECT_TRUE(meta->given.empty());
    // A tap beside both panels closes the top one only.
    TapBeside();
    EXPECT_FALSE(settings.IsShow());
    EXPECT_TRUE(gloves.IsShow()) << "closing one leaves the other";
    Settle();
    EXPECT_FALSE(settingsRef);

    TapOn(*gloves.getRewardedButton);
    EXPECT_EQ(meta->given, std::vector<std::string>{"gloves Menu"});
}

}  // namespace
}  // namespace Quorvane::UI
