#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Application;
class HttpRequest;

/// Drives every running HttpRequest through one libcurl multi handle. `Poll` does a slice of
/// non-blocking work for all of them; the client runs it once per frame from the current
/// Application's `FrameStarted` (it hooks itself in when a request starts). Without an
/// Application, call `Poll` yourself.
///
/// Name look-ups run on libcurl's resolver thread and transfers are never waited for, so a poll
/// costs microseconds, and nothing at all while no request runs. Main thread only.
class HttpClient {
public:
    static HttpClient& Main();

    /// Moves every running transfer on and completes those that ended.
    void Poll();
    /// Requests sent and not yet ended.
    std::size_t ActiveCount() const { return active.size(); }

private:
    friend class HttpRequest;

    HttpClient();
    ~HttpClient() = delete;

    /// Adds a configured easy handle; false when libcurl refuses it.
    bool Start(HttpRequest& request);
    /// Takes a request out of the multi handle (finished or aborted).
    void Stop(HttpRequest& request);
    void HookIntoFrameLoop();

    void* multi = nullptr;
    std::vector<HttpRequest*> active;
    Application* hookedApplication = nullptr;
    /// Cleared when the frame hook dies with its Application's event (see HookIntoFrameLoop).
    std::shared_ptr<bool> hookAlive;
    Subscription hook;
};

} // namespace Engine
