// The pointer through real input events: which widget gets the press, when a press clicks, drags,
// the mouse and a second finger; keys and the pad moving a focus and pressing it; the back key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SwipeDetector.h"
#include "PointerFixture.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

/// "Under" (400 x 400 at the middle of the screen) and "Over", a later sibling of 300 x 300 whose
/// left half lies on Under's right half.
class HitTest : public PointerFixture {
public:
    // The base SetUp comes first because it provides the canvas both widgets hang on. Under covers
    // x 340 to 740 and Over x 590 to 890, so they share the strip from 590 to 740; Over is made
    // second and lies on top there.
    void SetUp() override {
        PointerFixture::SetUp();
        under = &Widget(canvas->GetGameObject(), "Under", {540, 960}, {400, 400});
        over = &Widget(canvas->GetGameObject(), "Over", {740, 960}, {300, 300});
    }
    Image* under = nullptr;
    Image* over = nullptr;
};

TEST_F(HitTest, TheTopmostLiveTargetTakesThePressAndOthersArePassedThrough) {
    // x 650 lies inside both widgets, and inside the 50 x 50 ones that the sort order cases add,
    // so stacking alone decides who answers.
    const glm::vec2 overlap{650, 960};
    struct Case {
        const char* name;
        std::function<void(HitTest&)> change;
        const char* expected;  // who clicks, or "" for nobody
    };
    const std::vector<Case> cases = {
        {"the later sibling is on top", [](HitTest&) {}, "Over"},
        {"not a raycast target", [](HitTest& t) { t.over->SetRaycastTarget(false); }, "Under"},
        {"its image disabled", [](HitTest& t) { t.over->SetEnabled(false); }, "Under"},
        {"its object inactive", [](HitTest& t) { t.over->GetGameObject().SetActive(false); }, "Under"},
        {"a group that lets the pointer through",
         [](HitTest& t) { t.over->GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, "Under"},
        {"its handler disabled: it still covers what is under it",
         [](HitTest& t) { t.over->GetComponent<PointerJournal>()->SetEnabled(false); }, ""},
        {"outside the mask of its parent",
         [](HitTest& t) {
             // A masking frame around Over's right half only: the overlap lies outside it.
             Image& frame = t.Widget(t.canvas->GetGameObject(), "Frame", {815, 960}, {150, 300}, false);
             // The frame is there for its mask alone and must not become a pointer target itself.
             frame.SetRaycastTarget(false);
             frame.GetGameObject().AddComponent<Mask>();
             t.over->GetGameObject().GetTransform().SetParent(&frame.GetGameObject().GetTransform());
             // Both numbers are measured from the frame's bottom-left corner at (740, 810). Over's
             // centre at (740, 960) is 0 across and 150 up from it, so Over keeps its place on the
             // screen and the mask is the one thing that changes.
             t.over->GetComponent<RectTransform>()->SetAnchoredPosition({740 - 740, 150});
         },
         "Under"},
        {"a canvas of a higher sort order is above, whatever the order of making",
         [](HitTest& t) {
             GameObject& top = t.TheScene().CreateObject("Top canvas");
             UiBuilder::MakeCanvas(top, {1080, 1920}, 0.5f, 5);
             t.Widget(top, "High", {650, 960}, {50, 50});
             // Raising the first canvas to 1 still leaves it below the top canvas's 5, so the two
             // numbers are compared rather than one merely being set.
             t.canvas->SetSortOrder(1);
         },
         "High"},
        {"a canvas of a lower sort order is under",
         [](HitTest& t) {
             // This canvas is made last, so if the order of making decided, Low would win the tap;
             // its sort order of -1 has to outweigh that.
             GameObject& low = t.TheScene().CreateObject("Low canvas");
             UiBuilder::MakeCanvas(low, {1080, 1920}, 0.5f, -1);
             t.Widget(low, "Low", {650, 960}, {50, 50});
         },
         "Over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene so one case's change can't leak into the next. The first TearDown
        // undoes the SetUp that gtest ran, and the last SetUp is undone by gtest's own TearDown,
        // so the pairs stay balanced. The change must follow SetUp, which points under and over at
        // the new widgets.
        TearDown();
        SetUp();
        c.change(*this);
        app->RunFrame();  // the canvases sort themselves and lay out
        log.clear();
        Tap(overlap);
        // An empty name asks for a log with no entries at all: the covered widget must not get so
        // much as a down.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
        } else {
            const std::string who = c.expected;
            EXPECT_EQ(log, (Journal{who + ":down", who + ":up", who + ":click"}));
        }
    }
}

TEST_F(HitTest, APressClicksOnlyWhenReleasedOverItsTargetWithoutDragging) {
    // 160 dpi: the drag threshold of 0.1 inch is 16 pixels.
    const glm::vec2 at{450, 960};
    struct Case {
        const char* name;
        // Positions the finger passes between press and release; with none, the finger goes
        // straight from the press to the release point.
        std::vector<glm::vec2> moves;
        glm::vec2 release;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"a tap", {}, at, {"Under:down", "Under:up", "Under:click"}},
        {"a wobble within the threshold", {at + glm::vec2(8, 6), at + glm::vec2(-5, 3)}, at + glm::vec2(10, 0),
         {"Under:down", "Under:up", "Under:click"}},
        {"a drag that comes back is still a drag", {at + glm::vec2(60, 0), at}, at, {"Under:down", "Under:up"}},
        {"a flick released in the same frame as it moved", {}, at + glm::vec2(0, 120), {"Under:down", "Under:up"}},
        {"released over another widget", {}, {800, 960}, {"Under:down", "Under:up"}},
        {"released over nothing", {}, {100, 100}, {"Under:down", "Under:up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Down(at);
        for (glm::vec2 m : c.moves) Move(m);
        // The release brings its own position, which counts as movement too. The flick ends at
        // (450, 1080), still on Under, whose top is at 1160, so it loses its click to the 120
        // pixels travelled and not to a change of target.
        Up(c.release);
        EXPECT_EQ(log, c.expected);
        // The scene is not rebuilt between these cases, so a press left open here would spoil the
        // next one.
        EXPECT_FALSE(events->IsPressing());
    }
}

TEST_F(HitTest, ACancelledTouchLiftsWithoutAClick) {
    Down({450, 960});
    // The touch ends exactly where it began, where a normal release would click, so the cancel is
    // the sole reason for the missing click.
    Input::InjectTouch(0, TouchEvent::Cancel, {450, 960});
    app->RunFrame();
    EXPECT_EQ(log, (Journal{"Under:down", "Under:up"}));
}

TEST_F(HitTest, DragsGoToTheFirstAncestorThatWantsThemWhileTheCellGetsNoClick) {
    // GetComponent returns a pointer; the [0] merely dereferences it to get a reference.
    PointerJournal& strip = under->GetGameObject().GetComponent<PointerJournal>()[0];
    strip.drags = true;
    Widget(under->GetGameObject(), "Cell", {450, 960}, {100, 100});
    log.clear();
    Down({450, 960});
    // 30 pixels from the press is past the 16 pixel threshold, so the drag begins on this move.
    Move({420, 960});
    Move({380, 960});
    Move({340, 962});
    Up({330, 962});
    // The release at x 330 is outside both Cell and Under, whose left edge is at 340, yet each
    // still gets its closing event: the press stays with Cell and the drag with Under. The up
    // comes before the end of the drag.
    EXPECT_EQ(log, (Journal{"Cell:down", "Under:begin-drag", "Under:drag", "Cell:up", "Under:end-drag"}));
}

TEST_F(HitTest, TheMouseIsTheFirstFingerAndASecondFingerIsIgnored) {
    Input::SetMouseAsTouch(true);
    // The button event carries no position, so the mouse has to be moved over Under first.
    Input::InjectMouseMove({450, 960});
    Input::InjectMouseButton(MouseButton::Left, true);
    app->RunFrame();
    Input::InjectMouseButton(MouseButton::Left, false);
    app->RunFrame();
    EXPECT_EQ(log, (Journal{"Under:down", "Under:up", "Under:click"}));

    log.clear();
    Input::SetMouseAsTouch(false);
    // Fingers 3 and 4 show that the first finger is the one that lands first, whatever its number.
    // The second lifts while the first is still down, and that must neither end the first one's
    // press nor log anything for Over.
    Down({450, 960}, 3);
    Down({800, 960}, 4);  // a second finger on Over while the first is still down
    Up({800, 960}, 4);
    Up({450, 960}, 3);
    EXPECT_EQ(log, (Journal{"Under:down", "Under:up", "Under:click"}));
}

TEST_F(HitTest, NothingUnderAPopupsFullAreaCloseTargetIsReachedThroughIt) {
    // A popup: a dimmed full-screen close target, a panel in the middle with its own button.
    GameObject& popup = UiBuilder::Fill(canvas->GetGameObject(), "Popup").GetGameObject();
    // The close area is made before Ok, so Ok lies on top of it as the later sibling.
    Image& dim = UiBuilder::Panel(popup, "Close area", Color(0, 0, 0, 0.6f));
    Button& closeArea = dim.GetGameObject().AddComponent<Button>();
    Button& ok = MakeButton(popup, "Ok", {540, 600}, {300, 120});
    int closes = 0, oks = 0;
    closeArea.OnClick.Subscribe([&] { ++closes; });
    ok.OnClick.Subscribe([&] { ++oks; });
    app->RunFrame();

    Tap({450, 960});  // where Under is, below the popup
    Tap({800, 960});  // where Over is
    Tap({540, 600});
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    // Two and not three: the tap on Ok stops there and doesn't also reach the close area behind
    // it.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(oks, 1);
}

/// Buttons in two rows, one of them not interactable, and a third row under a panel: what the
/// keys and the pad may focus.
class FocusTest : public PointerFixture {
protected:
    void SetUp() override {
        PointerFixture::SetUp();
        GameObject& root = canvas->GetGameObject();
        // The buttons of a row differ by 10 in height on purpose. TopRight is slightly higher than
        // TopLeft but must still come after it, so reading order can't be a plain sort by height.
        topLeft = &MakeButton(root, "TopLeft", {300, 1400}, {300, 150});
        topRight = &MakeButton(root, "TopRight", {780, 1410}, {300, 150});
        off = &MakeButton(root, "Off", {540, 1100}, {300, 150});
        off->SetInteractable(false);
        bottomLeft = &MakeButton(root, "BottomLeft", {300, 800}, {300, 150});
        bottomRight = &MakeButton(root, "BottomRight", {780, 790}, {300, 150});
        covered = &MakeButton(root, "Covered", {540, 400}, {300, 150});
        // Made after Covered and larger than it on all sides (x 290 to 790 against 390 to 690), so
        // no part of the button can be reached.
        Widget(root, "Cover", {540, 400}, {500, 300}, false);
        // The handler copies the pointer b, which belongs to this loop and changes with each turn;
        // a reference to it would dangle by the time of a click.
        for (Button* b : {topLeft, topRight, off, bottomLeft, bottomRight, covered})
            b->OnClick.Subscribe([this, b] { clicked.push_back(b->GetGameObject().Name()); });
        app->RunFrame();
    }
    // Gives an empty string both when no button has the focus and when the focus is there but
    // hidden.
    std::string Focused() const {
        Button* b = events->FocusedButton();
        return b && events->FocusVisible() ? b->GetGameObject().Name() : "";
    }
    Button *topLeft = nullptr, *topRight = nullptr, *off = nullptr, *bottomLeft = nullptr, *bottomRight = nullptr,
           *covered = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(FocusTest, TabWalksTheReachableInteractableButtonsInReadingOrder) {
    std::vector<std::string> order;
    // Four buttons can be reached, so six presses also show the walk wrapping round to the start.
    for (int i = 0; i < 6; ++i) {
        Key(KeyCode::Tab);
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight", "TopLeft",
                                                "TopRight"}))
        << "the first Tab shows the focus; the button not interactable and the covered one are skipped";
    // Shift stays down across the Tab to walk backwards, from TopRight to TopLeft, and must be let
    // go before the next Tab, which is meant to walk forwards.
    Input::InjectKey(KeyCode::LeftShift, true);
    Key(KeyCode::Tab);
    Input::InjectKey(KeyCode::LeftShift, false);
    EXPECT_EQ(Focused(), "TopLeft");
    EXPECT_TRUE(topLeft->IsFocused());
    EXPECT_FALSE(topRight->IsFocused());

    topRight->Navigable = false;  // a full-area tap target, say
    // From TopLeft the next stop would be TopRight; with that one not navigable, the walk goes on
    // to the row below.
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "BottomLeft");
}

TEST_F(FocusTest, ArrowsAndTheDpadMoveTheFocusToTheNearestButtonThatWay) {
    Input::InjectGamepadConnected(true);
    // pad chooses whether button or key is used; the other is left at its zero value and not read.
    const struct {
        bool pad;
        KeyCode key;
        GamepadButton button;
        const char* expected;
    } steps[] = {
        {false, KeyCode::DownArrow, {}, "TopLeft"},  // the first press shows the focus
        {false, KeyCode::DownArrow, {}, "BottomLeft"},
        {false, KeyCode::RightArrow, {}, "BottomRight"},
        {false, KeyCode::DownArrow, {}, "BottomRight"},  // nothing reachable below
        {true, {}, GamepadButton::DpadUp, "TopRight"},
        {true, {}, GamepadButton::DpadLeft, "TopLeft"},
    };
    // The steps form a chain: each starts from the focus the one before left. Down from TopLeft
    // passes over Off, which is nearer but not interactable, and down from BottomRight finds just
    // the covered button and stays.
    for (const auto& s : steps) {
        if (s.pad) {
            Input::InjectGamepadButton(s.button, true);
            app->RunFrame();
            Input::InjectGamepadButton(s.button, false);
            app->RunFrame();
        } else {
            Key(s.key);
        }
        EXPECT_EQ(Focused(), s.expected);
    }
}

TEST_F(FocusTest, WhileASwipeDetectorListensLeftAndRightArrowsAreItsOwn) {
    GetScene().CreateObject("Swipes").AddComponent<SwipeDetector>();
    // Shows the focus first, so that the arrow would have something to move: without the detector
    // it would go on to TopRight.
    Key(KeyCode::Tab);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "TopLeft");
}

TEST_F(FocusTest, ReturnSpaceOrSouthPressTheFocusedButtonAndATouchHidesTheFocus) {
    Input::InjectGamepadConnected(true);
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), "TopLeft") << "a press with no focus shown only shows it";
    EXPECT_TRUE(clicked.empty());
    Transform* ring = topLeft->GetTransform().Find("Focus ring");
    ASSERT_NE(ring, nullptr) << "the focus is framed";
    EXPECT_TRUE(ring->GetGameObject().ActiveInHierarchy());

    // Press and release are injected apart, with a frame after each, to look at the button while
    // the key is still down.
    Input::InjectKey(KeyCode::Return, true);
    app->RunFrame();
    EXPECT_TRUE(topLeft->IsPressed()) << "down on the key's press";
    EXPECT_TRUE(clicked.empty());
    Input::InjectKey(KeyCode::Return, false);
    app->RunFrame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"TopLeft"})) << "click on its release";

    Key(KeyCode::Tab);
    Key(KeyCode::Space);
    Input::InjectGamepadButton(GamepadButton::South, true);
    app->RunFrame();
    Input::InjectGamepadButton(GamepadButton::South, false);
    app->RunFrame();
    // One TopRight comes from Space and one from South, after Tab moved the focus there.
    EXPECT_EQ(clicked, (std::vector<std::string>{"TopLeft", "TopRight", "TopRight"}));

    // The pointer found under TopLeft is still the ring, now with another parent: one frame is
    // moved about instead of one being made per button.
    EXPECT_EQ(ring->Parent(), &topRight->GetTransform()) << "the frame went along with the focus";
    Tap({300, 800});
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    EXPECT_FALSE(events->FocusVisible());
    EXPECT_FALSE(topRight->IsFocused());
    EXPECT_EQ(clicked.back(), "BottomLeft");
}

TEST_F(FocusTest, ANewScreenStartsTheFocusOnItsMainButtonAndHoldsThePressKeysOffAMoment) {
    // The player was on the screen before with the focus shown and a key down on a button.
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "TopLeft");
    // Set after the first Tab, which would otherwise have started on this button instead of
    // TopLeft.
    bottomRight->StartsFocus = true;
    Input::InjectKey(KeyCode::Space, true);
    app->RunFrame();
    ASSERT_TRUE(topLeft->IsPressed());

    // A new screen comes up while Space is still held.
    events->NewTopmost();
    app->RunFrame();
    EXPECT_FALSE(topLeft->IsPressed()) << "the held key's button lifts";
    EXPECT_EQ(Focused(), "") << "the focus starts over, hidden";
    Input::InjectKey(KeyCode::Space, false);
    app->RunFrame();
    EXPECT_TRUE(clicked.empty()) << "a key held from before clicks nothing on its release";

    // Presses within the grace do nothing at all, with any of the three keys, and hammering them
    // keeps holding them off well past it; Esc and a tap work.
    Input::InjectGamepadConnected(true);
    int backs = 0;
    // The count is raised before the comparison, so the handler returns true on each call and
    // takes the back key.
    const int token = EventSystem::AddBackHandler([&] { return ++backs > 0; });
    const double shownAt = Time::RealTime();
    // Runs for three times the grace. If the presses didn't extend it, one of them would fall
    // outside it and show the focus, failing the check at the end of the turn.
    for (int i = 0; Time::RealTime() - shownAt < events->SubmitGraceSeconds * 3.0; ++i) {
        // Bounds the loop in case the clock advances too little for its condition to end it.
        ASSERT_LT(i, 200);
        switch (i % 3) {
        case 0: Key(KeyCode::Space); break;
        case 1: Key(KeyCode::Return); break;
        default:
            Input::InjectGamepadButton(GamepadButton::South, true);
            app->RunFrame();
            Input::InjectGamepadButton(GamepadButton::South, false);
            app->RunFrame();
        }
        EXPECT_EQ(Focused(), "");
    }
    EXPECT_TRUE(clicked.empty());
    Key(KeyCode::Escape);
    EXPECT_EQ(backs, 1) << "back is never held off";
    // The handler refers to the local backs and is registered on the class, not on this test's
    // events, so it has to go before the test returns.
    EventSystem::RemoveBackHandler(token);
    Tap({300, 800});
    EXPECT_EQ(clicked, (std::vector<std::string>{"BottomLeft"})) << "nor is the pointer";
    clicked.clear();

    // After it, the first press shows the focus on the screen's main button, the next presses it.
    while (events->InSubmitGrace()) app->RunFrame();
    Key(KeyCode::Space);
    EXPECT_EQ(Focused(), "BottomRight");
    EXPECT_TRUE(clicked.empty());
    Key(KeyCode::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"BottomRight"}));

    // Arrows and Tab are never held off; a main button out of reach leaves the top-left one.
    events->NewTopmost();
    // The main button is switched off before the focus is shown, so the arrow, pressed without
    // waiting for the grace to pass, has to fall back to TopLeft.
    bottomRight->GetGameObject().SetActive(false);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "TopLeft");
}

TEST_F(FocusTest, BackAsksTheHandlersLatestFirstThenSaysNobodyTookIt) {
    std::vector<std::string> asked;
    int unhandled = 0;
    // Captured by reference, so changing it later changes the answer of a handler already
    // registered.
    bool firstTakes = true;
    const int first = EventSystem::AddBackHandler([&] {
        asked.push_back("first");
        return firstTakes;
    });
    const int second = EventSystem::AddBackHandler([&] {
        asked.push_back("second");
        return false;
    });
    events->BackUnhandled.Subscribe([&] { ++unhandled; });
    Input::InjectGamepadConnected(true);

    Key(KeyCode::Escape);
    // The second handler declines, so the question passes on to the first, which takes it; that is
    // why the unhandled count stays at 0.
    EXPECT_EQ(asked, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(unhandled, 0);
    firstTakes = false;
    // The pad's East button acts as back too, and now both handlers decline.
    Input::InjectGamepadButton(GamepadButton::East, true);
    app->RunFrame();
    EXPECT_EQ(unhandled, 1);
    // Both handlers refer to locals of this test, so they are removed before those go out of
    // scope.
    EventSystem::RemoveBackHandler(first);
    EventSystem::RemoveBackHandler(second);
}

}  // namespace
}  // namespace Engine
