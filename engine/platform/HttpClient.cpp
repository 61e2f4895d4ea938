#include "engine/platform/HttpClient.h"

#include <algorithm>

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

} // namespace

HttpClient& HttpClient::Main() {
    // Never destroyed: requests released during static destruction must still find it, and the
    // process is about to end anyway.
    static HttpClient* client = new HttpClient();
    return *client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    if (!multi) Log::Error("HTTP: libcurl could not create its transfer set");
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
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(request.handle)) != CURLM_OK) return false;
    active.push_back(&request);
    request.inClient = true;
    HookIntoFrameLoop();
    return true;
}

void HttpClient::Stop(HttpRequest& request) {
    if (!request.inClient) return;
    request.inClient = false;
    // With quick exit set on the handle this returns at once, even while the resolver thread is
    // still stuck in a look-up: libcurl then leaves that thread to finish on its own.
    curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(request.handle));
    std::erase(active, &request);
}

void HttpClient::Poll() {
    if (active.empty()) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    CURLMcode code = curl_multi_perform(m, &running);
    if (code != CURLM_OK) Log::Error("HTTP: transfer step failed: {}", curl_multi_strerror(code));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // Completing removes the handle from the set, which also drops its message: read the
        // result first.
        const int result = message->data.result;
        if (request) request->Complete(result);
    }
}

} // namespace Engine
