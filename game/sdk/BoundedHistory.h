#pragma once

#include <cstddef>
#include <vector>

namespace Quorvane::Sdk {

/// The stand-ins remember what they were asked, for the tests to read, but a game that runs for
/// hours must not grow with every event: once `history` holds more than `limit` entries, the
/// older half of them goes (so the work is spread thin and the newest are always there).
template <typename T>
void KeepBounded(std::vector<T>& history, std::size_t limit) {
    if (history.size() <= limit) return;
    history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() - limit / 2));
}

/// What a stand-in that writes to its files keeps in memory besides.
inline constexpr std::size_t KeptEventsWhileWriting = 256;
/// What the ad stand-in keeps of its load and show requests.
inline constexpr std::size_t KeptAdRequests = 1024;

}  // namespace Quorvane::Sdk
