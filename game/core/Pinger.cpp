#include "game/core/Pinger.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpRequest.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Cancellation.h"
#include "game/configuration/DeploymentSettings.h"

namespace Quorvane::Core {
namespace {

bool AppIsRunning() {
    const Engine::Application* app = Engine::Application::Current();
    return app && app->IsRunning();
}

}  // namespace

void Pinger::Configure(const Configuration::DeploymentSettings& settings) {
    const auto& addresses = settings.EchoServers();
    if (addresses.size() == 2)
        SetEchoServers({addresses[0], addresses[1]});
    else
        DisableGate();
}

void Pinger::SetEchoServers(std::array<std::string, 2> addresses) {
    echoServers = std::move(addresses);
    // A gate switched on now knows nothing yet: offline until its first check says otherwise.
    if (!gateEnabled) isConnected = false;
    gateEnabled = true;
}

void Pinger::DisableGate() {
    echoServers = {};
    gateEnabled = false;
    isConnected = true;
}

void Pinger::Reset() {
    echoServers = {};
    gateEnabled = true;
    saidNoGate = false;
    isConnected = false;
    popupOpener = nullptr;
}

void Pinger::InvokeOrShowNoInternetPopup(std::function<void()> actionOnSuccessConnect) {
    if (isConnected || !gateEnabled) {
        if (actionOnSuccessConnect) actionOnSuccessConnect();
        return;
    }
    if (popupOpener) {
        popupOpener(std::move(actionOnSuccessConnect));
        return;
    }
    Engine::Log::Warning("No internet connection; the action is dropped");
}

void Pinger::StartWorker() {
    if (!gateEnabled) {
        if (!saidNoGate)
            Engine::Log::Info("No connectivity probes are set (\"echoServers\": []): actions that need the network run "
                              "without a check");
        saidNoGate = true;
        return;
    }
    if (worker.Valid() && !worker.IsCompleted()) return;
    worker = WorkerPingUpdater();
}

Engine::Task<> Pinger::WorkerPingUpdater() {
    while (AppIsRunning()) {
        co_await PingUpdate();
        co_await Engine::WaitSeconds(static_cast<float>(UPDATE_TIME));
    }
}

Engine::Task<> Pinger::PingUpdate() {
    if (!gateEnabled) co_return;
    isConnected = co_await Ping();
}

Engine::Task<bool> Pinger::Ping() {
    Engine::Task<bool> first = PingServer(echoServers[0]);
    Engine::Task<bool> second = PingServer(echoServers[1]);
    const auto any = co_await Engine::WhenAny(first, second);
    const bool answer = any.winner == 0 ? *any.first : *any.second;
    if (answer) co_return true;
    // The first answer was no: ask the other address afresh. Its first request runs on and is
    // ignored.
    co_return co_await PingServer(echoServers[any.winner == 0 ? 1 : 0]);
}

Engine::Task<bool> Pinger::PingServer(std::string echoServer) {
    auto request = Engine::HttpRequest::Head(std::move(echoServer));
    Engine::CancellationTokenSource timeout;
    timeout.CancelAfter(static_cast<float>(TIMEOUT) / 1000.0f);
    bool reached = false;
    try {
        // Waits for the first of: the request ends, the time-out fires. A time-out ends the wait
        // quietly, with the request still in progress: a no. The request's task holds only this
        // wait, never itself, so a request dropped at shutdown leaves nothing behind.
        Engine::TaskCompletionSource<> endOfWait;
        request->Send().OnCompleted([endOfWait]() mutable { endOfWait.TrySetResult(); });
        const std::uint64_t registration =
            timeout.Token().Register([endOfWait]() mutable { endOfWait.TrySetResult(); });
        co_await endOfWait.GetTask();
        timeout.Token().Unregister(registration);
        reached = request->Result() == Engine::HttpResult::Success;
    } catch (const std::exception& e) {
        Engine::Log::Warning("Connectivity probe failed: {}", e.what());
        reached = false;
    }
    request->Abort();
    request->Release();
    co_return reached;
}

}  // namespace Quorvane::Core
