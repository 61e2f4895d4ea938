// A replay file (quorvane --replay FILE), as a damaged download or a hand-made file could be.
// Half the inputs are taken as they are; the other half as a payload, given a right header and
// checksum, so that the fuzzer gets past the checksum into the reader of the payload. Property:
// a file that decodes, encoded again, decodes to a replay that encodes to the same bytes (bytes,
// not ==: a time that is not a number is never equal to itself); every refusal is a ReplayError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/replay/ReplayFile.h"

void QuorvaneFuzz::SilenceLog() { Engine::Log::SetLevel(Engine::LogLevel::Off); }

namespace {

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string Wrapped(const std::string& payload) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : payload) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::string file(Quorvane::Replay::ReplayFile::Magic, 8);
    PutLittleEndian(file, Quorvane::Replay::ReplayFile::Version, 4);
    PutLittleEndian(file, payload.size(), 4);
    file += payload;
    PutLittleEndian(file, hash, 8);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuorvaneFuzz::SilenceLog(), true);
    (void)quiet;
    using Quorvane::Replay::ReplayFile;
    if (size == 0) return 0;
    // The first byte chooses: as it is, or as a payload with a right frame around it.
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (data[0] & 1) ? Wrapped(rest) : rest;
    ReplayFile replay;
    try {
        replay = ReplayFile::Decode(bytes);
    } catch (const Quorvane::Replay::ReplayError&) {
        return 0;
    }
    const std::string encoded = replay.Encode();
    ReplayFile again;
    try {
        again = ReplayFile::Decode(encoded);
    } catch (const Quorvane::Replay::ReplayError& error) {
        QuorvaneFuzz::Broken("what was encoded decodes again", error.what());
    }
    QuorvaneFuzz::Check(again.Encode() == encoded, "encoded and decoded again, the same replay");
    return 0;
}
