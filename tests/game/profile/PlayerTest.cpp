/*
 * Checks how a player record is created, saved and loaded, mostly by comparing the exact text kept
 * in a preference store. The fixture gives each test an empty store in a folder of its own, and
 * loading twice from that store stands in for two launches. A table of stored texts covers the
 * load rules: a readable record is used as it stands, one with fields of the wrong kind is used in
 * part after a copy is kept, and an unreadable one is copied aside and replaced by a new profile.
 * The remaining tests cover the coin event, the win rate and saving without a store.
 */
#include "game/core/Player.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/common/Prefs.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/profile/TimeZoneScope.h"
#include "game/sdk/AnalyticsSdk.h"

namespace Quorvane::Model {
namespace {

namespace fs = std::filesystem;
using Common::DateTime;
using Common::DateTimeKind;
using Common::Prefs;

// The full text of a fresh profile, compared character by character, so adding, renaming or
// reordering a stored field means changing it here. The starting skin is both worn and owned,
// while the starting trail is owned but Trail stays empty.
const std::string NewProfileText =
    R"({"MatchesCount":0,"GlovesCount":0,"RocketCount":0,"WinCount":0,"LooseCount":0,"CurrentLevel":1,)"
    R"("Skin":"TestSkinClassic","Trail":"","OpenSkins":["TestSkinClassic"],"OpenTrails":["TestTrailDefault"],)"
    R"("InterstitialsWatched":0,"BattleRewardedVideosWatched":0,"ShopRewardedVideosWatched":0,"ShopOpenCount":0,)"
    R"("IsRateUsCompleted":false,"DeclineRateUsCounter":0,"LastDeclineRateUsTime":"","MuteSound":false,"Nick":"",)"
    R"("Missions":[],"MissionsRewardRecieved":false,"MissionsIssueDateRaw":0,"LastMissionsIssueMatchesCount":0,)"
    R"("lastStartDay":0,"SecondsInGame":0,"softMoney":100})";

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's store.
        // The name of a parameterized test contains a slash, such as
        // "FollowsTheLoadRules/NotJson", which adds a folder level and is why create_directories
        // is used below.
        folder = fs::temp_directory_path() / ("quorvane-player-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could otherwise supply a
        // stored profile to a test that expects none.
        fs::remove_all(folder);
        fs::create_directories(folder);
        store.emplace(folder / "preferences.sqlite3");
        // The analytics instance is shared by all tests in the process, and the new profile test
        // expects exactly one report.
        Sdk::AnalyticsSdk::Instance().Reset();
    }
    void TearDown() override {
        // The store goes before its folder, so that its file is not deleted while the store still
        // uses it.
        store.reset();
        fs::remove_all(folder);
        Sdk::AnalyticsSdk::Instance().Reset();
    }

    // Builds a new Player from whatever the store holds at that moment. The player keeps a pointer
    // to the store, so it must not be used after TearDown has reset it.
    std::unique_ptr<Player> Load() { return Player::Load(config, *store); }

    Configuration::GameConfig config = Testing::LoadGameConfig(Testing::TestGameConfigJson());
    fs::path folder;
    // Optional because it can be built only once SetUp has made the folder, and must be gone
    // before TearDown removes it.
    std::optional<Engine::PreferenceStore> store;
};

TEST_F(PlayerTest, NewProfileIsStoredAtOnceAsThisExactText) {
    auto player = Load();
    EXPECT_EQ(store->Get(Prefs::PlayerDataKey), NewProfileText);
    EXPECT_EQ(player->SoftMoney(), 100);
    EXPECT_EQ(player->CurrentLevel, 1);
    EXPECT_EQ(player->Skin, "TestSkinClassic");
    EXPECT_EQ(player->Trail, "");
    EXPECT_EQ(player->OpenSkins, std::vector<std::string>{"TestSkinClassic"});
    EXPECT_EQ(player->OpenTrails, std::vector<std::string>{"TestTrailDefault"});
    EXPECT_TRUE(player->Missions.empty());
    // The raw date 0 in the stored text reads as the first moment of the calendar, which stands
    // for no missions issued yet.
    EXPECT_EQ(player->MissionsIssueDate().ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(Sdk::AnalyticsSdk::Instance().ProfileReportCount(), 1u) << "the first save reports the profile";
}

TEST_F(PlayerTest, EveryFieldSurvivesSaveAndLoad) {
    // Local times are encoded as UTC instants, so the expected text holds only in a fixed zone.
    // Here 14:05 is three hours ahead of UTC and is stored as 11:05 UTC, giving
    // -8584916245854775808.
    Testing::TimeZoneScope zone("XST-3");
    {
        // This player lives in an inner scope, so the one loaded further down can get its values
        // from the store alone.
        auto player = Load();
        player->MatchesCount = 12;
        player->GlovesCount = 3;
        player->RocketCount = 2;
        player->WinCount = 5;
        player->LooseCount = 7;
        player->CurrentLevel = 13;
        player->Skin = "TestSkinTaxi";
        player->Trail = "TestTrailFire";
        player->OpenSkins.push_back("TestSkinTaxi");
        player->OpenTrails.push_back("TestTrailFire");
        player->InterstitialsWatched = 4;
        player->BattleRewardedVideosWatched = 1;
        player->ShopRewardedVideosWatched = 2;
        player->ShopOpenCount = 6;
        player->IsRateUsCompleted = true;
        player->DeclineRateUsCounter = 1;
        const DateTime declined = DateTime::FromParts(2024, 3, 9, 14, 5, 0, DateTimeKind::Local);
        // The same date is stored in two forms: here as a number written in a text field, and
        // below through SetMissionsIssueDate as a plain number.
        player->LastDeclineRateUsTime = std::to_string(declined.ToBinary());
        player->MuteSound = true;
        player->Nick = "Björn \"Quick\"";
        // Missions are stored by the number of their type, Jump as 7 and BuyCars as 5, so
        // renumbering the enumeration would change the meaning of saved profiles.
        player->Missions = {{MissionType::Jump, 12}, {MissionType::BuyCars, 0}};
        player->MissionsRewardRecieved = true;
        player->SetMissionsIssueDate(declined);
        player->LastMissionsIssueMatchesCount = 9;
        player->lastStartDay = 68;
        player->SecondsInGame = 3600;
        player->SetSoftMoney(1234);
        player->IsNeedsToShowRateUs = true;
        player->Save();
    }
    const std::string stored = store->Get(Prefs::PlayerDataKey);
    EXPECT_EQ(stored,
              R"({"MatchesCount":12,"GlovesCount":3,"RocketCount":2,"WinCount":5,"LooseCount":7,"CurrentLevel":13,)"
              R"("Skin":"TestSkinTaxi","Trail":"TestTrailFire","OpenSkins":["TestSkinClassic","TestSkinTaxi"],)"
              R"("OpenTrails":["TestTrailDefault","TestTrailFire"],"InterstitialsWatched":4,)"
              R"("BattleRewardedVideosWatched":1,"ShopRewardedVideosWatched":2,"ShopOpenCount":6,)"
              R"("IsRateUsCompleted":true,"DeclineRateUsCounter":1,"LastDeclineRateUsTime":"-8584916245854775808",)"
              R"("MuteSound":true,"Nick":"Björn \"Quick\"","Missions":[{"Type":7,"MissionProgress":12},)"
              R"({"Type":5,"MissionProgress":0}],"MissionsRewardRecieved":true,)"
              R"("MissionsIssueDateRaw":-8584916245854775808,"LastMissionsIssueMatchesCount":9,"lastStartDay":68,)"
              R"("SecondsInGame":3600,"softMoney":1234})");

    auto loaded = Load();
    // Writing the loaded record out again must give the same text, which covers all stored fields
    // at once. The checks after it look at values that need decoding or are not stored.
    EXPECT_EQ(Prefs::ToJson(*loaded), stored);
    EXPECT_EQ(loaded->Nick, "Björn \"Quick\"");
    EXPECT_EQ(loaded->Missions, (std::vector<MissionData>{{MissionType::Jump, 12}, {MissionType::BuyCars, 0}}));
    EXPECT_EQ(loaded->MissionsIssueDate(), DateTime::FromParts(2024, 3, 9, 14, 5, 0, DateTimeKind::Local));
    EXPECT_EQ(loaded->SoftMoney(), 1234);
    EXPECT_FALSE(loaded->IsNeedsToShowRateUs) << "never stored: false after every launch";
    EXPECT_EQ(store->Get(Prefs::PlayerDataKey), stored) << "loading a stored profile does not save it";
}

// A stored text (or none) and what loading it must give.
struct LoadCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // With no value the key is left unset, which is a different case from a stored empty text.
    std::optional<std::string> stored;
    std::function<void(const Player&, Engine::PreferenceStore&, const Engine::LogCapture&)> check;
};

// Lists inside one another: a depth of 2 gives "[[]]". The object around it in the texts below
// adds one more level.
std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// Comparing the stored text as well shows that the new profile has already been saved over the old
// text.
void ExpectNewProfile(const Player& player, Engine::PreferenceStore& store) {
    EXPECT_EQ(player.SoftMoney(), 100);
    EXPECT_EQ(player.OpenSkins, std::vector<std::string>{"TestSkinClassic"});
    EXPECT_EQ(store.Get(Prefs::PlayerDataKey), NewProfileText);
}

// The number is 1 because each case starts with an empty store. The wording checked here belongs
// to a record given up as a whole; one used in part is logged differently.
void ExpectKeptAside(const std::string& text, Engine::PreferenceStore& store, const Engine::LogCapture& log) {
    EXPECT_EQ(store.Get("PlayerData.unreadable.1"), text);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "kept it under \"PlayerData.unreadable.1\""));
}

// The limit is on the whole text: the name alone fills MaxStoredBytes, and the 11 characters
// around it push the record over. These three texts stand above LoadCases because objects in one
// file are initialized in order and the table copies them.
const std::string TooLong = R"({"Nick":")" + std::string(Prefs::MaxStoredBytes, 'n') + R"("})";
const std::string TooDeep = R"({"Nick":)" + Nested(32) + "}";
// 31 lists and the object around them make 32 levels, the deepest that is still read. TooDeep has
// one list more.
const std::string DeepestReadable = R"({"Nick":)" + Nested(31) + R"(,"softMoney":5})";

const LoadCase LoadCases[] = {
    {"NothingStored", std::nullopt, [](const Player& p, auto& store, auto&) { ExpectNewProfile(p, store); }},
    {"EmptyText", "", [](const Player& p, auto& store, auto&) { ExpectNewProfile(p, store); }},
    // A stored record is taken as it is: absent keys keep the constructor's values, nothing else
    // is filled in, and nothing is saved.
    {"WithoutSoftMoney", R"({"MatchesCount":3})",
     [](const Player& p, auto& store, auto&) {
         EXPECT_EQ(p.SoftMoney(), 100);
         EXPECT_EQ(p.MatchesCount, 3);
         // The starting skin comes with a new profile and not from the constructor, so a stored
         // record without the key ends up owning none, whereas the 100 coins are there in both
         // cases.
         EXPECT_TRUE(p.OpenSkins.empty());
         EXPECT_EQ(p.Skin, "");
         EXPECT_EQ(store.Get(Prefs::PlayerDataKey), R"({"MatchesCount":3})");
     }},
    {"WithoutCurrentLevel", R"({"softMoney":40})",
     [](const Player& p, auto&, auto&) {
         EXPECT_EQ(p.CurrentLevel, 1);
         EXPECT_EQ(p.SoftMoney(), 40);
     }},
    {"WithoutMissions", R"({"CurrentLevel":8})",
     [](const Player& p, auto&, auto&) {
         EXPECT_TRUE(p.Missions.empty());
         EXPECT_EQ(p.CurrentLevel, 8);
     }},
    {"UnknownKeys", R"({"Bonus":5,"IsNeedsToShowRateUs":true,"softMoney":7,"Skin":"TestSkinNobodyMade"})",
     [](const Player& p, auto&, const auto& log) {
         EXPECT_EQ(p.SoftMoney(), 7);
         // The flag is not a stored field, so a text that names it is treated like one with any
         // other unknown key.
         EXPECT_FALSE(p.IsNeedsToShowRateUs);
         EXPECT_EQ(p.Skin, "TestSkinNobodyMade") << "names are not checked against the configuration";
         EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
     }},
    // A field of the wrong kind keeps its new-record value and the rest of the record is used,
    // every valid mission included; the whole stored text is kept aside first, since the next
    // save would drop what could not be read.
    {"WrongKinds",
     R"({"softMoney":"lots","CurrentLevel":4,"OpenSkins":"TestSkinTaxi","OpenTrails":["a",5],"MuteSound":1,)"
     R"("Missions":[{"Type":"Jump","MissionProgress":2},{"Type":3,"MissionProgress":1},7],"WinCount":2.5,)"
     R"("Nick":null})",
     [](const Player& p, auto& store, const auto& log) {
         EXPECT_EQ(p.SoftMoney(), 100);
         EXPECT_EQ(p.CurrentLevel, 4);
         EXPECT_TRUE(p.OpenSkins.empty());
         // Lists are read entry by entry: "a" is kept and the number 5 is dropped.
         EXPECT_EQ(p.OpenTrails, std::vector<std::string>{"a"});
         // The number 1 is not taken for true.
         EXPECT_FALSE(p.MuteSound);
         // Of the three entries the first has a text as its type and the last is not an object, so
         // just the middle one, type 3 with progress 1, remains.
         EXPECT_EQ(p.Missions, (std::vector<MissionData>{{static_cast<MissionType>(3), 1}}));
         // 2.5 is not a whole number and counts as a wrong kind, so the field is skipped without
         // giving up the record.
         EXPECT_EQ(p.WinCount, 0);
         EXPECT_EQ(p.Nick, "");
         // Both keys hold the same text, which also shows that loading did not save the repaired
         // record.
         EXPECT_EQ(store.Get("PlayerData.unreadable.1"), store.Get(Prefs::PlayerDataKey))
             << "the original record is kept as it was stored";
         // Several fields are bad, yet one error is logged for the record.
         EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
         EXPECT_TRUE(log.Contains("\"softMoney\" holds a text where a 32-bit integer is expected"));
         EXPECT_TRUE(log.Contains("\"Missions/0/Type\" holds a text"));
         EXPECT_TRUE(log.Contains("\"Missions/2\" holds"));
         EXPECT_TRUE(log.Contains("kept the record as stored under \"PlayerData.unreadable.1\""));
     }},
    // A number its field cannot hold makes the record unreadable: kept aside, a new one started.
    {"NumberBeyondADouble", R"({"CurrentLevel":9,"softMoney":1e400})",
     [](const Player& p, auto& store, const auto& log) {
         // 1e400 is beyond the largest double, about 1.8e308. The readable level 9 is given up
         // with the rest of the record.
         ExpectNewProfile(p, store);
         ExpectKeptAside(R"({"CurrentLevel":9,"softMoney":1e400})", store, log);
     }},
    {"CounterBeyond32Bits", R"({"CurrentLevel":9,"MatchesCount":5000000000})",
     [](const Player& p, auto& store, const auto& log) {
         ExpectNewProfile(p, store);
         ExpectKeptAside(R"({"CurrentLevel":9,"MatchesCount":5000000000})", store, log);
         // 5000000000 is above the 32-bit maximum of 2147483647.
         EXPECT_TRUE(log.Contains("\"MatchesCount\" holds a number that is not a 32-bit integer"));
     }},
    {"MissionProgressBeyond32Bits", R"({"Missions":[{"Type":1,"MissionProgress":-3000000000}]})",
     [](const Player& p, auto& store, const auto& log) {
         // A number out of range inside a single mission rejects the whole record, unlike a
         // mission of the wrong kind, which is just left out.
         ExpectNewProfile(p, store);
         ExpectKeptAside(R"({"Missions":[{"Type":1,"MissionProgress":-3000000000}]})", store, log);
     }},
    {"DateCodeOffTheCalendar", R"({"MissionsIssueDateRaw":9223372036854775807})",
     [](const Player& p, auto& store, const auto& log) {
         // This number fits its 64-bit field, so it is refused for the date it encodes: its tick
         // count lies past the end of the calendar.
         ExpectNewProfile(p, store);
         ExpectKeptAside(R"({"MissionsIssueDateRaw":9223372036854775807})", store, log);
     }},
    // 2^63 written as a fraction is a whole double one past the largest 64-bit integer.
    {"DateCodeOnePastTheLargestInteger", R"({"MissionsIssueDateRaw":9223372036854775800.57})",
     [](const Player& p, auto& store, const auto& log) {
         ExpectNewProfile(p, store);
         ExpectKeptAside(R"({"MissionsIssueDateRaw":9223372036854775800.57})", store, log);
     }},
    {"WholeNumberWithAnExponent", R"({"softMoney":2e3})",
     [](const Player& p, auto&, const auto& log) {
         // What counts is the value and not the notation: 2e3 is the whole number 2000 and is
         // accepted without an error.
         EXPECT_EQ(p.SoftMoney(), 2000);
         EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
     }},
    {"NotJson", "{\"softMoney\":",
     [](const Player& p, auto& store, const auto& log) {
         ExpectNewProfile(p, store);
         ExpectKeptAside("{\"softMoney\":", store, log);
     }},
    {"JsonButNotAnObject", "[1,2,3]",
     [](const Player& p, auto& store, const auto& log) {
         ExpectNewProfile(p, store);
         ExpectKeptAside("[1,2,3]", store, log);
     }},
    {"TooDeep", TooDeep,
     [](const Player& p, auto& store, const auto& log) {
         ExpectNewProfile(p, store);
         ExpectKeptAside(TooDeep, store, log);
     }},
    {"DeepestReadable", DeepestReadable,
     [](const Player& p, auto&, const auto& log) {
         // The coins after the nested list are read, so the depth was accepted and only Nick was
         // skipped for its kind.
         EXPECT_EQ(p.SoftMoney(), 5);
         EXPECT_TRUE(log.Contains("\"Nick\" holds a list where a text is expected"));
     }},
    {"TooLong", TooLong,
     [](const Player& p, auto& store, const auto& log) {
         ExpectNewProfile(p, store);
         ExpectKeptAside(TooLong, store, log);
     }},
};

class PlayerLoadTest : public PlayerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PlayerLoadTest, FollowsTheLoadRules) {
    if (GetParam().stored) store->Set(Prefs::PlayerDataKey, *GetParam().stored);
    // Capturing must start before Load, since the messages the cases look for are written while
    // loading.
    Engine::LogCapture log;
    auto player = Load();
    ASSERT_TRUE(player);
    // The player remembers the store it was loaded from, which is where Save writes later.
    EXPECT_EQ(player->Store(), &*store);
    GetParam().check(*player, *store, log);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerLoadTest, ::testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With number 1 already taken, the bad text goes under number 2, and the older copy stays as it
// was.
TEST_F(PlayerTest, UnreadableProfilesAreNeverOverwritten) {
    store->Set("PlayerData.unreadable.1", "an older bad profile");
    store->Set(Prefs::PlayerDataKey, "not json");
    Engine::LogCapture log;
    auto player = Load();
    EXPECT_EQ(store->Get("PlayerData.unreadable.1"), "an older bad profile");
    EXPECT_EQ(store->Get("PlayerData.unreadable.2"), "not json");
    EXPECT_EQ(store->Get(Prefs::PlayerDataKey), NewProfileText);
}

TEST_F(PlayerTest, SoftMoneyRaisesItsEventOnEverySet) {
    auto player = Load();
    std::vector<int> raised;
    player->OnSoftMoneyChanged.Subscribe([&](int amount) { raised.push_back(amount); });
    // Sets the amount it already has, 100, to show that listeners cannot take the event as proof
    // of a change.
    player->SetSoftMoney(player->SoftMoney());
    player->SetSoftMoney(-20);
    EXPECT_EQ(raised, (std::vector<int>{100, -20})) << "same amount raises too; no clamping";
    EXPECT_EQ(store->Get(Prefs::PlayerDataKey), NewProfileText) << "setting coins does not save";
}

TEST_F(PlayerTest, WinRate) {
    Player player;
    // Code that shows or compares the rate has to expect this value, since any ordered comparison
    // with NaN is false.
    EXPECT_TRUE(std::isnan(player.WinRate())) << "0 / 0 before the first match";
    player.MatchesCount = 4;
    EXPECT_EQ(player.WinRate(), 0.0f);
    // Three wins in four matches give 0.75, so the division is not done in integers.
    player.WinCount = 3;
    EXPECT_FLOAT_EQ(player.WinRate(), 0.75f);
}

TEST_F(PlayerTest, SaveWithoutAStoreIsAProgrammingError) {
    // Built directly instead of through Load, so it has no store to write to, and Save throws
    // instead of dropping the data silently.
    Player player;
    EXPECT_THROW(player.Save(), std::logic_error);
}

}  // namespace
}  // namespace Quorvane::Model
