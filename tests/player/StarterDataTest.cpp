#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "runtime/ObservableList.h"
#include "support/game/PlayerDataTest.h"

TEST_F(StarterDataTest, ANewPlayerCanAffordAFirstOrderInAFurnishedBoutique)
{
    ASSERT_FALSE(Data->UserFurnitureList().empty());
    for (const auto& piece : Data->UserFurnitureList())
        EXPECT_TRUE(piece->Furniture);
    EXPECT_FALSE(Data->GetUserCharacterWornItemList(Data->GetUserCharacterByCharacterId(1)).empty());
    EXPECT_FALSE(Data->UserUnlockCharacterDict().empty());
    EXPECT_EQ(Data->GetSlotListByBoutiqueId(1).at(0)->SlotState.Get(), DB::SlotState::Empty);
    EXPECT_TRUE(std::ranges::any_of(Data->ProductList().Values(), [&](const auto& product) {
        return !Data->IsLocked(*product) && Data->CanSpendCoin(product->DesignCost + product->OrderCost);
    }));
}
