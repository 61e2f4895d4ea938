#include "game/common/Prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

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

void LogWrongType(std::string_view key, const Json& value, std::string_view expected) {
    Engine::Log::Error("Stored profile: \"{}\" holds {} where {} is expected; keeping the new-profile value", key,
                       KindName(value), expected);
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

bool AsInt32(const Json& value, std::int32_t& out) {
    std::int64_t wide = 0;
    if (!AsInt64(value, wide) || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(wide);
    return true;
}

// Each Read* overwrites `field` only when the key is present with a value of the right type.
class RecordReader {
public:
    RecordReader(const Json& object, std::string prefix) : object(object), prefix(std::move(prefix)) {}

    void Read(const char* key, std::int32_t& field) const {
        if (const Json* value = Find(key); value && !AsInt32(*value, field))
            LogWrongType(Path(key), *value, "a 32-bit integer");
    }

    void Read(const char* key, bool& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_boolean()) field = value->get<bool>();
        else LogWrongType(Path(key), *value, "true or false");
    }

    void Read(const char* key, std::string& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_string()) field = value->get<std::string>();
        else LogWrongType(Path(key), *value, "a text");
    }

    void Read(const char* key, std::vector<std::string>& field) const {
        const Json* value = Find(key);
        if (!value) return;
        bool allTexts = value->is_array();
        if (allTexts)
            for (const Json& entry : *value) allTexts = allTexts && entry.is_string();
        if (!allTexts) {
            LogWrongType(Path(key), *value, "a list of texts");
            return;
        }
        field.clear();
        for (const Json& entry : *value) field.push_back(entry.get<std::string>());
    }

    void Read(const char* key, std::vector<MissionData>& field) const {
        const Json* value = Find(key);
        if (!value) return;
        bool allObjects = value->is_array();
        if (allObjects)
            for (const Json& entry : *value) allObjects = allObjects && entry.is_object();
        if (!allObjects) {
            LogWrongType(Path(key), *value, "a list of missions");
            return;
        }
        field.clear();
        for (std::size_t i = 0; i < value->size(); ++i) {
            MissionData mission;
            RecordReader entry((*value)[i], Path(key) + "/" + std::to_string(i) + "/");
            std::int32_t type = static_cast<std::int32_t>(mission.Type);
            entry.Read("Type", type);
            mission.Type = static_cast<MissionType>(type);
            entry.Read("MissionProgress", mission.MissionProgress);
            field.push_back(mission);
        }
    }

    /// A 64-bit date code that must decode to a time of the calendar.
    void ReadDateCode(const char* key, std::int64_t& field) const {
        const Json* value = Find(key);
        if (!value) return;
        std::int64_t code = 0;
        if (!AsInt64(*value, code)) {
            LogWrongType(Path(key), *value, "a 64-bit date code");
        } else if (!DateTime::TryFromBinary(code)) {
            Engine::Log::Error("Stored profile: \"{}\" holds {}, which is no time of the calendar; keeping the "
                               "new-profile value",
                               Path(key), code);
        } else {
            field = code;
        }
    }

private:
    const Json* Find(const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    std::string Path(const char* key) const { return prefix + key; }

    const Json& object;
    std::string prefix;
};

}  // namespace

std::unique_ptr<Player> Prefs::LoadPlayer(Engine::PreferenceStore& store) {
    const std::string text = store.Get(PlayerDataKey, "");
    if (text.empty()) return nullptr;
    std::string error;
    auto player = FromJson(text, &error);
    if (player) {
        player->SetStore(&store);
        return player;
    }
    // Starting afresh must not cost the player the old profile: keep the text where a new save
    // cannot overwrite it, for a fix by hand or a later build.
    std::string asideKey;
    for (int n = 1;; ++n) {
        asideKey = std::string(UnreadablePlayerDataKey) + "." + std::to_string(n);
        if (!store.Has(asideKey)) break;
    }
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

std::unique_ptr<Player> Prefs::FromJson(std::string_view text, std::string* error) {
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
    }
    if (!json.is_object()) return fail(std::string("a JSON ") + json.type_name() + ", not an object");

    auto player = std::make_unique<Player>();
    const RecordReader reader(json, "");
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
    return player;
}

}  // namespace Quorvane::Common
