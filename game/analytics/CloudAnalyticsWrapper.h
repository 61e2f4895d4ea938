#pragma once

#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "game/sdk/CloudAnalyticsSdk.h"

namespace Quorvane::Configuration {
class DeploymentSettings;
}

namespace Quorvane::AnalyticsSystems {

/// Sets the cloud analytics back-end up once its SDK says the device has what it needs, and logs
/// events to it; the only event the game sends there is ad revenue. Static; state is touched on
/// the main thread only (the SDK's check answers on another thread, and the wrapper comes back to
/// the main thread before it looks at the answer).
class CloudAnalyticsWrapper {
public:
    CloudAnalyticsWrapper() = delete;

    /// The sign-up method reported to the back-end (the deployment's provider name). Set before Init.
    static void SetProviderName(std::string name) { providerName = std::move(name); }
    /// Takes the provider name from the deployment settings.
    static void Configure(const Configuration::DeploymentSettings& settings);

    /// Runs the dependency check once in the background and returns at once. The ad service calls
    /// it first thing in its own Init.
    static void Init();
    /// Logs one ad-revenue event (revenue in US dollars), once the back-end is ready; dropped when
    /// the check fails. Finishes on the main thread.
    static Engine::Task<> LogPurchase(std::string adUnitIdentifier, std::string networkName, double revenue,
                                      std::string countryCode);

    /// A check is running.
    static bool Connecting() { return connecting; }
    /// A check succeeded and the back-end was set up.
    static bool Connected() { return connected; }
    /// Forgets the check (tests).
    static void Reset();

private:
    static Engine::Task<> LogEvent(std::string name, std::vector<Sdk::CloudAnalyticsParameter> parameters);
    /// Runs the dependency check, or waits for the one running; answers whether the back-end is up.
    static Engine::Task<bool> CheckConnectionAsync();
    static void InitializeBackend();

    static inline bool connecting = false;
    static inline bool connected = false;
    static inline std::string providerName;
};

}  // namespace Quorvane::AnalyticsSystems
