// Every popup whole on the screen it opens on: upright as authored, and on a landscape window
// drawn smaller, its panel, close button and buttons between the top edge and the ad banner's
// strip, where taps still reach them and the dimmed area still covers the whole screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ui/DailyMissionsPanel.h"
#include "game/ui/GDPRPopup.h"
#include "game/ui/GlovesRewardPopup.h"
#include "game/ui/NoAdPopup.h"
#include "game/ui/PopupFit.h"
#include "game/ui/RateUsPanel.h"
#include "game/ui/RocketRewardPopup.h"
#include "game/ui/SettingsPopup.h"
#include "PopupFixture.h"

namespace Quorvane::UI {
namespace {

using Common::BasePopup;
using Testing::PopupFixture;

struct Kind {
    const char* name;
    std::function<BasePopup&(PopupFixture&)> open;
};

const Kind Kinds[] = {
    {"gloves", [](PopupFixture& f) -> BasePopup& {
         auto& p = f.Open<GlovesRewardPopup>();
         p.Setup(*f.meta, Model::GamePlace::Menu, {});
         return p;
     }},
    {"rocket", [](PopupFixture& f) -> BasePopup& {
         auto& p = f.Open<RocketRewardPopup>();
         p.Setup(*f.meta, Model::GamePlace::Menu, {});
         return p;
     }},
    {"missions", [](PopupFixture& f) -> BasePopup& {
         auto& p = f.Open<DailyMissionsPanel>();
         p.Setup(*f.meta, *f.config, 100.0f);
         return p;
     }},
    {"settings", [](PopupFixture& f) -> BasePopup& {
         auto& p = f.Open<SettingsPopup>();
         p.Setup(*f.meta, *f.config, f.meta->sound);
         return p;
     }},
    {"rating", [](PopupFixture& f) -> BasePopup& {
         auto& p = f.Open<RateUsPanel>();
         p.Setup(*f.meta, *f.config);
         return p;
     }},
    {"consent", [](PopupFixture& f) -> BasePopup& {
         auto& p = f.Open<GDPRPopup>();
         p.Setup(*f.config, *f.meta);
         return p;
     }},
    {"no video", [](PopupFixture& f) -> BasePopup& { return f.Open<NoAdPopup>(); }},
};

class PopupFitTest : public PopupFixture {};

TEST_F(PopupFitTest, EveryPopupFitsUprightAndWideAboveTheBanner) {
    struct Screen {
        const char* name;
        glm::ivec2 size;
        bool scaled;
    };
    // The fixture's canvas is authored for 1080 x 1920; at 1920 x 1080 a canvas unit is a pixel.
    for (const Screen screen : {Screen{"upright", {1080, 1920}, false}, Screen{"wide", {1920, 1080}, true},
                                Screen{"narrow", {700, 1920}, true}}) {
        Engine::Input::SetScreenSize(screen.size.x, screen.size.y);
        app->RunFrame();
        const float unit = canvas->ScaleFactor();
        for (const Kind& kind : Kinds) {
            SCOPED_TRACE(std::string(screen.name) + ", " + kind.name);
            BasePopup& popup = kind.open(*this);
            Engine::Ref<BasePopup> ref(&popup);
            Settle();
            const PopupFit* fit = popup.GetGameObject().GetComponent<PopupFit>();
            ASSERT_NE(fit, nullptr);
            const float scale = popup.GetTransform().LocalScale().x;
            if (screen.scaled)
                EXPECT_LT(scale, 1.0f);
            else
                EXPECT_FLOAT_EQ(scale, 1.0f) << "as authored where it fits";

            for (Engine::Button* button : popup.GetGameObject().GetComponentsInChildren<Engine::Button>()) {
                if (button == popup.closeAreaButton.Get()) continue;
                const Engine::Rect2D r = button->GetRectTransform()->ScreenBounds();
                SCOPED_TRACE(button->GetGameObject().Name());
                EXPECT_GE(r.X, 0.0f);
                EXPECT_LE(r.XMax(), static_cast<float>(screen.size.x));
                EXPECT_LE(r.YMax(), static_cast<float>(screen.size.y));
                EXPECT_GE(r.Y, fit->BottomRoom * unit) << "clear of the banner's strip";
            }
            // The dimmed area still takes a tap anywhere, the corners included.
            const Engine::Rect2D dim = popup.closeAreaButton->GetRectTransform()->ScreenBounds();
            EXPECT_LE(dim.X, 0.01f);
            EXPECT_LE(dim.Y, 0.01f);
            EXPECT_GE(dim.XMax(), static_cast<float>(screen.size.x) - 0.01f);
            EXPECT_GE(dim.YMax(), static_cast<float>(screen.size.y) - 0.01f);

            // And the smaller close button is where a tap finds it.
            TapOn(*popup.closeButton);
            EXPECT_FALSE(popup.IsShow());
            Settle();
            EXPECT_FALSE(ref);
        }
    }
}

TEST_F(PopupFitTest, ScaleAndLiftFollowTheScreen) {
    PopupFit fit;
    fit.PanelSize = {880.0f, 1000.0f};
    // Room enough: as authored, in the middle.
    EXPECT_FLOAT_EQ(fit.ScaleFor({1080.0f, 1920.0f}), 1.0f);
    EXPECT_FLOAT_EQ(fit.PanelLiftFor({1080.0f, 1920.0f}, 1.0f), 0.0f);
    // Too low: the panel and its close button take the height between the banner and the top.
    const glm::vec2 wide{1920.0f, 1080.0f};
    const float scale = fit.ScaleFor(wide);
    EXPECT_NEAR((1000.0f + 2.0f * fit.Overhang) * scale, 1080.0f - fit.BottomRoom - 2.0f * fit.Margin, 0.01f);
    const float lift = fit.PanelLiftFor(wide, scale);
    EXPECT_NEAR(540.0f + lift - (500.0f + fit.Overhang) * scale, fit.BottomRoom + fit.Margin, 0.01f);
    // Too narrow: by the width.
    EXPECT_NEAR(fit.ScaleFor({600.0f, 1920.0f}), (600.0f - 2.0f * fit.Margin) / (880.0f + 2.0f * fit.Overhang), 1e-4f);
    // Never smaller than a quarter, however small the screen.
    EXPECT_FLOAT_EQ(fit.ScaleFor({100.0f, 100.0f}), 0.25f);
}

}  // namespace
}  // namespace Quorvane::UI
