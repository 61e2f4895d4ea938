/*
 * Queues events in memory and, on sending, moves them to a second list and appends each as a JSON
 * line to the output file, if one is set. Profile reports skip the queue and are written at once.
 * The output file and the profile file are independent. Each has its own failure flag, which
 * silences repeated errors in the log but does not stop later write attempts.
 */
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/BoundedHistory.h"

#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/UserPaths.h"

namespace Quorvane::Sdk {

AnalyticsSdk& AnalyticsSdk::Instance() {
    static AnalyticsSdk instance;
    return instance;
}

std::filesystem::path AnalyticsSdk::DefaultOutputFile() { return Engine::UserPaths::DataDir() / "analytics.jsonl"; }

// Events still queued go to whichever file is set when they are sent. Clearing the flag lets the
// new file log its own first failure.
void AnalyticsSdk::SetOutputFile(std::optional<std::filesystem::path> file) {
    outputFile = std::move(file);
    outputFailed = false;
}

namespace {

nlohmann::ordered_json ProfileJson(const UserProfile& profile) {
    nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
    for (const UserProfile::Attribute& attribute : profile.Attributes())
        std::visit([&](auto value) { attributes[attribute.Name] = value; }, attribute.Value);
    return attributes;
}

}  // namespace

// Without an output file, sending would only move events between two lists that are about to be
// destroyed.
AnalyticsSdk::~AnalyticsSdk() {
    if (!buffered.empty() && outputFile) SendEventsBuffer();
}

std::filesystem::path AnalyticsSdk::DefaultProfileFile() {
    return Engine::UserPaths::DataDir() / "analytics_profile.json";
}

void AnalyticsSdk::SetProfileFile(std::optional<std::filesystem::path> file) {
    profileFile = std::move(file);
    profileFileFailed = false;
}

void AnalyticsSdk::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    buffered.push_back({std::string(name), parameters});
}

// The count goes up even when nothing is queued. With a file set, 257 sent events are over the
// limit of 256, so the oldest 129 go and 128 stay.
void AnalyticsSdk::SendEventsBuffer() {
    ++sendCount;
    for (Event& event : buffered) {
        if (outputFile) {
            nlohmann::ordered_json values = nlohmann::ordered_json::object();
            for (const auto& [name, value] : event.Parameters)
                std::visit([&values, &name](const auto& v) { values[name] = v; }, value);
            nlohmann::ordered_json line = nlohmann::ordered_json::object();
            line["event"] = event.Name;
            line["parameters"] = std::move(values);
            // The indent of -1 keeps the object on one line, as the format needs. The replace
            // handler swaps invalid UTF-8 for a substitute character, where the default would
            // throw.
            Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        // Moving empties the event, so this has to follow the building of its JSON line.
        sent.push_back(std::move(event));
    }
    buffered.clear();
    // A running game writes its events out; only tests, without a file, read them all back.
    if (outputFile) KeepBounded(sent, KeptEventsWhileWriting);
}

// Sent events go first because whatever is still queued was reported after them.
std::vector<AnalyticsSdk::Event> AnalyticsSdk::ReportedEvents() const {
    std::vector<Event> all = sent;
    all.insert(all.end(), buffered.begin(), buffered.end());
    return all;
}

void AnalyticsSdk::WriteProfileFile(const UserProfile& profile) {
    if (!profileFile) return;
    std::ofstream out(*profileFile, std::ios::trunc | std::ios::binary);
    out << ProfileJson(profile).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing first makes the check below cover the write itself. A file that failed to open ends
    // up there too, since output to a failed stream does nothing.
    out.flush();
    if (out) return;
    if (!profileFileFailed) Engine::Log::Error("Analytics: cannot write \"{}\"", profileFile->string());
    profileFileFailed = true;
}

// The copy in memory is made before any writing, so it is current even when a file fails. The
// profile's line can land in the file ahead of events reported earlier but still queued.
void AnalyticsSdk::ReportUserProfile(const UserProfile& profile) {
    lastProfile = profile;
    ++profileReportCount;
    WriteProfileFile(profile);
    if (!outputFile) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["profile"] = ProfileJson(profile);
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Queued events are dropped here, not sent.
void AnalyticsSdk::Reset() {
    outputFile.reset();
    outputFailed = false;
    lastProfile.reset();
    profileReportCount = 0;
    profileFile.reset();
    profileFileFailed = false;
    buffered.clear();
    sent.clear();
    sendCount = 0;
}

// Dereferences the output file, so callers check first that one is set.
void AnalyticsSdk::Append(const std::string& line) {
    std::ofstream out(*outputFile, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (out) return;
    if (!outputFailed)
        Engine::Log::Error("Analytics: cannot append to \"{}\"; reports stay in memory", outputFile->string());
    outputFailed = true;
}

}  // namespace Quorvane::Sdk
