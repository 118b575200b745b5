/*
 * Checks how wallpapers are ordered, searched, filtered and drawn as catalogue cells, for a player
 * fixed at level 10. Each test describes its wallpapers as short value rows; the fixture turns
 * them into database rows, files on disk and unlock records, and hands back the decorations built
 * on them. These go through the static functions of DecorationLists, whose results are compared as
 * lists of ids, or into a DecorateElementViewModel, whose fields are read after an update.
 * Expected orders, locks and prices all depend on the level set in SetUp.
 */
#include "data/boutique/Boutique.h"
#include "data/boutique/Wallpaper.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "features/build/DecorateElementViewModel.h"
#include "features/build/DecorationLists.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/io/File.h"
#include "support/game/PlayerDataTest.h"
#include "world/surfaces/QoxaWallpaper.h"

#include <filesystem>
#include <gmock/gmock.h>

using Korrin::Services::QoxaWallpaper;
using testing::ElementsAreArray;
using enum AssetSortOrder;

namespace {

// The defaults describe a plain wallpaper for 100 coins with no quest, neither owned nor used, so
// a test names just the fields that its case turns on. Id and Level have no default and are given
// in each row.
struct Paper {
    int Id;
    int Level;
    int QuestId = 0;
    int Coins = 100;
    int Gems = 0;
    std::string Name = "Paper";
    bool IsUsed = false;
    bool IsOwned = false;
    bool IsHidden = false;
    int Colour = 0;
};

class DecorateCatalogueTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        // Set after StartPlayer, since it writes to the player made there. The expectations count
        // from this number: level 13 is 3 levels early, and level 10 itself counts as reached.
        Player()->UserLevel = 10;
    }

    /// A wallpaper that the player may have owned and used, with its files on the device.
    Ptr<IDecorationElement> Add(const Paper& paper)
    {
        // The base class is named because this class's own Add hides the template of the same
        // name.
        const auto row = PlayerDataTest::Add<DB::Wallpaper>([&](DB::Wallpaper& wallpaper) {
            wallpaper.WallpaperId = paper.Id;
            wallpaper.UnlockLevel = paper.Level;
            wallpaper.UnlockQuestId = paper.QuestId;
            wallpaper.CoinCost = paper.Coins;
            wallpaper.GemCost = paper.Gems;
            wallpaper.DisplayName = paper.Name;
            wallpaper.IsHidden = paper.IsHidden;
            wallpaper.ColorTagId1 = paper.Colour;
            wallpaper.StreamingBundleFilename = fmt::format("wallpaper{}", paper.Id);
        });
        // Both the thumbnail and the bundle get an empty file, so a wallpaper counts as present on
        // the device unless a test renames its bundle afterwards. The folders are made first
        // because writing a file does not create them.
        for (const auto& file : {row->WallpaperThumbnail(), row->StreamingBundleGgl()}) {
            const std::filesystem::path path = Paths()->StreamingAssetsPath() + "/" + file;
            std::filesystem::create_directories(path.parent_path());
            File::WriteAllText(path.string(), "");
        }
        const auto entry = New<QoxaWallpaper>(row);
        // Being used implies being owned: the time of last use is kept on the unlock record, so
        // that record must be added before it can be stamped.
        if (paper.IsOwned || paper.IsUsed)
            Data->AddUserUnlockItem(*entry);
        if (paper.IsUsed)
            Data->getUserUnlockItemByUnlockId(*entry)->UpdateOrderDecorateLastUpdateGameTime();
        return entry;
    }

    // The result keeps the order of the rows, which the tests rely on when they compare against an
    // unsorted list.
    DecorationLists::Decorations AddAll(const std::vector<Paper>& papers)
    {
        return Mapped(papers, [this](const Paper& paper) { return Add(paper); });
    }

    static std::vector<int> Ids(const DecorationLists::Decorations& list)
    {
        return Mapped(list, [](const auto& decoration) { return decoration->GetId(); });
    }
};

}

TEST_F(DecorateCatalogueTest, TheLevelOrderPutsWhatThePlayerCanHaveFirst)
{
    // At level 10: the two of level 8 without a quest first, then the used one, then by id.
    const auto list = AddAll({{.Id = 1, .Level = 14},
                              {.Id = 2, .Level = 8, .QuestId = 5, .IsOwned = true},
                              {.Id = 3, .Level = 3},
                              {.Id = 4, .Level = 8},
                              {.Id = 5, .Level = 11},
                              {.Id = 6, .Level = 10},
                              {.Id = 7, .Level = 8, .IsUsed = true}});
    // Reached levels come first, from 10 down to 3. Within level 8 the used 7 leads, then 4, then
    // 2 with its quest. The levels not reached follow, nearest first: 5 at level 11, then 1 at
    // level 14.
    EXPECT_THAT(Ids(DecorationLists::Sort(list, LevelDescending)), ElementsAreArray({6, 7, 4, 2, 3, 5, 1}));
    // Only the reached levels turn round, 3 then 8 then 10. The order inside level 8 and the tail
    // of 5 and 1 stay as they are in the descending list.
    EXPECT_THAT(Ids(DecorationLists::Sort(list, LevelAscending)), ElementsAreArray({3, 7, 4, 2, 6, 5, 1}));
    EXPECT_THAT(Ids(DecorationLists::Sort(list, TimeDescending)), ElementsAreArray(Ids(list))) << "sorts nothing";
}

TEST_F(DecorateCatalogueTest, ThePriceOrderPutsQuestsAndFarLevelsLast)
{
    // The hide level is 25: level 30 is out of reach, and so is a quest's wallpaper until it is unlocked.
    const auto list = AddAll({{.Id = 1, .Level = 30, .Coins = 10},
                              {.Id = 2, .Level = 5, .QuestId = 9, .Coins = 20},
                              {.Id = 3, .Level = 2, .Coins = 500},
                              {.Id = 4, .Level = 12, .Coins = 50},
                              {.Id = 5, .Level = 2, .Coins = 0, .Gems = 30}});
    // Wallpaper 1 is the cheapest in coins at 10, yet its level of 30 sends it behind 3 at 500
    // coins. The quest's wallpaper comes after even that.
    EXPECT_THAT(Ids(DecorationLists::Sort(list, CostAscending)), ElementsAreArray({5, 4, 3, 1, 2}));
    // This is not the mirror of the ascending order: 3 moves to the front, but 5 with its price in
    // gems still stands before 4, and the tail of 1 and 2 does not turn.
    EXPECT_THAT(Ids(DecorationLists::Sort(list, CostDescending)), ElementsAreArray({3, 5, 4, 1, 2}));
}

TEST_F(DecorateCatalogueTest, EveryOrderKeepsEveryEntry)
{
    // A price below 0 at a level reached, never used, fits neither group of these orders.
    const auto list = AddAll({{.Id = 1, .Level = 2, .Coins = -5},
                              {.Id = 2, .Level = 12},
                              {.Id = 3, .Level = 4, .IsUsed = true},
                              {.Id = 4, .Level = 1}});
    for (const auto order : {CostAscending, CostDescending, NewAscending, NewDescending, LevelAscending,
                             LevelDescending, RecentDescending, AreaAscending, AreaDescending}) {
        auto sorted = Ids(DecorationLists::Sort(list, order));
        // Sorting the ids removes the order from the comparison, so what is left to fail is a lost
        // entry or one listed twice.
        std::ranges::sort(sorted);
        EXPECT_THAT(sorted, ElementsAreArray({1, 2, 3, 4})) << static_cast<int>(order);
    }
    EXPECT_EQ(Ids(DecorationLists::Sort(list, RecentDescending)).front(), 3) << "the used one first";
}

TEST_F(DecorateCatalogueTest, TheNameSearchReadsIdsRangesAndNames)
{
    const auto rose = Add({.Id = 12, .Level = 1, .Name = "Rose Stripe"});
    // Match has three answers. A comma list matches when one of its numbers is the id, 12 lies
    // within 10-20, and the reversed 20-10 is a range that holds nothing. A dash without a number
    // on both sides gives no answer at all, which is different from false. Names match on
    // lower-case text: "stripe" finds "Rose Stripe", "Stripe" does not.
    const struct {
        const char* Text;
        std::optional<bool> Match;
    } cases[] = {
        {"12, 15,x", true}, {"15,x", false},       {"10-20", true},
        {"20-10", false},   {"-12", std::nullopt}, {"rose-stripe", std::nullopt},
        {"12", true},       {"42", false},         {"stripe", true},
        {"Stripe", false},  {"lily", false},
    };
    for (const auto& [text, match] : cases)
        EXPECT_EQ(DecorationLists::MatchesName(*rose, text), match) << text;
}

TEST_F(DecorateCatalogueTest, TheFilterIgnoresChoicesThatTheListLacks)
{
    const auto list = AddAll({{.Id = 1, .Level = 1, .IsOwned = true, .Colour = 3},
                              {.Id = 2, .Level = 1, .Colour = 4},
                              {.Id = 3, .Level = 1, .QuestId = 7, .IsHidden = true}});
    // The options are gathered from the whole list once and reused for each filter below, since
    // Filter weighs the player's choices against what the list can offer.
    const auto options = DecorationLists::CollectOptions(list, true, true);
    EXPECT_EQ(options.FilterBrandList, std::vector{6}) << "the maker of wallpapers";

    FilterParm filter(FilterParm::FilterTypeEnum::DECO);
    // The list has colours 3 and 4, so a choice of 99 would leave nothing if it were applied. It
    // is dropped instead, and the filter does not even count as active. Wallpaper 3 is shown too,
    // although its row is marked hidden.
    filter.ColorIdDict.Add(99, "Nothing");
    auto result = DecorationLists::Filter(list, filter, options);
    EXPECT_THAT(Ids(result.Shown), ElementsAreArray({1, 2, 3}));
    EXPECT_FALSE(result.IsActive);

    filter.ShowOwned = false;
    EXPECT_THAT(Ids(DecorationLists::Filter(list, filter, options).Shown), ElementsAreArray({2, 3}));
    // Each switch is put back before the next is turned off, so every result shows the effect of
    // one switch alone.
    filter.ShowOwned = true;
    filter.ShowQuestItem = false;
    EXPECT_THAT(Ids(DecorationLists::Filter(list, filter, options).Shown), ElementsAreArray({1, 2}));
    filter.ShowQuestItem = true;
    filter.IsFilteringName = true;
    result = DecorationLists::Filter(list, filter, options);
    EXPECT_EQ(result.Shown.size(), 3u) << "an empty search narrows nothing";
    EXPECT_TRUE(result.IsActive);
}

TEST_F(DecorateCatalogueTest, ACellShowsWhereTheDecorationStands)
{
    const auto cell = New<DecorateElementViewModel>(nullptr, nullptr, nullptr);
    // UpdateElement works from DisplayObject, so the object is set first. The one cell serves all
    // the cases, and the fields checked after each call belong to the decoration shown last.
    const auto show = [&](const Ptr<IDecorationElement>& decoration) {
        cell->DisplayObject = decoration;
        cell->UpdateElement();
        return cell->State.Get();
    };
    EXPECT_EQ(show(Add({.Id = 1, .Level = 2, .IsOwned = true})), DecorateElementState::Designed);

    EXPECT_EQ(show(Add({.Id = 2, .Level = 2, .Coins = 200})), DecorateElementState::NotDesigned);
    // The price on the cell is the row's 200 coins after the rule for the player's VIP level, so
    // the test asks the same rule rather than writing down a number.
    EXPECT_EQ(cell->UnlockCost, Data->getTileWallPrice(Data->CurrentVipLevel(), 200));
    EXPECT_EQ(cell->Cost, cell->UnlockCost);
    EXPECT_FALSE(cell->IsGemUnlockItem);

    EXPECT_EQ(show(Add({.Id = 3, .Level = 13})), DecorateElementState::Locked);
    EXPECT_EQ(cell->LockMessage.Get(), "Lv.13");
    EXPECT_EQ(cell->UnlockCost, 30) << "3 levels early: 10, and 20 more";
    EXPECT_TRUE(cell->IsGemUnlockItem);

    EXPECT_EQ(show(Add({.Id = 4, .Level = 30})), DecorateElementState::Hidden) << "beyond the hide level";
}

TEST_F(DecorateCatalogueTest, ARefilledCellForgetsWhatItShowedBefore)
{
    const auto cell = New<DecorateElementViewModel>(nullptr, nullptr, nullptr);
    const auto fill = [&](const Ptr<IDecorationElement>& decoration) {
        cell->DisplayObject = decoration;
        cell->UpdateElement();
    };
    // Add returns the general decoration type; the cast gives access to Cover, whose fields are
    // changed before the cell is filled. Boutique 0 leaves the wallpaper without a boutique of its
    // own.
    const auto exclusive = [&](int id, int boutiqueId) {
        const auto entry = Add({.Id = id, .Level = 1}).Cast<QoxaWallpaper>();
        entry->Cover->BoutiqueId = boutiqueId;
        return entry;
    };
    fill(exclusive(1, 3));
    EXPECT_EQ(cell->UniqueboutiqueName.Get(), "MI");
    fill(exclusive(2, 7));
    EXPECT_EQ(cell->UniqueboutiqueName.Get(), "") << "no label of the boutique before";

    // Usable but not on the device: the download mark. Then one that the player cannot use yet.
    const auto usable = exclusive(3, 0);
    // Add wrote files for the name "wallpaper3" only, so another bundle name makes this one absent
    // from the device.
    usable->Cover->StreamingBundleFilename = "missing";
    fill(usable);
    EXPECT_TRUE(cell->IsDownloading);
    // Level 20 is above the player's 10 but below the hide level of 25. The cell still carries the
    // download mark of the wallpaper before, which this refill has to clear.
    const auto far = Add({.Id = 4, .Level = 20}).Cast<QoxaWallpaper>();
    far->Cover->StreamingBundleFilename = "missing";
    fill(far);
    EXPECT_EQ(cell->State.Get(), DecorateElementState::Hidden);
    EXPECT_FALSE(cell->IsDownloading) << "a lock, not the download mark";
}
