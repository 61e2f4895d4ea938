#pragma once

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Quorvane::App {

/// A script that cannot be read: the message names the file and the line ("flow.txt:3: ...").
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A point on the screen as a script writes it: pixels from the top-left corner (as one reads a
/// screenshot), or a fraction of the width and the height ("50% 90%"). Each axis on its own.
struct ScriptPoint {
    glm::vec2 Value{0.0f};
    bool XFraction = false;
    bool YFraction = false;

    /// In the engine's screen pixels (bottom-left origin, y up) for a screen of this size.
    glm::vec2 ToScreen(glm::vec2 screenSize) const;
};

/// One line of a script.
struct ScriptCommand {
    enum class Kind {
        TapPoint,     ///< tap X Y
        TapButton,    ///< tap NAME
        Drag,         ///< drag X1 Y1 X2 Y2 [SECONDS] [hold SECONDS]
        Key,          ///< key NAME (pressed and released)
        KeyDown,      ///< key-down NAME
        KeyUp,        ///< key-up NAME
        Pad,          ///< pad BUTTON (pressed and released)
        WaitFrames,   ///< wait N
        WaitSeconds,  ///< wait Ns
        WaitScreen,   ///< wait-screen NAME [timeout SECONDS]
        WaitButton,   ///< wait-button NAME [timeout SECONDS]
        Screenshot,   ///< screenshot FILE
        Quit,         ///< quit
    };

    Kind Type = Kind::WaitFrames;
    /// 1-based line in the file, for messages.
    int Line = 0;
    ScriptPoint From;
    ScriptPoint To;
    /// Button, screen or key name.
    std::string Name;
    Engine::KeyCode Key = Engine::KeyCode::None;
    Engine::GamepadButton PadButton = Engine::GamepadButton::South;
    /// WaitFrames: the count; Drag: frames of travel and frames held at the end.
    int Frames = 0;
    int HoldFrames = 0;
    /// Waits for a screen or a button give up (and fail the script) after this many frames.
    int TimeoutFrames = 0;
    std::filesystem::path File;
};

/// A parsed script: timed input for `quorvane --script FILE`. One command a line; `#` starts a
/// comment; blank lines are skipped. Times in seconds become frames of the virtual clock
/// (`framesPerSecond`, rounded to the nearest frame, at least one).
class InputScript {
public:
    /// Default wait before a tap on a named button, or a wait for a screen, gives up.
    static constexpr float DefaultTimeoutSeconds = 30.0f;

    /// Throws ScriptError naming `sourceName` and the line on the first line it cannot read.
    static InputScript Parse(std::istream& text, const std::string& sourceName, int framesPerSecond = 60);
    /// Reads the file; a file that cannot be opened is a ScriptError too. Screenshot files are
    /// taken relative to the current folder, as a shell user expects.
    static InputScript Load(const std::filesystem::path& file, int framesPerSecond = 60);

    const std::vector<ScriptCommand>& Commands() const { return commands; }
    const std::string& SourceName() const { return sourceName; }
    bool TakesScreenshots() const;

    /// The key of a script name ("Space", "Left", "A", "3", "Esc"...), None when there is none.
    static Engine::KeyCode KeyByName(const std::string& name);

private:
    std::vector<ScriptCommand> commands;
    std::string sourceName;
};

}  // namespace Quorvane::App
