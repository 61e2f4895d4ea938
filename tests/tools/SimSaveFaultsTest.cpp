// The simulator on a storage that starts failing halfway: it plays every match it was asked for
// and reports the failed saves (its executable then exits non-zero), and the profile stored last
// before the fault is still there.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/common/Prefs.h"
#include "game/core/Player.h"
#include "support/FaultyStorage.h"
#include "tools/sim/lib/SimRunner.h"

namespace Quorvane::Tools {
namespace {

std::filesystem::path RepositoryRoot() {
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    if (root && *root) return root;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

TEST(SimSaveFaultsTest, PlaysOnCountsTheFailedSavesAndKeepsTheLastGoodRecord) {
    std::random_device entropy;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quorvane-sim-faults-" + std::to_string(entropy()));
    std::filesystem::create_directories(data);
    SimOptions options;
    options.Matches = 4;
    options.Seed = 3;
    options.Bots = 1;
    options.TimeLimitSeconds = 5.0;
    options.ConfigFile = RepositoryRoot() / "assets" / "game_config.json";
    options.DataDir = data;

    ::Testing::FaultyStorage storage;
    int finishedBeforeFault = 0;
    const SimResult result = RunSimulation(options, [&](int number, const MatchRow&) {
        // The second match's finish is saved; from then on the disk is full.
        if (number == 2) {
            finishedBeforeFault = number;
            storage.Set(::Testing::StorageFault::DiskFull);
        }
    });
    storage.Set(::Testing::StorageFault::None);
    EXPECT_EQ(result.Rows.size(), 4u) << "the run goes on";
    EXPECT_GT(result.FailedSaves, 0);
    ASSERT_EQ(finishedBeforeFault, 2);

    Engine::PreferenceStore store(data / Engine::PreferenceStore::DefaultFileName);
    const auto stored = Common::Prefs::FromJson(store.Get(Common::Prefs::PlayerDataKey));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->WinCount + stored->LooseCount, 2) << "the last record saved before the fault";
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

}  // namespace
}  // namespace Quorvane::Tools
