/*
 * Checks how the player's data is set up, cached and loaded again. The fixture adds a small game
 * to the base data; StartPlayer or Init then fills the save, and Reopen drops what is in memory so
 * that the next checks meet what was really stored. Several tests change the tables by SQL behind
 * the caches to tell a cached answer from a fresh one. The last ones let the main thread work, or
 * the database close, before FinishPreload has been called.
 */
#include "data/boutique/BoutiqueDefaultFurniture.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/Slot.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/CharacterItem.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/catalogue/Product.h"
#include "data/quests/Slide.h"
#include "data/quests/Slideshow.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserProduct.h"
#include "data/user/UserSlot.h"
#include "data/user/UserTask.h"
#include "data/user/UserUnlockCharacter.h"
#include "data/user/UserUnlockItem.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "player/ProfilerConnection.h"
#include "runtime/Collections.h"
#include "runtime/ObservableList.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"

namespace {

// The smallest game that gives a new player something of each kind: an item to wear, a slot,
// furniture, and two customers. Character 2 starts deactivated and gets an unlock row at set-up,
// while character 3 waits for level 2 and gets none.
class Startup : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Item>([](auto& row) { row.ItemId = 5; });
        Add<DB::CharacterItem>([](auto& row) { row.CharacterId = 1, row.ItemId = 5; });
        Add<DB::Character>(
            [](auto& row) { row.CharacterId = 2, row.CharacterType = "customer", row.StartDeactivated = true; });
        Add<DB::Character>([](auto& row) { row.CharacterId = 3, row.CharacterType = "customer", row.SpawnLevel = 2; });
        Add<DB::Slot>([](auto& row) { row.SlotId = 1, row.BoutiqueId = 1; });
        Add<DB::Furniture>([](auto& row) { row.FurnitureId = 9; });
        // Two default rows of the same furniture become two placed pieces but a single inventory
        // row with quantity 2.
        for (int piece = 0; piece < 2; ++piece)
            Add<DB::BoutiqueDefaultFurniture>([](auto& row) { row.BoutiqueId = 1, row.FurnitureId = 9; });
    }
};

using StartupThreads = Startup;
using Outfits = PlayerDataTest;
using Dialogs = PlayerDataTest;

}

TEST_F(Dialogs, SlidesComeInOrderOnceAndCrossPromotionsOnlyUnderNegativeIds)
{
    const int intro = Add<DB::Slideshow>([](auto& row) { row.Code = "intro"; })->SlideshowId;
    const int other = intro + 1;
    // The ids and the order run in opposite directions, so the answer 2, 1 can only come from
    // sorting by Order.
    for (const auto& [id, order] : {std::pair(1, 2), {2, 1}})
        Add<DB::Slide>([&](auto& row) { row.SlideId = id, row.SlideshowId = intro, row.Order = order; });
    EXPECT_EQ(Data->GetSlideShowIdByCode("intro"), intro);
    EXPECT_EQ(Data->GetSlideShowIdByCode("outro"), -1);
    EXPECT_FALSE(Data->GetSlideshow(0));
    EXPECT_EQ(Data->GetSlideshow(intro)->Code, "intro");

    const auto slideIds = [&](int slideshowId) {
        return Mapped(Data->GetSlideListBySlideshowId(slideshowId), &DB::Slide::SlideId);
    };
    EXPECT_EQ(slideIds(intro), (std::vector{2, 1}));
    EXPECT_TRUE(slideIds(other).empty());
    // The list of this slideshow was asked for while it was empty, and that answer stays: a slide
    // added later does not show up.
    Add<DB::Slide>([&](auto& row) { row.SlideId = 3, row.SlideshowId = other; });
    EXPECT_TRUE(slideIds(other).empty());

    const RowList<DB::Slide> promoted{New<DB::Slide>()};
    // An id that is not negative is ignored, so the slides of the intro stay as the game data has
    // them.
    Data->AddSlideListForCrossPromo(intro, promoted);
    EXPECT_EQ(slideIds(intro), (std::vector{2, 1}));
    Data->AddSlideListForCrossPromo(-2, promoted);
    EXPECT_EQ(Data->GetSlideListBySlideshowId(-2), promoted);

    EXPECT_FALSE(UserDataService::CanPlayDialog(0));
    EXPECT_TRUE(UserDataService::CanPlayDialog(12));
    EXPECT_FALSE(Data->GetTask(404));
    EXPECT_FALSE(Data->HasTask(404));
}

TEST_F(Outfits, AreLookedForAgainUntilSomeCharacterHasOne)
{
    Add<DB::Item>([](auto& row) { row.ItemId = 5; });
    // An empty answer is not kept, so the row added next is found without a restart.
    EXPECT_TRUE(Data->GetItemListForCharacter(1).empty());

    Add<DB::CharacterItem>([](auto& row) { row.CharacterId = 1, row.ItemId = 5; });
    EXPECT_EQ(Data->GetItemListForCharacter(1), RowList<DB::Item>{Data->GetItem(5)});
    // Once an outfit has been found the cache answers, and deleting the table's rows no longer
    // changes the result.
    Database->Connection()->Execute("delete from character_item");
    EXPECT_EQ(Data->GetItemListForCharacter(1).size(), 1u);
}

TEST_F(Outfits, SlotsAreLookedForAgainUntilTheGameHasSome)
{
    EXPECT_TRUE(Data->GetOutfitSlotList().empty());
    Add<DB::OutfitSlot>([](auto& row) { row.OutfitSlotId = 3, row.UnlockAmount = 20; });
    EXPECT_EQ(Data->GetOutfitSlotByOutfitSlotId(3)->UnlockAmount, 20);
    // As with the outfits, only a filled list is kept, and it outlives the rows it was read from.
    Database->Connection()->Execute("delete from outfit_slot");
    EXPECT_EQ(Data->GetOutfitSlotList().size(), 1u);
}

TEST_F(Startup, ANewPlayerIsSetUpOnceAndTheCachesAgreeWithTheSave)
{
    // The second round starts from the save that the first one left. Equal numbers in both show
    // that nothing is granted twice: a repeated set-up would give 4 pieces of furniture instead of
    // 2.
    for (int launch = 0; launch < 2; ++launch) {
        StartPlayer();
        EXPECT_EQ(Player()->UserCoin, 100);
        EXPECT_EQ(Player()->UserMaxKey, 12);
        EXPECT_EQ(Data->UserSlotList().Count(), 1);
        EXPECT_EQ(Data->UserBoutiqueList().at(0)->RackCapacity, 3);
        EXPECT_EQ(Data->UserFurnitureList().size(), 2u);
        // This compares pointers: the player's piece must refer to the very object that the lookup
        // returns.
        EXPECT_EQ(Data->UserFurnitureList().at(0)->Furniture, Data->GetFurniture(9));
        EXPECT_EQ(Data->GetUserFurnitureInventory(9)->Quantity, 2);
        EXPECT_EQ(Data->GetUserCharacterWornItemList(Data->GetUserCharacterByCharacterId(1)).at(0)->ItemId, 5);
        EXPECT_EQ(Data->UserUnlockCharacterDict().Keys(), std::vector{2});
        EXPECT_EQ(Data->getUserUnlockCharacterByUnlockId(2)->State, DB::UserUnlockCharacter::Deactivated);
        Reopen();
    }
}

TEST_F(Startup, AFailedSetUpLeavesNothingInTheSave)
{
    // Without character 1 the set-up throws partway.
    Database->Connection()->Execute("delete from character where character_id = 1");
    EXPECT_THROW(Data->Init(), NullError);
    // Reopening discards the objects in memory, so the zero coins and the missing furniture are
    // those of the save. A set-up that succeeds gives 100 coins.
    Reopen();
    EXPECT_EQ(Player()->UserCoin, 0);
    EXPECT_FALSE(Data->Table<DB::UserFurniture>().Any());
}

TEST_F(Startup, TransactionsWaitForTheConnectionAndNoneRunsTwice)
{
    // With no connection set, transactions are queued instead of run, which is why the string is
    // still empty below.
    Data->SetConnection(nullptr);
    std::string ran;
    Data->Connection()->RunInTransaction([&] { ran += 'a'; });
    Data->Connection()->RunInTransaction([] { throw StateError("failed"); });
    Data->Connection()->RunInTransaction([&] { ran += 'b'; });
    EXPECT_TRUE(Data->GetItem(5));
    EXPECT_EQ(ran, "");
    // Meanwhile a query finds nothing, and a write of its own fails.
    EXPECT_TRUE(Data->Connection()->Query("select * from item").empty());
    EXPECT_THROW(Data->Connection()->Execute("delete from item"), NotSupportedError);

    // Setting the connection runs the queue, and the exception of the second transaction comes out
    // of this call. The next call carries on with what is left. The result would be "aab" if the
    // first ran again and "a" if the failure lost the third.
    EXPECT_THROW(Data->SetConnection(Database->Connection()), StateError);
    Data->SetConnection(Database->Connection());
    EXPECT_EQ(ran, "ab");
}

TEST_F(Startup, AProfiledConnectionSavesEverythingAndListsTheTablesReadWhileLogging)
{
    const auto profiler = New<ProfilerConnection>(Database->Connection());
    Data->SetConnection(profiler);
    // The item table is counted before the log starts and the slot table after it stops, so
    // neither may appear in the list, while character must.
    Data->Table<DB::Item>().Count();
    Data->StartLog();
    Data->Table<DB::Character>().Count();
    Data->StopLog();
    Data->Table<DB::Slot>().Count();
    // A grouped change made while profiling reaches the save at once.
    Data->Atomically([&] { Data->AddUserUnlockItem(UnlockTypeEnum::Pose, 4); });

    const std::string path = DataFolder() + "/TableAccess.txt";
    profiler->ListAccess(path);
    const std::string listed = File::ReadAllText(path);
    EXPECT_THAT(listed, testing::StartsWith("\nTable Access:character\nLocation:"));
    EXPECT_THAT(listed, testing::Not(testing::HasSubstr("Access:item")));
    EXPECT_THAT(listed, testing::Not(testing::HasSubstr("Access:slot")));
    // The plain connection is put back before the check, so the row is looked up without the
    // profiler in between.
    Data->SetConnection(Database->Connection());
    EXPECT_TRUE(Data->Table<DB::UserUnlockItem>().Where(&DB::UserUnlockItem::UnlockId, 4).Any());
}

TEST_F(Startup, ACacheThatFailedIsBuiltAgain)
{
    // Renaming the table makes the item cache fail while it is being built.
    Database->Connection()->Execute("alter table item rename to hidden");
    Data->StartThreadedPreInit();
    // Waiting here makes sure that the preload has met the missing table before the name is
    // restored. The failure does not come out as an exception; the item is just not found.
    Data->FinishPreload();
    EXPECT_FALSE(Data->GetItem(5));

    Database->Connection()->Execute("alter table hidden rename to item");
    // The failed cache was not kept as an empty one, so this request builds it from the restored
    // table.
    EXPECT_EQ(Data->GetItemListForCharacter(1), RowList<DB::Item>{Data->GetItem(5)});
}

TEST_F(Startup, LoadingMendsWhatTheGameDataOrTheClockHasLeftBehind)
{
    StartPlayer();
    // Neither slot 77 nor product 404 exists in the game data.
    Add<DB::UserSlot>([](auto& row) { row.SlotId = 77, row.ProductId = 404; });
    Add<DB::UserProduct>([](auto& row) { row.ProductId = 404; });
    Add<DB::UserUnlockItem>([](auto& row) {
        row.UnlockType = "pose", row.UnlockId = 3, row.DressupLastUpdateGameTime = DateTime::MaxValue();
    });
    // Only the task id is given, so the assist count is left to whatever the column holds by
    // default, and loading must turn it into 0.
    Database->Connection()->Execute("insert into user_task (task_id) values (1)");
    Reopen();
    StartPlayer();

    // The two are slot 1 from the set-up and slot 77, whose lost product was cleared. Slot 77
    // keeps its row but is not listed for a boutique.
    EXPECT_EQ(Data->Table<DB::UserSlot>().Where(&DB::UserSlot::ProductId, 0).Count(), 2);
    EXPECT_EQ(Data->GetSlotListByBoutiqueId(1).size(), 1u);
    EXPECT_TRUE(Data->GetSlotListByBoutiqueId(2).empty());
    EXPECT_FALSE(Data->Table<DB::UserProduct>().Any());
    // The time in the far future is pulled back to now. The exact comparison relies on the clock
    // standing still during the test.
    EXPECT_EQ(Data->Table<DB::UserUnlockItem>().First()->DressupLastUpdateGameTime.Get(), Clock::UtcNow());
    EXPECT_TRUE(Data->Table<DB::UserTask>().Where(&DB::UserTask::SuccessAssistTaskCount, 0).Any());
}

TEST_F(Startup, ReadingAnotherPlayersSaveLeavesOursAlone)
{
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 5);
    const auto theirSave = New<SQLite::SQLiteConnection>(DataFolder() + "/theirs.db", true);
    theirSave->CreateTable<DB::UserUnlockItem>();
    theirSave->Execute("insert into user_unlock_item (unlock_type, unlock_id) values ('pose', 1)");
    // Making a second service must not replace the one that Instance returns, nor send its reads
    // to our save.
    const auto theirs = New<UserDataService>();
    theirs->SetConnection(theirSave);

    EXPECT_TRUE(theirs->HasUserUnlockItem(UnlockTypeEnum::Pose, 1));
    EXPECT_EQ(UserDataService::Instance(), Data);
    EXPECT_EQ(Data->Table<DB::UserUnlockItem>().First()->UnlockId, 5);
}

TEST_F(StartupThreads, ThePreloadAndTheMainThreadShareOneObjectForEachRow)
{
    // The 300 ids from 100 to 399 give 900 rows, stored with one commit, and the preload has them
    // all to read on each launch.
    Database->Connection()->RunInTransaction([&] {
        for (int id = 100; id < 400; ++id) {
            Add<DB::Item>([&](auto& row) { row.ItemId = id; });
            Add<DB::Product>([&](auto& row) { row.ProductId = id, row.ItemId = id; });
            Add<DB::UserUnlockItem>([&](auto& row) { row.UnlockType = "item", row.UnlockId = id; });
        }
    });
    StartPlayer();

    for (int launch = 0; launch < 10; ++launch) {
        Reopen();
        Data->Init();
        Data->SetGameTime(10);
        // From here to FinishPreload the main thread reads and writes while the preload may still
        // be running.
        const auto product = Data->GetProduct(399);
        const auto slot = Data->GetUserSlot(1);
        Data->Connection()->RunInTransaction([&] {
            EXPECT_TRUE(Data->HasUserUnlockItem(*product));
            Data->AddUserUnlockCharacter(50 + launch);
            // The lambda is called on the spot, so BuyFurniture receives the new piece and not a
            // function.
            Data->BuyFurniture([] {
                auto piece = New<DB::UserFurniture>();
                piece->FurnitureId = 9;
                return piece;
            }());
        });
        Data->FinishPreload();

        // The objects fetched during the preload must be the ones the finished caches hold. A
        // second object for the same row would fail these pointer comparisons.
        EXPECT_EQ(Data->GetProductByItemId(399), product);
        EXPECT_EQ(Data->GetUserSlot(1), slot);
        // StartPlayer leaves one unlock row and two pieces, and each launch adds one of both:
        // launch 0 ends with 2 and 3, launch 9 with 11 and 12.
        EXPECT_EQ(std::ssize(Data->UserUnlockCharacterDict()), 2 + launch);
        EXPECT_EQ(std::ssize(Data->UserFurnitureList()), 3 + launch);
    }
}

TEST_F(StartupThreads, ClosingDuringThePreloadIsSafe)
{
    StartPlayer();
    for (int launch = 0; launch < 10; ++launch) {
        Reopen();
        Data->Init();
        // FinishPreload is left out on purpose of the case, so Disconnect meets a preload that may
        // be halfway. There is nothing to compare; the test passes when all ten rounds end without
        // an exception, a crash or a hang.
        Database->Disconnect();
    }
}
