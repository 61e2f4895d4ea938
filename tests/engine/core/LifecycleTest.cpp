/*
 * Pins down when component hooks run, by having components and a stub platform append short
 * strings to one shared journal that is compared with an expected order. The fixture owns the
 * journal, an application and a reference to its scene, and objects made through its helper carry
 * a recorder that writes entries such as "a.Update". A typical test makes objects, runs frames and
 * drains the journal, so a comparison covers what happened since the last drain. Others watch
 * references, step counters or captured log lines instead.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routine.h"
#include "HookRecorder.h"

using namespace Engine;
using EngineTest::HookRecorder;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives the application, whose objects write to it as they are destroyed.
    std::vector<std::string> journal;
    Application app;
    // Bound once from app, so it must be declared after it. The test that loads another scene asks
    // the application again instead of using this reference.
    Scene& scene = app.GetScene();

    // For an object that is active in the hierarchy, Awake and OnEnable are already in the journal
    // when this returns. Tests interested only in later hooks drain it first.
    GameObject& Make(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.AddComponent<HookRecorder>(&journal);
        return o;
    }
    // Moves the entries out and leaves an empty vector in place, so the pointers that recorders
    // hold to the journal stay valid.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

/// Journals the frame phases that are not component hooks: routines and rendering.
class PhaseProbe : public Component {
public:
    explicit PhaseProbe(std::vector<std::string>* journal) : journal(journal) {}
    void Start() override { StartRoutine(Loop()); }

private:
    // The wait comes before the first entry, so nothing is journaled in the frame that runs Start.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            journal->push_back("routine");
            co_await EndOfFrame();
            journal->push_back("endOfFrame");
        }
    }
    std::vector<std::string>* journal;
};

// Puts polling, rendering and audio into the same journal as the hooks, so that one comparison
// fixes their order relative to each other.
class RecordingPlatform : public FramePlatform {
public:
    explicit RecordingPlatform(std::vector<std::string>* journal) : journal(journal) {}
    void PollEvents(Application&) override { journal->push_back("input"); }
    void Render(Scene&) override { journal->push_back("render"); }
    void UpdateAudio(Scene&, float) override { journal->push_back("audio"); }

private:
    std::vector<std::string>* journal;
};

} // namespace

TEST_F(LifecycleTest, HooksRunInTheFrameLoopOrder) {
    RecordingPlatform platform(&journal);
    app.SetPlatform(&platform);
    GameObject& a = Make("a");
    a.AddComponent<PhaseProbe>(&journal);
    // Awake and OnEnable run before AddComponent returns, Start waits for the first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    // PhaseProbe starts its routine during frame 1 and then waits for the next one, so "routine"
    // and "endOfFrame" first show up in frame 2.
    app.RunFrames(2);
    // At 60 frames per second the first 0.02 s physics step falls in frame 2.
    std::vector<std::string> expected = {
        "input", "a.Start", "a.Update", "a.LateUpdate", "render", "audio",
        "input", "a.FixedUpdate", "a.Update", "routine", "a.LateUpdate", "render", "endOfFrame", "audio"};
    EXPECT_EQ(Take(), expected);

    scene.Destroy(a);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    app.RunFrame();
    std::vector<std::string> last = Take();
    ASSERT_GE(last.size(), 3u);
    // Gives the index of the first match, or last.size() when there is none. A missing a.OnDestroy
    // therefore fails the comparison with "render", since no index is greater than the size.
    auto at = [&](const std::string& s) { return std::find(last.begin(), last.end(), s) - last.begin(); };
    EXPECT_LT(at("a.LateUpdate"), at("a.OnDisable"));
    EXPECT_LT(at("a.OnDisable"), at("a.OnDestroy"));
    // Destruction falls after LateUpdate but before rendering, so an object destroyed in a frame
    // is gone by the time that frame is drawn.
    EXPECT_LT(at("a.OnDestroy"), at("render"));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    // 60 frames of 1/60 s are 1 s of game time: 50 physics steps of 0.02 s.
    int steps = 0;
    auto token = scene.FixedStepCallbacks.Subscribe([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        // Inside a fixed step DeltaTime() reports the step length, not the 1/60 s of the
        // surrounding frame.
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
        EXPECT_TRUE(Time::InFixedStep());
        ++steps;
    });
    app.RunFrames(60);
    // Time left over is carried from frame to frame: 1/60 s is shorter than a step, so some frames
    // run one step and others none.
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    // The callback refers to the local counter, while the scene lives on in the fixture after this
    // body returns.
    scene.FixedStepCallbacks.Unsubscribe(token);
}

TEST_F(LifecycleTest, ALongFrameRunsAtMostAThirdOfASecondOfSteps) {
    auto clock = std::make_unique<VirtualClock>();
    // Ownership moves to the application on the next line, so a plain pointer is kept for
    // advancing the clock later.
    VirtualClock* raw = clock.get();
    Application slow(std::move(clock));
    int steps = 0;
    slow.GetScene().FixedStepCallbacks.Subscribe([&](float) { ++steps; });
    slow.RunFrame();
    // Drops whatever the first frame ran, so that only the long frame is counted.
    steps = 0;
    raw->Advance(5.0); // the next frame took five seconds
    slow.RunFrame();
    // Five seconds would be 250 steps of 0.02 s. The frame is cut to a third of a second first,
    // which also shows in DeltaTime() below.
    EXPECT_EQ(steps, 17); // floor((1/3 + 1/60 - 0.0167...) / 0.02) steps cover 1/3 s
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
}

TEST_F(LifecycleTest, ObjectMadeMidFrameStartsNextFrame) {
    class Spawner : public Component {
    public:
        Spawner(std::vector<std::string>* j, Scene* s) : journal(j), scene(s) {}
        void Update() override {
            // Spawns a single child. Without the flag each later frame would add another "late"
            // with its own hooks.
            if (done) return;
            done = true;
            GameObject& child = scene->CreateObject("late");
            child.AddComponent<HookRecorder>(journal);
        }
        std::vector<std::string>* journal;
        Scene* scene;
        bool done = false;
    };
    scene.CreateObject("spawner").AddComponent<Spawner>(&journal, &scene);
    app.RunFrame();
    // The child was created in the middle of the Update phase, so it wakes at once but gets
    // neither Start nor Update in this frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    app.RunFrame();
    std::vector<std::string> second = Take();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "late.Start");
}

TEST_F(LifecycleTest, InstantiateAwakesTheWholeTreeBeforeReturning) {
    // Objects made inside the builder hold their hooks back until it has finished. That is why a
    // child can be switched off here before it has ever woken.
    auto recipe = std::make_shared<Template>("Car", [this](GameObject& root) {
        root.AddComponent<HookRecorder>(&journal);
        GameObject& wheel = scene.CreateObject("Wheel", &root.GetTransform());
        wheel.AddComponent<HookRecorder>(&journal);
        GameObject& hidden = scene.CreateObject("Hidden", &root.GetTransform());
        hidden.AddComponent<HookRecorder>(&journal);
        hidden.SetActive(false);
        // Nothing runs while the tree is being built.
        EXPECT_TRUE(journal.empty());
    });
    GameObject& car = scene.Instantiate(*recipe, glm::vec3(1, 2, 3));
    EXPECT_EQ(car.Name(), "Car");
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(1, 2, 3));
    // The root wakes before its child, and one object gets both Awake and OnEnable before the next
    // one gets anything. Hidden is absent because it was inactive when the build ended.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Car.Awake", "Car.OnEnable", "Wheel.Awake", "Wheel.OnEnable"}));

    // An inactive object wakes when it is first activated.
    car.GetTransform().Find("Hidden")->GetGameObject().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsRefsAliveUntilTheEndOfTheFrame) {
    GameObject& parent = Make("parent");
    GameObject& child = Make("child", &parent.GetTransform());
    Ref<GameObject> parentRef(parent);
    Ref<HookRecorder> childRecorder(child.GetComponent<HookRecorder>());
    app.RunFrame();
    Take();

    // Only the parent is named, but the child and its components go with it. Until the frame runs,
    // the objects are merely marked and the references still resolve.
    scene.Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(childRecorder);
    EXPECT_TRUE(parent.IsDestroyScheduled());
    app.RunFrame();
    // From here on parent and child refer to destroyed objects, so the checks go through Ref, Find
    // and the journal only.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_EQ(scene.Find("child"), nullptr);
    std::vector<std::string> j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "child.OnDestroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "parent.OnDestroy"), j.end());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject& effect = Make("effect");
    Ref<GameObject> ref(effect);
    scene.Destroy(effect, 3.0f);
    app.RunFrames(179); // 2.983 s
    EXPECT_TRUE(ref);
    // 181 frames are 3.017 s. Frame 180 lands on 3.0 s itself, where rounding could tip the result
    // either way, so the test steps past it.
    app.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ADestroyedSlotIsNeverConfusedWithItsNextTenant) {
    GameObject& first = scene.CreateObject("first");
    Ref<GameObject> old(first);
    scene.Destroy(first);
    // The slot becomes free only once the deferred destruction has happened, so this frame must
    // run before the second object is made.
    app.RunFrame();
    GameObject& second = scene.CreateObject("second");
    EXPECT_FALSE(old);
    // Both handles have the same index and yet old stays false, so an index alone does not
    // identify an object.
    EXPECT_EQ(Ref<GameObject>(second).Handle().index, old.Handle().index) << "the slot is reused";
}

struct ActivationCase {
    const char* name;
    bool deactivateParent;
    bool childSelfActive;
    // True only if the child's own flag is set and the parent is left active, as in "parent_off":
    // own flag true, parent off, so false.
    bool expectChildActiveInHierarchy;
};

class ActivationTest : public LifecycleTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, PropagatesToChildren) {
    const ActivationCase& c = GetParam();
    GameObject& parent = Make("parent");
    GameObject& child = Make("child", &parent.GetTransform());
    GameObject& grandchild = Make("grandchild", &child.GetTransform());
    child.SetActive(c.childSelfActive);
    parent.SetActive(!c.deactivateParent);
    EXPECT_EQ(child.ActiveInHierarchy(), c.expectChildActiveInHierarchy);
    EXPECT_EQ(grandchild.ActiveInHierarchy(), c.expectChildActiveInHierarchy);
    // An ancestor's state does not touch an object's own flag: it stays true here in all four
    // cases, while the hierarchy state follows the child.
    EXPECT_EQ(grandchild.ActiveSelf(), true);
    EXPECT_EQ(grandchild.GetComponent<HookRecorder>()->IsActiveAndEnabled(), c.expectChildActiveInHierarchy);
}

// The lambda's result becomes part of the test name, so the case names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ActivationTest,
                         ::testing::Values(ActivationCase{"all_active", false, true, true},
                                           ActivationCase{"parent_off", true, true, false},
                                           ActivationCase{"child_off", false, false, false},
                                           ActivationCase{"both_off", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DeactivationDisablesComponentsAndReactivationEnablesThem) {
    GameObject& parent = Make("parent");
    Make("child", &parent.GetTransform());
    // Lets both Start hooks run now. The count of zero further down then shows that reactivation
    // does not repeat them.
    app.RunFrame();
    Take();
    parent.SetActive(false);
    // The parent comes before the child both when disabling and when enabling again, and both
    // happen inside SetActive without waiting for a frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
    app.RunFrame();
    EXPECT_TRUE(Take().empty()) << "inactive objects get no frame hooks";
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
    app.RunFrame();
    std::vector<std::string> j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "parent.Start"), 0) << "Start runs once in a lifetime";
    EXPECT_EQ(std::count(j.begin(), j.end(), "child.Update"), 1);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject& hidden = Make("hidden");
    hidden.SetActive(false);
    GameObject& mover = Make("mover");
    Take();
    mover.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(mover.ActiveInHierarchy());
    // The move takes effect at once, without a frame. The hidden object adds no entry because its
    // own state did not change.
    EXPECT_EQ(Take(), (std::vector<std::string>{"mover.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentsWithoutFrameHooksLeaveTheLists) {
    GameObject& quiet = scene.CreateObject("quiet");
    // With false the recorder still journals Start, but three frames bring no Update entry.
    quiet.AddComponent<HookRecorder>(&journal, false);
    app.RunFrames(3);
    std::vector<std::string> j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "quiet.Update"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "quiet.Start"), 1);
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    class Faulty : public Component {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    scene.CreateObject("faulty").AddComponent<Faulty>();
    Make("healthy");
    // Must exist before the frames run, because it is the object later asked for the error they
    // log.
    LogCapture log;
    app.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of \"faulty\" failed: boom"));
    // The exception stops neither the other object in the same frame nor the frame after it, hence
    // two updates.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "healthy.Update"), 2);
}

TEST_F(LifecycleTest, LoadingASceneReplacesTheCurrentOne) {
    Make("old");
    Application::RegisterScene("TestNext", [this](Scene& s) {
        s.CreateObject("new").AddComponent<HookRecorder>(&journal);
    });
    app.RunFrame();
    Take();
    app.LoadScene("TestNext");
    // The old scene is torn down completely before the new one's builder creates anything, and all
    // of it happens inside LoadScene.
    EXPECT_EQ(Take(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(app.GetScene().Name(), "TestNext");
    EXPECT_NE(app.GetScene().Find("new"), nullptr);
    LogCapture log;
    app.LoadScene("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Missing\" is not registered"));
    // An unknown name is only logged, and the loaded scene stays in place.
    EXPECT_EQ(app.GetScene().Name(), "TestNext");
}

TEST_F(LifecycleTest, UnloadingASceneMarksEveryObjectBeforeAnyIsTornDown) {
    struct Watcher : Component {
        Ref<GameObject> other;
        bool otherMarked = false;
        // The reference is tested first because it turns false once its object is gone, and only a
        // live one may be asked for its mark.
        void OnDisable() override { otherMarked = other && other->IsDestroyScheduled(); }
    };
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    auto& watcher = first.AddComponent<Watcher>();
    watcher.other = second;
    bool seen = false;
    struct Reporter : Component {
        Watcher* watcher;
        bool* seen;
        Reporter(Watcher* w, bool* s) : watcher(w), seen(s) {}
        // Copies the result into a local of the test, because the watcher itself is destroyed by
        // the time Clear() returns.
        void OnDestroy() override { *seen = watcher->otherMarked; }
    };
    first.AddComponent<Reporter>(&watcher, &seen);
    scene.Clear();
    EXPECT_TRUE(seen) << "the first object torn down already saw the second one marked";
    EXPECT_EQ(scene.ObjectCount(), 0u);
}
