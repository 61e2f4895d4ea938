/*
 * Turns a recorded session into a compact binary file and back. The file is a magic, a version,
 * the payload's length, the payload and the payload's checksum; Writer and Reader mirror each
 * other byte for byte, so a change to one side needs the same change on the other. ReplayFile
 * encodes a whole session in memory, while ReplaySpool collects finished stretches in a temporary
 * file and joins them with the last one into the same layout. Files reach their final names by a
 * rename, and failures surface as ReplayError.
 */
#include "game/replay/ReplayFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

namespace Quorvane::Replay {

namespace {

constexpr std::size_t MagicSize = 8;
/// More of anything than a match can hold: a damaged count must not ask for gigabytes.
constexpr std::uint64_t MostEntries = 50'000'000;

constexpr std::uint64_t ChecksumStart = 14695981039346656037ull;

/// FNV-1a, carried on from `hash` (the checksum of the bytes before).
std::uint64_t Checksum(std::string_view bytes, std::uint64_t hash = ChecksumStart) {
    // The cast matters: where char is signed, a byte from 0x80 up would be widened with its sign,
    // flip the upper bits of the hash and give another checksum than on a platform with unsigned
    // char.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        // Lowest byte first whatever the machine's own order is: 0x01020304 is written as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    // The bits are stored rather than a rounded text form, so a clock reading comes back exactly
    // as it was.
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    // Seven bits to a byte, lowest group first, with the high bit set while more follow. 300
    // becomes AC 02: its low seven bits are 0x2C, marked with 0x80, and 2 is left over. Values
    // below 128 take one byte, the largest 64-bit value ten.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }
    void Str(const std::string& s) {
        Var(s.size());
        out += s;
    }
    /// A step or frame number as the distance from the one before: they only go forward (a
    /// distance back has no form the reader takes).
    void Key(std::uint32_t key, std::uint32_t& previous) {
        if (key < previous) throw ReplayError("the replay cannot be written (its steps go back)");
        // Keys 10, 10 and 13 are written as 10, 0 and 3, so close neighbours take one byte. Equal
        // keys are allowed, and the caller starts previous at 0 for a new list.
        Var(key - previous);
        previous = key;
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : in(bytes) {}
    std::uint8_t U8() {
        // The other reads go through this test or make their own, so a payload that stops short
        // throws instead of reading past the view.
        if (at >= in.size()) throw ReplayError("the replay ends early");
        return static_cast<std::uint8_t>(in[at++]);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }
    std::uint64_t Var() {
        std::uint64_t v = 0;
        // Shifts run from 0 to 63, which is ten bytes; a number still marked as continuing after
        // the tenth is refused rather than shifted by 64 or more, which would be undefined.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = U8();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw ReplayError("the replay is damaged (a number runs on)");
    }
    std::uint64_t Count() {
        const std::uint64_t n = Var();
        // Callers size their vectors from this before reading an entry. Since an entry takes at
        // least one byte, a count well beyond the bytes left cannot be true and is refused before
        // memory is asked for. The position never passes the end, so the subtraction does not
        // wrap.
        if (n > MostEntries || n > in.size() - at + 1) throw ReplayError("the replay is damaged (a count is too large)");
        return n;
    }
    /// A step or frame number written as the distance from the one before. The distance is
    /// checked before it is added: a sum past 64 bits would come round to a number behind the last.
    std::uint32_t Key(std::uint32_t previous) {
        const std::uint64_t distance = Var();
        // After step 4294967290 a distance of 5 is the largest accepted. The check makes the cast
        // below lossless.
        if (distance > 0xffffffffull - previous) throw ReplayError("the replay is damaged (a step beyond the last)");
        return static_cast<std::uint32_t>(previous + distance);
    }
    std::string Str() {
        const std::uint64_t n = Count();
        // Count lets through one more than the bytes left, so a string needs this exact test.
        if (n > in.size() - at) throw ReplayError("the replay ends early");
        std::string s(in.substr(at, static_cast<std::size_t>(n)));
        at += static_cast<std::size_t>(n);
        return s;
    }
    bool AtEnd() const { return at == in.size(); }

private:
    std::string_view in;
    std::size_t at = 0;
};

// Frame runs: a regular run (each frame one `FrameStep` after the one before, as a steady clock
// gives them), or one frame whose reading is written out; a paused frame is always written out.
enum FrameCode : std::uint8_t { RegularRun = 0, Explicit = 1, ExplicitPaused = 2 };
// Inputs: a turn to a new value, a turn to the same value as the last turn, stop, tap; the high
// bit marks a call made before the player's car ran.
enum InputCode : std::uint8_t { TurnTo = 0, TurnSame = 1, Stop = 2, TapCode = 3, EarlyBit = 0x80 };

// Writes one list of inputs that can be read on its own: the key distance and the remembered turn
// start afresh, so the step inputs and the frame inputs do not depend on each other.
void WriteInputs(Writer& w, const std::vector<ReplayInput>& inputs) {
    w.Var(inputs.size());
    std::uint32_t previous = 0;
    float lastTurn = 0.0f;
    bool haveTurn = false;
    for (const ReplayInput& input : inputs) {
        w.Key(input.Key, previous);
        const std::uint8_t early = input.Early ? EarlyBit : 0;
        switch (input.Kind) {
        case InputKind::Turn:
            // Compared by bits, not by value: 0.0 and -0.0 are equal as floats but would not
            // replay as the same bits, and a NaN would never equal itself. A repeated turn saves
            // the four bytes of its value.
            if (haveTurn && std::bit_cast<std::uint32_t>(input.Value) == std::bit_cast<std::uint32_t>(lastTurn)) {
                w.U8(TurnSame | early);
            } else {
                w.U8(TurnTo | early);
                w.F32(input.Value);
            }
            lastTurn = input.Value;
            haveTurn = true;
            break;
        case InputKind::StopTurn: w.U8(Stop | early); break;
        case InputKind::Tap: w.U8(TapCode | early); break;
        }
    }
}

std::vector<ReplayInput> ReadInputs(Reader& r) {
    std::vector<ReplayInput> inputs(static_cast<std::size_t>(r.Count()));
    std::uint32_t previous = 0;
    float lastTurn = 0.0f;
    bool haveTurn = false;
    for (ReplayInput& input : inputs) {
        // The decoded key becomes the base of the next distance, just as Key in the writer moves
        // previous on.
        input.Key = previous = r.Key(previous);
        const std::uint8_t code = r.U8();
        input.Early = (code & EarlyBit) != 0;
        switch (code & ~EarlyBit) {
        case TurnTo:
            input.Kind = InputKind::Turn;
            input.Value = lastTurn = r.F32();
            haveTurn = true;
            break;
        case TurnSame:
            // A first entry of this kind would otherwise turn into a turn to 0, which no one
            // recorded.
            if (!haveTurn) throw ReplayError("the replay is damaged (a turn repeats no earlier turn)");
            input.Kind = InputKind::Turn;
            input.Value = lastTurn;
            break;
        case Stop: input.Kind = InputKind::StopTurn; break;
        case TapCode: input.Kind = InputKind::Tap; break;
        default: throw ReplayError("the replay is damaged (an unknown input)");
        }
    }
    return inputs;
}

// Actions: the kind in the low bits; the high bit marks one done before the match controller's
// update, the next two (version 2 on) one after the player's car in the update pass or after
// the whole update pass.
enum ActionCode : std::uint8_t { ActionKindBits = 0x1f, AfterUpdatesBit = 0x20, AfterCarBit = 0x40, BeforeUpdateBit = 0x80 };

std::uint8_t ActionByte(const ReplayAction& action) {
    std::uint8_t code = static_cast<std::uint8_t>(action.Kind);
    if (action.BeforeUpdate) code |= BeforeUpdateBit;
    // An action before the update is written as before the car whatever its Order says, because
    // the reader refuses the two marks together. With BeforeUpdate set and Order AfterCar, only
    // the kind and 0x80 are written.
    switch (action.BeforeUpdate ? ActionOrder::BeforeCar : action.Order) {
    case ActionOrder::BeforeCar: break;
    case ActionOrder::AfterCar: code |= AfterCarBit; break;
    case ActionOrder::AfterUpdates: code |= AfterUpdatesBit; break;
    }
    return code;
}

// Writes one stretch. The order of the fields is the format itself, with no tags between them, so
// ReadMatch has to take them in exactly this order. The same frameStep must be given when reading,
// as the regular runs leave their readings out.
void WriteMatch(Writer& w, const ReplayMatch& m, double frameStep) {
    for (const std::uint64_t word : m.Seed) w.U64(word);
    w.I32(m.LevelBlock);
    w.I32(m.CurrentLevel);
    w.I32(m.MatchesCount);
    w.Str(m.Skin);
    w.Str(m.Trail);
    w.I32(m.Bots);
    w.F32(m.TargetSpawnFieldPercent);
    w.I32(m.Place);
    w.U8(m.SetupBeforeUpdate ? 1 : 0);

    // Frames: runs of regular frames, single frames otherwise.
    w.Var(m.Frames.size());
    // Frame records are gathered apart so that they can be stored with their byte length: the
    // reader works through them until that block ends, and the frame count written before it
    // serves as a cross-check.
    Writer frames;
    double previous = 0.0;
    bool first = true;
    std::uint64_t regular = 0;
    // Writes out the regular frames counted so far. It has to run before a single frame's record
    // and once after the loop; otherwise a run would land behind a later frame or be lost.
    auto flush = [&] {
        if (regular == 0) return;
        frames.U8(RegularRun);
        frames.Var(regular);
        regular = 0;
    };
    for (const ReplayFrame& frame : m.Frames) {
        // The exact comparison is intended: the reader repeats this very addition, so only
        // readings it reproduces to the last bit may go into a run. With a step of 0.5, readings
        // 1.0, 1.5, 2.0 and 2.7 become an explicit 1.0, a run of 2 and an explicit 2.7.
        if (!first && !frame.Paused && frame.Now == previous + frameStep) {
            ++regular;
        } else {
            flush();
            frames.U8(frame.Paused ? ExplicitPaused : Explicit);
            frames.F64(frame.Now);
        }
        // Set for paused frames too, so a run can carry on from a paused reading.
        previous = frame.Now;
        first = false;
    }
    flush();
    w.Str(frames.out);

    w.Var(m.Actions.size());
    std::uint32_t previousFrame = 0;
    for (const ReplayAction& action : m.Actions) {
        w.Key(action.Frame, previousFrame);
        w.U8(ActionByte(action));
        // Only these two kinds carry a name, and the reader tests for the same two; a new kind
        // with a name must be added in both places.
        if (action.Kind == ActionKind::SetSkin || action.Kind == ActionKind::SetTrail) w.Str(action.Name);
    }
    WriteInputs(w, m.StepInputs);
    WriteInputs(w, m.FrameInputs);
    w.Var(m.Checks.size());
    std::uint32_t previousStep = 0;
    for (const ReplayCheck& check : m.Checks) {
        w.Key(check.Step, previousStep);
        w.U64(check.Hash);
    }
}

ReplayMatch ReadMatch(Reader& r, double frameStep, std::uint32_t version) {
    ReplayMatch m;
    for (std::uint64_t& word : m.Seed) word = r.U64();
    m.LevelBlock = r.I32();
    m.CurrentLevel = r.I32();
    m.MatchesCount = r.I32();
    m.Skin = r.Str();
    m.Trail = r.Str();
    m.Bots = r.I32();
    m.TargetSpawnFieldPercent = r.F32();
    m.Place = r.I32();
    m.SetupBeforeUpdate = r.U8() != 0;
    if (m.Bots > 0 && m.Seed == std::array<std::uint64_t, 4>{}) throw ReplayError("the replay is damaged (a match without a seed)");

    // Read without Count's limit by bytes left, because a run of thousands of frames takes only a
    // few bytes. The fixed limit below still applies.
    const std::uint64_t frameCount = r.Var();
    if (frameCount > MostEntries) throw ReplayError("the replay is damaged (a count is too large)");
    const std::string frames = r.Str();
    Reader fr(frames);
    double previous = 0.0;
    while (!fr.AtEnd()) {
        const std::uint8_t code = fr.U8();
        if (code == RegularRun) {
            const std::uint64_t n = fr.Var();
            // A run needs a frame to start from, and its length is held against the frames still
            // owed before any is added, so a damaged length cannot fill memory. The vector never
            // outgrows frameCount, which keeps the subtraction from wrapping.
            if (m.Frames.empty() || n > frameCount - m.Frames.size())
                throw ReplayError("the replay is damaged (its frames do not add up)");
            for (std::uint64_t i = 0; i < n; ++i) m.Frames.push_back({previous += frameStep, false});
        } else if (code == Explicit || code == ExplicitPaused) {
            if (m.Frames.size() >= frameCount) throw ReplayError("the replay is damaged (its frames do not add up)");
            previous = fr.F64();
            m.Frames.push_back({previous, code == ExplicitPaused});
        } else {
            throw ReplayError("the replay is damaged (an unknown frame record)");
        }
    }
    // Too many frames were refused inside the loop; this catches too few.
    if (m.Frames.size() != frameCount) throw ReplayError("the replay is damaged (its frames do not add up)");

    m.Actions.resize(static_cast<std::size_t>(r.Count()));
    std::uint32_t previousFrame = 0;
    for (ReplayAction& action : m.Actions) {
        action.Frame = previousFrame = r.Key(previousFrame);
        const std::uint8_t code = r.U8();
        action.BeforeUpdate = (code & BeforeUpdateBit) != 0;
        std::uint8_t kind = code & static_cast<std::uint8_t>(~BeforeUpdateBit);
        // Version 1 knows no order bits. There they stay in the kind, which is then too large and
        // refused below as an unknown action.
        if (version >= 2) {
            const std::uint8_t order = code & (AfterCarBit | AfterUpdatesBit);
            // Before the match controller's update is before the car; one place at a time.
            if (order == (AfterCarBit | AfterUpdatesBit) || (order != 0 && action.BeforeUpdate))
                throw ReplayError("the replay is damaged (an action in no place of its frame)");
            action.Order = order == AfterCarBit      ? ActionOrder::AfterCar
                           : order == AfterUpdatesBit ? ActionOrder::AfterUpdates
                                                      : ActionOrder::BeforeCar;
            kind &= ActionKindBits;
        }
        // Tested before the cast, so that no number beyond the known kinds ever enters the enum.
        if (kind > static_cast<std::uint8_t>(ActionKind::SetTrail)) throw ReplayError("the replay is damaged (an unknown action)");
        action.Kind = static_cast<ActionKind>(kind);
        if (action.Kind == ActionKind::SetSkin || action.Kind == ActionKind::SetTrail) action.Name = r.Str();
    }
    m.StepInputs = ReadInputs(r);
    m.FrameInputs = ReadInputs(r);
    m.Checks.resize(static_cast<std::size_t>(r.Count()));
    std::uint32_t previousStep = 0;
    for (ReplayCheck& check : m.Checks) {
        check.Step = previousStep = r.Key(previousStep);
        check.Hash = r.U64();
    }
    return m;
}

}  // namespace

namespace {

/// The payload's bytes before the count of its stretches.
std::string HeadBytes(const ReplayFile& f) {
    // Shared by ReplayFile::Encode and ReplaySpool::Reset, so both ways of saving begin their
    // payload alike. Prelude frames are written out in full, nine bytes apiece, without runs.
    Writer w;
    w.U64(f.ConfigHash);
    w.Str(f.ConfigOverrides);
    w.F64(f.FrameStep);
    w.Var(f.Prelude.size());
    for (const ReplayFrame& frame : f.Prelude) {
        w.F64(frame.Now);
        w.U8(frame.Paused ? 1 : 0);
    }
    // The move is spelled out because returning a member of a local object would copy the string.
    return std::move(w.out);
}

std::string VarBytes(std::uint64_t v) {
    Writer w;
    w.Var(v);
    return std::move(w.out);
}

std::string MatchBytes(const ReplayMatch& m, double frameStep) {
    Writer w;
    WriteMatch(w, m, frameStep);
    return std::move(w.out);
}

/// What comes before a payload of `length` bytes.
std::string FileHeader(std::uint64_t length) {
    // The length field has 32 bits; a longer payload would be cut to a wrong length that no reader
    // could follow.
    if (length > 0xffffffffull) throw ReplayError("the replay cannot be written (it is longer than 4 GiB)");
    Writer file;
    file.out.append(ReplayFile::Magic, MagicSize);
    file.U32(ReplayFile::Version);
    file.U32(static_cast<std::uint32_t>(length));
    return std::move(file.out);
}

std::string FileTrailer(std::uint64_t checksum) {
    Writer w;
    w.U64(checksum);
    return std::move(w.out);
}

/// Writes `file` whole or not at all: `fill` writes a temporary file beside it, which is then
/// renamed over it.
template <typename Fill>
void SaveWhole(const std::filesystem::path& file, Fill&& fill) {
    // The temporary name lies in the same folder, so the rename stays within one file system and a
    // reader of the final name does not meet a half-written file.
    std::filesystem::path temporary = file;
    temporary += ".part";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        try {
            fill(out);
        } catch (...) {
            // Closed before it is removed, since Windows does not delete a file that is open in
            // this way. The caller still gets the original exception.
            out.close();
            std::filesystem::remove(temporary, error);
            throw;
        }
        // Buffered bytes may fail only now, for instance on a full disk, so the stream is tested
        // after the flush. A file that could not be opened ends up here as well, because writes to
        // a failed stream do nothing.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            throw ReplayError(fmt::format("{}: cannot write the replay", file.string()));
        }
    }
    // The stream was closed at the end of its block, which Windows needs before the file can be
    // renamed.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw ReplayError(fmt::format("{}: cannot write the replay", file.string()));
    }
}

}  // namespace

// The payload is built first: the header in front of it needs its length, and the trailer its
// checksum.
std::string ReplayFile::Encode() const {
    Writer w;
    w.out = HeadBytes(*this);
    w.Var(Matches.size());
    for (const ReplayMatch& match : Matches) WriteMatch(w, match, FrameStep);
    std::string file = FileHeader(w.out.size());
    file += w.out;
    file += FileTrailer(Checksum(w.out));
    return file;
}

// Checks from the outside in: magic, version, exact length and checksum come before any field of
// the payload is read. The parsing still tests counts and codes by itself, as a matching checksum
// says nothing about their sense.
ReplayFile ReplayFile::Decode(const std::string& bytes) {
    if (bytes.size() < MagicSize || std::memcmp(bytes.data(), Magic, MagicSize) != 0)
        throw ReplayError("not a Quorvane replay");
    Reader head(std::string_view(bytes).substr(MagicSize));
    const std::uint32_t version = head.U32();
    if (version < ReplayFile::OldestVersion || version > Version)
        throw ReplayError(fmt::format("replay format version {} (this game reads versions {} to {})", version,
                                      ReplayFile::OldestVersion, Version));
    const std::uint32_t length = head.U32();
    // The magic's 8 bytes and two 32-bit numbers put the payload at 16; a payload of 100 bytes
    // makes a file of exactly 124.
    const std::size_t payloadAt = MagicSize + 8;
    if (bytes.size() < payloadAt + length + 8) throw ReplayError("the replay ends early");
    if (bytes.size() > payloadAt + length + 8) throw ReplayError("the replay is damaged (bytes after its end)");
    const std::string_view payload = std::string_view(bytes).substr(payloadAt, length);
    Reader tail(std::string_view(bytes).substr(payloadAt + length));
    if (tail.U64() != Checksum(payload)) throw ReplayError("the replay is damaged (its checksum does not match)");

    Reader r(payload);
    ReplayFile f;
    f.ConfigHash = r.U64();
    f.ConfigOverrides = r.Str();
    f.FrameStep = r.F64();
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(f.FrameStep > 0.0 && f.FrameStep < 1.0)) throw ReplayError("the replay is damaged (its frame length)");
    f.Prelude.resize(static_cast<std::size_t>(r.Count()));
    for (ReplayFrame& frame : f.Prelude) {
        frame.Now = r.F64();
        frame.Paused = r.U8() != 0;
    }
    if (f.Prelude.empty()) throw ReplayError("the replay is damaged (it has no first frame)");
    f.Matches.resize(static_cast<std::size_t>(r.Count()));
    for (ReplayMatch& match : f.Matches) match = ReadMatch(r, f.FrameStep, version);
    if (f.Matches.empty()) throw ReplayError("the replay holds no match");
    if (!r.AtEnd()) throw ReplayError("the replay is damaged (its payload runs on)");
    return f;
}

void ReplayFile::Save(const std::filesystem::path& file) const {
    const std::string bytes = Encode();
    SaveWhole(file, [&](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}

ReplayFile ReplayFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError(fmt::format("{}: cannot be read", file.string()));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        return Decode(bytes.str());
    } catch (const ReplayError& e) {
        // Decode knows only bytes, so the file's name is put in front of its message here.
        throw ReplayError(fmt::format("{}: {}", file.string(), e.what()));
    }
}

ReplaySpool::ReplaySpool(const std::filesystem::path& folder) {
    std::random_device entropy;
    path = folder / fmt::format(".replay-spool-{:08x}{:08x}", entropy(), entropy());
    // A name no one else has ("x": never one that is there already).
    spool = std::fopen(path.string().c_str(), "w+bx");
    // A spool that cannot be opened does not stop the game: the reason is kept, Append then does
    // nothing, and Write throws it when a replay is to be saved.
    if (!spool) {
        broken = fmt::format("no spool for the session's replays can be made in {} ({})", folder.string(),
                             std::strerror(errno));
        return;
    }
    std::error_code error;
    // On POSIX systems the open file lives on without its name and its space is freed when the
    // process ends, even by a kill. Where an open file cannot be removed, the destructor does it
    // after closing.
    std::filesystem::remove(path, error);
    removed = !error;
}

ReplaySpool::~ReplaySpool() {
    if (!spool) return;
    std::fclose(spool);
    std::error_code error;
    if (!removed) std::filesystem::remove(path, error);
}

void ReplaySpool::Reset(const ReplayFile& file) {
    // A new session forgets an earlier write error, but without an open spool the reason stays,
    // which also keeps Append from using a null stream.
    if (spool) broken.clear();
    frameStep = file.FrameStep;
    head = HeadBytes(file);
    stretches = 0;
    // The file is not cut: later stretches overwrite it from the start, and Write reads no further
    // than spooledBytes.
    spooledBytes = 0;
}

void ReplaySpool::Append(const ReplayMatch& stretch) {
    // After one failed stretch the later ones are left out too, as a session with a gap could not
    // be replayed in order.
    if (!broken.empty()) return;
    const std::string bytes = MatchBytes(stretch, frameStep);
    // Over whatever an earlier session left past the end.
    if (std::fseek(spool, static_cast<long>(spooledBytes), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), spool) != bytes.size() || std::fflush(spool) != 0) {
        broken = fmt::format("an earlier match of the session could not be kept ({})", std::strerror(errno));
        return;
    }
    // Both numbers move only once the bytes are fully written and flushed, so they describe whole
    // stretches.
    spooledBytes += bytes.size();
    ++stretches;
}

template <typename Sink>
void ReplaySpool::Write(const ReplayMatch& last, Sink&& sink) const {
    // Produces the layout of ReplayFile::Encode piece by piece, with the spooled stretches passed
    // through a fixed buffer. The last stretch is not added to the spool, so saving leaves the
    // spool's contents as they were.
    if (!broken.empty()) throw ReplayError(broken);
    const std::string count = VarBytes(stretches + 1);
    const std::string lastBytes = MatchBytes(last, frameStep);
    // The sink only appends, so the total length has to be summed before the first piece goes out.
    sink(FileHeader(head.size() + count.size() + spooledBytes + lastBytes.size()));
    std::uint64_t checksum = Checksum(head);
    // Carrying the hash from piece to piece gives the same value as hashing the joined payload,
    // which is what Decode does.
    checksum = Checksum(count, checksum);
    sink(head);
    sink(count);
    // Besides going to the start, a seek is what C asks for when a stream opened for update
    // changes between writing and reading; Append seeks before it writes for the same reason.
    if (std::fseek(spool, 0, SEEK_SET) != 0) throw ReplayError("the session's replay spool cannot be read");
    std::array<char, 64 * 1024> buffer;
    for (std::uint64_t left = spooledBytes; left > 0;) {
        // Never asks for more than is left, since older bytes may lie beyond. With full reads,
        // 150000 bytes come as 65536, 65536 and 18928.
        const std::size_t n = std::fread(buffer.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())), spool);
        if (n == 0) throw ReplayError("the session's replay spool cannot be read");
        const std::string_view piece(buffer.data(), n);
        checksum = Checksum(piece, checksum);
        sink(piece);
        left -= n;
    }
    checksum = Checksum(lastBytes, checksum);
    sink(lastBytes);
    sink(FileTrailer(checksum));
}

void ReplaySpool::Save(const std::filesystem::path& file, const ReplayMatch& last) const {
    // What Write throws passes through SaveWhole, which removes the temporary file first, so an
    // existing replay of that name stays untouched.
    SaveWhole(file, [&](std::ostream& out) {
        Write(last, [&](std::string_view bytes) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
    });
}

std::string ReplaySpool::Encode(const ReplayMatch& last) const {
    std::string bytes;
    Write(last, [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

SameAs SaveSameAs(const std::filesystem::path& source, const std::filesystem::path& target, const LinkFile& link) {
    std::filesystem::path temporary = target;
    temporary += ".part";
    std::error_code error;
    // Leaves no temporary behind and says why, naming the file it was for.
    const auto fail = [&](std::error_code why) {
        // This call overwrites error, the very variable callers pass in; why is taken by value so
        // that the message still holds the first cause.
        std::filesystem::remove(temporary, error);
        return ReplayError(fmt::format("{}: cannot write the replay ({})", target.string(), why.message()));
    };
    // One left by a kill between the steps below: the link would not replace it.
    std::filesystem::remove(temporary, error);
    error.clear();
    // A caller may supply its own way to link; an empty function means the standard one.
    if (link)
        link(source, temporary, error);
    else
        std::filesystem::create_hard_link(source, temporary, error);
    SameAs how = SameAs::Linked;
    if (error) {
        // A folder that refuses links (some file systems, Windows shares): the same bytes copied.
        std::filesystem::remove(temporary, error);
        error.clear();
        std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, error);
        if (error) throw fail(error);
        how = SameAs::Copied;
    }
    // The link is made under the temporary name because creating one fails where the target
    // already exists, as it does after an earlier match. The rename then replaces the old target.
    std::filesystem::rename(temporary, target, error);
    if (error) throw fail(error);
    return how;
}

}  // namespace Quorvane::Replay
