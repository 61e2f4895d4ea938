#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace Quorvane::Sdk {

/// The answer of the cloud back-end's dependency check.
enum class DependencyStatus : std::int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdateRequired = 6,
    UnavailableOther = 7,
};

constexpr std::string_view ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "";
}

/// One event parameter of the back-end: a name with a text or a double.
struct CloudAnalyticsParameter {
    std::string Name;
    std::variant<std::string, double> Value;

    CloudAnalyticsParameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    CloudAnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    friend bool operator==(const CloudAnalyticsParameter&, const CloudAnalyticsParameter&) = default;
};

/// How the stand-in behaves.
struct CloudAnalyticsStandInSettings {
    /// What every dependency check answers.
    DependencyStatus Status = DependencyStatus::Available;
    /// The check fails with an error instead of answering a status.
    bool CheckThrows = false;
    /// Real seconds a check takes on its thread.
    double CheckSeconds = 0.05;
};

/// Our stand-in for the cloud analytics back-end's SDK. The dependency check runs on a thread of
/// its own and answers there, as the real one may; everything else is main thread only. Logged
/// events are kept in memory (only the latest few hundred once an output file is set) and, once
/// an output file is set, appended to it as JSON lines:
/// {"event":"purchase","parameters":[{"name":"currency","value":"USD"},...]}.
class CloudAnalyticsSdk {
public:
    /// The standard event name of a purchase.
    static constexpr std::string_view EventPurchase = "purchase";
    /// The standard user-property name of the sign-up method.
    static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";

    /// Answers a check on the checking thread: a status, or an error.
    using CheckCallback = std::function<void(std::optional<DependencyStatus> status, std::exception_ptr error)>;

    static CloudAnalyticsSdk& Instance();
    ~CloudAnalyticsSdk();

    void SetSettings(CloudAnalyticsStandInSettings value);
    CloudAnalyticsStandInSettings Settings() const;
    /// "cloud_analytics.jsonl" in the user's data folder.
    static std::filesystem::path DefaultOutputFile();
    void SetOutputFile(std::optional<std::filesystem::path> file);
    /// Waits for running checks, then forgets everything (tests).
    void Reset();

    /// Checks (and where it can, fixes) what the back-end needs on the device. `done` runs on
    /// another thread when the check ends.
    void CheckAndFixDependencies(CheckCallback done);
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetUserProperty(std::string_view name, std::string_view value);
    void SetSessionTimeoutDuration(std::int64_t milliseconds);
    void LogEvent(std::string_view name, const std::vector<CloudAnalyticsParameter>& parameters);

    struct LoggedEvent {
        std::string Name;
        std::vector<CloudAnalyticsParameter> Parameters;
    };
    const std::vector<LoggedEvent>& LoggedEvents() const { return events; }
    std::size_t CheckCount() const { return checkCount; }
    bool CollectionEnabled() const { return collectionEnabled; }
    std::size_t CollectionEnabledCalls() const { return collectionEnabledCalls; }
    /// The user property of that name, or empty.
    std::string UserProperty(std::string_view name) const;
    std::int64_t SessionTimeoutMilliseconds() const { return sessionTimeoutMs; }

private:
    CloudAnalyticsSdk() = default;
    void JoinChecks();

    mutable std::mutex settingsMutex;
    CloudAnalyticsStandInSettings settings;
    struct Check {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Finished;
    };
    std::vector<Check> checks;
    std::optional<std::filesystem::path> outputFile;
    bool outputFailed = false;
    std::vector<LoggedEvent> events;
    std::size_t checkCount = 0;
    bool collectionEnabled = false;
    std::size_t collectionEnabledCalls = 0;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::int64_t sessionTimeoutMs = 0;
};

}  // namespace Quorvane::Sdk
