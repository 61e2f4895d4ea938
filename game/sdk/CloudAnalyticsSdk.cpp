/*
 * Records events, user properties and collection settings in memory, and answers each dependency
 * check from a separate thread after a delay. That thread works on its own copies, and only the
 * settings are guarded by a mutex. Events are dropped until collection is switched on. Finished
 * threads are joined when the next check starts, and the rest on reset or destruction.
 */
#include "game/sdk/CloudAnalyticsSdk.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/UserPaths.h"
#include "engine/tasks/Scheduler.h"
#include "game/sdk/BoundedHistory.h"

namespace Quorvane::Sdk {

CloudAnalyticsSdk& CloudAnalyticsSdk::Instance() {
    // A check still running at exit ends by posting to the main scheduler, which this instance's
    // destructor waits for: the scheduler is made first so that it is destroyed after it.
    Engine::Scheduler::Main();
    static CloudAnalyticsSdk sdk;
    return sdk;
}

// Destroying a thread object that is still joinable would end the process.
CloudAnalyticsSdk::~CloudAnalyticsSdk() { JoinChecks(); }

void CloudAnalyticsSdk::SetSettings(CloudAnalyticsStandInSettings value) {
    std::lock_guard lock(settingsMutex);
    settings = value;
}

CloudAnalyticsStandInSettings CloudAnalyticsSdk::Settings() const {
    std::lock_guard lock(settingsMutex);
    return settings;
}

std::filesystem::path CloudAnalyticsSdk::DefaultOutputFile() {
    return Engine::UserPaths::DataDir() / "cloud_analytics.jsonl";
}

void CloudAnalyticsSdk::SetOutputFile(std::optional<std::filesystem::path> file) {
    outputFile = std::move(file);
    outputFailed = false;
}

// Blocks until each running check has called back. It must not be called from such a callback, as
// a thread cannot join itself.
void CloudAnalyticsSdk::JoinChecks() {
    for (auto& c : checks)
        if (c.Thread.joinable()) c.Thread.join();
    checks.clear();
}

void CloudAnalyticsSdk::Reset() {
    // Joining comes first so that no earlier check can call back after the state has been cleared.
    JoinChecks();
    SetSettings({});
    outputFile.reset();
    outputFailed = false;
    events.clear();
    checkCount = 0;
    collectionEnabled = false;
    collectionEnabledCalls = 0;
    userProperties.clear();
    sessionTimeoutMs = 0;
}

void CloudAnalyticsSdk::CheckAndFixDependencies(CheckCallback done) {
    ++checkCount;
    // Finished threads are joined here so that they do not pile up over a long session.
    std::erase_if(checks, [](Check& c) {
        // The flag is the last thing a check sets, so joining after it reads true hardly waits.
        if (!c.Finished->load()) return false;
        c.Thread.join();
        return true;
    });
    // Copied at the start, so a later change of settings does not affect a check already running.
    const CloudAnalyticsStandInSettings now = Settings();
    // Shared between the thread and its list entry, so the flag stays valid while entries are
    // moved or erased.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The callback must not throw, because an exception leaving a thread's function ends the
    // process.
    std::thread thread([now, finished, done = std::move(done)] {
        std::this_thread::sleep_for(std::chrono::duration<double>(now.CheckSeconds));
        if (now.CheckThrows)
            done(std::nullopt, std::make_exception_ptr(std::runtime_error("The dependency check failed")));
        else
            done(now.Status, nullptr);
        finished->store(true);
    });
    checks.push_back({std::move(thread), std::move(finished)});
}

void CloudAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled = enabled;
    ++collectionEnabledCalls;
}

// Replaces the value of a known name, so each name is held once.
void CloudAnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    for (auto& [n, v] : userProperties) {
        if (n == name) {
            v = value;
            return;
        }
    }
    userProperties.emplace_back(name, value);
}

// A name that was never set and one set to an empty text give the same answer.
std::string CloudAnalyticsSdk::UserProperty(std::string_view name) const {
    for (const auto& [n, v] : userProperties)
        if (n == name) return v;
    return {};
}

void CloudAnalyticsSdk::SetSessionTimeoutDuration(std::int64_t milliseconds) { sessionTimeoutMs = milliseconds; }

void CloudAnalyticsSdk::LogEvent(std::string_view name, const std::vector<CloudAnalyticsParameter>& parameters) {
    if (!collectionEnabled) return; // what the back-end does with collection switched off
    events.push_back({std::string(name), parameters});
    // After a failed write no further one is tried until a new output file or a reset clears the
    // flag.
    if (!outputFile || outputFailed) return;
    // A running game writes its events out; only tests, without a file, read them all back.
    KeepBounded(events, KeptEventsWhileWriting);
    nlohmann::ordered_json line;
    line["event"] = name;
    // Made an array up front, so an event without parameters is written with [] and not null.
    line["parameters"] = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.Name;
        std::visit([&entry](const auto& v) { entry["value"] = v; }, p.Value);
        line["parameters"].push_back(std::move(entry));
    }
    // Folder creation, opening and writing share one handler, and so does the JSON dump, which
    // throws here on invalid UTF-8. The caller sees none of these failures, and the event is
    // already in memory.
    try {
        Engine::UserPaths::EnsureExists(outputFile->parent_path());
        std::ofstream out(*outputFile, std::ios::app);
        out << line.dump() << '\n';
        if (!out) throw std::runtime_error("write failed");
    } catch (const std::exception& e) {
        outputFailed = true;
        Engine::Log::Error("Cloud analytics: cannot write {}: {}", outputFile->string(), e.what());
    }
}

}  // namespace Quorvane::Sdk
