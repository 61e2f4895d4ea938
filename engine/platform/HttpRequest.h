#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/HttpResult.h"
#include "engine/tasks/Task.h"

namespace Engine {

enum class HttpMethod { Get, Head };

/// One HTTP request, sent without blocking: libcurl does the work on the HttpClient's transfer
/// thread and `HttpClient::Poll`, which the frame loop runs once per frame, hands the result
/// over, so neither a slow server, a slow name look-up nor a TLS set-up ever holds a frame up. TLS peers are always verified; only http and https are spoken;
/// redirects are not followed (a 3xx answer is a success).
///
/// Lifetime: the owner aborts and releases the request when it is done with it; the destructor
/// does both, so a request dropped mid-flight (a routine stopped, the app quitting) costs nothing
/// and never waits, not even for a name look-up still running on libcurl's resolver thread.
///
/// Main thread only.
class HttpRequest {
public:
    /// The largest body a GET keeps; a longer one ends the request with DataProcessingError.
    static constexpr std::size_t DefaultMaxBodyBytes = 1u << 20;

    HttpRequest(HttpMethod method, std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    static std::unique_ptr<HttpRequest> Head(std::string url) {
        return std::make_unique<HttpRequest>(HttpMethod::Head, std::move(url));
    }
    static std::unique_ptr<HttpRequest> Get(std::string url) {
        return std::make_unique<HttpRequest>(HttpMethod::Get, std::move(url));
    }

    /// Limits the transfer to `seconds` of real time (libcurl's own clock); 0, the default,
    /// means no limit. Callers that count in game time cancel their wait instead. Set before Send.
    void SetRealTimeoutSeconds(double seconds) { realTimeoutSeconds = seconds; }
    /// Set before Send.
    void SetMaxBodyBytes(std::size_t bytes) { maxBodyBytes = bytes; }

    /// Starts the transfer. The task finishes with `Result()` on the main thread, in the routine
    /// pass of the frame in which the transfer ended (or was aborted). It never fails and is
    /// never cancelled. A second call returns the same task.
    Task<HttpResult> Send();
    /// Stops a running transfer at once; its result becomes ConnectionError ("Request aborted").
    /// Does nothing to a request that finished or was never sent.
    void Abort();
    /// Frees libcurl's handle (aborting first). Result, code, error and body stay readable.
    void Release();

    HttpMethod Method() const { return method; }
    const std::string& Url() const { return url; }
    HttpResult Result() const { return result; }
    bool IsDone() const { return result != HttpResult::InProgress; }
    /// The server's status code, or 0 when none arrived.
    long ResponseCode() const { return responseCode; }
    /// Why the request failed, for logs; empty on success.
    const std::string& Error() const { return error; }
    /// The body of a GET (a HEAD has none).
    const std::string& Body() const { return body; }

private:
    friend class HttpClient;

    /// What libcurl writes into while the transfer thread has the handle (the body, the error
    /// text); shared, so that an aborted transfer can finish writing after the request is gone.
    struct Sink;

    /// Called by the client on the main thread when the transfer thread reports the transfer
    /// done (and has given the handle back).
    void Complete(int curlCode);
    void Finish(HttpResult value, std::string why);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* sink);

    HttpMethod method;
    std::string url;
    void* handle = nullptr;
    bool sent = false;
    bool inClient = false;
    bool released = false;
    double realTimeoutSeconds = 0.0;
    std::size_t maxBodyBytes = DefaultMaxBodyBytes;
    std::uint64_t transferId = 0;
    std::shared_ptr<Sink> sink;
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string body;
    TaskCompletionSource<HttpResult> done;
    Task<HttpResult> task;
};

} // namespace Engine
