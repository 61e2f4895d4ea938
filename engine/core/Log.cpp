/*
 * Sends each accepted message to stderr, an optional append-mode file and the registered
 * listeners, all through one process-wide state. A mutex guards the outputs and the listener
 * table, while the level is atomic so that filtering needs no lock. LogCapture is itself a
 * listener that stores the lines it receives.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fmt/chrono.h>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::atomic<LogLevel> level{LogLevel::Info};
    bool console = true;
    // Tokens only count up and the map is ordered by them, so listeners are called in the order
    // they were added.
    std::map<int, Log::Listener> listeners;
    int nextToken = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: break;
    }
    return "off";
}

} // namespace

void Log::OpenFile(const std::filesystem::path& file) {
    auto& s = State();
    std::error_code ec;
    // The error_code overload keeps a folder failure from throwing here; if the folder is still
    // missing, opening the file fails and throws below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so a previous log file has to be closed first.
    if (s.file.is_open()) s.file.close();
    s.file.open(file, std::ios::app);
    if (!s.file) throw std::runtime_error("cannot open the log file " + file.string());
}

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::Level() { return State().level; }

void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners.emplace(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(token);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Off is the highest value and would pass every threshold, so it is rejected as a message
    // level. At Warning (2), Info (1) is dropped and Error (3) goes through.
    if (level < s.level.load() || level == LogLevel::Off) return;
    std::vector<Listener> toCall;
    {
        std::lock_guard lock(s.mutex);
        if (s.console) {
            std::string line = fmt::format("[{}] {}\n", LevelName(level), message);
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        if (s.file.is_open()) {
            auto now = std::chrono::system_clock::now();
            s.file << fmt::format("{:%Y-%m-%d %H:%M:%S} [{}] {}\n",
                                  std::chrono::floor<std::chrono::seconds>(now), LevelName(level), message);
            s.file.flush();
        }
        toCall.reserve(s.listeners.size());
        // These are copies, so listeners added or removed during the calls below take effect from
        // the next message.
        for (auto& [token, listener] : s.listeners) toCall.push_back(listener);
    }
    // Listeners run outside the lock so that they may log or unsubscribe themselves.
    for (auto& listener : toCall) listener(level, message);
}

LogCapture::LogCapture(LogLevel minimumLevel, bool silenceConsole) : minimum(minimumLevel) {
    // The lambda holds this, so the destructor has to unregister it. Lines below the log's own
    // level never arrive: at the initial Info level, even a Debug capture sees no debug lines.
    token = Log::AddListener([this](LogLevel level, std::string_view text) {
        if (level >= minimum) lines.push_back({level, std::string(text)});
    });
    if (silenceConsole) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Remembers whether the console was on. A nested capture finds it off and leaves it off
        // when it ends.
        restoreConsole = s.console;
        s.console = false;
    }
}

LogCapture::~LogCapture() {
    Log::RemoveListener(token);
    if (restoreConsole) Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& line : lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& line : lines)
        if (line.level == level) ++n;
    return n;
}

} // namespace Engine
