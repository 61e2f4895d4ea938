#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Quorvane::Replay {

/// A replay file that cannot be read: not a replay, another format version, cut short or damaged.
/// The message says which, for the player.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the player did, in the order it reached the match controller.
enum class InputKind : std::uint8_t { Turn = 0, StopTurn = 1, Tap = 2 };

/// One call of the player's input: in physics step `Key` (counted from 1 after the scene's setup)
/// or, for calls made in a frame's update, in frame `Key` (counted the same way).
struct ReplayInput {
    std::uint32_t Key = 0;
    InputKind Kind = InputKind::Turn;
    /// The steering value of a turn (-1 .. 1); 0 for the others.
    float Value = 0.0f;
    /// The call came before the player's car ran its own FixedUpdate (or Update) in that step
    /// (or frame): a controller that ran earlier in the frame's order than the car.
    bool Early = false;
    friend bool operator==(const ReplayInput&, const ReplayInput&) = default;
};

/// What the session did to the match controller, in frame `Frame` (after the match controller's
/// update): the bots set up, boosters given, the start, the player leaving, a skin or trail chosen
/// in the store (`Name`).
enum class ActionKind : std::uint8_t { SetupBots = 0, GiveGloves = 1, GiveRocket = 2, Start = 3, Leave = 4, SetSkin = 5, SetTrail = 6 };
struct ReplayAction {
    std::uint32_t Frame = 0;
    ActionKind Kind = ActionKind::Start;
    std::string Name;
    /// Done before the match controller's update of that frame (by something that runs before
    /// the session in the frame's order), not after it.
    bool BeforeUpdate = false;
    friend bool operator==(const ReplayAction&, const ReplayAction&) = default;
};

/// One frame: the clock's reading at its start (seconds) and whether the game stood paused.
struct ReplayFrame {
    double Now = 0.0;
    bool Paused = false;
    friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

/// The state hash (every car's and tile's position and state) at the start of physics step `Step`.
struct ReplayCheck {
    std::uint32_t Step = 0;
    std::uint64_t Hash = 0;
    friend bool operator==(const ReplayCheck&, const ReplayCheck&) = default;
};

/// One stretch of play from a setup of the idle scene to the next one (or to the end of the
/// recording): everything that decides its match, and the state hash once a second of it.
struct ReplayMatch {
    /// The match's seed: the random generator's whole state when its bots were set up (all zero
    /// in a stretch without a match).
    std::array<std::uint64_t, 4> Seed{};
    /// What the match controller read of the profile at the setup and when the bots came.
    std::int32_t LevelBlock = 0;
    std::int32_t CurrentLevel = 1;
    std::int32_t MatchesCount = 0;
    std::string Skin;
    std::string Trail;
    /// `SetupBots`' arguments (0 bots: no match was played in this stretch).
    std::int32_t Bots = 0;
    float TargetSpawnFieldPercent = 0.0f;
    /// The player's place (0: the player's match did not end in it).
    std::int32_t Place = 0;
    /// This stretch's setup came before the match controller's update of its frame.
    bool SetupBeforeUpdate = false;

    std::vector<ReplayFrame> Frames;
    std::vector<ReplayAction> Actions;
    std::vector<ReplayInput> StepInputs;
    std::vector<ReplayInput> FrameInputs;
    std::vector<ReplayCheck> Checks;

    friend bool operator==(const ReplayMatch&, const ReplayMatch&) = default;
};

/// A recorded match with everything before it since its scene was built: a replay plays the
/// stretches in order on the same clock, so that the last match is played in the very world its
/// recording was (the physics, the order of things and the clock all carry the earlier matches
/// along). The simulator plays every recorded match in a world of its own: its files hold one.
///
/// On disk: the 8 bytes "QVREPLAY", the format version (32-bit), the payload's length (32-bit),
/// the payload, and a 64-bit FNV-1a checksum of the payload; little-endian throughout. The frames
/// are run-length coded (a run of frames that each advanced the clock by `FrameStep` costs two
/// bytes), the inputs and checks are delta coded, and a turn repeating the last value costs two
/// bytes: a minute of play takes some 10 to 20 KB.
struct ReplayFile {
    static constexpr std::uint32_t Version = 1;
    static constexpr char Magic[9] = "QVREPLAY";
    /// The usual file name extension.
    static constexpr const char* Extension = ".qvreplay";

    /// `GameConfig::SourceHash` of the tuning the match ran with.
    std::uint64_t ConfigHash = 0;
    /// Values put over the tuning asset's before it was loaded (a JSON object, "{}" for none):
    /// the simulator's `--bots` and `--field`.
    std::string ConfigOverrides = "{}";
    /// The length of a regular frame (1 / the target frame rate).
    double FrameStep = 1.0 / 60.0;
    /// The frames from the application's start up to the one in which the first idle scene was
    /// set up (the session does that in its first frame, after the loading scene's).
    std::vector<ReplayFrame> Prelude;
    /// In the order played; the last one is the match the replay is of.
    std::vector<ReplayMatch> Matches;

    /// The match the replay is of (the last stretch). Undefined when there is none.
    const ReplayMatch& Last() const { return Matches.back(); }

    std::string Encode() const;
    /// Throws ReplayError naming what is wrong: "not a Quorvane replay", "replay format version N
    /// (this game reads version 1)", "the replay ends early", "the replay is damaged (...)".
    static ReplayFile Decode(const std::string& bytes);

    /// Writes the file whole or not at all (a temporary file renamed over it). Throws ReplayError.
    void Save(const std::filesystem::path& file) const;
    /// Throws ReplayError, prefixed by the file's name.
    static ReplayFile Load(const std::filesystem::path& file);

    friend bool operator==(const ReplayFile&, const ReplayFile&) = default;
};

/// A replay written a stretch at a time, for a recorder that runs as long as the session: the
/// stretches played out wait encoded in a spool file, so that memory holds only the one under way
/// however many matches the session plays. The files it writes are the very bytes
/// `ReplayFile::Encode` gives for the same stretches. Main thread only.
class ReplaySpool {
public:
    /// The spool file goes into `folder`, which must exist; where the system allows, it is
    /// removed from the folder at once and lives only as long as the spool (or the process).
    explicit ReplaySpool(const std::filesystem::path& folder);
    ~ReplaySpool();
    ReplaySpool(const ReplaySpool&) = delete;
    ReplaySpool& operator=(const ReplaySpool&) = delete;

    /// Starts over with no stretch: the tuning's hash and overrides, the frame length and the
    /// prelude come from `head` (its matches are not looked at).
    void Reset(const ReplayFile& head);
    /// Adds a stretch played out, after the ones before.
    void Append(const ReplayMatch& stretch);
    /// Stretches spooled since the last Reset.
    std::uint64_t Stretches() const { return stretches; }
    /// Writes the replay of the spooled stretches followed by `last` to `file`, whole or not at
    /// all, reading the spool a piece at a time. Throws ReplayError, also when an earlier stretch
    /// could not be spooled (the replays of the rest of the session cannot be whole).
    void Save(const std::filesystem::path& file, const ReplayMatch& last) const;
    /// The same bytes in memory.
    std::string Encode(const ReplayMatch& last) const;

private:
    /// Feeds the file's bytes, the spool's included, to `sink` in pieces.
    template <typename Sink>
    void Write(const ReplayMatch& last, Sink&& sink) const;

    std::filesystem::path path;
    bool removed = false;
    std::FILE* spool = nullptr;
    /// Why the spool cannot give whole replays (empty: it can).
    std::string broken;
    double frameStep = 1.0 / 60.0;
    /// The payload's bytes before the count of its stretches.
    std::string head;
    std::uint64_t stretches = 0;
    std::uint64_t spooledBytes = 0;
};

/// Puts a second name on a file, as std::filesystem::create_hard_link does (sets `error` where the
/// folder refuses). Tests pass one that refuses.
using LinkFile = std::function<void(const std::filesystem::path& existing, const std::filesystem::path& link,
                                    std::error_code& error)>;

/// How `SaveSameAs` put the replay under its second name.
enum class SameAs { Linked, Copied };

/// Makes `target` the replay in `source`, whole or not at all, without writing its bytes again
/// where the folder allows: a hard link made under a temporary name beside `target` and renamed
/// over it. Where `link` (by default a hard link) is refused, the temporary is a copy of `source`.
/// `source` must be a file that is only ever replaced by a rename (as `Save` does), never written
/// in place; removing or replacing it later leaves `target` as it is. A kill at any moment leaves
/// `target` as it was or as `source`. Throws ReplayError.
SameAs SaveSameAs(const std::filesystem::path& source, const std::filesystem::path& target, const LinkFile& link = {});

}  // namespace Quorvane::Replay
