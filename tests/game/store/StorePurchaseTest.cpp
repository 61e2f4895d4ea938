/*
 * Buys and equips skins and trails by tapping the store's controls, then compares the profile, the
 * car, the cells, the unlock events and the stored record. An item's position in the owned list is
 * also its cell index, and many checks rest on that: a purchase is appended, so it appears in the
 * cell after the last owned one. Each section has an ordinary and a special pack with its own
 * button and price. The pack tests run the same steps for all four combinations, while the draw
 * tests empty one pack from different starting sets. Starting coins and items go in through
 * `Build`, before the store reads the profile.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Prefs.h"
#include "game/configuration/TrailConfig.h"
#include "game/core/Car.h"
#include "game/core/MissionType.h"
#include "game/core/TrailVisual.h"
#include "game/core/SoundManager.h"
#include "game/store/StoreFixture.h"
#include "game/core/FollowCamera.h"
#include "game/ui/Cell.h"
#include "game/ui/StoreSection.h"
#include "game/ui/ShopSkinCell.h"
#include "game/ui/ShopTrailCell.h"
#include "game/ui/StoreView.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::Testing {
namespace {

// The two overloads turn skins and trails into plain name lists, the form in which the profile
// records ownership, so the pack tests can treat both kinds alike.
std::vector<std::string> Names(const std::vector<Engine::TemplatePtr>& skins) {
    std::vector<std::string> names;
    for (const auto& skin : skins) names.push_back(skin->Name());
    return names;
}

// A trail's name comes from `TrailVisual::NameOf`, the same function the tests use on the car's
// trail and on the cell's.
std::vector<std::string> Names(const std::vector<Configuration::TrailConfig>& trails) {
    std::vector<std::string> names;
    for (const auto& trail : trails) names.push_back(UI::TrailVisual::NameOf(trail));
    return names;
}

bool Owns(const std::vector<std::string>& owned, const std::string& name) {
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

/// Which pack a buy case is about.
struct PackCase {
    const char* name;
    // Picks the section, and with it the owned list, the prices and the kind of unlock event.
    bool trails;
    // Picks the pack within the section, and so which of the two buy buttons is tapped.
    bool special;
};

class StorePackTest : public StoreScreenTest, public ::testing::WithParamInterface<PackCase> {
protected:
    // Reads `config`, so it can be called only once `Build` has created it; the edit callback is
    // already late enough.
    std::vector<std::string> Pack() const {
        const PackCase& c = GetParam();
        if (c.trails) return Names(c.special ? config->ChristmasTrails() : config->Trails());
        return Names(c.special ? config->ChristmasSkins() : config->OrdinarySkins());
    }
    // A reference into the live profile: after a tap it shows the new item without being fetched
    // again. Copy it where the earlier state is needed.
    std::vector<std::string>& Owned() const { return GetParam().trails ? profile->OpenTrails : profile->OpenSkins; }
    Engine::Button& BuyButton() const { return GetParam().special ? SpecialButton() : OrdinaryButton(); }
    Engine::Button& OtherButton() const { return GetParam().special ? OrdinaryButton() : SpecialButton(); }
    // The store opens on the skins, so only the trail cases switch tabs, and they let the tab
    // animation finish before a buy button is used.
    void OpenSection() {
        OpenStore();
        if (GetParam().trails) {
            Tap(ButtonNamed("openTrailsSection"));
            Settle();
        }
    }
};

// Leaves one item to buy, which makes the draw's result certain, then checks that completing a
// pack affects only that pack's button in that section.
TEST_P(StorePackTest, BuyingTheLastMissingItemHidesThePacksButtonOnly) {
    const PackCase& c = GetParam();
    Build([&](Model::Player& p) {
        // Works on the profile passed in rather than through `Owned()`, which reads the fixture's
        // `profile` member.
        std::vector<std::string>& owned = c.trails ? p.OpenTrails : p.OpenSkins;
        // Everything of the pack but its last item; plenty of coins.
        std::vector<std::string> pack = Pack();
        // Writing `i + 1 < size` leaves out the last item and also copes with an empty pack, where
        // `size - 1` would wrap round. For a pack of four it adds items 0 to 2 and leaves 3. Names
        // already owned are skipped, so the list gets no duplicates.
        for (std::size_t i = 0; i + 1 < pack.size(); ++i)
            if (!Owns(owned, pack[i])) owned.push_back(pack[i]);
        p.SetSoftMoney(5000);
    });
    OpenSection();
    ASSERT_TRUE(Shown(BuyButton()));
    Tap(BuyButton());
    EXPECT_TRUE(Owns(Owned(), Pack().back())) << "the one item left is the one bought";
    EXPECT_FALSE(Shown(BuyButton())) << "a complete pack's button hides";
    EXPECT_TRUE(Shown(OtherButton()));
    // The 5000 starting coins leave enough for the other pack, so its button has to stay usable as
    // well as visible.
    EXPECT_TRUE(OtherButton().Interactable());

    // The other section has its own packs: there the button shows again.
    Tap(ButtonNamed(c.trails ? "openSkinsSection" : "openTrailsSection"));
    Settle();
    EXPECT_TRUE(Shown(BuyButton()));
}

// Follows one purchase through everything it touches: the owned list, the selection, the car, the
// cell, the coins and the reported event.
TEST_P(StorePackTest, TheBoughtItemIsSelectedAndEquippedAndTheOldOneStaysOwned) {
    const PackCase& c = GetParam();
    Build([](Model::Player& p) { p.SetSoftMoney(5000); });
    // A copy, not a reference: the tap changes the live list, and the old contents are needed for
    // comparison.
    const std::vector<std::string> before = Owned();
    OpenSection();
    const int coins = profile->SoftMoney();
    Tap(BuyButton());

    ASSERT_EQ(Owned().size(), before.size() + 1);
    // Compares the first `before.size()` entries only. The size assertion above makes sure the new
    // list is long enough for that.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Owned().begin())) << "the old items stay, in order";
    const std::string bought = Owned().back();
    EXPECT_TRUE(Owns(Pack(), bought));
    // The new item is last in the list, so its index is the size less one: with two items owned it
    // is in cell 1.
    const int cell = static_cast<int>(Owned().size()) - 1;
    if (c.trails) {
        EXPECT_EQ(profile->Trail, bought);
        ASSERT_NE(game->PlayerCar()->CarTrail(), nullptr);
        EXPECT_EQ(UI::TrailVisual::NameOf(*game->PlayerCar()->CarTrail()), bought);
        // Buying a trail starts the steering preview at once, without a separate tap on its cell.
        EXPECT_TRUE(game->PlayerCar()->IsSteering()) << "the trail's preview circle plays";
        ASSERT_NE(TrailCell(cell).Trail(), nullptr);
        EXPECT_EQ(UI::TrailVisual::NameOf(*TrailCell(cell).Trail()), bought);
        EXPECT_EQ(Highlighted(TrailsGrid()), std::vector<int>{cell});
    } else {
        EXPECT_EQ(profile->Skin, bought);
        EXPECT_EQ(SkinCell(cell).SkinName(), bought);
        EXPECT_NE(SkinCell(cell).CarModel(), nullptr);
        EXPECT_EQ(Highlighted(SkinsGrid()), std::vector<int>{cell});
        // A bought skin counts once towards the `BuyCars` mission; this is checked for skins only.
        EXPECT_EQ(meta->Count(Model::MissionType::BuyCars), 1);
    }
    const int price = c.trails ? (c.special ? config->OpenCarChristmasTrailPrice() : config->OpenCarTrailPrice())
                               : (c.special ? config->OpenCarChristmasSkinPrice() : config->OpenCarSkinPrice());
    // Exactly one price is taken, chosen from the four by section and pack.
    EXPECT_EQ(profile->SoftMoney(), coins - price);

    // These labels are compared with the reported text letter by letter, spelling included, and
    // they differ between the sections: the special pack is "Special" for trails but "Christmas"
    // for skins.
    const std::string pack = c.trails ? (c.special ? "Special" : "Standart") : (c.special ? "Christmas" : "Starter");
    // Comparing the whole list also proves that a purchase reports one unlock event and not
    // several.
    EXPECT_EQ(UnlockReports(), std::vector<std::string>{c.trails ? "trail_unlock Shop " + bought + " " + pack
                                                                 : "skin_unlock Shop Car " + bought + " " + pack});
}

INSTANTIATE_TEST_SUITE_P(Packs, StorePackTest,
                         ::testing::Values(PackCase{"OrdinarySkins", false, false}, PackCase{"SpecialSkins", false, true},
                                           PackCase{"OrdinaryTrails", true, false},
                                           PackCase{"SpecialTrails", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tests the boundary of the price check: a balance equal to the price is enough, and the next
// purchase is refused at zero.
TEST_F(StoreScreenTest, CoinsCanBeSpentDownToExactlyZero) {
    Build([this](Model::Player& p) { p.SetSoftMoney(config->OpenCarSkinPrice()); });
    OpenStore();
    ASSERT_TRUE(OrdinaryButton().Interactable());
    EXPECT_FALSE(SpecialButton().Interactable()) << "the dearer pack is shown but greyed out";
    EXPECT_TRUE(Shown(SpecialButton()));
    Tap(OrdinaryButton());
    EXPECT_EQ(profile->SoftMoney(), 0);
    EXPECT_EQ(StoredProfile()["softMoney"], 0);
    // The pack still has items left, so its button stays visible and is only greyed out. Hiding is
    // for complete packs.
    EXPECT_TRUE(Shown(OrdinaryButton()));
    EXPECT_FALSE(OrdinaryButton().Interactable());
    // A greyed-out button takes no tap.
    Tap(OrdinaryButton());
    // Two items are the default skin and the one purchase; a second successful tap would have made
    // three.
    EXPECT_EQ(profile->OpenSkins.size(), 2u);
    EXPECT_EQ(profile->SoftMoney(), 0);
}

struct DrawCase {
    const char* name;
    /// Indices into the ordinary skins that the profile owns besides the default one.
    std::vector<int> owned;
};

class StoreDrawTest : public StoreScreenTest, public ::testing::WithParamInterface<DrawCase> {};

// Taps the ordinary button until it hides. Every draw must add one new name from the pack, and at
// the end the whole pack must be owned, whatever set the profile started with.
TEST_P(StoreDrawTest, ADrawNeverReturnsAnOwnedItem) {
    Build([this](Model::Player& p) {
        // The indices reach 7, so the ordinary pack needs at least eight skins; `at()` throws if
        // it has fewer.
        for (int i : GetParam().owned) {
            const std::string& name = config->OrdinarySkins().at(static_cast<std::size_t>(i))->Name();
            if (!Owns(p.OpenSkins, name)) p.OpenSkins.push_back(name);
        }
        // Enough coins to empty the pack, so the button's visibility is what ends the loop.
        p.SetSoftMoney(100000);
    });
    OpenStore();
    const std::vector<std::string> pack = Names(config->OrdinarySkins());
    // Starts with the names owned before the first draw, so a repeat of either an initial item or
    // an earlier draw is caught.
    std::set<std::string> owned(profile->OpenSkins.begin(), profile->OpenSkins.end());
    while (Shown(OrdinaryButton())) {
        const std::size_t before = profile->OpenSkins.size();
        Tap(OrdinaryButton());
        // Also keeps the loop finite: a tap that buys nothing stops the test here instead of
        // repeating for ever.
        ASSERT_EQ(profile->OpenSkins.size(), before + 1);
        const std::string drawn = profile->OpenSkins.back();
        EXPECT_TRUE(Owns(pack, drawn));
        // `insert` returns false in `second` when the name is already in the set, which is exactly
        // a repeated draw.
        EXPECT_TRUE(owned.insert(drawn).second) << drawn << " was owned already";
        // An upper limit on the loop: the owned list can't outgrow the ordinary and special skins
        // together.
        ASSERT_LE(profile->OpenSkins.size(), pack.size() + config->ChristmasSkins().size());
    }
    for (const std::string& name : pack) EXPECT_TRUE(owned.count(name)) << name << " was never drawn";
}

INSTANTIATE_TEST_SUITE_P(OwnedSets, StoreDrawTest,
                         ::testing::Values(DrawCase{"OnlyTheDefault", {}}, DrawCase{"EveryOther", {1, 3, 5, 7}},
                                           DrawCase{"AllButOne", {1, 2, 3, 4, 5, 6}},
                                           DrawCase{"TheLastHalf", {4, 5, 6, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreScreenTest, AnOwnedNameThatNoLongerExistsIsSkipped) {
    Build([](Model::Player& p) {
        // The unknown name sits between two valid ones, so the test can tell a skipped cell from a
        // shifted list: `SkinTaxi` must stay in cell 2, not move up to 1.
        p.OpenSkins = {"SkinClassic", "SkinFromAnOldVersion", "SkinTaxi"};
        p.Skin = "SkinTaxi";
        p.SetSoftMoney(5000);
    });
    OpenStore();
    EXPECT_EQ(SkinCell(0).SkinName(), "SkinClassic");
    EXPECT_EQ(SkinCell(1).CarModel(), nullptr) << "the unknown name's cell keeps its lock";
    EXPECT_EQ(SkinCell(2).SkinName(), "SkinTaxi");
    EXPECT_EQ(Highlighted(SkinsGrid()), std::vector<int>{2});

    Tap(OrdinaryButton());
    ASSERT_EQ(profile->OpenSkins.size(), 4u);
    EXPECT_EQ(profile->OpenSkins[1], "SkinFromAnOldVersion") << "nothing the player owns is dropped";
    // The unknown name still counts as a position, so the fourth entry goes to cell 3 and cell 1
    // is not reused.
    EXPECT_EQ(SkinCell(3).SkinName(), profile->OpenSkins[3]);
    EXPECT_EQ(Highlighted(SkinsGrid()), std::vector<int>{3});
}

TEST_F(StoreScreenTest, TappingACellEquipsItsItemAndALockedCellChangesNothing) {
    Build([](Model::Player& p) {
        // Three owned skins fill cells 0 to 2, and two owned trails fill cells 0 and 1; any higher
        // cell is locked.
        p.OpenSkins = {"SkinClassic", "SkinRacer", "SkinTaxi"};
        p.OpenTrails = {"TrailDefault", "TrailFire"};
    });
    OpenStore();
    ASSERT_EQ(Highlighted(SkinsGrid()), std::vector<int>{0});
    const Core::SoundManager& sound = *Core::SoundManager::Instance();
    Tap(CellButton(SkinsGrid(), 2));
    EXPECT_EQ(profile->Skin, "SkinTaxi");
    EXPECT_EQ(StoredProfile()["Skin"], "SkinTaxi");
    EXPECT_EQ(Highlighted(SkinsGrid()), std::vector<int>{2});
    EXPECT_EQ(LastSound(), sound.changeCarClip.get());

    // Cell 4 is past the three owned skins. The selection stays as it was, and the click replaces
    // the car change sound as the last effect.
    Tap(CellButton(SkinsGrid(), 4));
    EXPECT_EQ(profile->Skin, "SkinTaxi");
    EXPECT_EQ(Highlighted(SkinsGrid()), std::vector<int>{2});
    EXPECT_EQ(LastSound(), sound.clickClip.get()) << "a locked cell only clicks";

    Tap(ButtonNamed("openTrailsSection"));
    Settle();
    EXPECT_EQ(Highlighted(TrailsGrid()), std::vector<int>{0}) << "a new profile's trail is the default one";
    // The plain default trail's picture is drawn smaller than the others; an empty cell keeps its lock.
    const auto pictureOf = [](UI::ShopTrailCell& cell) { return cell.lockedImage.Get(); };
    EXPECT_EQ(pictureOf(TrailCell(0))->GetRectTransform()->Size(), UI::ShopTrailCell::DefaultTrailImageSize);
    EXPECT_EQ(pictureOf(TrailCell(1))->GetRectTransform()->Size(), TrailCell(1).imageWidthHeight);
    EXPECT_EQ(pictureOf(TrailCell(1))->Sprite(), Engine::SpriteLibrary::Find("TrailFireIcon"));
    // Only two trails are owned, so cell 2 is the first empty one and shows the lock picture.
    EXPECT_EQ(pictureOf(TrailCell(2))->Sprite(), Engine::SpriteLibrary::Find("StoreLock"));
    Tap(CellButton(TrailsGrid(), 1));
    EXPECT_EQ(profile->Trail, "TrailFire");
    EXPECT_TRUE(game->PlayerCar()->IsSteering());
    EXPECT_EQ(Highlighted(TrailsGrid()), std::vector<int>{1});
}

TEST_F(StoreScreenTest, TheProfileAfterAPurchaseReadsBackInTheStoredForm) {
    // The balance has to cover a special skin and an ordinary trail, the two purchases made below.
    Build([](Model::Player& p) { p.SetSoftMoney(2345); });
    OpenStore();
    Tap(SpecialButton());
    Tap(ButtonNamed("openTrailsSection"));
    Settle();
    // The same button now sells from the ordinary trail pack, because the trails section is
    // active; the expected balance below therefore uses the trail price.
    Tap(OrdinaryButton());

    const nlohmann::json stored = StoredProfile();
    // First the raw JSON is read key by key, which pins the stored key names as well as their
    // values. Note that the coins are kept under `softMoney`, in lower case.
    EXPECT_EQ(stored["OpenSkins"].get<std::vector<std::string>>(), profile->OpenSkins);
    EXPECT_EQ(stored["OpenTrails"].get<std::vector<std::string>>(), profile->OpenTrails);
    EXPECT_EQ(stored["Skin"], profile->Skin);
    EXPECT_EQ(stored["Trail"], profile->Trail);
    EXPECT_EQ(stored["softMoney"], 2345 - config->OpenCarChristmasSkinPrice() - config->OpenCarTrailPrice());
    EXPECT_EQ(stored["ShopOpenCount"], 1);

    std::string error;
    const auto readBack = Common::Prefs::FromJson(store->Get("PlayerData"), &error);
    // Stops the test before the null result is dereferenced, and prints the parser's message.
    ASSERT_NE(readBack, nullptr) << error;
    EXPECT_EQ(readBack->OpenSkins, profile->OpenSkins);
    EXPECT_EQ(readBack->OpenTrails, profile->OpenTrails);
    EXPECT_EQ(readBack->Skin, profile->Skin);
    EXPECT_EQ(readBack->Trail, profile->Trail);
    EXPECT_EQ(readBack->SoftMoney(), profile->SoftMoney());
    // Writing the loaded profile out again must give the identical text, so a field lost or
    // changed by either direction shows up even if no line above names it.
    EXPECT_EQ(Common::Prefs::ToJson(*readBack), store->Get("PlayerData")) << "the same record, key for key";
}

}  // namespace
}  // namespace Quorvane::Testing
