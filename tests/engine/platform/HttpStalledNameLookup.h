#pragma once

// Takes over the C library's name look-up for the test binary that includes this header, so
// that a test can make a look-up hang: every name ending in ".stall.test" blocks until the gate
// opens, every name ending in ".fail.test" is unknown at once, and every other name goes to the
// real look-up. Include it in exactly one source file of a binary: it defines `getaddrinfo`.

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>

namespace StalledNameLookup {

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int blocked = 0;
    int released = 0;
};

inline Gate& TheGate() {
    static Gate* gate = new Gate(); // outlives every resolver thread
    return *gate;
}

/// Closes the gate: later ".stall.test" look-ups block.
inline void Close() {
    std::lock_guard lock(TheGate().mutex);
    TheGate().open = false;
}
/// Lets every blocked look-up (and later ones) end, as unknown names.
inline void Open() {
    {
        std::lock_guard lock(TheGate().mutex);
        TheGate().open = true;
    }
    TheGate().changed.notify_all();
}
/// Look-ups blocked at the gate right now.
inline int Blocked() {
    std::lock_guard lock(TheGate().mutex);
    return TheGate().blocked;
}
/// Waits (up to `limit` of real time) until no look-up is blocked; true when none is.
inline bool WaitUntilNoneBlocked(std::chrono::milliseconds limit) {
    std::unique_lock lock(TheGate().mutex);
    return TheGate().changed.wait_for(lock, limit, [] { return TheGate().blocked == 0; });
}

inline bool EndsWith(const char* name, std::string_view suffix) {
    std::string_view text(name);
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace StalledNameLookup

extern "C" int getaddrinfo(const char* __restrict name, const char* __restrict service,
                           const struct addrinfo* __restrict hints, struct addrinfo** __restrict result) {
    using namespace StalledNameLookup;
    if (name && EndsWith(name, ".fail.test")) return EAI_NONAME;
    if (name && EndsWith(name, ".stall.test")) {
        Gate& gate = TheGate();
        std::unique_lock lock(gate.mutex);
        ++gate.blocked;
        gate.changed.notify_all();
        gate.changed.wait(lock, [&] { return gate.open; });
        --gate.blocked;
        ++gate.released;
        gate.changed.notify_all();
        return EAI_NONAME;
    }
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(name, service, hints, result);
}
