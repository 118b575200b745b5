#include "app/GameController.h"
#include "data/DatabaseManager.h"
#include "data/catalogue/Product.h"
#include "data/sqlite/SQLiteConnection.h"
#include "data/user/UserSlot.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkManager.h"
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

}
