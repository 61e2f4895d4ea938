// Keys carried over from the match into the final screen: a player still jumping with Space as
// the match ends presses nothing there, and the keys' focus starts on the screen's main action,
// not on "watch again" in its corner; a deliberate press a moment later works.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Meta.h"
#include "game/ui/ButtonLocator.h"

namespace Quorvane::App::Testing {
namespace {

class FinalScreenKeysTest : public MainSceneFixture {
protected:
    std::string Focused() const {
        const Engine::EventSystem* events = Engine::EventSystem::Current();
        const Engine::Button* b = events && events->FocusVisible() ? events->FocusedButton() : nullptr;
        return b ? b->GetGameObject().Name() : "";
    }
};

TEST_F(FinalScreenKeysTest, SpaceFromTheMatchPressesNothingAndTheFocusStartsOnTheMainAction) {
    struct Row {
        const char* name;
        bool held;  // held through the change, else tapped again and again
    };
    for (const Row row : {Row{"Space held from the match", true}, Row{"Space tapped on as the match ends", false}}) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        std::vector<std::filesystem::path> watched;
        MainSceneOptions options;
        options.ResultSeconds = 1000.0f;
        options.ReplayFolder = folder.Path() / "replays";
        options.WatchReplay = [&](const std::filesystem::path& file) { watched.push_back(file); };
        Launch(options);
        ASSERT_TRUE(RunUntil([&] { return FindSession(app->GetScene()) && Session().IsSetUp(); }, 10));
        Core::Meta& session = Session();
        session.StartGame();
        session.StartGameAfterTutorial();
        ASSERT_EQ(session.GamePlace(), Model::GamePlace::Game);
        app->RunFrames(60);

        // Jumping as the match ends, and on for a moment after the final screen came up.
        int frame = 0;
        auto jump = [&] { Engine::Input::InjectKey(Engine::KeyCode::Space, row.held || frame % 4 < 2); };
        jump();
        app->RunFrame();
        session.FinishGame(3, false);  // as the match controller reports the player's end
        ASSERT_TRUE(RunUntil(
            [&] {
                ++frame;
                jump();
                return Shown("FinalScreen");
            },
            60 * 30));
        const double shownAt = Engine::Time::RealTime();
        const Engine::EventSystem* events = Engine::EventSystem::Current();
        ASSERT_NE(events, nullptr);
        // Tapping on keeps the keys held off past the grace: up to the grace after the last tap.
        while (Engine::Time::RealTime() - shownAt < events->SubmitGraceSeconds * 2.0) {
            ++frame;
            jump();
            app->RunFrame();
        }
        Engine::Input::InjectKey(Engine::KeyCode::Space, false);
        const double lastAt = Engine::Time::RealTime();
        ASSERT_TRUE(RunUntil([&] { return !events->InSubmitGrace(); }, 120));
        EXPECT_GE(Engine::Time::RealTime() - lastAt, row.held ? 0.0 : events->SubmitGraceSeconds * 0.5);
        ASSERT_TRUE(Shown("FinalScreen"));
        ASSERT_TRUE(UI::ButtonLocator::FindPressable(app->GetScene(), "watchAgainButton")) << "watch again is on the screen";
        EXPECT_TRUE(watched.empty()) << "the jump opened the replay";
        EXPECT_EQ(Focused(), "") << "the jump showed the focus";

        // A press now shows the focus, on the video for coins (the screen's main action).
        Press(Engine::KeyCode::Space);
        EXPECT_EQ(Focused(), "showAdButton");
        EXPECT_TRUE(watched.empty());

        // The keys still reach watch again when the player goes there, and press it.
        for (int i = 0; i < 8 && Focused() != "watchAgainButton"; ++i) Press(Engine::KeyCode::Tab);
        ASSERT_EQ(Focused(), "watchAgainButton");
        Press(Engine::KeyCode::Return);
        EXPECT_EQ(watched.size(), 1u) << "a deliberate press after the moment works";
    }
}

}  // namespace
}  // namespace Quorvane::App::Testing
