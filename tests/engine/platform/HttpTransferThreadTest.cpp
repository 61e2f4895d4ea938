// The HTTP layer's work happens on its transfer thread: a request is resolved, connected and its
// TLS set-up (certificate store, handshake) sent while the main thread runs no frame at all, so
// no probe can ever take a frame of its own.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpTestServers.h"

using namespace Engine;

namespace {

/// Accepts one connection on loopback and keeps the first bytes the client sends.
class FirstBytesServer {
public:
    FirstBytesServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 4) != 0)
            throw std::runtime_error("cannot listen on loopback");
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) return;
            unsigned char buffer[16] = {};
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got > 0) first.store(buffer[0]);
            received.store(true);
            // Holds the connection open until the test ends: the client waits for an answer.
            while (!stopping.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::close(connection);
        });
    }
    ~FirstBytesServer() {
        stopping.store(true);
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        thread.join();
    }
    std::string Url(const std::string& scheme) const { return scheme + "://127.0.0.1:" + std::to_string(port) + "/"; }
    bool Received() const { return received.load(); }
    int FirstByte() const { return first.load(); }

private:
    int listener = -1;
    int port = 0;
    std::atomic<bool> received{false};
    std::atomic<bool> stopping{false};
    std::atomic<int> first{-1};
    std::thread thread;
};

bool WaitRealTime(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

struct SchemeCase {
    const char* scheme;
    /// The first byte a client sends: 'H' of "HEAD", or 0x16, a TLS handshake record.
    int firstByte;
};

class HttpTransferThreadTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(HttpTransferThreadTest, ARequestIsSentWithoutAnyFrameRunning) {
    Application app;
    FirstBytesServer server;
    auto request = HttpRequest::Head(server.Url(GetParam().scheme));
    auto sent = request->Send();
    // No frame, no poll: only the transfer thread can reach the server.
    ASSERT_TRUE(WaitRealTime([&] { return server.Received(); }, std::chrono::seconds(10)))
        << "nothing reached the server while the main thread ran no frame";
    EXPECT_EQ(server.FirstByte(), GetParam().firstByte);
    EXPECT_FALSE(sent.IsCompleted()) << "completion waits for the main thread";
    request->Abort();
    request->Release();
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpTransferThreadTest,
                         ::testing::Values(SchemeCase{"http", 'H'}, SchemeCase{"https", 0x16}),
                         [](const auto& info) { return std::string(info.param.scheme); });

// A finished transfer is handed over by the main thread's poll, in the frame loop, and only there.
TEST(HttpTransferThreadTest, TheResultArrivesInTheFrameLoop) {
    Application app;
    HttpTest::LoopbackServer server(204);
    HttpRequest request(HttpMethod::Head, server.Url());
    auto sent = request.Send();
    ASSERT_TRUE(WaitRealTime([&] { return server.Requests() == 1; }, std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(sent.IsCompleted());
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(HttpTest::RunPacedUntil(app, [&] { return sent.IsCompleted(); }, 3000));
    EXPECT_EQ(request.Result(), HttpResult::Success);
    EXPECT_EQ(request.ResponseCode(), 204);
}

}  // namespace
