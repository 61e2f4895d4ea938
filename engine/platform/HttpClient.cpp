#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <curl/curl.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpRequest.h"

namespace Engine {
namespace {

/// Lives inside the frame hook's callback; when the event that holds the callback goes away
/// (its Application was destroyed) the client learns that it must hook in again.
struct HookSentinel {
    Application** hooked;
    ~HookSentinel() { *hooked = nullptr; }
};

/// How long the transfer thread sleeps at most when nothing wakes it.
constexpr int IdleWaitMilliseconds = 1000;

} // namespace

HttpClient& HttpClient::Main() {
    // Never destroyed: requests released during static destruction must still find it, and the
    // process is about to end anyway (the transfer thread ends with it).
    static HttpClient* client = new HttpClient();
    return *client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    if (!multi) {
        Log::Error("HTTP: libcurl could not create its transfer set");
        return;
    }
    worker = std::thread([this] { Run(); });
    // The TLS library registered its own clean-up at exit inside curl_global_init; this one,
    // registered later, runs before it.
    std::atexit(&HttpClient::StopTransferThread);
}

void HttpClient::StopTransferThread() {
    HttpClient& client = Main();
    client.stopping.store(true);
    curl_multi_wakeup(static_cast<CURLM*>(client.multi));
    if (client.worker.joinable()) client.worker.join();
}

void HttpClient::HookIntoFrameLoop() {
    Application* app = Application::Current();
    if (!app || app == hookedApplication) return;
    hook.Reset();
    auto sentinel = std::make_shared<HookSentinel>(HookSentinel{&hookedApplication});
    hookedApplication = app;
    hook = app->FrameStarted.SubscribeScoped([this, sentinel] { Poll(); });
}

bool HttpClient::Start(HttpRequest& request) {
    if (!multi) return false;
    request.transferId = nextId++;
    {
        std::lock_guard guard(lock);
        toAdd.push_back({request.handle, request.transferId});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi));
    active.push_back(&request);
    request.inClient = true;
    HookIntoFrameLoop();
    return true;
}

void HttpClient::Forget(HttpRequest& request) {
    if (!request.inClient) return;
    request.inClient = false;
    std::erase(active, &request);
}

void HttpClient::Cancel(HttpRequest& request, std::shared_ptr<void> sink) {
    if (!request.inClient) return;
    {
        std::lock_guard guard(lock);
        toRemove.push_back({request.handle, std::move(sink)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi));
    Forget(request);
}

void HttpClient::Poll() {
    if (active.empty()) return;
    std::vector<Ended> done;
    {
        std::lock_guard guard(lock);
        done.swap(ended);
    }
    for (const Ended& transfer : done) {
        // A request aborted after its transfer ended is gone from the list: its end is dropped.
        auto it = std::find_if(active.begin(), active.end(),
                               [&](const HttpRequest* request) { return request->transferId == transfer.id; });
        if (it != active.end()) (*it)->Complete(transfer.curlCode);
    }
}

void HttpClient::Run() {
    auto* m = static_cast<CURLM*>(multi);
    // Handles this thread holds, by the transfer id the main thread knows them by.
    std::map<CURL*, std::uint64_t> running;
    while (!stopping.load()) {
        std::vector<Added> adding;
        std::vector<Removal> removing;
        {
            std::lock_guard guard(lock);
            adding.swap(toAdd);
            removing.swap(toRemove);
        }
        for (const Added& added : adding) {
            auto* easy = static_cast<CURL*>(added.handle);
            if (curl_multi_add_handle(m, easy) == CURLM_OK) {
                running[easy] = added.id;
            } else {
                std::lock_guard guard(lock);
                ended.push_back({added.id, CURLE_FAILED_INIT});
            }
        }
        for (Removal& removal : removing) {
            auto* easy = static_cast<CURL*>(removal.handle);
            // With quick exit set on the handle this returns at once, even while the resolver
            // thread is still stuck in a look-up: libcurl then leaves that thread to end alone.
            if (running.erase(easy) > 0) curl_multi_remove_handle(m, easy);
            curl_easy_cleanup(easy);
        }
        int stillRunning = 0;
        const CURLMcode code = curl_multi_perform(m, &stillRunning);
        if (code != CURLM_OK) Log::Error("HTTP: transfer step failed: {}", curl_multi_strerror(code));
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // Removing the handle drops its message: read the result first.
            const int result = message->data.result;
            auto it = running.find(easy);
            if (it == running.end()) continue;
            const std::uint64_t id = it->second;
            running.erase(it);
            curl_multi_remove_handle(m, easy);
            std::lock_guard guard(lock);
            ended.push_back({id, result});
        }
        curl_multi_poll(m, nullptr, 0, IdleWaitMilliseconds, nullptr);
    }
}

} // namespace Engine
