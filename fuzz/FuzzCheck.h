#pragma once

// What a fuzz target does when a property it checks does not hold: says which and stops, so that
// libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace QuorvaneFuzz {

[[noreturn]] inline void Broken(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "property broken: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) Broken(what, detail);
}

/// Quiet logs: a reader that logs each bad field would spend the run writing to stderr.
void SilenceLog();

}  // namespace QuorvaneFuzz
