// Buttons and toggles pressed through real pointer events: what clicks, and the tint of each state.

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "PointerFixture.h"

namespace Engine {
namespace {

// One button with its image, and a counter for each of its three events. The base SetUp has to run
// first because it provides the canvas the button is placed on.
class ButtonTest : public PointerFixture {
public:
    void SetUp() override {
        PointerFixture::SetUp();
        button = &MakeButton(canvas->GetGameObject(), "Play", {540, 960}, {400, 200});
        image = button->GetComponent<Image>();
        // The colour is not plain white, so a test can tell the button's own colour from a tint
        // alone.
        image->SetColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
        button->OnClick.Subscribe([this] { ++clicks; });
        button->PointerDown.Subscribe([this] { ++downs; });
        button->PointerUp.Subscribe([this] { ++ups; });
        app->RunFrame();
    }
    Button* button = nullptr;
    Image* image = nullptr;
    int clicks = 0, downs = 0, ups = 0;
};

// Tints are products of floats, so the channels are compared within a small tolerance and not
// exactly.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(ButtonTest, APressTintsTheGraphicAndTheReleaseGivesItsOwnColourBack) {
    const Color own = image->GetColor();
    Down({540, 960});
    EXPECT_TRUE(button->IsPressed());
    ExpectColor(image->GetColor(), own * button->Colors.Pressed);
    Up({540, 960});
    ExpectColor(image->GetColor(), own);
    EXPECT_EQ((std::array<int, 3>{downs, ups, clicks}), (std::array<int, 3>{1, 1, 1}));

    // The colour changed by someone else while the button is tinted survives the next state.
    Down({540, 960});
    // The new colour is written as it would look under the tint. Giving back a colour remembered
    // from before the press would bring back the old one here.
    image->SetColor(Color(0.2f, 0.4f, 0.8f, 1.0f) * button->Colors.Pressed);
    Up({540, 960});
    ExpectColor(image->GetColor(), Color(0.2f, 0.4f, 0.8f, 1.0f));
}

TEST_F(ButtonTest, AButtonThatMayNotBeUsedLooksDisabledAndNeitherPressesNorClicks) {
    const Color own = image->GetColor();
    struct Case {
        const char* name;
        std::function<void()> lock, unlock;
    };
    CanvasGroup& group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"its own switch", [&] { button->SetInteractable(false); }, [&] { button->SetInteractable(true); }},
        {"a group above it", [&] { group.SetInteractable(false); }, [&] { group.SetInteractable(true); }},
    };
    // Each pass undoes its own lock, so the second case starts from an untinted button and tests
    // the group alone. The counters are cleared for the same reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = downs = ups = 0;
        c.lock();
        app->RunFrame();
        ExpectColor(image->GetColor(), own * button->Colors.Disabled);
        Tap({540, 960});
        EXPECT_EQ((std::array<int, 3>{downs, ups, clicks}), (std::array<int, 3>{0, 0, 0}));
        c.unlock();
        app->RunFrame();
        ExpectColor(image->GetColor(), own);
    }
}

TEST_F(ButtonTest, AHiddenButtonLeavesItsGraphicUntinted) {
    const Color own = image->GetColor();
    Down({540, 960});
    // No frame runs between hiding the button and the check, so the tint has to be gone when
    // SetActive returns.
    button->GetGameObject().SetActive(false);
    ExpectColor(image->GetColor(), own);
    button->GetGameObject().SetActive(true);
    EXPECT_FALSE(button->IsPressed()) << "shown again, it does not look pressed";
    ExpectColor(image->GetColor(), own);
    // Releases the pointer that has been down since before the button was hidden.
    Up({540, 960});
}

TEST_F(ButtonTest, AToggleFlipsOnEveryClickAndShowsItsCheckmarkWhileOn) {
    Image& box = Widget(canvas->GetGameObject(), "Sound", {540, 400}, {200, 200}, false);
    GameObject& mark = UiBuilder::Panel(box.GetGameObject(), "Tick", Color::Green()).GetGameObject();
    Toggle& toggle = box.GetGameObject().AddComponent<Toggle>();
    toggle.Checkmark = &mark;
    // The second argument false makes the set quiet: the value changes without OnValueChanged. The
    // checkmark is assigned first so that this call already has it to hide.
    toggle.SetIsOn(false, false);
    std::vector<bool> heard;
    toggle.OnValueChanged.Subscribe([&](bool on) { heard.push_back(on); });
    app->RunFrame();
    EXPECT_FALSE(mark.ActiveSelf());

    Tap({540, 400});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    Tap({560, 420});  // on the tick itself: it is part of the toggle
    EXPECT_FALSE(toggle.IsOn());
    // The quiet set turns the toggle on unheard, so the next call finds it already on and has no
    // change to report. The two entries in heard therefore come from the two taps.
    toggle.SetIsOn(true, false);
    toggle.SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "quiet sets and non-changes raise nothing";
    EXPECT_TRUE(mark.ActiveSelf());
}

}  // namespace
}  // namespace Engine
