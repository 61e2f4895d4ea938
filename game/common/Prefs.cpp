#include "game/common/Prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/common/DateTime.h"
#include "game/core/Player.h"

namespace Quorvane::Common {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using Model::MissionData;
using Model::MissionType;
using Model::Player;

// The deepest nesting of brackets outside strings. Checked before parsing: the JSON library reads
// any depth, but copying, writing or freeing a very deep tree recurses once per level.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

const char* KindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a fractional number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a value of another kind";
    }
}

bool AsInt64(const Json& value, std::int64_t& out) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(unsignedValue);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    return false;
}

// What a stored field holds, as the reader sees it.
enum class IntRead { Fits, Absent, WrongType, OutOfRange };

IntRead ReadInt(const Json* value, std::int64_t min, std::int64_t max, std::int64_t& out) {
    if (!value) return IntRead::Absent;
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // A whole number written with an exponent ("1e10") is still a number of the field's kind.
        if (std::isfinite(number) && number == std::floor(number)) {
            // max + 1 as a double: for the 64-bit maximum, double(max) already rounds up to 2^63,
            // which no int64 holds, so "number > max" would let it through to the cast.
            if (number < static_cast<double>(min) || number >= static_cast<double>(max) + 1.0)
                return IntRead::OutOfRange;
            out = static_cast<std::int64_t>(number);
            return IntRead::Fits;
        }
        return std::isfinite(number) ? IntRead::WrongType : IntRead::OutOfRange;
    }
    if (!value->is_number_integer()) return IntRead::WrongType;
    std::int64_t wide = 0;
    if (!AsInt64(*value, wide) || wide < min || wide > max) return IntRead::OutOfRange;
    out = wide;
    return IntRead::Fits;
}

// Each Read* overwrites `field` only when the key is present with a value of the right kind. A
// value of the wrong kind is noted in `wrongKinds` (the record is then kept aside as it was stored,
// and the rest of it is used); a number that does not fit its field is noted in `outOfRange` (the
// record cannot be used at all: a number there is no way to repair).
class RecordReader {
public:
    struct Problems {
        std::vector<std::string> wrongKinds;
        std::string outOfRange;
    };

    RecordReader(const Json& object, std::string prefix, Problems& problems)
        : object(object), prefix(std::move(prefix)), problems(problems) {}

    void Read(const char* key, std::int32_t& field) const {
        std::int64_t wide = 0;
        switch (ReadInt(Find(key), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                        wide)) {
        case IntRead::Fits: field = static_cast<std::int32_t>(wide); break;
        case IntRead::Absent: break;
        case IntRead::WrongType: WrongKind(key, "a 32-bit integer"); break;
        case IntRead::OutOfRange: OutOfRange(key, "a 32-bit integer"); break;
        }
    }

    void Read(const char* key, bool& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_boolean()) field = value->get<bool>();
        else WrongKind(key, "true or false");
    }

    void Read(const char* key, std::string& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_string()) field = value->get<std::string>();
        else WrongKind(key, "a text");
    }

    /// Keeps every text of the list; an entry of another kind is left out (and noted).
    void Read(const char* key, std::vector<std::string>& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) {
            WrongKind(key, "a list of texts");
            return;
        }
        field.clear();
        for (std::size_t i = 0; i < value->size(); ++i) {
            if ((*value)[i].is_string()) field.push_back((*value)[i].get<std::string>());
            else WrongKind(std::string(key) + "/" + std::to_string(i), "a text");
        }
    }

    /// Keeps every valid mission; an entry that is not one is left out (and noted).
    void Read(const char* key, std::vector<MissionData>& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) {
            WrongKind(key, "a list of missions");
            return;
        }
        field.clear();
        for (std::size_t i = 0; i < value->size(); ++i) {
            const std::string entryPath = std::string(key) + "/" + std::to_string(i);
            if (!(*value)[i].is_object()) {
                WrongKind(entryPath, "a mission");
                continue;
            }
            Problems entryProblems;
            const RecordReader entry((*value)[i], Path(entryPath) + "/", entryProblems);
            MissionData mission;
            std::int32_t type = static_cast<std::int32_t>(mission.Type);
            entry.Read("Type", type);
            mission.Type = static_cast<MissionType>(type);
            entry.Read("MissionProgress", mission.MissionProgress);
            problems.wrongKinds.insert(problems.wrongKinds.end(), entryProblems.wrongKinds.begin(),
                                       entryProblems.wrongKinds.end());
            if (problems.outOfRange.empty()) problems.outOfRange = entryProblems.outOfRange;
            if (entryProblems.wrongKinds.empty() && entryProblems.outOfRange.empty()) field.push_back(mission);
        }
    }

    /// A 64-bit date code that must decode to a time of the calendar.
    void ReadDateCode(const char* key, std::int64_t& field) const {
        std::int64_t code = 0;
        switch (ReadInt(Find(key), std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                        code)) {
        case IntRead::Fits:
            if (DateTime::TryFromBinary(code)) field = code;
            else OutOfRange(key, "a date code of the calendar");
            break;
        case IntRead::Absent: break;
        case IntRead::WrongType: WrongKind(key, "a 64-bit date code"); break;
        case IntRead::OutOfRange: OutOfRange(key, "a 64-bit date code"); break;
        }
    }

private:
    const Json* Find(const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    std::string Path(const std::string& key) const { return prefix + key; }
    void WrongKind(const std::string& key, std::string_view expected) const {
        const Json* value = Find(key.c_str());
        problems.wrongKinds.push_back(fmt::format("\"{}\" holds {} where {} is expected", Path(key),
                                                  value ? KindName(*value) : "an entry of another kind", expected));
    }
    void OutOfRange(const std::string& key, std::string_view expected) const {
        if (problems.outOfRange.empty())
            problems.outOfRange = fmt::format("\"{}\" holds a number that is not {}", Path(key), expected);
    }

    const Json& object;
    std::string prefix;
    Problems& problems;
};

// The first free key of the numbered keys kept aside.
std::string FreeAsideKey(Engine::PreferenceStore& store) {
    for (int n = 1;; ++n) {
        std::string key = std::string(Prefs::UnreadablePlayerDataKey) + "." + std::to_string(n);
        if (!store.Has(key)) return key;
    }
}

}  // namespace

std::unique_ptr<Player> Prefs::LoadPlayer(Engine::PreferenceStore& store) {
    const std::string text = store.Get(PlayerDataKey, "");
    if (text.empty()) return nullptr;
    std::string error;
    std::vector<std::string> wrongKinds;
    auto player = FromJson(text, &error, &wrongKinds);
    if (player) {
        player->SetStore(&store);
        if (!wrongKinds.empty()) {
            // The next save writes the record without the fields of the wrong kind: keep the text
            // as it was stored first, so that nothing the player had is lost for good.
            const std::string asideKey = FreeAsideKey(store);
            store.Set(asideKey, text);
            std::string list;
            for (const std::string& problem : wrongKinds) list += (list.empty() ? "" : "; ") + problem;
            Engine::Log::Error("The stored profile under \"{}\" has fields of the wrong kind ({}); kept the record as "
                               "stored under \"{}\" and use the rest of it",
                               PlayerDataKey, list, asideKey);
        }
        return player;
    }
    // Starting afresh must not cost the player the old profile: keep the text where a new save
    // cannot overwrite it, for a fix by hand or a later build.
    const std::string asideKey = FreeAsideKey(store);
    store.Set(asideKey, text);
    Engine::Log::Error("The stored profile under \"{}\" cannot be read ({}); kept it under \"{}\" and started a new "
                       "profile",
                       PlayerDataKey, error, asideKey);
    return nullptr;
}

void Prefs::SavePlayer(Engine::PreferenceStore& store, const Player& player) {
    store.Set(PlayerDataKey, ToJson(player));
}

std::string Prefs::ToJson(const Player& player) {
    OrderedJson missions = OrderedJson::array();
    for (const MissionData& mission : player.Missions) {
        OrderedJson entry = OrderedJson::object();
        entry["Type"] = static_cast<std::int32_t>(mission.Type);
        entry["MissionProgress"] = mission.MissionProgress;
        missions.push_back(std::move(entry));
    }
    OrderedJson json = OrderedJson::object();
    json["MatchesCount"] = player.MatchesCount;
    json["GlovesCount"] = player.GlovesCount;
    json["RocketCount"] = player.RocketCount;
    json["WinCount"] = player.WinCount;
    json["LooseCount"] = player.LooseCount;
    json["CurrentLevel"] = player.CurrentLevel;
    json["Skin"] = player.Skin;
    json["Trail"] = player.Trail;
    json["OpenSkins"] = player.OpenSkins;
    json["OpenTrails"] = player.OpenTrails;
    json["InterstitialsWatched"] = player.InterstitialsWatched;
    json["BattleRewardedVideosWatched"] = player.BattleRewardedVideosWatched;
    json["ShopRewardedVideosWatched"] = player.ShopRewardedVideosWatched;
    json["ShopOpenCount"] = player.ShopOpenCount;
    json["IsRateUsCompleted"] = player.IsRateUsCompleted;
    json["DeclineRateUsCounter"] = player.DeclineRateUsCounter;
    json["LastDeclineRateUsTime"] = player.LastDeclineRateUsTime;
    json["MuteSound"] = player.MuteSound;
    json["Nick"] = player.Nick;
    json["Missions"] = std::move(missions);
    json["MissionsRewardRecieved"] = player.MissionsRewardRecieved;
    json["MissionsIssueDateRaw"] = player.MissionsIssueDateRaw;
    json["LastMissionsIssueMatchesCount"] = player.LastMissionsIssueMatchesCount;
    json["lastStartDay"] = player.lastStartDay;
    json["SecondsInGame"] = player.SecondsInGame;
    json["softMoney"] = player.softMoney;
    // A name that is not valid UTF-8 is written with replacement characters rather than failing
    // the save.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::unique_ptr<Player> Prefs::FromJson(std::string_view text, std::string* error,
                                        std::vector<std::string>* wrongKinds) {
    auto fail = [error](std::string reason) -> std::unique_ptr<Player> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (text.size() > MaxStoredBytes)
        return fail("it is " + std::to_string(text.size()) + " bytes long, more than " +
                    std::to_string(MaxStoredBytes));
    if (NestingDepth(text) > MaxStoredDepth)
        return fail("it is nested deeper than " + std::to_string(MaxStoredDepth) + " levels");
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& parseError) {
        return fail(std::string("not JSON: ") + parseError.what());
    } catch (const Json::exception&) {
        // A number beyond the range of a double ("1e400").
        return fail("it holds a number too large to read");
    }
    if (!json.is_object()) return fail(std::string("a JSON ") + json.type_name() + ", not an object");

    auto player = std::make_unique<Player>();
    RecordReader::Problems problems;
    const RecordReader reader(json, "", problems);
    reader.Read("MatchesCount", player->MatchesCount);
    reader.Read("GlovesCount", player->GlovesCount);
    reader.Read("RocketCount", player->RocketCount);
    reader.Read("WinCount", player->WinCount);
    reader.Read("LooseCount", player->LooseCount);
    reader.Read("CurrentLevel", player->CurrentLevel);
    reader.Read("Skin", player->Skin);
    reader.Read("Trail", player->Trail);
    reader.Read("OpenSkins", player->OpenSkins);
    reader.Read("OpenTrails", player->OpenTrails);
    reader.Read("InterstitialsWatched", player->InterstitialsWatched);
    reader.Read("BattleRewardedVideosWatched", player->BattleRewardedVideosWatched);
    reader.Read("ShopRewardedVideosWatched", player->ShopRewardedVideosWatched);
    reader.Read("ShopOpenCount", player->ShopOpenCount);
    reader.Read("IsRateUsCompleted", player->IsRateUsCompleted);
    reader.Read("DeclineRateUsCounter", player->DeclineRateUsCounter);
    reader.Read("LastDeclineRateUsTime", player->LastDeclineRateUsTime);
    reader.Read("MuteSound", player->MuteSound);
    reader.Read("Nick", player->Nick);
    reader.Read("Missions", player->Missions);
    reader.Read("MissionsRewardRecieved", player->MissionsRewardRecieved);
    reader.ReadDateCode("MissionsIssueDateRaw", player->MissionsIssueDateRaw);
    reader.Read("LastMissionsIssueMatchesCount", player->LastMissionsIssueMatchesCount);
    reader.Read("lastStartDay", player->lastStartDay);
    reader.Read("SecondsInGame", player->SecondsInGame);
    reader.Read("softMoney", player->softMoney);
    if (!problems.outOfRange.empty()) return fail(problems.outOfRange);
    if (wrongKinds) *wrongKinds = std::move(problems.wrongKinds);
    return player;
}

}  // namespace Quorvane::Common
