// While the profile cannot be saved, every screen says so, and the notice goes once a save gets
// through again.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"
#include "game/ui/SaveNotice.h"
#include "support/FaultyStorage.h"

namespace Quorvane::App::Testing {
namespace {

class SaveNoticeTest : public MainSceneFixture {
protected:
    UI::SaveNotice& Notice() {
        Engine::GameObject* area = app->GetScene().Find("SaveNoticeArea");
        if (!area) throw std::runtime_error("no save notice in the scene");
        return *area->GetComponent<UI::SaveNotice>();
    }
    /// The texts on screen that say the progress is not kept.
    int ShownNotices() {
        int shown = 0;
        for (Engine::GameObject* root : app->GetScene().RootObjects())
            for (Engine::Text* text : root->GetComponentsInChildren<Engine::Text>())
                if (text->GetGameObject().ActiveInHierarchy() && text->GetText() == UI::SaveNotice::CannotSaveText) ++shown;
        return shown;
    }
    void SaveAChange() {
        // A change to keep: a record the same as the stored one writes nothing.
        Session().Player().SecondsInGame += 1;
        Session().Player().Save();
        app->RunFrames(2);
    }
};

TEST_F(SaveNoticeTest, ShownWhileSavesFailGoneOnceOneWorks) {
    ::Testing::FaultyStorage storage;
    // The store reopened through the failing storage, as a disk that fills up under the game.
    const std::filesystem::path file = store->File();
    store.reset();
    store = std::make_unique<Engine::PreferenceStore>(file);
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunUntil([&] { return Session().IsSetUp(); }, 600));
    app->RunFrames(2);
    EXPECT_FALSE(Notice().Showing());

    storage.Set(::Testing::StorageFault::DiskFull);
    SaveAChange();
    ASSERT_TRUE(Session().Profile().SaveFailing());
    EXPECT_TRUE(Notice().Showing());
    EXPECT_EQ(ShownNotices(), 1) << "one notice, not two stacked";
    SaveAChange();
    EXPECT_TRUE(Notice().Showing()) << "stands while saves keep failing";

    storage.Set(::Testing::StorageFault::None);
    SaveAChange();
    EXPECT_FALSE(Notice().Showing());
    // The store goes before the storage under it.
    app.reset();
    store.reset();
}

}  // namespace
}  // namespace Quorvane::App::Testing
