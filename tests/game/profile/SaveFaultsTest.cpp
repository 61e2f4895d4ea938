// The profile on a storage that fails: I/O errors, a full disk, syncs that fail, torn writes. The
// game goes on, says so once, tries again at every save, and the record stored last before the
// fault is what any reader finds until a save gets through again.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/common/Prefs.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/core/Player.h"
#include "game/sdk/AnalyticsSdk.h"
#include "support/FaultyStorage.h"

namespace Quorvane::Model {
namespace {

namespace fs = std::filesystem;
using Common::Prefs;
using ::Testing::FaultyStorage;
using ::Testing::StorageFault;

struct FaultCase {
    const char* name;
    StorageFault fault;
};

class SaveFaultsTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("quorvane-save-faults-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Sdk::AnalyticsSdk::Instance().Reset();
    }
    void TearDown() override {
        fs::remove_all(folder);
        Sdk::AnalyticsSdk::Instance().Reset();
    }
    /// What a second reader (the next launch) finds in the store now.
    std::string StoredText() {
        Engine::PreferenceStore reader(folder / "preferences.sqlite3");
        return reader.Get(Prefs::PlayerDataKey);
    }

    Configuration::GameConfig config = Quorvane::Testing::LoadGameConfig(Quorvane::Testing::TestGameConfigJson());
    fs::path folder;
};

TEST_P(SaveFaultsTest, TheGameGoesOnSaysSoOnceRetriesAndKeepsTheLastGoodRecord) {
    FaultyStorage storage;
    std::optional<Engine::PreferenceStore> store;
    store.emplace(folder / "preferences.sqlite3");
    auto player = Player::Load(config, *store);
    player->CurrentLevel = 7;
    player->SetSoftMoney(350);
    player->Save();
    const std::string good = StoredText();
    ASSERT_NE(good.find("\"CurrentLevel\":7"), std::string::npos);
    ASSERT_FALSE(player->SaveFailing());

    Engine::LogCapture log;
    storage.Set(GetParam().fault);
    for (int match = 0; match < 3; ++match) {
        player->CurrentLevel += 1;
        player->SetSoftMoney(player->SoftMoney() + 30);
        player->Save();
        EXPECT_TRUE(player->SaveFailing());
    }
    EXPECT_GT(storage.Injected(), 0);
    EXPECT_EQ(player->FailedSaveCount(), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << "said once, not at every save";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot save the profile"));
    // The game goes on with what the player has now.
    EXPECT_EQ(player->CurrentLevel, 10);
    EXPECT_EQ(player->SoftMoney(), 440);

    storage.Set(StorageFault::None);
    EXPECT_EQ(StoredText(), good) << "a failed save never touches the record stored last";

    // The next save gets through, with everything played meanwhile.
    player->Save();
    EXPECT_FALSE(player->SaveFailing());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "The profile is saved again"));
    store.reset();
    const auto stored = Prefs::FromJson(StoredText());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->CurrentLevel, 10);
    EXPECT_EQ(stored->SoftMoney(), 440);
}

// A store that goes bad between launches: the record stored last before the fault is read whole.
TEST_P(SaveFaultsTest, ALaunchOnAFailingStorageStillReadsTheLastRecord) {
    {
        Engine::PreferenceStore store(folder / "preferences.sqlite3");
        auto player = Player::Load(config, store);
        player->WinCount = 4;
        player->Save();
    }
    FaultyStorage storage;
    storage.Set(GetParam().fault);
    Engine::LogCapture log;
    try {
        Engine::PreferenceStore store(folder / "preferences.sqlite3");
        auto player = Player::Load(config, store);
        EXPECT_EQ(player->WinCount, 4);
    } catch (const Engine::PreferenceStoreError&) {
        // Opening proves the store can be written: a storage refusing every write stops here,
        // before anything could be lost (the launcher then says so and exits).
    }
    storage.Set(StorageFault::None);
    const auto stored = Prefs::FromJson(StoredText());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->WinCount, 4);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultsTest,
                         ::testing::Values(FaultCase{"IoError", StorageFault::IoError},
                                           FaultCase{"DiskFull", StorageFault::DiskFull},
                                           FaultCase{"FailedSync", StorageFault::FailedSync},
                                           FaultCase{"TornWrite", StorageFault::TornWrite}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvane::Model
