#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "game/sdk/UserProfile.h"

namespace Quorvane::Sdk {

/// Our stand-in for the primary analytics SDK. It keeps the last reported profile in memory and,
/// once given an output file, appends every report to it as one JSON line:
/// {"profile":{"matches_count":3,...,"sound_muted":false}} (a number that is not a number, such
/// as the win rate before the first match, is written as null). Main thread only.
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

    /// The last reported profile, or nullptr before the first report.
    const UserProfile* LastProfile() const { return lastProfile ? &*lastProfile : nullptr; }
    std::size_t ProfileReportCount() const { return profileReportCount; }
    /// Forgets the reports and the output file (for tests).
    void Reset();

private:
    AnalyticsSdk() = default;
    void Append(const std::string& line);

    std::optional<std::filesystem::path> outputFile;
    bool outputFailed = false;
    std::optional<UserProfile> lastProfile;
    std::size_t profileReportCount = 0;
};

}  // namespace Quorvane::Sdk
