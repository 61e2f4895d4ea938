#include "engine/app/Clock.h"

#include <thread>

namespace Engine {

double RealClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RealClock::SleepUntil(double seconds) {
    double wait = seconds - Now();
    // Sleep most of the wait, then yield: sleep granularity would otherwise cost whole frames.
    if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
    while (Now() < seconds) std::this_thread::yield();
}

} // namespace Engine
