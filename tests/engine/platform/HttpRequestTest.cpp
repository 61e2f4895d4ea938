/*
 * Sends HTTP requests to small loopback servers, or to addresses that must fail, and checks the
 * result category, the response code, the error text and how the waiting task ends. Send returns a
 * task that completes only as the application's frames run, so tests pump frames until it does.
 * Those frames use virtual time while the servers answer in real time, hence the paced frame
 * runner. Host names in the tests are caught by the included look-up replacement, which makes a
 * name fail at once or hang. Several tests also check that the shared client has no active
 * transfer left.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/platform/HttpStalledNameLookup.h"
#include "engine/platform/HttpTestServers.h"

using namespace Engine;

namespace {

// The paced runner sleeps a millisecond after each frame, so this allows at least three seconds of
// real time before a test gives up.
constexpr int MaxFrames = 3000;

// The server is made by a function rather than stored in the row, so it starts when its test runs
// and not when the table is registered.
struct OutcomeCase {
    const char* name;
    /// Makes the server (kept alive by the returned holder) and gives the address to ask.
    std::function<std::pair<std::shared_ptr<void>, std::string>()> serve;
    HttpMethod method;
    HttpResult expected;
    long expectedCode;
};

// The shared_ptr<void> hides the server's type but still destroys it properly. The scheme affects
// only the address, so "https" sends a TLS client to a server that speaks plain HTTP.
template <typename S, typename... A>
std::pair<std::shared_ptr<void>, std::string> Serve(std::string scheme, A... args) {
    auto server = std::make_shared<S>(args...);
    return {server, server->Url(scheme)};
}

// The application is a member, so it outlives the requests, which are locals of the test body.
class HttpOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {
protected:
    Application app;
};

TEST_P(HttpOutcomeTest, EndsInTheResultCategoryOfWhatHappened) {
    const OutcomeCase& c = GetParam();
    // The holder must stay in scope to the end of the test; without it the server would be gone
    // before the request arrives.
    auto [server, url] = c.serve();
    HttpRequest request(c.method, url);
    // Large enough for the servers' default body "ok", too small for the 1000 bytes of the row
    // that tests the limit.
    request.SetMaxBodyBytes(64);
    Task<HttpResult> sent = request.Send();
    ASSERT_TRUE(HttpTest::RunPacedUntil(app, [&] { return sent.IsCompleted(); }, MaxFrames)) << url;
    EXPECT_EQ(sent.Result(), c.expected) << request.Error();
    EXPECT_EQ(request.Result(), c.expected);
    EXPECT_EQ(request.ResponseCode(), c.expectedCode);
    // An error text must be present exactly when the result is not Success.
    EXPECT_EQ(request.Error().empty(), c.expected == HttpResult::Success) << request.Error();
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 0u);
}

// An expected code of 0 means that no HTTP status was ever received. The row over the body limit
// still expects 200, because the status comes before the body that breaks the limit. The name
// ending in ".fail.test" is refused by the replaced look-up, so that row needs no network.
INSTANTIATE_TEST_SUITE_P(
    Servers, HttpOutcomeTest,
    ::testing::Values(
        OutcomeCase{"head_ok", [] { return Serve<HttpTest::LoopbackServer>("http", 200); }, HttpMethod::Head,
                    HttpResult::Success, 200},
        OutcomeCase{"redirect_is_not_followed_and_counts_as_success",
                    [] { return Serve<HttpTest::LoopbackServer>("http", 302); }, HttpMethod::Head, HttpResult::Success,
                    302},
        OutcomeCase{"not_found_is_a_protocol_error", [] { return Serve<HttpTest::LoopbackServer>("http", 404); },
                    HttpMethod::Head, HttpResult::ProtocolError, 404},
        OutcomeCase{"server_error_is_a_protocol_error", [] { return Serve<HttpTest::LoopbackServer>("http", 503); },
                    HttpMethod::Get, HttpResult::ProtocolError, 503},
        OutcomeCase{"refused_is_a_connection_error", [] { return Serve<HttpTest::RefusingPort>("http"); },
                    HttpMethod::Head, HttpResult::ConnectionError, 0},
        OutcomeCase{"unknown_name_is_a_connection_error",
                    [] { return std::pair<std::shared_ptr<void>, std::string>{nullptr, "http://nowhere.fail.test/"}; },
                    HttpMethod::Head, HttpResult::ConnectionError, 0},
        OutcomeCase{"tls_to_a_plain_server_is_a_connection_error",
                    [] { return Serve<HttpTest::LoopbackServer>("https", 200); }, HttpMethod::Head,
                    HttpResult::ConnectionError, 0},
        OutcomeCase{"an_answer_that_is_not_http_is_a_protocol_error",
                    [] {
                        // Built by hand because this server's Url takes no scheme, which Serve
                        // would pass.
                        auto server = std::make_shared<HttpTest::GarbageServer>();
                        return std::pair<std::shared_ptr<void>, std::string>{server, server->Url()};
                    },
                    HttpMethod::Get, HttpResult::ProtocolError, 0},
        OutcomeCase{"a_body_over_the_limit_is_a_data_processing_error",
                    [] {
                        // The zero pause is there only to reach the body parameter behind it.
                        return Serve<HttpTest::LoopbackServer>("http", 200, std::chrono::milliseconds(0),
                                                               std::string(1000, 'x'));
                    },
                    HttpMethod::Get, HttpResult::DataProcessingError, 200},
        OutcomeCase{"only_http_and_https_are_spoken",
                    [] { return std::pair<std::shared_ptr<void>, std::string>{nullptr, "file:///etc/hostname"}; },
                    HttpMethod::Get, HttpResult::ProtocolError, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class HttpRequestTest : public ::testing::Test {
protected:
    Application app;
};

TEST_F(HttpRequestTest, GetKeepsTheBodyAndHeadAsksForNone) {
    HttpTest::LoopbackServer server(200, std::chrono::milliseconds(0), "pong");
    HttpRequest get(HttpMethod::Get, server.Url());
    HttpRequest head(HttpMethod::Head, server.Url());
    // Both requests are under way together, and each must keep its own response.
    Task<HttpResult> a = get.Send();
    Task<HttpResult> b = head.Send();
    ASSERT_TRUE(HttpTest::RunPacedUntil(app, [&] { return a.IsCompleted() && b.IsCompleted(); }, MaxFrames));
    EXPECT_EQ(get.Body(), "pong");
    EXPECT_EQ(head.Body(), "");
    EXPECT_EQ(head.Result(), HttpResult::Success);
}

TEST_F(HttpRequestTest, AnAwaitingRoutineResumesOnTheFrameLoopWithTheResult) {
    HttpTest::LoopbackServer server(404);
    std::optional<HttpResult> seen;
    // Starts at -1, so the final check also fails if the routine never got past its await.
    std::int64_t frameSeen = -1;
    // The routine uses the lambda's reference captures after it resumes, so the lambda has to stay
    // in scope until the routine has ended.
    auto probe = [&]() -> Task<> {
        auto request = HttpRequest::Head(server.Url());
        seen = co_await request->Send();
        frameSeen = Time::FrameCount();
    };
    Task<> running = probe();
    EXPECT_FALSE(seen.has_value()) << "a request never completes inside Send";
    ASSERT_TRUE(HttpTest::RunPacedUntil(app, [&] { return running.IsCompleted(); }, MaxFrames));
    EXPECT_EQ(seen, HttpResult::ProtocolError);
    EXPECT_GE(frameSeen, 1);
}

TEST_F(HttpRequestTest, AbortEndsASilentRequestAsAConnectionError) {
    HttpTest::SilentServer server;
    HttpRequest request(HttpMethod::Head, server.Url());
    Task<HttpResult> sent = request.Send();
    // The condition never holds, so this runs all 30 frames, enough to show that the request stays
    // open while the server is silent.
    HttpTest::RunPacedUntil(app, [] { return false; }, 30);
    EXPECT_EQ(request.Result(), HttpResult::InProgress);
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 1u);

    request.Abort();
    // Releasing after the abort must not replace its outcome: the error stays "Request aborted"
    // and does not become "Request released".
    request.Release();
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 0u);
    // The request's own result is settled inside Abort, but the task is checked only after one
    // more frame has run.
    app.RunFrame();
    ASSERT_TRUE(sent.IsCompleted()) << "whoever waits is woken by the abort";
    EXPECT_EQ(sent.Result(), HttpResult::ConnectionError);
}

TEST_F(HttpRequestTest, ARequestAfterReleaseFailsAtOnceWithoutATransfer) {
    // The request is released before it is sent, so nothing has to listen at this address.
    HttpRequest request(HttpMethod::Head, "http://127.0.0.1:9/");
    request.Release();
    Task<HttpResult> sent = request.Send();
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request released");
    app.RunFrame();
    EXPECT_TRUE(sent.IsCompleted());
}

TEST(HttpShutdownTest, DroppingARequestStuckInANameLookupDoesNotWaitForTheLookup) {
    StalledNameLookup::Close();
    // If dropping ever waited for the look-up, this opens the gate so the test fails instead of
    // hanging for ever.
    std::atomic<bool> finished{false};
    // Waits at least 10 s (1000 sleeps of 10 ms) unless the test finishes first. Either way it
    // then opens the gate, which also frees the stuck look-up after a good run.
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        StalledNameLookup::Open();
    });

    int blockedWhenDone = 0;
    {
        auto app = std::make_unique<Application>();
        // The address is taken by value so that the suspended routine owns its copy, and the
        // request lives in the routine's frame until that is destroyed.
        auto probe = [](std::string url) -> Task<> {
            auto request = HttpRequest::Head(std::move(url));
            co_await request->Send();
        };
        Task<> running = probe("http://probe.stall.test/");
        HttpTest::RunPacedUntil(*app, [] { return StalledNameLookup::Blocked() > 0; }, MaxFrames);
        ASSERT_EQ(StalledNameLookup::Blocked(), 1) << "the look-up runs off the main thread";
        app->RunFrames(10); // frames go on while the look-up hangs
        EXPECT_EQ(Time::FrameCount() > 10, true);
        app->Quit();
        app.reset(); // destroys the waiting task, and with it the request
        // Read right after teardown. A count of 1 means the look-up was still stuck when the
        // application was gone; had teardown waited for it, the gate would have been opened first
        // and the count would be 0.
        blockedWhenDone = StalledNameLookup::Blocked();
        EXPECT_EQ(running.Status(), TaskStatus::Canceled);
    }
    // Must be set before the join, or the watchdog would sleep out its full time.
    finished = true;
    watchdog.join();
    EXPECT_EQ(blockedWhenDone, 1) << "teardown waited for the name look-up";
    // The resolver thread may need a moment after the gate opens, so this waits for it before the
    // test ends.
    EXPECT_TRUE(StalledNameLookup::WaitUntilNoneBlocked(std::chrono::seconds(5)));
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 0u);
}

} // namespace

namespace {

/// The refused port is the test's own while it lasts: another socket cannot take it (and answer)
/// however long the test takes, and a connection to it is refused every time.
TEST(HttpTestRefusingPortTest, StaysRefusedAndCannotBeTaken) {
    HttpTest::RefusingPort refusing;
    const std::string url = refusing.Url();
    // The last colon of the address stands before the port, and stoi stops at the closing slash.
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Binding must fail with and without SO_REUSEADDR, since the holder's socket was bound without
    // it.
    for (const bool reuse : {false, true}) {
        const int other = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(other, 0);
        const int on = reuse ? 1 : 0;
        ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << "SO_REUSEADDR " << reuse;
        ::close(other);
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt takes a fresh socket, because the state of a socket after a failed connect
        // is not specified.
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(client, 0);
        EXPECT_NE(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(errno, ECONNREFUSED);
        ::close(client);
    }
}

}  // namespace
