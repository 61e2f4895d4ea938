#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/tasks/Task.h"

namespace Quorvane::Configuration {
class DeploymentSettings;
}

namespace Quorvane::Core {

/// Keeps one answer, for the whole process, to "can the device reach the internet?". It asks two
/// public web addresses with HTTP HEAD requests, again every 10 seconds of game time, and keeps
/// the answer in `isConnected`. Actions that need the network run through
/// `InvokeOrShowNoInternetPopup`. Static, main thread only.
class Pinger {
public:
    Pinger() = delete;

    /// Seconds of game time from the end of one periodic check to the start of the next.
    static constexpr int UPDATE_TIME = 10;
    /// Milliseconds of game time after which one request is given up.
    static constexpr int TIMEOUT = 5000;

    /// The answer of the last check that finished; false until the first one has. Written only
    /// by `PingUpdate`.
    static inline bool isConnected = false;

    /// The two addresses asked: the first without encryption, the second over TLS.
    static const std::array<std::string, 2>& EchoServers() { return echoServers; }
    /// Takes the addresses from the deployment settings. Call at start-up, before the first check.
    /// Settings with no addresses switch the gate off (`GateEnabled`).
    static void Configure(const Configuration::DeploymentSettings& settings);
    /// Asks these two addresses from now on, and switches the gate on.
    static void SetEchoServers(std::array<std::string, 2> addresses);
    /// No addresses: no check is ever made, `isConnected` holds true and every gated action runs
    /// at once (an offline desktop build, the simulator by default).
    static void DisableGate();
    /// Whether there are addresses to ask; true until `Configure` or `DisableGate` says otherwise.
    static bool GateEnabled() { return gateEnabled; }

    /// Opens the no-connection popup with the action to run once a reconnection succeeds. The
    /// screen framework sets it; until then an offline action is logged and dropped.
    using NoInternetPopupOpener = std::function<void(std::function<void()> actionOnSuccessConnect)>;
    static void SetNoInternetPopupOpener(NoInternetPopupOpener opener) { popupOpener = std::move(opener); }

    /// Runs `actionOnSuccessConnect` now when the last check said yes; otherwise opens the
    /// no-connection popup, which runs it after a successful reconnection.
    static void InvokeOrShowNoInternetPopup(std::function<void()> actionOnSuccessConnect);
    /// Checks once and stores the answer in `isConnected`. At most about two TIMEOUTs long.
    static Engine::Task<> PingUpdate();
    /// The start-up hook: starts the periodic check once the first scene has loaded. It runs
    /// while the application runs; a second call while it runs does nothing. Without a gate it
    /// only says so in the log, once per process.
    static void StartWorker();

    /// Back to the state at launch: gate on, no addresses, not connected, no popup (tests).
    static void Reset();

private:
    static Engine::Task<> WorkerPingUpdater();
    static Engine::Task<bool> Ping();
    static Engine::Task<bool> PingServer(std::string echoServer);

    static inline std::array<std::string, 2> echoServers;
    static inline NoInternetPopupOpener popupOpener;
    static inline Engine::Task<> worker;
    static inline bool gateEnabled = true;
    static inline bool saidNoGate = false;
};

}  // namespace Quorvane::Core
