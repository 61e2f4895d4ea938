// The stored profile text, as any program or person could leave it in the preference store.
// Property: whatever reads, written out and read again, reads without a problem to the same text;
// whatever does not read says why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/common/Prefs.h"
#include "game/core/Player.h"

void QuorvaneFuzz::SilenceLog() { Engine::Log::SetLevel(Engine::LogLevel::Off); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuorvaneFuzz::SilenceLog(), true);
    (void)quiet;
    using Quorvane::Common::Prefs;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    std::vector<std::string> wrongKinds;
    const auto player = Prefs::FromJson(text, &error, &wrongKinds);
    if (!player) {
        QuorvaneFuzz::Check(!error.empty(), "an unreadable record says why");
        return 0;
    }
    const std::string stored = Prefs::ToJson(*player);
    QuorvaneFuzz::Check(stored.size() <= Prefs::MaxStoredBytes, "a saved record is short enough to be read again");

    std::string againError;
    std::vector<std::string> againWrong;
    const auto again = Prefs::FromJson(stored, &againError, &againWrong);
    QuorvaneFuzz::Check(again != nullptr, "what was saved reads again", againError + "\n" + stored);
    QuorvaneFuzz::Check(againWrong.empty(), "what was saved has no field of the wrong kind", stored);
    QuorvaneFuzz::Check(Prefs::ToJson(*again) == stored, "saved, read and saved again: the same text", stored);
    return 0;
}
