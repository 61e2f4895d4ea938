#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// The game's log: plain text lines with a level, to stderr and (once `OpenFile` was called) to a
/// log file. Main thread or not, each call writes one whole line.
class Log {
public:
    /// Appends every later line to `file`, creating its folder. Throws std::runtime_error when the
    /// file cannot be opened.
    static void OpenFile(const std::filesystem::path& file);
    /// Lines below `level` are dropped (stderr and file alike).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Stops writing to stderr (the file and listeners still get every line). Tests use it.
    static void SetConsoleEnabled(bool enabled);

    /// A listener sees every line that passes the level; tests use it to check what was logged.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Error, format, std::forward<Args>(args)...);
    }

private:
    template <typename... Args>
    static void Emit(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (level < Level()) return;
        Write(level, fmt::format(format, std::forward<Args>(args)...));
    }
};

/// Collects the lines logged while it lives (and keeps them off stderr); for tests.
class LogCapture {
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Debug, bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines; }
    /// True when some line at `level` (or any level when omitted) contains `fragment`.
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    LogLevel minimum;
    int token = 0;
    bool restoreConsole = false;
};

} // namespace Engine
