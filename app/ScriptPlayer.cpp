/*
 * Turns a parsed script into injected touches, keys and gamepad buttons, spread over frames.
 * PlayScript alternates BeforeFrame with the application's own frame; BeforeFrame calls Step for
 * the current command until one needs the frame, and Next moves on. Step keeps no position of its
 * own: what it does depends on `commandFrame`, and for named buttons on `tapStart`, so both must
 * be reset between commands. A failure or a quit sets `finished`, which ends the loop.
 */
#include "app/ScriptPlayer.h"

#include <cstdio>
#include <utility>

#include <glm/glm.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Quorvane::App {

namespace {
// Taps and drags share this one finger, which works because commands run one after another and
// each lifts it before it is done.
constexpr int ScriptFinger = 0;
}

ScriptPlayer::ScriptPlayer(InputScript script, ScriptHost& host) : script(std::move(script)), host(host) {
    // Read through `this`, as the parameter of the same name has been moved from. An empty script
    // is finished at once, so BeforeFrame does not index into an empty list.
    finished = this->script.Commands().empty();
}

// Converted at each use with the current screen size, so a resize between two frames of a drag is
// followed.
glm::vec2 ScriptPlayer::Screen(const ScriptPoint& point) const { return point.ToScreen(host.ScreenSize()); }

void ScriptPlayer::Fail(const ScriptCommand& command, const std::string& message) {
    failure = script.SourceName() + ":" + std::to_string(command.Line) + ": " + message;
    Engine::Log::Error("Script stopped: {}", *failure);
    finished = true;
}

void ScriptPlayer::Next() {
    ++index;
    commandFrame = 0;
    // Back to "still looking"; an old value would make the next named tap skip its search and lift
    // a finger that never went down.
    tapStart = -1;
    if (index >= script.Commands().size()) finished = true;
}

void ScriptPlayer::BeforeFrame() {
    // Commands that take no frame of their own (a screenshot request, a key going down) run
    // back to back; the loop ends at the first that needs this frame.
    while (!finished) {
        const ScriptCommand& command = script.Commands()[index];
        const bool done = Step(command);
        // Checked before `done`: a failed command may return either value, and neither a failure
        // nor a quit may go on to Next.
        if (finished) break;
        if (!done) {
            ++commandFrame;
            break;
        }
        Next();
    }
    ++frame;
}

// With TapFrames = 3 the finger goes down in command frame 0 and up in 3, and frame 4 stays empty.
// In frame 5 this returns true, and the next command starts within that same frame.
bool ScriptPlayer::Tap(glm::vec2 position) {
    using Engine::Input;
    using Engine::TouchEvent;
    if (commandFrame == 0) Input::InjectTouch(ScriptFinger, TouchEvent::Down, position);
    if (commandFrame == TapFrames) Input::InjectTouch(ScriptFinger, TouchEvent::Up, position);
    // One frame with no finger after the lift, so that a tap right after starts afresh.
    return commandFrame > TapFrames + 1;
}

bool ScriptPlayer::Step(const ScriptCommand& c) {
    using Engine::Input;
    using Engine::TouchEvent;
    using Kind = ScriptCommand::Kind;
    switch (c.Type) {
    case Kind::TapPoint:
        return Tap(Screen(c.From));
    case Kind::TapButton: {
        if (tapStart < 0) {
            // Still looking: the button may be on its way in (a screen opening, a delay).
            const auto centre = host.FindButton(c.Name);
            if (!centre) {
                // Tested after the search, so a button that turns up in the very last frame still
                // counts. A time-out of 0 allows exactly one look.
                if (commandFrame >= c.TimeoutFrames)
                    Fail(c, "no button '" + c.Name + "' could be pressed within " + std::to_string(c.TimeoutFrames) +
                                " frames");
                return false;
            }
            // Kept for the lift, so that a button still moving does not turn the tap into a drag.
            // Counting starts at the frame of the press: found in frame 10, the finger lifts in 13
            // and the command is done in 15.
            tapAt = *centre;
            tapStart = commandFrame;
            Input::InjectTouch(ScriptFinger, TouchEvent::Down, tapAt);
            return false;
        }
        const int held = commandFrame - tapStart;
        if (held == TapFrames) Input::InjectTouch(ScriptFinger, TouchEvent::Up, tapAt);
        return held > TapFrames + 1;
    }
    // With Frames = 4 and HoldFrames = 2: down in 0, moves in 1 to 4 at t = 0.25 to 1, rest in 5
    // and 6, up in 7, an empty 8, done in 9. With Frames = 0 the move branch is never reached, so
    // nothing is divided by zero.
    case Kind::Drag: {
        const glm::vec2 from = Screen(c.From);
        const glm::vec2 to = Screen(c.To);
        if (commandFrame == 0) {
            Input::InjectTouch(ScriptFinger, TouchEvent::Down, from);
        } else if (commandFrame <= c.Frames) {
            const float t = static_cast<float>(commandFrame) / static_cast<float>(c.Frames);
            Input::InjectTouch(ScriptFinger, TouchEvent::Move, glm::mix(from, to, t));
        } else if (commandFrame == c.Frames + c.HoldFrames + 1) {
            Input::InjectTouch(ScriptFinger, TouchEvent::Up, to);
        }
        return commandFrame > c.Frames + c.HoldFrames + 2;
    }
    case Kind::Key:
        if (commandFrame == 0) Input::InjectKey(c.Key, true);
        if (commandFrame == KeyFrames) Input::InjectKey(c.Key, false);
        return commandFrame > KeyFrames;
    // Takes no frame, and the key stays down until a KeyUp command. A wait is needed between the
    // two, or both land in the same frame.
    case Kind::KeyDown:
        Input::InjectKey(c.Key, true);
        return true;
    case Kind::KeyUp:
        Input::InjectKey(c.Key, false);
        return true;
    case Kind::Pad:
        if (commandFrame == 0) {
            // Connects a pad only when none is there; it stays connected for later commands.
            if (!Input::GamepadConnected()) Input::InjectGamepadConnected(true);
            Input::InjectGamepadButton(c.PadButton, true);
        }
        if (commandFrame == KeyFrames) Input::InjectGamepadButton(c.PadButton, false);
        return commandFrame > KeyFrames;
    case Kind::WaitFrames:
    case Kind::WaitSeconds:
        // Both waits count frames, so a time in seconds must already have been turned into frames.
        // A value of 3 uses up three frames, and 0 uses none.
        return commandFrame >= c.Frames;
    case Kind::WaitScreen:
    case Kind::WaitButton: {
        const bool there = c.Type == Kind::WaitScreen ? host.IsScreenShown(c.Name) : host.FindButton(c.Name).has_value();
        if (there) return true;
        if (commandFrame >= c.TimeoutFrames)
            Fail(c, (c.Type == Kind::WaitScreen ? "screen '" : "button '") + c.Name + "' did not show within " +
                        std::to_string(c.TimeoutFrames) + " frames");
        return false;
    }
    case Kind::Screenshot:
        if (!host.RequestScreenshot(c.File)) Fail(c, "a screenshot needs the window: leave out --headless");
        return true;
    case Kind::Quit:
        finished = true;
        return true;
    }
    return true;
}

int PlayScript(Engine::Application& app, ScriptPlayer& player, int maxFrames) {
    for (int i = 0; !player.Finished() && app.IsRunning() && (maxFrames <= 0 || i < maxFrames); ++i) {
        // The frame after BeforeFrame reads the input it injected and draws a picture it asked
        // for, so a script's last command still has its frame.
        player.BeforeFrame();
        app.RunFrame();
    }
    // Only a failure gives 3. Reaching `maxFrames` or the game closing early returns 0, even with
    // commands left.
    if (player.Failure()) {
        std::fprintf(stderr, "quorvane: %s\n", player.Failure()->c_str());
        return 3;
    }
    return 0;
}

}  // namespace Quorvane::App
