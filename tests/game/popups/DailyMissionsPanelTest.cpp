// The daily missions panel as the menu opens it: the stored missions on their plates, the set's
// progress and reward, and the day's time left counting down, across midnight and to its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/DateTime.h"
#include "game/configuration/MissionConfig.h"
#include "game/ui/DailyMissionsPanel.h"
#include "game/ui/MissionPlate.h"
#include "game/ui/MissionsTimeLeft.h"
#include "PopupFixture.h"

namespace Quorvane::UI {
namespace {

using ::Quorvane::Common::DateTime;
using ::Quorvane::Common::DateTimeKind;
using Model::MissionData;
using Model::MissionType;

DateTime Local(int year, int month, int day, int hour, int minute, int second) {
    return DateTime::FromParts(year, month, day, hour, minute, second, DateTimeKind::Local);
}

class DailyMissionsPanelTest : public Testing::PopupFixture {
protected:
    /// Opens the panel as the menu does, with the time left worked out at `now`.
    DailyMissionsPanel& OpenAt(const DateTime& now) {
        DailyMissionsPanel& panel = Open<DailyMissionsPanel>();
        panel.Setup(*meta, *config, MissionsTimeLeft::SecondsLeft(player->MissionsIssueDate(), now));
        return panel;
    }
    static bool Shown(const Engine::GameObject& object) { return object.ActiveInHierarchy(); }
    static int ShownPlates(const DailyMissionsPanel& panel) {
        int shown = 0;
        for (const auto& plate : panel.missions) shown += Shown(plate->GetGameObject()) ? 1 : 0;
        return shown;
    }
};

TEST_F(DailyMissionsPanelTest, StoredMissionsShowTheirTitlesProgressAndDoneMarks) {
    player->Missions = {{MissionType::Jump, 12}, {MissionType::KnockOut, 5}, {MissionType::Collide, 0}};
    player->SetMissionsIssueDate(Local(2026, 3, 9, 8, 0, 0));
    DailyMissionsPanel& panel = OpenAt(Local(2026, 3, 9, 14, 5, 30));
    EXPECT_EQ(panel.timerText->GetText(), "17:54:30");
    Settle();

    struct Row {
        MissionType type;
        const char* progress;
        float fill;
        bool done;
    };
    const Row rows[] = {
        {MissionType::Jump, "12/30", 0.4f, false},
        // Done: the plate keeps the progress it was built with and shows the tick over a dark plate.
        {MissionType::KnockOut, "0/0", 0.0f, true},
        {MissionType::Collide, "0/20", 0.0f, false},
    };
    ASSERT_EQ(ShownPlates(panel), 3);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const MissionPlate& plate = *panel.missions[i];
        EXPECT_EQ(plate.Type(), rows[i].type);
        EXPECT_EQ(plate.description->GetText(), config->GetMissionConfig(rows[i].type).Title());
        EXPECT_EQ(plate.progressText->GetText(), rows[i].progress);
        EXPECT_FLOAT_EQ(plate.progressImage->FillAmount(), rows[i].fill);
        EXPECT_EQ(Shown(*plate.doneGO), rows[i].done);
        EXPECT_EQ(Shown(*plate.blackoutGO), rows[i].done);
        EXPECT_EQ(Shown(*plate.progressGO), !rows[i].done);
    }
    // Nothing counts missions complete in this game: 0 of the set, the hint instead of the reward.
    EXPECT_EQ(panel.progressText->GetText(), "0/" + std::to_string(config->MissionsCount()));
    EXPECT_FLOAT_EQ(panel.progressImage->FillAmount(), 0.0f);
    EXPECT_EQ(panel.coinsAmountText->GetText(), std::to_string(config->MissionsReward()));
    EXPECT_FALSE(Shown(panel.getRewardButton->GetGameObject()));
    EXPECT_TRUE(Shown(*panel.description));
    EXPECT_FALSE(Shown(*panel.rewardReceived));
    EXPECT_FALSE(meta->IsFirstMissionPopupPerSession());
}

TEST_F(DailyMissionsPanelTest, WithNoMissionsThePanelShowsNoPlatesAndTheRewardButton) {
    DailyMissionsPanel& panel = OpenAt(DateTime::Now());
    Settle();
    EXPECT_EQ(ShownPlates(panel), 0);
    EXPECT_EQ(panel.progressText->GetText(), "0/" + std::to_string(config->MissionsCount()));
    // No missions means every one of them is complete.
    EXPECT_TRUE(Shown(panel.getRewardButton->GetGameObject()));
    EXPECT_FALSE(Shown(*panel.description));
    EXPECT_EQ(panel.timerText->GetText(), "00:00:00") << "missions never issued";

    // Taking the reward changes nothing in this game; the coins sound plays.
    const int coins = player->SoftMoney();
    TapOn(*panel.getRewardButton);
    EXPECT_EQ(player->SoftMoney(), coins);
    EXPECT_FALSE(player->MissionsRewardRecieved);
    EXPECT_EQ(sound->globalSource->Clip(), sound->collectCoinsClip);
    EXPECT_TRUE(panel.IsShow());

    player->MissionsRewardRecieved = true;
    DailyMissionsPanel& again = OpenAt(DateTime::Now());
    EXPECT_FALSE(Shown(again.getRewardButton->GetGameObject())) << "the reward was taken";
    EXPECT_TRUE(Shown(*again.rewardReceived));
}

TEST_F(DailyMissionsPanelTest, TheTimeLeftCountsDownAcrossMidnightAndStopsAtTheEndOfTheDay) {
    player->Missions = {{MissionType::Jump, 1}};
    // Issued late in the evening, the panel opened after midnight.
    player->SetMissionsIssueDate(Local(2026, 3, 9, 23, 0, 0));
    DailyMissionsPanel& panel = OpenAt(Local(2026, 3, 10, 0, 30, 0));
    EXPECT_EQ(panel.timerText->GetText(), "22:30:00");
    app->RunFrames(61 * 60);  // 61 seconds of frames
    EXPECT_EQ(panel.timerText->GetText(), "22:28:59");

    // A set issued seconds before the end of its day runs out while the panel is open.
    TapOn(*panel.closeButton);
    Settle();
    DailyMissionsPanel& ending = OpenAt(Local(2026, 3, 10, 22, 59, 57));
    EXPECT_EQ(ending.timerText->GetText(), "00:00:03");
    app->RunFrames(10 * 60);
    EXPECT_EQ(ending.timerText->GetText(), "00:00:00");
    EXPECT_EQ(ending.TimeInSeconds(), 0.0) << "never below zero";
}

TEST_F(DailyMissionsPanelTest, ANewDaysSetShowsTheWholeDayAhead) {
    player->Missions = {{MissionType::CompleteLevels, 0}, {MissionType::UseGloves, 1}};
    const DateTime issued = Local(2026, 3, 11, 0, 0, 1);
    player->SetMissionsIssueDate(issued);
    player->Save();
    // Read back as the next launch does: the stored date code keeps the local time.
    std::unique_ptr<Model::Player> stored = Reloaded();
    EXPECT_EQ(stored->MissionsIssueDate().Ticks(), issued.Ticks());
    DailyMissionsPanel& panel = OpenAt(Local(2026, 3, 11, 0, 0, 2));
    EXPECT_EQ(panel.timerText->GetText(), "23:59:59");
    EXPECT_EQ(ShownPlates(panel), 2);
}

}  // namespace
}  // namespace Quorvane::UI
