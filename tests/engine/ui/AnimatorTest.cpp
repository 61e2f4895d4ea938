/*
 * Plays small animation clips through an Animator and checks three outputs: the properties
 * written, the events raised and the current state. Parameters set on the animator choose a
 * transition when a frame runs, the state's speed then moves the clip time, and the events passed
 * on the way reach a logging component on the same object. Most tests share one rig with a clip
 * played in both directions, while others swap in their own controller. Expected values follow
 * from counting frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/AnimationEventReceiver.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "UiFixture.h"

using namespace Engine;

namespace {

/// Writes down every animation event its object hears, with the clip time it came at.
class EventLog : public Component, public AnimationEventReceiver {
public:
    struct Heard {
        std::string name;
        float time;
    };
    std::vector<Heard> heard;
    std::function<void(std::string_view)> onEvent;

    // The animator is looked up on the same object and used without a check, so this component
    // must sit beside one. The entry is stored before onEvent runs, so a handler that changes the
    // state cannot alter the time recorded. The name is copied because a view does not own its
    // characters.
    void OnAnimationEvent(std::string_view name) override {
        heard.push_back({std::string(name), GetComponent<Animator>()->ClipTime()});
        if (onEvent) onEvent(name);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Heard& h : heard) names.push_back(h.name);
        return names;
    }
};

/// A popup-like controller: "Closed" holds the opening clip's first pose; "IsOpen" plays the
/// opening forwards, and clearing it plays the same clip backwards from where it is.
/// The clip scales the child "Panel" from 0 to 1 over 0.5 s and has events at 0 and at its end.
struct PopupRig {
    static constexpr float Length = 0.5f;
    std::shared_ptr<AnimationClip> clip = std::make_shared<AnimationClip>("Open");
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    int isOpen = 0;
    int pulse = 0;

    PopupRig() {
        clip->AddUniformScale("Panel", Curve::Linear(0.0f, 0.0f, Length, 1.0f));
        clip->AddEvent(0.0f, "AtStart").AddEvent(Length, "AtEnd");
        isOpen = controller->AddBool("IsOpen");
        pulse = controller->AddTrigger("Pulse");
        // The three states share one clip and differ only in speed: 0 holds the pose, 1 plays
        // forwards, -1 plays backwards. Closed is added first, which makes it the state the
        // animator starts in.
        const int closed = controller->AddState("Closed", clip, 0.0f);
        const int open = controller->AddState("Open", clip, 1.0f);
        const int closing = controller->AddState("Closing", clip, -1.0f);
        // This one does not continue the clip time, so opening from Closed begins at 0.
        controller->AddTransition(closed, open).When(isOpen, true);
        // IsOpen is false from the start, so without the trigger as a second condition Closed
        // would leave for Closing by itself.
        controller->AddTransition(closed, closing).When(isOpen, false).When(pulse, true).ContinueClipTime();
        // Keeping the clip time is what makes a reversal smooth: cleared at 0.25 s, the clip runs
        // back from 0.25 s and not from its end.
        controller->AddTransition(open, closing).When(isOpen, false).ContinueClipTime();
        controller->AddTransition(closing, open).When(isOpen, true).ContinueClipTime();
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The order of these members matters: the references below are initialised from app and root,
    // so both must be declared before them.
    Application app;  // a virtual clock: every frame is 1/60 s
    PopupRig rig;
    GameObject& root = app.GetScene().CreateObject("Popup");
    GameObject& panel = app.GetScene().CreateObject("Panel", &root.GetTransform());
    EventLog& events = root.AddComponent<EventLog>();
    Animator& animator = root.AddComponent<Animator>();

    // The controller is set last because the animator looks up the clip's child paths at that
    // moment, and Panel has to exist by then.
    void SetUp() override { animator.SetController(rig.controller); }
    float PanelScale() const { return panel.GetTransform().LocalScale().x; }
};

// Closed rests at clip time 0, exactly where AtStart lies. With speed 0 the time never moves, so
// ten frames raise nothing.
TEST_F(AnimatorTest, TheDefaultStatesPoseIsWrittenAtOnceAndAPoseRaisesNoEvents) {
    EXPECT_EQ(animator.CurrentStateName(), "Closed");
    EXPECT_FLOAT_EQ(PanelScale(), 0.0f) << "the first pose is there before the first frame";
    app.RunFrames(10);
    EXPECT_EQ(animator.CurrentStateName(), "Closed");
    EXPECT_TRUE(events.heard.empty());
}

TEST_F(AnimatorTest, ABooleanPlaysTheClipForwardsWithEventsAtBothEndsThenHolds) {
    animator.SetBool(rig.isOpen, true);
    app.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "Open");
    ASSERT_EQ(events.Names(), (std::vector<std::string>{"AtStart"})) << "a state entered at its start raises it";
    // One frame is 1/60 s of a 0.5 s clip, so the scale is about 0.033.
    EXPECT_NEAR(PanelScale(), 1.0f / 60.0f / PopupRig::Length, 1e-4f);

    // The clip needs 30 frames, so these 40 take it past the end and show that AtEnd is not raised
    // again while it holds.
    app.RunFrames(40);
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"AtStart", "AtEnd"}));
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    EXPECT_TRUE(animator.IsAtClipEnd());

    // At rest the animator leaves the property alone.
    panel.GetTransform().SetLocalScale(glm::vec3(2.0f));
    app.RunFrames(3);
    EXPECT_FLOAT_EQ(PanelScale(), 2.0f);
}

TEST_F(AnimatorTest, ClearingTheBooleanPlaysTheClipBackwardsFromWhereItIsToTheStartEvent) {
    animator.SetBool(rig.isOpen, true);
    app.RunFrames(15);  // a quarter of a second: half-way open
    const float halfWay = PanelScale();
    ASSERT_NEAR(halfWay, 0.5f, 0.02f);
    events.heard.clear();

    animator.SetBool(rig.isOpen, false);
    app.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "Closing");
    EXPECT_LT(PanelScale(), halfWay) << "it turns back from where it was, it does not jump to the end";
    // One frame back takes off about 0.033, which is within the 0.05 allowed.
    EXPECT_GT(PanelScale(), halfWay - 0.05f);
    EXPECT_TRUE(events.heard.empty()) << "turning back mid-way raises nothing yet";

    // About 15 frames lead back to the start, so 21 in all reach it with some to spare.
    app.RunFrames(20);
    ASSERT_EQ(events.Names(), (std::vector<std::string>{"AtStart"})) << "the end event was never passed";
    EXPECT_FLOAT_EQ(events.heard[0].time, 0.0f);
    EXPECT_FLOAT_EQ(PanelScale(), 0.0f);
}

TEST_F(AnimatorTest, AFullOpenAndCloseRaisesEachEventOnceInEachDirection) {
    animator.SetBool(rig.isOpen, true);
    // Each direction gets 40 frames for a clip of 30, so the reversal begins at the very end, at
    // 0.5 s.
    app.RunFrames(40);
    animator.SetBool(rig.isOpen, false);
    app.RunFrames(40);
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"AtStart", "AtEnd", "AtEnd", "AtStart"}))
        << "closing from the end enters at the end (raising it), then meets the start";
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    // Closed -> Closing needs IsOpen false and the trigger: a state already at the end it heads
    // for raises the event there at once.
    animator.SetTrigger(rig.pulse);
    app.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "Closing");
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"AtStart"}));

    // Back in Closed with IsOpen still false, only the trigger is missing. Had it stayed set, the
    // next frame would have moved to Closing again.
    animator.Play("Closed");
    app.RunFrames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Closed") << "the trigger was used up by the first transition";
}

TEST_F(AnimatorTest, AHandlerThatChangesTheStateStopsTheRaiseItIsIn) {
    auto clip = std::make_shared<AnimationClip>("Burst");
    // Second shares its time with First, so it would be raised in the same step: its absence shows
    // that the raise stops at once. Third lies later and would come within the 30 frames if the
    // clip were still playing.
    clip->AddEvent(0.1f, "First").AddEvent(0.1f, "Second").AddEvent(0.2f, "Third");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Burst", clip, 1.0f);
    controller->AddState("Still", nullptr, 1.0f);
    animator.SetController(controller);
    events.onEvent = [&](std::string_view name) {
        if (name == "First") animator.Play("Still");
    };
    app.RunFrames(30);
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"First"}));
    EXPECT_EQ(animator.CurrentStateName(), "Still");
}

TEST_F(AnimatorTest, ALoopingClipWrapsAndRaisesItsEventEveryLap) {
    auto clip = std::make_shared<AnimationClip>("Spin");
    // The empty path means the animator's own object. A lap is 15 frames and the event falls at
    // frame 7.5, between two frames, so rounding cannot move it into another lap.
    clip->AddUniformScale("", Curve::Linear(0.0f, 1.0f, 0.25f, 2.0f)).AddEvent(0.125f, "Lap").SetLoop(true);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Spin", clip, 1.0f);
    animator.SetController(controller);
    app.RunFrames(60);  // one second: four laps
    EXPECT_EQ(events.heard.size(), 4u);
    EXPECT_FALSE(animator.IsAtClipEnd());
    EXPECT_LT(animator.ClipTime(), 0.25f);
}

TEST_F(AnimatorTest, GameTimeOrRealTime) {
    animator.SetBool(rig.isOpen, true);
    Time::SetTimeScale(0.0f);
    app.RunFrames(10);
    EXPECT_EQ(animator.ClipTime(), 0.0f) << "a paused game holds its animations";
    animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    app.RunFrames(10);
    // Only the ten frames since the switch count; the ten spent at scale 0 are not caught up.
    EXPECT_NEAR(animator.ClipTime(), 10.0f / 60.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, ParametersAndStatesThatDoNotExistAreLoggedAndChangeNothing) {
    LogCapture log;
    // A parameter's id is the hash of its name, and case matters.
    EXPECT_EQ(Animator::StringToHash("IsOpen"), rig.isOpen);
    EXPECT_NE(Animator::StringToHash("isOpen"), rig.isOpen);

    animator.SetBool("IsOpened", true);
    animator.SetTrigger(rig.isOpen);  // a boolean is not a trigger
    animator.SetBool(rig.pulse, true);  // nor the other way round
    animator.Play("Nowhere");
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_FALSE(animator.GetBool(rig.isOpen));
    // If the trigger had been set through SetBool, these frames would have taken Closed to
    // Closing.
    app.RunFrames(2);
    EXPECT_EQ(animator.CurrentStateName(), "Closed");
}

TEST_F(AnimatorTest, AClipThatAnimatesAMissingChildWarnsAndAnimatesTheRest) {
    auto clip = std::make_shared<AnimationClip>("Half there");
    clip->AddUniformScale("Gone", Curve::Constant(0.0f, 1.0f, 3.0f));
    clip->AddUniformScale("Panel", Curve::Constant(0.0f, 1.0f, 4.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Only", clip);
    // The capture starts before SetController because the warning comes from that call; no frame
    // is run in this test.
    LogCapture log;
    animator.SetController(controller);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Gone\""));
    EXPECT_FLOAT_EQ(PanelScale(), 4.0f);
}

}  // namespace

namespace Engine {
namespace {

class AnimatorWidgetTest : public UiFixture {};

TEST_F(AnimatorWidgetTest, ClipsKeyTheAnchoredPositionTheGroupsAlphaAndTheGraphicsColourOfChildren) {
    Canvas& canvas = MakeCanvas({1080, 1920});
    GameObject& popup = UiBuilder::Fill(canvas.GetGameObject(), "Popup").GetGameObject();
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    Image& panel = UiBuilder::Panel(popup, "Panel", Color(0.2f, 0.4f, 0.6f, 1.0f));
    auto clip = std::make_shared<AnimationClip>("Slide in");
    clip->AddAnchoredPosition("Panel", Curve::Linear(0.0f, -300.0f, 1.0f, 0.0f), Curve::Constant(0.0f, 1.0f, 40.0f));
    clip->AddCanvasGroupAlpha("", Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip->AddGraphicAlpha("Panel", Curve::Linear(0.0f, 0.5f, 1.0f, 1.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Slide in", clip);
    Animator& animator = popup.AddComponent<Animator>();
    animator.SetController(controller);
    EXPECT_EQ(panel.GetRectTransform()->AnchoredPosition(), glm::vec2(-300.0f, 40.0f));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    // Advance moves the clip without the frame loop. Half-way through one second, x goes from -300
    // to -150, the group's alpha from 0 to 0.5 and the panel's alpha from 0.5 to 0.75.
    animator.Advance(0.5f);
    EXPECT_NEAR(panel.GetRectTransform()->AnchoredPosition().x, -150.0f, 1e-3f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-5f);
    const Color colour = panel.GetColor();
    EXPECT_NEAR(colour.a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(colour.b, 0.6f) << "a clip of the alpha leaves the other channels alone";
}

}  // namespace
}  // namespace Engine
