// A paused application runs no frames: it waits on the platform for events and draws only when the
// window asks for it, so a game in the background costs nothing.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/Time.h"

namespace Engine {
namespace {

/// A window backend that records what the loop asks of it. While paused, each wait "receives" the
/// next scripted event: an expose, the focus back, or a quit.
class ScriptedPlatform : public FramePlatform {
public:
    enum class Next { Nothing, Expose, Resume, Quit };

    void PollEvents(Application&) override { ++polls; }
    void Render(Scene&) override { ++renders; }
    void WaitWhilePaused(Application& app, Scene& scene) override {
        ++waits;
        const Next next = script.empty() ? Next::Quit : script.front();
        if (!script.empty()) script.erase(script.begin());
        if (next == Next::Expose) Render(scene);
        if (next == Next::Resume) app.SetPaused(false);
        if (next == Next::Quit) app.Quit(0);
    }

    std::vector<Next> script;
    int polls = 0;
    int renders = 0;
    int waits = 0;
};

TEST(PausedLoopTest, APausedGameWaitsForEventsAndDrawsOnlyWhenAsked) {
    using Next = ScriptedPlatform::Next;
    Application app;
    ScriptedPlatform platform;
    app.SetPlatform(&platform);
    app.RunFrames(3);
    app.SetPaused(true);
    const std::int64_t framesBefore = Time::FrameCount();
    platform.renders = 0;
    platform.script = {Next::Nothing, Next::Nothing, Next::Expose, Next::Nothing, Next::Quit};
    app.Run();
    EXPECT_EQ(Time::FrameCount(), framesBefore) << "no frame runs while paused";
    EXPECT_EQ(platform.waits, 5);
    EXPECT_EQ(platform.renders, 1) << "drawn once, when the window was exposed";
}

TEST(PausedLoopTest, FramesGoOnWhenTheFocusComesBackWithoutAJumpInGameTime) {
    using Next = ScriptedPlatform::Next;
    Application app;
    ScriptedPlatform platform;
    app.SetPlatform(&platform);
    app.RunFrames(3);
    app.SetPaused(true);
    platform.script = {Next::Nothing, Next::Resume};
    const double gameTimeBefore = Time::GameTime();
    // Resumes after two waits; the loop then runs frames until it is asked to quit.
    int framesAfter = 0;
    auto stop = app.FrameStarted.SubscribeScoped([&] {
        if (++framesAfter == 2) app.Quit(0);
    });
    app.Run();
    EXPECT_EQ(platform.waits, 2);
    EXPECT_EQ(framesAfter, 2);
    EXPECT_NEAR(Time::GameTime() - gameTimeBefore, 2.0 / app.TargetFrameRate(), 1e-9);
}

}  // namespace
}  // namespace Engine
