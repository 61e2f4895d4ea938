// The scripted input: what a script file says, what it injects frame by frame, and how it fails.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/input/Input.h"

namespace Quorvane::App::Testing {
namespace {

using Kind = ScriptCommand::Kind;

// The name is just a label for error messages; no such file is opened. Tests of failures look for
// it with the line number, as in "flow.txt:2: ".
InputScript ParseText(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in, "flow.txt");
}

TEST(InputScriptTest, ReadsEveryCommandWithItsTimesInFrames) {
    const InputScript script = ParseText(
        "# the menu, then a match\n"
        "\n"
        "wait-screen MenuScreen timeout 5\n"
        "tap playButton   # the big button\n"
        "tap 270 50%\n"
        "drag 100 800 400 800 1s hold 0.5\n"
        "key Space\n"
        "key-down left\n"
        "key-up LEFT\n"
        "pad south\n"
        "wait 30\n"
        "wait 1.5s\n"
        "wait-button skipAdButton\n"
        "screenshot out/menu.png\n"
        "quit\n");
    // A reference into the script, which therefore has to stay alive as a named variable.
    const auto& c = script.Commands();
    // Fifteen lines less the comment and the blank one. It is an ASSERT because the checks below
    // index up to 12.
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0].Type, Kind::WaitScreen);
    EXPECT_EQ(c[0].Name, "MenuScreen");
    // Seconds become frames at 60 a second: 5 x 60 = 300.
    EXPECT_EQ(c[0].TimeoutFrames, 300);
    EXPECT_EQ(c[0].Line, 3);
    EXPECT_EQ(c[1].Type, Kind::TapButton);
    // The comment after the command and the spaces before it are not part of the name.
    EXPECT_EQ(c[1].Name, "playButton");
    // The limit when the line gives none: 1800 frames, or 30 seconds.
    EXPECT_EQ(c[1].TimeoutFrames, 1800);
    // A number after tap makes it a point, a word makes it a button's name.
    EXPECT_EQ(c[2].Type, Kind::TapPoint);
    // Each coordinate keeps its own unit, so pixels and percentages can be mixed in one point.
    EXPECT_FALSE(c[2].From.XFraction);
    EXPECT_TRUE(c[2].From.YFraction);
    EXPECT_EQ(c[3].Type, Kind::Drag);
    EXPECT_EQ(c[3].Frames, 60);
    // The drag's length and its hold are in seconds with or without the s: 0.5 x 60 = 30 frames.
    EXPECT_EQ(c[3].HoldFrames, 30);
    EXPECT_EQ(c[4].Key, Engine::KeyCode::Space);
    EXPECT_EQ(c[5].Key, Engine::KeyCode::LeftArrow);
    // The script writes left in small letters here and LEFT on the next line; both are accepted.
    EXPECT_EQ(c[6].Type, Kind::KeyUp);
    EXPECT_EQ(c[7].PadButton, Engine::GamepadButton::South);
    EXPECT_EQ(c[8].Frames, 30);
    // Unlike in a drag, a bare number after wait is a count of frames. It takes the s to make it
    // seconds, as in the next command: 1.5 x 60 = 90.
    EXPECT_EQ(c[9].Type, Kind::WaitSeconds);
    EXPECT_EQ(c[9].Frames, 90);
    EXPECT_EQ(c[11].File, "out/menu.png");
    EXPECT_EQ(c[12].Type, Kind::Quit);
    EXPECT_TRUE(script.TakesScreenshots());
}

TEST(InputScriptTest, PointsAreTakenFromTheTopLeftLikeAScreenshot) {
    const InputScript script = ParseText("tap 100 200\ntap 25% 100%\n");
    const auto& c = script.Commands();
    // The script counts y down from the top, the input counts it up from the bottom: 960 - 200 =
    // 760.
    EXPECT_EQ(c[0].From.ToScreen({540, 960}), glm::vec2(100, 760));
    // Percentages are taken of the screen first, then y is flipped: 25% of 540 is 135, and 100%
    // down is the bottom edge, 0.
    EXPECT_EQ(c[1].From.ToScreen({540, 960}), glm::vec2(135, 0));
}

TEST(InputScriptTest, ABadLineIsRefusedWithItsFileLineAndWhy) {
    struct Case {
        const char* line;
        // A part of the message, enough to tell the reasons apart without fixing the whole
        // wording.
        const char* says;
    } cases[] = {
        {"tapp playButton", "unknown command 'tapp'"},
        {"tap", "expected a button's name or a point"},
        {"tap 10", "expected y"},
        {"tap 10 120%", "percentage"},
        {"drag 1 2 3", "expected the end's y"},
        {"drag 1 2 3 4 fast", "expected the drag's length in seconds"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"pad Z", "unknown pad button 'Z'"},
        {"wait -3", "expected a frame count"},
        {"wait soon", "expected a frame count"},
        {"wait-screen", "expected a screen's name"},
        {"wait-screen Menu after 3", "expected 'timeout SECONDS'"},
        {"screenshot", "expected a file name"},
        {"quit now", "unexpected 'now'"},
    };
    for (const Case& c : cases) {
        try {
            ParseText(std::string("wait 1\n") + c.line + "\n");
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // rows are still tried.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match at the very start alone, so this asks
            // whether the message begins with the file and line.
            EXPECT_EQ(message.rfind("flow.txt:2: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.line << " -> " << message;
        }
    }
}

TEST(InputScriptTest, AMissingFileIsAScriptError) {
    // The same type as for a bad line, so a caller can handle both with one catch.
    EXPECT_THROW(InputScript::Load("/nonexistent/flow.txt"), ScriptError);
}

/// A screen 540 x 960 whose one button appears at a given frame.
class FakeHost final : public ScriptHost {
public:
    // The host's clock, set by Play before each frame. A test that runs its own loop leaves it at
    // 0.
    int frame = 0;
    int buttonFrom = 0;
    // False stands for a run without a window: requests are refused and nothing is recorded.
    bool canDraw = true;
    std::vector<std::pair<int, std::string>> pictures;

    glm::vec2 ScreenSize() const override { return {540, 960}; }
    // The position is already in the input's coordinates, with y from the bottom, so a tap on a
    // button uses it without the flip that a script's points get.
    std::optional<glm::vec2> FindButton(const std::string& name) const override {
        if (name == "playButton" && frame >= buttonFrom) return glm::vec2(270, 100);
        return std::nullopt;
    }
    // Shown from frame 5 on, so a wait for it has something to wait for.
    bool IsScreenShown(const std::string& name) const override { return name == "MenuScreen" && frame >= 5; }
    bool RequestScreenshot(const std::filesystem::path& file) override {
        if (canDraw) pictures.emplace_back(frame, file.string());
        return canDraw;
    }
};

/// What the first finger did in each frame the player ran: 'B'egan, 'M'oved, 'S'tationary,
/// 'E'nded, or '.' for no finger.
struct Recorded {
    std::string phases;
    // Has no entry for a frame without a finger, so its indexes match those of phases only up to
    // the first dot.
    std::vector<glm::vec2> positions;
};

// Runs the player as the application would, up to a number of frames or until the script finishes.
// The order matters: the host's clock moves, the player injects its input, and BeginFrame turns
// that into the touches read afterwards.
Recorded Play(ScriptPlayer& player, FakeHost& host, int frames) {
    Recorded r;
    for (int i = 0; i < frames && !player.Finished(); ++i) {
        host.frame = i;
        player.BeforeFrame();
        Engine::Input::BeginFrame();
        if (Engine::Input::TouchCount() == 0) {
            r.phases += '.';
            continue;
        }
        const Engine::Touch t = Engine::Input::GetTouch(0);
        // The phase's number picks the letter, so the string has to follow the order of the enum.
        r.phases += "BMSEC"[static_cast<int>(t.Phase)];
        r.positions.push_back(t.Position);
    }
    return r;
}

class ScriptPlayerTest : public ::testing::Test {
protected:
    // Input is static, so a finger or key left by another test would show up in this one.
    void SetUp() override { Engine::Input::Reset(); }
    void TearDown() override { Engine::Input::Reset(); }
    FakeHost host;
};

TEST_F(ScriptPlayerTest, ATapIsAShortTouchAndTheNextCommandWaitsForItsEnd) {
    ScriptPlayer player(ParseText("tap 100 200\ntap 50% 50%\n"), host);
    const Recorded r = Play(player, host, 40);
    // A tap takes four frames: down, two held, up. The empty frame after it keeps the second tap a
    // touch of its own instead of a continuation of the first.
    EXPECT_EQ(r.phases, "BSSE.BSSE..");
    EXPECT_TRUE(player.Finished());
    EXPECT_FALSE(player.Failure());
    EXPECT_EQ(r.positions.front(), glm::vec2(100, 760));
    EXPECT_EQ(r.positions.back(), glm::vec2(270, 480));
}

TEST_F(ScriptPlayerTest, ATapOnANamedButtonWaitsForItToBePressable) {
    // One frame after the screen appears at 5, so the wait for the screen ends first and the tap
    // then has to wait for its button. The finger comes down in frame 6, after six empty ones.
    host.buttonFrom = 6;
    ScriptPlayer player(ParseText("wait-screen MenuScreen\ntap playButton\n"), host);
    const Recorded r = Play(player, host, 40);
    EXPECT_EQ(r.phases, "......BSSE..");
    EXPECT_EQ(r.positions.front(), glm::vec2(270, 100));
    EXPECT_FALSE(player.Failure());
}

TEST_F(ScriptPlayerTest, ADragTravelsThenHoldsThenLifts) {
    // 0.05 seconds are 3 frames, for the travel and again for the hold. The 60 pixels are covered
    // in steps of 20, the last move landing on the end point, and y 960 from the top is 0.
    ScriptPlayer player(ParseText("drag 0 960 60 960 0.05s hold 0.05s\n"), host);
    const Recorded r = Play(player, host, 40);
    EXPECT_EQ(r.phases, "BMMMSSSE..");
    EXPECT_EQ(r.positions[1], glm::vec2(20, 0));
    EXPECT_EQ(r.positions[3], glm::vec2(60, 0));
}

TEST_F(ScriptPlayerTest, WaitsCountFramesOfTheClock) {
    ScriptPlayer player(ParseText("wait 10\nwait 0.25s\ntap 1 1\n"), host);
    const Recorded r = Play(player, host, 60);
    // 10 frames and 0.25 x 60 = 15 more fill frames 0 to 24, so the touch begins in frame 25 with
    // none lost between the commands.
    EXPECT_EQ(r.phases.find('B'), 25u);
}

TEST_F(ScriptPlayerTest, KeysAndPadButtonsArePressedAndReleased) {
    ScriptPlayer player(ParseText("key Space\npad south\n"), host);
    // Collects presses and releases as they happen. Each word appearing once, in this order, shows
    // that the pad button waits until the key is up.
    std::string seen;
    for (int i = 0; i < 10 && !player.Finished(); ++i) {
        player.BeforeFrame();
        Engine::Input::BeginFrame();
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) seen += "space ";
        if (Engine::Input::GetKeyUp(Engine::KeyCode::Space)) seen += "/space ";
        if (Engine::Input::GetGamepadButtonDown(Engine::GamepadButton::South)) seen += "south ";
        if (Engine::Input::GetGamepadButtonUp(Engine::GamepadButton::South)) seen += "/south ";
    }
    EXPECT_EQ(seen, "space /space south /south ");
}

TEST_F(ScriptPlayerTest, ATargetThatNeverComesFailsTheScriptNamingTheLine) {
    host.buttonFrom = 1000;
    // The limit is 30 frames, well inside the 200 played, and the button would not come before
    // frame 1000.
    ScriptPlayer player(ParseText("wait 1\ntap playButton timeout 0.5\ntap 1 1\n"), host);
    const Recorded r = Play(player, host, 200);
    // A failed script counts as finished too, so a caller has to look at Failure to tell the two
    // apart.
    EXPECT_TRUE(player.Finished());
    ASSERT_TRUE(player.Failure());
    EXPECT_NE(player.Failure()->find("flow.txt:2: no button 'playButton'"), std::string::npos) << *player.Failure();
    EXPECT_EQ(r.phases.find('B'), std::string::npos) << "the tap after the failed one ran";
}

TEST_F(ScriptPlayerTest, ScreenshotsAreAskedForInTheirFrameAndFailWithoutAWindow) {
    ScriptPlayer player(ParseText("wait 3\nscreenshot a.png\nwait 2\nscreenshot b.png\n"), host);
    Play(player, host, 20);
    ASSERT_EQ(host.pictures.size(), 2u);
    // A screenshot takes no frame of its own: after waiting 3 it is asked for in frame 3, and 2
    // more frames of waiting put the second in frame 5.
    EXPECT_EQ(host.pictures[0], std::make_pair(3, std::string("a.png")));
    EXPECT_EQ(host.pictures[1], std::make_pair(5, std::string("b.png")));

    FakeHost headless;
    headless.canDraw = false;
    ScriptPlayer blind(ParseText("screenshot a.png\n"), headless);
    Play(blind, headless, 5);
    // An ASSERT, because the next line dereferences the message.
    ASSERT_TRUE(blind.Failure());
    EXPECT_NE(blind.Failure()->find("needs the window"), std::string::npos);
}

TEST_F(ScriptPlayerTest, QuitEndsTheScriptAtOnce) {
    ScriptPlayer player(ParseText("quit\ntap 1 1\n"), host);
    const Recorded r = Play(player, host, 10);
    EXPECT_TRUE(player.Finished());
    // The script ends inside the first frame, which still runs without a finger; the tap after
    // quit is not reached.
    EXPECT_EQ(r.phases, ".");
}

}  // namespace
}  // namespace Quorvane::App::Testing
