#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/AnalyticsParameters.h"
#include "game/sdk/UserProfile.h"

namespace Quorvane::Sdk {

/// Our stand-in for the primary analytics SDK. It keeps the last reported profile in memory and,
/// once given an output file, appends every profile report to it as one JSON line:
/// {"profile":{"matches_count":3,...,"sound_muted":false}} (a number that is not a number, such
/// as the win rate before the first match, is written as null).
///
/// Events are buffered with their parameters and written to the same file, one JSON line each
/// ({"event":"level_start","parameters":{"matches_count_session":1,...}}), when asked to send
/// them or when the process exits. Once given a profile file, it also keeps the user's current
/// attributes there as one JSON object. Main thread only.
class AnalyticsSdk {
public:
    /// The shared instance.
    static AnalyticsSdk& Instance();

    /// "analytics.jsonl" in the user's data folder.
    static std::filesystem::path DefaultOutputFile();

    /// Where reports are appended from now on; nullopt keeps them in memory only (the default).
    void SetOutputFile(std::optional<std::filesystem::path> file);
    const std::optional<std::filesystem::path>& OutputFile() const { return outputFile; }

    /// Replaces the user's profile attributes with `profile`'s. A file that cannot be written is
    /// logged (once per file) and the report is kept in memory only.
    void ReportUserProfile(const UserProfile& profile);

    /// "analytics_profile.json" in the user's data folder.
    static std::filesystem::path DefaultProfileFile();
    /// Where the current profile attributes are kept from now on; nullopt: nowhere (the default).
    void SetProfileFile(std::optional<std::filesystem::path> file);

    /// Buffers one event; nothing is written until `SendEventsBuffer` (or the exit).
    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters);
    /// Writes the buffered events out now.
    void SendEventsBuffer();

    struct Event {
        std::string Name;
        AnalyticsParameters Parameters;
        friend bool operator==(const Event&, const Event&) = default;
    };
    /// Events reported and not yet sent.
    const std::vector<Event>& BufferedEvents() const { return buffered; }
    /// Events sent so far, in order; once an output file is set, only the latest few hundred.
    const std::vector<Event>& SentEvents() const { return sent; }
    /// Every event reported so far, sent or not, in order.
    std::vector<Event> ReportedEvents() const;
    std::size_t SendCount() const { return sendCount; }

    /// The last reported profile, or nullptr before the first report.
    const UserProfile* LastProfile() const { return lastProfile ? &*lastProfile : nullptr; }
    std::size_t ProfileReportCount() const { return profileReportCount; }
    /// Forgets the reports, the events and the files (for tests).
    void Reset();

private:
    AnalyticsSdk() = default;
    /// Sends what is still buffered: a session's last events are not lost at exit.
    ~AnalyticsSdk();
    void Append(const std::string& line);
    void WriteProfileFile(const UserProfile& profile);

    std::optional<std::filesystem::path> outputFile;
    bool outputFailed = false;
    std::optional<UserProfile> lastProfile;
    std::size_t profileReportCount = 0;
    std::optional<std::filesystem::path> profileFile;
    bool profileFileFailed = false;
    std::vector<Event> buffered;
    std::vector<Event> sent;
    std::size_t sendCount = 0;
};

}  // namespace Quorvane::Sdk
