#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Application;
class HttpRequest;

/// Drives every running HttpRequest through one libcurl multi handle on a transfer thread of its
/// own: name look-ups, connecting, the TLS set-up (loading the certificate store, the handshake)
/// and the exchange itself never run on the main thread, so a request never takes a frame.
/// `Poll`, on the main thread, only hands over the transfers that ended; the client runs it once
/// per frame from the current Application's `FrameStarted` (it hooks itself in when a request
/// starts). Without an Application, call `Poll` yourself.
///
/// A poll costs a lock and a swap, and nothing at all while no request runs. The main thread
/// touches a request's libcurl handle only before the transfer thread has it and after it has
/// given it back. Main thread only (apart from the transfer thread inside).
class HttpClient {
public:
    static HttpClient& Main();

    /// Completes, on the calling (main) thread, every request whose transfer ended.
    void Poll();
    /// Requests sent and not yet ended.
    std::size_t ActiveCount() const { return active.size(); }

private:
    friend class HttpRequest;

    /// What the transfer thread is told to do with a handle, under `lock`.
    struct Removal {
        void* handle;
        /// Kept alive until the handle is freed: libcurl writes into it up to then.
        std::shared_ptr<void> sink;
    };
    struct Ended {
        std::uint64_t id;
        int curlCode;
    };

    HttpClient();
    ~HttpClient() = delete;

    /// Hands a configured easy handle to the transfer thread; false when there is no thread.
    bool Start(HttpRequest& request);
    /// Forgets a request that ended (its handle is already back).
    void Forget(HttpRequest& request);
    /// Takes a running request's transfer away: the transfer thread stops it and frees its handle
    /// (and `sink`) on its own time. The request must not use the handle afterwards.
    void Cancel(HttpRequest& request, std::shared_ptr<void> sink);
    void HookIntoFrameLoop();
    void Run();
    /// Registered with atexit: the transfer thread must be out of libcurl before the TLS library
    /// tears itself down at exit.
    static void StopTransferThread();

    void* multi = nullptr;
    std::vector<HttpRequest*> active;
    std::uint64_t nextId = 1;
    Application* hookedApplication = nullptr;
    /// Cleared when the frame hook dies with its Application's event (see HookIntoFrameLoop).
    std::shared_ptr<bool> hookAlive;
    Subscription hook;

    std::mutex lock;
    struct Added {
        void* handle;
        std::uint64_t id;
    };
    std::vector<Added> toAdd;
    std::vector<Removal> toRemove;
    std::vector<Ended> ended;
    std::thread worker;
    std::atomic<bool> stopping{false};
};

} // namespace Engine
