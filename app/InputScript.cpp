/*
 * Reads a text script, one command per line, into a list of commands with every duration already
 * converted to frames. Load opens the file and hands it to Parse, which strips comments, splits
 * each line into words and lets a LineReader consume them from left to right. Each verb fills in
 * the fields it needs, and leftover words are an error. The first mistake throws a ScriptError
 * that names the source and line, so a script is accepted whole or not at all.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace Quorvane::App {

namespace {

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts the text only if all of it is one finite number: "1.5x", "+5", "inf" and an empty string
// give nullopt. from_chars ignores the locale, so the decimal sign is always a point.
std::optional<float> ParseFloat(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

/// Reads one line's words and reports what is wrong with them in the script's own terms.
class LineReader {
public:
    LineReader(std::vector<std::string> words, std::string where) : words(std::move(words)), where(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(where + ": " + message); }

    bool More() const { return next < words.size(); }
    // Valid only after More() has returned true.
    const std::string& Peek() const { return words[next]; }
    std::string Word(const char* what) {
        if (!More()) Fail(std::string("expected ") + what);
        // Steps past the word before returning it, which is why later error messages quote
        // words[next - 1].
        return words[next++];
    }
    void End() const {
        if (More()) Fail("unexpected '" + words[next] + "'");
    }

    /// A coordinate: pixels ("270") or a percentage of the screen ("50%").
    std::pair<float, bool> Coordinate(const char* what) {
        // "50%" becomes 0.5 with the flag set, "270" stays 270 with the flag clear. Percentages
        // stop at 100, but pixels have no upper limit, since the screen's size is not known while
        // parsing.
        std::string text = Word(what);
        const bool fraction = !text.empty() && text.back() == '%';
        if (fraction) text.pop_back();
        const auto value = ParseFloat(text);
        if (!value || *value < 0.0f || (fraction && *value > 100.0f))
            Fail(std::string("expected ") + what + " as pixels or a percentage, got '" + words[next - 1] + "'");
        return {fraction ? *value / 100.0f : *value, fraction};
    }
    ScriptPoint Point(const char* x, const char* y) {
        ScriptPoint p;
        std::tie(p.Value.x, p.XFraction) = Coordinate(x);
        std::tie(p.Value.y, p.YFraction) = Coordinate(y);
        return p;
    }

    /// Seconds, written with or without a trailing "s".
    float Seconds(const char* what) {
        // The copy loses its "s" while the original word stays whole for the message. A lone "s"
        // leaves nothing to parse and fails.
        std::string text = Word(what);
        if (!text.empty() && text.back() == 's') text.pop_back();
        const auto value = ParseFloat(text);
        // The upper limit also keeps the later conversion within an int: at 60 frames per second
        // it comes to 5,184,000 frames.
        if (!value || *value < 0.0f || *value > 86400.0f) Fail(std::string("expected ") + what + " in seconds, got '" + words[next - 1] + "'");
        return *value;
    }

private:
    std::vector<std::string> words;
    std::string where;
    std::size_t next = 0;
};

struct PadName {
    const char* Name;
    Engine::GamepadButton Button;
};
// Names must be lower case here, because the script's word is lowered before the comparison.
constexpr PadName PadNames[] = {
    {"south", Engine::GamepadButton::South},  {"east", Engine::GamepadButton::East},
    {"west", Engine::GamepadButton::West},    {"north", Engine::GamepadButton::North},
    {"start", Engine::GamepadButton::Start},  {"back", Engine::GamepadButton::Back},
    {"lb", Engine::GamepadButton::LeftShoulder}, {"rb", Engine::GamepadButton::RightShoulder},
};

}  // namespace

// Scripts measure y from the top, the returned point from the bottom. On a screen 1000 high, a y
// of 25% is 250 from the top and comes out as 750.
glm::vec2 ScriptPoint::ToScreen(glm::vec2 screenSize) const {
    const float x = XFraction ? Value.x * screenSize.x : Value.x;
    const float fromTop = YFraction ? Value.y * screenSize.y : Value.y;
    return {x, screenSize.y - fromTop};
}

// Ignores case and returns None for an unknown name, which Parse turns into an error.
Engine::KeyCode InputScript::KeyByName(const std::string& name) {
    using Engine::KeyCode;
    const std::string key = Lower(name);
    // Relies on the letter codes being consecutive, as the next test does on the digits: "c" is A
    // plus 2.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key[0] - 'a'));
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key[0] - '0'));
    static const std::pair<const char*, KeyCode> named[] = {
        {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow}, {"space", KeyCode::Space},      {"return", KeyCode::Return},
        {"enter", KeyCode::Return},   {"escape", KeyCode::Escape},    {"esc", KeyCode::Escape},
        {"tab", KeyCode::Tab},        {"backspace", KeyCode::Backspace}, {"back", KeyCode::Back},
        {"shift", KeyCode::LeftShift}, {"u", KeyCode::U},
    };
    for (const auto& [text, code] : named)
        if (key == text) return code;
    return KeyCode::None;
}

bool InputScript::TakesScreenshots() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const ScriptCommand& c) { return c.Type == ScriptCommand::Kind::Screenshot; });
}

InputScript InputScript::Parse(std::istream& text, const std::string& sourceName, int framesPerSecond) {
    using Kind = ScriptCommand::Kind;
    InputScript script;
    script.sourceName = sourceName;
    // Rounds to the nearest frame but never below one: at 60 frames per second 0.5 s gives 30, and
    // 0 s still gives 1.
    const auto frames = [framesPerSecond](float seconds) {
        return std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(framesPerSecond))));
    };
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++number;
        // A hash starts a comment anywhere in the line, so no name or file name can contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream split(line);
        std::vector<std::string> words;
        // Words are split at white space with no quoting, so a name with a space in it cannot be
        // written.
        for (std::string word; split >> word;) words.push_back(std::move(word));
        if (words.empty()) continue;

        LineReader in(words, sourceName + ":" + std::to_string(number));
        ScriptCommand c;
        c.Line = number;
        const std::string verb = Lower(in.Word("a command"));
        // Reads the optional "timeout SECONDS" at the end of a command, or keeps the default. Any
        // other word there is an error.
        const auto timeout = [&] {
            c.TimeoutFrames = frames(DefaultTimeoutSeconds);
            if (in.More()) {
                if (Lower(in.Word("timeout")) != "timeout") in.Fail("expected 'timeout SECONDS'");
                c.TimeoutFrames = frames(in.Seconds("the timeout"));
            }
        };
        if (verb == "tap") {
            // A digit or a point at the start means coordinates, so a button whose name begins
            // with a digit cannot be tapped by name. With no word left, the button branch reports
            // what was expected.
            const bool isPoint = in.More() && (std::isdigit(static_cast<unsigned char>(in.Peek()[0])) || in.Peek()[0] == '.');
            if (isPoint) {
                c.Type = Kind::TapPoint;
                c.From = in.Point("x", "y");
            } else {
                c.Type = Kind::TapButton;
                c.Name = in.Word("a button's name or a point");
                timeout();
            }
        } else if (verb == "drag") {
            c.Type = Kind::Drag;
            c.From = in.Point("the start's x", "the start's y");
            c.To = in.Point("the end's x", "the end's y");
            c.Frames = frames(0.5f);
            // Peeks so that the length can be left out: "drag 10 10 50 50 hold 1s" keeps the half
            // second set above and leaves "hold" for the next step.
            if (in.More() && Lower(in.Peek()) != "hold") c.Frames = frames(in.Seconds("the drag's length"));
            if (in.More()) {
                if (Lower(in.Word("hold")) != "hold") in.Fail("expected 'hold SECONDS'");
                c.HoldFrames = frames(in.Seconds("the hold"));
            }
        } else if (verb == "key" || verb == "key-down" || verb == "key-up") {
            c.Type = verb == "key" ? Kind::Key : verb == "key-down" ? Kind::KeyDown : Kind::KeyUp;
            c.Name = in.Word("a key's name");
            // Resolved while parsing, so a misspelt key stops the script before anything is
            // played.
            c.Key = KeyByName(c.Name);
            if (c.Key == Engine::KeyCode::None) in.Fail("unknown key '" + c.Name + "'");
        } else if (verb == "pad") {
            c.Type = Kind::Pad;
            c.Name = in.Word("a pad button (south, east, west, north, start, back, lb, rb)");
            const auto found = std::find_if(std::begin(PadNames), std::end(PadNames),
                                            [&](const PadName& p) { return Lower(c.Name) == p.Name; });
            if (found == std::end(PadNames)) in.Fail("unknown pad button '" + c.Name + "'");
            c.PadButton = found->Button;
        } else if (verb == "wait") {
            const std::string amount = in.Word("a frame count or seconds");
            // The trailing "s" decides the unit: "2s" is two seconds, "2" is two frames.
            if (!amount.empty() && amount.back() == 's') {
                c.Type = Kind::WaitSeconds;
                const auto seconds = ParseFloat(amount.substr(0, amount.size() - 1));
                if (!seconds || *seconds < 0.0f || *seconds > 86400.0f) in.Fail("expected seconds, got '" + amount + "'");
                c.Frames = frames(*seconds);
            } else {
                c.Type = Kind::WaitFrames;
                int count = -1;
                // Whole numbers only: "1.5" stops at the point and is refused. Unlike seconds, a
                // count of 0 is kept as 0.
                const auto [ptr, error] = std::from_chars(amount.data(), amount.data() + amount.size(), count);
                if (error != std::errc() || ptr != amount.data() + amount.size() || count < 0)
                    in.Fail("expected a frame count (or seconds as '2s'), got '" + amount + "'");
                c.Frames = count;
            }
        } else if (verb == "wait-screen" || verb == "wait-button") {
            c.Type = verb == "wait-screen" ? Kind::WaitScreen : Kind::WaitButton;
            c.Name = in.Word(verb == "wait-screen" ? "a screen's name" : "a button's name");
            timeout();
        } else if (verb == "screenshot") {
            c.Type = Kind::Screenshot;
            c.File = in.Word("a file name");
        } else if (verb == "quit") {
            c.Type = Kind::Quit;
        } else {
            in.Fail("unknown command '" + verb +
                    "' (tap, drag, key, key-down, key-up, pad, wait, wait-screen, wait-button, screenshot, quit)");
        }
        // Checked once for all verbs, so a new command gets the test for surplus words without any
        // code of its own.
        in.End();
        script.commands.push_back(std::move(c));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file, int framesPerSecond) {
    std::ifstream in(file);
    // Tested here because an unopened stream would otherwise parse as an empty script without any
    // error.
    if (!in) throw ScriptError(file.string() + ": cannot be read");
    // The path serves as the source name, so messages begin with the file and the line number.
    return Parse(in, file.string(), framesPerSecond);
}

}  // namespace Quorvane::App
