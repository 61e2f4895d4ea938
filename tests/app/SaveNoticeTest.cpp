// While the profile cannot be saved, the screen says so under the top bar, and the notice goes
// once a save gets through again.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/InterimScreens.h"
#include "app/MatchHud.h"
#include "engine/render/gl/Draw2D.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"
#include "support/FaultyStorage.h"

namespace Quorvane::App::Testing {
namespace {

class SaveNoticeTest : public MainSceneFixture {
protected:
    bool NoticeShown() {
        Engine::Draw2D list;
        hud.Build(Session(), Flow(), list, 540, 960);
        for (int i = 0; i < list.Count(); ++i)
            if (list.At(i).Type == Engine::Draw2D::Kind::Text && list.At(i).Text == MatchHud::CannotSaveText) return true;
        return false;
    }
    MatchHud hud;
};

TEST_F(SaveNoticeTest, ShownWhileSavesFailGoneOnceOneWorks) {
    ::Testing::FaultyStorage storage;
    // The store reopened through the failing storage, as a disk that fills up under the game.
    const std::filesystem::path file = store->File();
    store.reset();
    store = std::make_unique<Engine::PreferenceStore>(file);
    MainSceneOptions options;
    options.Autopilot = true;
    Launch(options);
    ASSERT_TRUE(RunUntil([&] { return Session().IsSetUp(); }, 600));
    EXPECT_FALSE(NoticeShown());

    storage.Set(::Testing::StorageFault::DiskFull);
    // A change to keep (a record the same as the stored one writes nothing).
    Session().Player().SecondsInGame += 1;
    Session().Player().Save();
    ASSERT_TRUE(Session().Profile().SaveFailing());
    EXPECT_TRUE(NoticeShown());

    storage.Set(::Testing::StorageFault::None);
    Session().Player().Save();
    EXPECT_FALSE(NoticeShown());
    // The store goes before the storage under it.
    app.reset();
    store.reset();
}

}  // namespace
}  // namespace Quorvane::App::Testing
