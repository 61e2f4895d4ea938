#include "engine/platform/HttpRequest.h"

#include <cmath>

#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/platform/HttpClient.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {
namespace {

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

HttpResult Classify(CURLcode code) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_RANGE_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        return HttpResult::ProtocolError;
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_CONV_REQD:
        return HttpResult::DataProcessingError;
    default:
        // Resolving, connecting, TLS, sending and receiving: the exchange never came about.
        return HttpResult::ConnectionError;
    }
}

} // namespace

struct HttpRequest::Sink {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

HttpRequest::HttpRequest(HttpMethod m, std::string address)
    : method(m), url(std::move(address)), sink(std::make_shared<Sink>()) {
    HttpClient::Main(); // libcurl's global set-up happens there, before the first handle.
    handle = curl_easy_init();
}

HttpRequest::~HttpRequest() { Release(); }

Task<HttpResult> HttpRequest::Send() {
    if (sent) return task;
    sent = true;
    task = done.GetTask();
    if (!handle) {
        Finish(HttpResult::ConnectionError, released ? "Request released" : "No transfer handle");
        return task;
    }
    CURL* easy = Easy(handle);
    sink->errorBuffer[0] = '\0';
    sink->maxBodyBytes = maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, sink->errorBuffer);
    // No signals from libcurl: the game owns the process's signal handling, and signals are what
    // a blocking look-up time-out would need.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Leaving never waits for a look-up that hangs: the resolver thread is left to end alone.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quorvane");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, sink.get());
    if (method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (realTimeoutSeconds > 0.0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(realTimeoutSeconds * 1000.0)));

    if (!HttpClient::Main().Start(*this)) Finish(HttpResult::ConnectionError, "The request could not be started");
    return task;
}

std::size_t HttpRequest::OnBody(char* data, std::size_t size, std::size_t count, void* target) {
    // On the transfer thread: only the sink is touched.
    auto* into = static_cast<Sink*>(target);
    const std::size_t bytes = size * count;
    if (into->body.size() + bytes > into->maxBodyBytes) {
        into->bodyTooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    into->body.append(data, bytes);
    return bytes;
}

void HttpRequest::Complete(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(Easy(handle), CURLINFO_RESPONSE_CODE, &responseCode);
    HttpClient::Main().Forget(*this);
    body = std::move(sink->body);
    if (code == CURLE_OK) {
        if (responseCode >= 400)
            Finish(HttpResult::ProtocolError, fmt::format("HTTP status {}", responseCode));
        else
            Finish(HttpResult::Success, {});
        return;
    }
    std::string why = sink->errorBuffer[0] != '\0' ? std::string(sink->errorBuffer) : std::string(curl_easy_strerror(code));
    if (sink->bodyTooLarge) why = fmt::format("The answer is longer than {} bytes", maxBodyBytes);
    Finish(Classify(code), std::move(why));
}

void HttpRequest::Finish(HttpResult value, std::string why) {
    if (IsDone()) return;
    result = value;
    error = std::move(why);
    if (detail::ShuttingDownTasks()) {
        // The frame loop is tearing its tasks down and will run nothing posted: complete now
        // (which wakes nobody), so that whatever waited on this task lets go of it.
        done.TrySetResult(value);
        return;
    }
    // Completion waits for the routine pass, so whoever awaits the task never runs inside
    // libcurl's poll or inside the caller of Abort.
    Scheduler::Main().Post([source = done, value]() mutable { source.TrySetResult(value); });
}

void HttpRequest::Abort() {
    if (!sent || IsDone()) return;
    if (inClient) {
        // The transfer thread holds the handle: it stops the transfer and frees it.
        HttpClient::Main().Cancel(*this, sink);
        handle = nullptr;
    }
    Finish(HttpResult::ConnectionError, "Request aborted");
}

void HttpRequest::Release() {
    Abort();
    if (handle) {
        curl_easy_cleanup(Easy(handle));
        handle = nullptr;
    }
    released = true;
}

} // namespace Engine
