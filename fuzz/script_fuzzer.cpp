// An input script (quorvane --script FILE, the taps, keys and waits that drive the game for
// pictures and checks). Property: a script either reads, with every step in order, or is
// refused with a ScriptError naming where; nothing else escapes, nothing takes long.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "app/InputScript.h"
#include "engine/core/Log.h"

void QuorvaneFuzz::SilenceLog() { Engine::Log::SetLevel(Engine::LogLevel::Off); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuorvaneFuzz::SilenceLog(), true);
    (void)quiet;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    try {
        (void)Quorvane::App::InputScript::Parse(text, "script.txt");
    } catch (const Quorvane::App::ScriptError& error) {
        const std::string message = error.what();
        QuorvaneFuzz::Check(message.rfind("script.txt", 0) == 0, "a refusal names the script", message);
    }
    return 0;
}
