#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/InputScript.h"

namespace Engine {
class Application;
}

namespace Quorvane::App {

/// What a script needs from the running game: where things are and how to take a picture.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    /// Pixels.
    virtual glm::vec2 ScreenSize() const = 0;
    /// The centre (engine pixels, bottom-left origin) of the button of this name when a player
    /// could press it now (shown, interactable, not covered); nullopt otherwise.
    virtual std::optional<glm::vec2> FindButton(const std::string& name) const = 0;
    /// Whether the screen or popup of this name is shown.
    virtual bool IsScreenShown(const std::string& name) const = 0;
    /// Asks for the frame about to be drawn to be written to `file`; false when nothing is drawn
    /// (a headless run).
    virtual bool RequestScreenshot(const std::filesystem::path& file) = 0;
};

/// Plays an InputScript into Engine::Input, one frame at a time, on whatever clock the
/// application runs (the virtual clock for `--script`, so a flow repeats exactly).
///
/// The frame loop calls `BeforeFrame` before every frame; the input it injects is what that
/// frame reads. A tap is a finger down for three frames (0.05 s at 60 Hz: well inside a tap's
/// 0.2 s), then one frame with no finger; a key press holds its key for two frames. A tap on a
/// named button, and the waits for a screen or a button, wait for their target up to the
/// command's time-out; running out fails the script with a message naming its line.
class ScriptPlayer {
public:
    static constexpr int TapFrames = 3;
    static constexpr int KeyFrames = 2;

    ScriptPlayer(InputScript script, ScriptHost& host);

    void BeforeFrame();
    /// The last command has run, `quit` was reached, or the script failed.
    bool Finished() const { return finished; }
    /// Why the script stopped early ("flow.txt:4: ..."), when it failed.
    const std::optional<std::string>& Failure() const { return failure; }
    /// Frames played so far.
    int Frame() const { return frame; }

private:
    /// Runs the current command for this frame; true when it is done and the next may start in
    /// the same frame.
    bool Step(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, const std::string& message);
    void Next();
    glm::vec2 Screen(const ScriptPoint& point) const;
    bool Tap(glm::vec2 position);

    InputScript script;
    ScriptHost& host;
    std::size_t index = 0;
    /// Frames the current command has run.
    int commandFrame = 0;
    /// Where a tap on a named button landed, fixed when the tap began.
    glm::vec2 tapAt{0.0f};
    /// The command frame in which that tap went down; -1 while the button is looked for.
    int tapStart = -1;
    bool finished = false;
    std::optional<std::string> failure;
    int frame = 0;
};

/// Runs `app` frame by frame under `player` until the script ends, the game quits, or `maxFrames`
/// frames ran (0: no cap). Returns the exit code: 0, or 3 when the script failed (the reason is
/// printed on stderr as "quorvane: flow.txt:4: ...").
int PlayScript(Engine::Application& app, ScriptPlayer& player, int maxFrames);

}  // namespace Quorvane::App
