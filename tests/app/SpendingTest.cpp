#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/catalogue/Product.h"
#include "data/user/UserSlot.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/OutfitSlotElementViewModel.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "net/NetworkManager.h"
#include "support/FullDisk.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"

#include <gtest/gtest.h>

namespace {

/// A player with 500 coins and 30 gems, one empty order slot, and the game controller that takes the payments.
class SpendingTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Product>([](DB::Product& product) {
            product.ProductId = 700, product.Name = "Linen Shirt", product.OrderCost = 50, product.OrderTime = 600;
        });
        Add<DB::UserSlot>([](DB::UserSlot& slot) { slot.SlotId = 1; });
        Add<DB::Boutique>([](DB::Boutique& boutique) { boutique.BoutiqueId = 2, boutique.StartingCapacity = 3; });
        StartPlayer();
        Player()->UserCoin = 500;
        Player()->UserGem = 30;
        Player()->Save();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
    }

    /// What a second reader of the save finds: coins, gems, the slot's product and whether it is ready, and how many
    /// designs the player has.
    static std::string Stored()
    {
        const auto reader = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
        return reader->ExecuteScalar<std::string>(
            "select user_coin || ' ' || user_gem || ' ' || product_id || ' ' || (receive_time <= game_time) || ' ' || "
            "(select count(*) from user_unlock_item) from user_data, user_slot where slot_id = 1");
    }

    /// Pays and runs the purchase; returns what the save held while the purchase was being written, and whether the
    /// payment went through.
    std::pair<std::string, bool> Buy(CurrencyType currency, int amount, TransactionPlace place,
                                     const std::function<void()>& purchase)
    {
        std::string during;
        bool paid = false;
        Game->SpendCurrency(
            currency, amount, [&](bool answer) { paid = answer; }, place, false, {},
            [&] {
                purchase();
                during = Stored();
            });
        return {during, paid};
    }

    /// What a second reader finds by `query`, with the coins and gems before it.
    static std::string Stored(const std::string& query)
    {
        const auto reader = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
        return reader->ExecuteScalar<std::string>("select user_coin || ' ' || user_gem || ' ' || (" + query +
                                                  ") from user_data");
    }

    Handle<GameController> Game;
};

/// A stop while a design, an order or a rush is being written loses neither the payment alone nor the purchase alone:
/// until both are written, the save holds neither.
TEST_F(SpendingTest, APaymentAndWhatItBuysReachTheSaveInOneCommit)
{
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(slot);
    ASSERT_EQ(Stored(), "500 30 0 1 0");

    const auto [ordering, ordered] = Buy(CurrencyType::CURRENCY_COIN, 50, TransactionPlace::ORDER,
                                         [&] { Data->AddAsset(slot, Data->GetProduct(700)); });
    EXPECT_TRUE(ordered);
    EXPECT_EQ(ordering, "500 30 0 1 0");
    EXPECT_EQ(Stored(), "450 30 700 0 0");

    const auto [rushing, rushed] =
        Buy(CurrencyType::CURRENCY_GEM, 4, TransactionPlace::RUSH, [&] { Data->RushSlot(slot); });
    EXPECT_TRUE(rushed);
    EXPECT_EQ(rushing, "450 30 700 0 0");
    EXPECT_EQ(Stored(), "450 26 700 1 0");

    const auto [designing, designed] = Buy(CurrencyType::CURRENCY_COIN, 100, TransactionPlace::DESIGN,
                                           [&] { Data->DesignProduct(Data->GetProduct(700)); });
    EXPECT_TRUE(designed);
    EXPECT_EQ(designing, "450 26 700 1 0");
    EXPECT_EQ(Stored(), "350 26 700 1 1");
}

/// On a full disk a rush whose save fails is undone in memory as well: the gems, the slot's time and so its state are
/// as the save still has them, and once there is room again the rush can be paid for once.
TEST_F(SpendingTest, ARushThatCannotBeSavedIsUndoneInMemoryAndPaysNothing)
{
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(Buy(CurrencyType::CURRENCY_COIN, 50, TransactionPlace::ORDER, [&] {
                    Data->AddAsset(slot, Data->GetProduct(700));
                }).second);
    const float ready = slot->ReceiveTime;
    ASSERT_EQ(slot->SlotState.Get(), DB::SlotState::IsFilled);
    int announced = 0;
    const auto heard = Player()->PropertyChanged.Subscribe(
        [&](const PropertyChange& change) { announced += change.Name == "UserGem"; });

    const bool rushed = [&] {
        const FullDisk full(1000);
        return Buy(CurrencyType::CURRENCY_GEM, 4, TransactionPlace::RUSH, [&] { Data->RushSlot(slot); }).second;
    }();

    EXPECT_FALSE(rushed);
    EXPECT_EQ(Player()->UserGem, 30);
    EXPECT_EQ(slot->ReceiveTime, ready);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsFilled) << "the order is on its way again, not ready to stock";
    EXPECT_EQ(announced, 2) << "the gems went down and came back";
    EXPECT_EQ(Stored(), "450 30 700 0 0");

    EXPECT_TRUE(Buy(CurrencyType::CURRENCY_GEM, 4, TransactionPlace::RUSH, [&] { Data->RushSlot(slot); }).second);
    EXPECT_EQ(Player()->UserGem, 26);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsReady);
    EXPECT_EQ(Stored(), "450 26 700 1 0");
}

/// Listeners of a slot told of the state read back after a failed rush: one writes, on the disk that just refused,
/// and one fails (its view gone, say). The writer is told once: the take-back of its own failed write reads its rows
/// back and tells no state again. The failure stops nothing: the slot is as the save has it, what plays beside the rows
/// hears of the take-back once, and the payer hears of the failed save.
TEST_F(SpendingTest, ASlotsListenersThatWriteOrFailDuringATakeBackLeaveItWhole)
{
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(Buy(CurrencyType::CURRENCY_COIN, 50, TransactionPlace::ORDER, [&] {
                    Data->AddAsset(slot, Data->GetProduct(700));
                }).second);
    int told = 0;
    int takenBack = 0;
    const auto heard = Data->TakenBack.Subscribe([&] { ++takenBack; });
    const auto readBack = [&](const PropertyChange& change) {
        return change.Name == "SlotState" && slot->SlotState.Get() == DB::SlotState::IsFilled;
    };
    // Bounded, so that a take-back that told it again and again ends the test rather than the stack.
    const auto writer = slot->PropertyChanged.Subscribe([&](const PropertyChange& change) {
        if (!readBack(change) || ++told >= 5)
            return;
        try {
            Data->Atomically([&] {
                Player()->UserCoin += 1;
                Player()->Save();
            });
        } catch (const SQLite::SQLiteException&) {
        }
    });
    const auto failing = slot->PropertyChanged.Subscribe([&](const PropertyChange& change) {
        if (readBack(change))
            throw std::runtime_error("the slot's view is gone");
    });

    bool rushed = true;
    {
        const FullDisk full(1000);
        EXPECT_NO_THROW(
            rushed = Buy(CurrencyType::CURRENCY_GEM, 4, TransactionPlace::RUSH, [&] { Data->RushSlot(slot); }).second);
    }

    EXPECT_FALSE(rushed);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(takenBack, 1);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsFilled);
    EXPECT_EQ(Player()->UserGem, 30);
    EXPECT_EQ(Player()->UserCoin, 450);
    EXPECT_EQ(Stored(), "450 30 700 0 0");
}

/// The same for what dress-up, the map and decorate sell: each write that the purchase is made of reaches the save
/// with its payment or not at all.
TEST_F(SpendingTest, EachPurchaseReachesTheSaveWithItsPayment)
{
    struct Case {
        const char* Name;
        CurrencyType Currency;
        int Amount;
        TransactionPlace Place;
        std::function<void()> Purchase;
        std::string WhatItBought;
        std::string Before, After;
    };
    const auto data = Data;
    const Case cases[] = {
        {"an outfit slot", CurrencyType::CURRENCY_COIN, 40, TransactionPlace::OUTFIT_SLOT,
         [data] { data->CreateUserOutfitSlot(3); }, "select count(*) from user_outfit_slot where outfit_slot_id = 3",
         "500 30 0", "460 30 1"},
        {"a garment", CurrencyType::CURRENCY_GEM, 5, TransactionPlace::DRESSUP,
         [data] { data->AddUserUnlockItem(*data->GetProduct(700)); }, "select count(*) from user_unlock_item",
         "460 30 0", "460 25 1"},
        {"a boutique", CurrencyType::CURRENCY_COIN, 200, TransactionPlace::BOUTIQUE,
         [data] { data->CreateUserBoutique(2); }, "select count(*) from user_boutique where boutique_id = 2",
         "460 25 0", "260 25 1"},
        {"an expansion", CurrencyType::CURRENCY_GEM, 10, TransactionPlace::EXPAND_BOUTIQUE,
         [data] { data->BoutiqueLevelUp(1, 2); }, "select boutique_level from user_boutique where boutique_id = 1",
         "260 25 1", "260 15 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Stored(c.WhatItBought), c.Before);
        std::string during;
        bool paid = false;
        Game->SpendCurrency(
            c.Currency, c.Amount, [&](bool answer) { paid = answer; }, c.Place, false, {},
            [&] {
                c.Purchase();
                during = Stored(c.WhatItBought);
            });
        EXPECT_TRUE(paid);
        EXPECT_EQ(during, c.Before);
        EXPECT_EQ(Stored(c.WhatItBought), c.After);
    }
}

/// Tapping a locked outfit slot pays and opens it in one commit.
TEST_F(SpendingTest, ABoughtOutfitSlotIsSavedWithItsPayment)
{
    const auto slot = New<DB::OutfitSlot>();
    slot->OutfitSlotId = 4, slot->UnlockCurrencyType = "Coins", slot->UnlockAmount = 60;
    const auto cell = New<OutfitSlotElementViewModel>(slot, nullptr);
    ASSERT_TRUE(cell->IsLocked.Get());
    const Commits commits(Data);
    cell->SlotCommand.Execute();
    EXPECT_FALSE(cell->IsLocked.Get());
    EXPECT_EQ(Stored("select count(*) from user_outfit_slot where outfit_slot_id = 4"), "440 30 1");
    EXPECT_TRUE(commits.WithThePayment().contains("user_outfit_slot"));
}

}
