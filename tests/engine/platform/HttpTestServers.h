#pragma once

// Servers on loopback for tests of the HTTP layer and of what runs on it. Header-only, so that
// each test binary that needs them just includes this.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/app/Application.h"

namespace HttpTest {

/// An HTTP server on 127.0.0.1 that answers every GET and HEAD with one status code, optionally
/// after a pause, or holding its answers until a number of requests have come (so that tests can
/// decide which of two requests ends first without betting on the machine's speed).
class LoopbackServer {
public:
    explicit LoopbackServer(int status, std::chrono::milliseconds pause = std::chrono::milliseconds(0),
                            std::string body = "ok")
        : status(status), pause(pause), body(std::move(body)) {
        // One request per connection: a kept-alive connection would hold stop() for its time-out.
        server.set_keep_alive_max_count(1);
        server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            {
                std::unique_lock<std::mutex> lock(holdMutex);
                ++requests;
                held.notify_all();
                held.wait(lock, [this] { return released || (!holding && requests.load() >= answerFrom); });
            }
            if (this->pause.count() > 0) std::this_thread::sleep_for(this->pause);
            response.status = this->status;
            response.set_content(this->body, "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("could not bind a loopback test server");
        // The socket listens from here on: connections wait in its backlog until the loop runs.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> lock(holdMutex);
            released = true;
        }
        held.notify_all();
        server.stop();
        thread.join();
    }

    /// Requests wait unanswered until `count` of them have come (then all are answered), or
    /// until the server is destroyed. Call before the first request.
    void AnswerOnceRequestsCome(int count) { answerFrom = count; }
    /// Answers nothing until `Release`: requests that arrive meanwhile wait at the server, so a
    /// test sees them running for as long as it likes, whatever the machine's load.
    void Hold() {
        std::lock_guard<std::mutex> lock(holdMutex);
        holding = true;
    }
    /// Answers the requests held and every later one.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(holdMutex);
            holding = false;
        }
        held.notify_all();
    }

    std::string Url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + "/";
    }
    int Requests() const { return requests.load(); }

private:
    int status;
    std::chrono::milliseconds pause;
    std::string body;
    httplib::Server server;
    int port = 0;
    std::atomic<int> requests{0};
    std::atomic<int> answerFrom{0};
    std::mutex holdMutex;
    std::condition_variable held;
    bool released = false;
    bool holding = false;
    std::thread thread;
};

namespace detail {
inline int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("could not bind a loopback socket");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}
} // namespace detail

/// Accepts connections (the kernel completes them from the backlog) and never says a word.
class SilentServer {
public:
    SilentServer() {
        fd = detail::BindLoopback(port);
        ::listen(fd, 16);
    }
    ~SilentServer() { ::close(fd); }
    std::string Url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + "/";
    }

private:
    int fd = -1;
    int port = 0;
};

/// A loopback port where nothing listens: connecting is refused at once. The port stays bound (but
/// not listening) for the object's life, so that no other socket of this or another test can take
/// it and answer in the meantime: the socket is bound without SO_REUSEADDR, which a second bind
/// would need, and the system picks no client port from those bound.
class RefusingPort {
public:
    RefusingPort() : fd(detail::BindLoopback(port)) {}
    ~RefusingPort() { ::close(fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string Url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + "/";
    }

private:
    int port = 0;
    int fd = -1;
};

/// Answers every connection with a line that is not HTTP and hangs up.
class GarbageServer {
public:
    GarbageServer() {
        fd = detail::BindLoopback(port);
        ::listen(fd, 16);
        thread = std::thread([this] {
            while (true) {
                int client = ::accept(fd, nullptr, nullptr);
                if (client < 0 || stopping) {
                    if (client >= 0) ::close(client);
                    return;
                }
                const char junk[] = "HELLO THERE\r\n\r\n";
                (void)::send(client, junk, sizeof junk - 1, MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~GarbageServer() {
        stopping = true;
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    int fd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

/// Runs frames of the virtual clock until `condition` holds, letting a millisecond of real time
/// pass after each, so that loopback servers (real time) can answer within a plausible number of
/// frames of game time. Returns whether the condition held.
inline bool RunPacedUntil(Engine::Application& app, const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        app.RunFrame();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace HttpTest
