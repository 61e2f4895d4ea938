// A profile whose counters stand at the top of a 32-bit integer, under a tuning asset that pays
// that much, plays whole matches: every counter and the coins stay at the top instead of wrapping
// round to a negative number.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/PreferenceStore.h"
#include "game/common/Prefs.h"
#include "game/core/Player.h"
#include "tools/sim/lib/SimRunner.h"

namespace Quorvane::Tools {
namespace {

constexpr std::int32_t Top = std::numeric_limits<std::int32_t>::max();

std::filesystem::path RepositoryRoot() {
    const char* root = std::getenv("QUORVANE_SOURCE_DIR");
    if (root && *root) return root;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

TEST(CounterLimitsTest, CountersAndCoinsAtTheTopStayThere) {
    std::random_device entropy;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("quorvane-counter-test-" + std::to_string(entropy()));
    std::filesystem::create_directories(base / "data");

    // The asset pays the most a coin total can hold, for every place.
    std::ifstream in(RepositoryRoot() / "assets" / "game_config.json");
    nlohmann::ordered_json config = nlohmann::ordered_json::parse(in);
    for (auto& prize : config["moneyPrizes"]) prize = Top;
    std::ofstream(base / "game_config.json") << config.dump(2);

    {
        Engine::PreferenceStore store(base / "data" / Engine::PreferenceStore::DefaultFileName);
        store.Set(Common::Prefs::PlayerDataKey,
                  R"({"MatchesCount":2147483647,"WinCount":2147483647,"LooseCount":2147483647,)"
                  R"("CurrentLevel":2147483647,"OpenSkins":["Classic"],"softMoney":2147483600})");
    }

    SimOptions options;
    options.Matches = 2;
    options.Seed = 5;
    options.Bots = 2;
    options.ConfigFile = base / "game_config.json";
    options.DataDir = base / "data";
    const SimResult result = RunSimulation(options);
    EXPECT_EQ(result.FailedSaves, 0);
    ASSERT_EQ(result.Rows.size(), 2u);

    Engine::PreferenceStore store(base / "data" / Engine::PreferenceStore::DefaultFileName);
    const auto stored = Common::Prefs::FromJson(store.Get(Common::Prefs::PlayerDataKey));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->MatchesCount, Top);
    EXPECT_EQ(stored->CurrentLevel, Top);
    EXPECT_EQ(stored->WinCount, Top);
    EXPECT_EQ(stored->LooseCount, Top);
    EXPECT_EQ(stored->SoftMoney(), Top);
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

}  // namespace
}  // namespace Quorvane::Tools
