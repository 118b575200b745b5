/*
 * Checks the rows of the panel that offers a winner's clothes: which lock each shows, what a tap
 * does, and how a purchase ends. The fixture picks three unlocked, priced products from the game's
 * data; a test then alters a product or the player, and only after that builds a row directly or
 * opens the panel from a list of item ids. That order matters, because the changes go into the
 * same data from which the rows are made. Taps go through the rows' commands or the visible
 * buttons, and the panel is closed at the end of the tests that open it.
 */
#include "features/contests/WinnerItemsPanelViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/economy/SpecialDealContent.h"
#include "data/user/UserData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/DressupViewModel.h"
#include "foundation/sound/SoundService.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/Widget.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "runtime/text/Strings.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gmock/gmock.h>

namespace {

using Row = WinnerItemsElementViewModel;

/// A main menu that holds the dressing room's purchases, starts nothing of a session and counts the store's openings.
class PurchasingMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;

    // Notes the currency and drops the callback, so whoever opened the store hears nothing back.
    // The gem purchase test depends on this silence.
    void ShowIapPanel(CurrencyType currency, int, Action) override { StoreOpened.push_back(currency); }
    std::vector<CurrencyType> StoreOpened;

protected:
    // Calls the base view model's step by name, which passes over the one in MainMenuViewModel.
    void OnConstructed() override { BaseViewModel::OnConstructed(); }
};

/// The panel over the game's own data, opened as the results screen opens it.
class WinnerItemsTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        // Comes first because the controller, the player and the product search below all work on
        // Data.
        StarterDataTest::SetUp();
        LinkBuiltArt();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        RunFrames(1);
        Game->EnableGameTick(false);
        ShowBackdrop();
        // A new game gives the player the clothes of her first quest, which cost nothing to design: a winner who
        // wears one shows it as hers, never at a price of nothing. At her second level more is to be had.
        Player()->UserLevel = 2;
        // Both ends of the range are included, and an id without a product is passed over.
        for (int productId = FirstStarterProductId; productId <= LastStarterProductId; ++productId)
            if (const auto product = Data->GetProduct(productId))
                Data->AddUserUnlockItem(*product);
        // Products that nothing but their level keeps from the player: not hidden, in no deal, set or quest.
        for (const auto& [id, product] : Data->ProductList()) {
            // The comparison uses the player's level, so the level has to be set before this loop.
            if (product->IsHidden || product->UnlockQuestId > 0 || product->QuestEventId > 0 ||
                product->GetMinVipLevel() > 0 || Data->GetSpecialDealContent(UnlockTypeEnum::Item, product->ItemId) ||
                Data->HasUserUnlockItem(*product) || product->UnlockLevel > Player()->UserLevel)
                continue;
            const auto item = Data->GetItem(product->ItemId);
            // Once three are found the rest of the list is skipped, so Plain holds the first three
            // matches in the list's order.
            if (!item || item->IsLimitedBrandItem || item->IsChicChoiceItem() || Plain.size() == 3)
                continue;
            // The row itself has the last word: a product counts as plain only if its row shows a
            // price and no lock message, whatever the filters above let through.
            if (const auto row = New<Row>(0, product, ""); row->lockMessage.Get().empty() && row->IsCost.Get())
                Plain.push_back(product);
        }
        // The tests index into Plain without checking its size, so a shortage has to stop them
        // here.
        ASSERT_EQ(Plain.size(), 3u);
    }

    // Each id is followed by a comma, the last one too, as in "12,34,", so the panel also has to
    // cope with an empty piece at the end.
    Ptr<WinnerItemsPanelViewModel> Open(const std::vector<Ptr<DB::Product>>& products)
    {
        std::string ids;
        for (const auto& product : products)
            ids += std::to_string(product->ItemId) + ",";
        return Show<WinnerItemsPanelViewModel>({.WinnerItemIdList = ids, .Rank = "Rank 3"});
    }

    /// Raises its unlock level above the player's.
    void LockByLevel(const Ptr<DB::Product>& product, int above) { product->UnlockLevel = Player()->UserLevel + above; }

    static constexpr int FirstStarterProductId = 13843, LastStarterProductId = 13848;

    Handle<GameController> Game;
    std::vector<Ptr<DB::Product>> Plain;
};

}

TEST_F(WinnerItemsTest, TheListReadsTheIdsInTheirOrderAndSkipsWhatItCannotRead)
{
    const auto panel = New<WinnerItemsPanelViewModel>(Data);
    // Of the five pieces, the empty one and "abc" are dropped while the list is read. The number
    // 999999 is kept as an id but yields no row, which is why three ids give two rows.
    panel->Init({.WinnerItemIdList = fmt::format("{},,abc,{},999999", Plain[1]->ItemId, Plain[0]->ItemId),
                 .PoseId = -1,
                 .ExpressionId = -1,
                 .Rank = "Rank 1"});
    EXPECT_THAT(panel->WinnerItemIdList, testing::ElementsAre(Plain[1]->ItemId, Plain[0]->ItemId, 999999));
    // The view builds the rows once its bindings are in place.
    EXPECT_EQ(panel->ItemList.Count(), 0);
    // The panel was made without a view here, so the test issues the command that builds the rows,
    // and later disposes of the panel itself.
    panel->PanelTabCommand.Execute();
    ASSERT_EQ(panel->ItemList.Count(), 2);
    EXPECT_EQ(panel->ItemList[0]->dressupObject->GetItemId(), Plain[1]->ItemId);
    EXPECT_EQ(panel->ItemList[1]->Index, 1);
    EXPECT_EQ(panel->ItemList[1]->Rank, "Rank 1");
    panel->Dispose();
}

TEST_F(WinnerItemsTest, ALevelLockedThingShowsItsEarlyPriceOnTheFirstTapAndLocksAgainWhenAnotherIsTouched)
{
    // Set before the panel opens, since the rows take their lock from the product. The player is
    // at level 2, so the product unlocks at 5 and the row reads "Lv.5".
    LockByLevel(Plain[0], 3);
    // The last is what the player has had since her first quest.
    auto worn = Plain;
    worn.push_back(Data->GetProduct(FirstStarterProductId));
    const auto panel = Open(worn);
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->ItemList.Count(), 4);
    const auto locked = panel->ItemList[0], other = panel->ItemList[1], owned = panel->ItemList[3];
    EXPECT_EQ(locked->lockMessage.Get(), fmt::format("Lv.{}", Plain[0]->UnlockLevel));
    EXPECT_TRUE(locked->Locked.Get());
    EXPECT_FALSE(locked->IsCost.Get());
    EXPECT_TRUE(other->IsCost.Get());
    EXPECT_GT(other->DiscountCost.Get(), 0);
    EXPECT_EQ(other->lockMessage.Get(), "");
    EXPECT_TRUE(owned->IsSold.Get());
    EXPECT_FALSE(owned->Locked.Get());
    Settle();
    EXPECT_TRUE(IsVisible("\"Yours\""));
    // The lock lies over the whole price in the quiet colour of what is locked, as the catalogue's does, and no rose
    // of a purchase shows around it.
    const auto lock = Scene::Find("LockedContainer"), price = Scene::Find("BuyBtn");
    ASSERT_TRUE(lock && price);
    const auto& lockArea = lock->GetComponent<Ui::Widget>()->Area();
    const auto& priceArea = price->GetComponent<Ui::Widget>()->Area();
    EXPECT_EQ(lock->GetComponent<Ui::Widget>()->GetColor(), Ui::Theme::ColorOf("mist"));
    // Two opposite corners are enough to fix an upright rectangle, so matching them shows that the
    // lock covers the price and no more. The margin allows for rounding in the layout.
    for (const int corner : {0, 2}) {
        EXPECT_LE(std::abs(lockArea.WorldCorners()[corner].X - priceArea.WorldCorners()[corner].X), 1.5f) << corner;
        EXPECT_LE(std::abs(lockArea.WorldCorners()[corner].Y - priceArea.WorldCorners()[corner].Y), 1.5f) << corner;
    }
    Shot("winner-items");

    // The first tap on a level lock buys nothing: it trades the lock for the price and makes the
    // row the panel's selected one. Selecting another row undoes this.
    locked->BuyCommand.Execute();
    EXPECT_TRUE(locked->IsCost.Get());
    EXPECT_FALSE(locked->Locked.Get());
    EXPECT_EQ(panel->SelectedElement.Get(), locked);
    Settle();
    EXPECT_TRUE(IsVisible("\"Unlock\""));

    other->SelectAssetCommand.Execute();
    EXPECT_FALSE(locked->IsCost.Get());
    EXPECT_TRUE(locked->Locked.Get());
    panel->DoClose();
    Settle();
}

TEST_F(WinnerItemsTest, ALockOfItsOwnKindKeepsALevelLockedThingFromItsEarlyPrice)
{
    LockByLevel(Plain[0], 2);
    // The product now has two locks, level and hidden. The hidden one wins, so the message is
    // "Locked" and not "Lv.4".
    Plain[0]->IsHidden = true;
    const auto panel = Open({Plain[0]});
    ASSERT_TRUE(panel);
    const auto row = panel->ItemList[0];
    EXPECT_TRUE(row->isHiddenItem);
    EXPECT_EQ(row->lockMessage.Get(), "Locked");
    // Tapped twice because on a level lock the first tap would bring up the price and the second
    // would buy. Here both must end in the same notice, with the row unchanged.
    for (int tap = 0; tap < 2; ++tap) {
        row->BuyCommand.Execute();
        RunFrames(15);
        EXPECT_TRUE(IsVisible("\"Locked Item\"")) << tap;
        EXPECT_TRUE(row->Locked.Get()) << tap;
        EXPECT_FALSE(row->IsCost.Get()) << tap;
        Tap("\"Okay\"");
        Settle();
    }
    panel->DoClose();
    Settle();
}

TEST_F(WinnerItemsTest, AVipDealThingIsLockedByTheVipLevelAloneAndNotByItsOtherLocks)
{
    Ptr<DB::Product> product;
    Ptr<DB::SpecialDealContent> deal;
    for (const auto& [id, candidate] : Data->ProductList()) {
        // The deal is fetched anew for each candidate, so after the break it belongs to the chosen
        // product. If none fits, product stays null and the assertion below ends the test before
        // the deal is used.
        deal = Data->GetSpecialDealContent(UnlockTypeEnum::Item, candidate->ItemId);
        if (deal && deal->DealContentType() == DB::SpecialDealContent::ContentType::VIP &&
            !Data->HasUserUnlockItem(*candidate)) {
            product = candidate;
            break;
        }
    }
    ASSERT_TRUE(product);
    // The loop below also tries one level less, which must not fall below zero.
    ASSERT_GT(deal->ContentDealId, 0);
    // Above the player's level and hidden: locks that the deal's VIP level takes the place of.
    LockByLevel(product, 2);
    product->IsHidden = true;
    // The deal's content id serves as the VIP level required. If it were 3, the row would be
    // locked at VIP 2 and open at VIP 3, while the message reads "VIP" in both cases.
    for (const auto& [vip, locked] : {std::pair{deal->ContentDealId - 1, true}, {deal->ContentDealId, false}}) {
        Player()->UserVIP_Level = vip;
        ASSERT_EQ(Data->CurrentVipLevel(), vip);
        const auto row = New<Row>(0, product, "");
        EXPECT_TRUE(row->isVipItem);
        EXPECT_EQ(row->vipLevel, deal->ContentDealId);
        EXPECT_EQ(row->lockMessage.Get(), "VIP");
        EXPECT_EQ(row->Locked.Get(), locked) << vip;
    }
}

TEST_F(WinnerItemsTest, OnlyWhatLiesMoreThanFifteenLevelsAheadIsOutOfReach)
{
    // At player level 2 these are unlock levels 17 and 18, one on each side of the limit. Both
    // rows are locked; only the second also refuses to show its info.
    for (const auto& [above, high] : {std::pair{15, false}, {16, true}}) {
        LockByLevel(Plain[0], above);
        const auto row = New<Row>(0, Plain[0], "Rank 1");
        EXPECT_EQ(row->IsHighLevelItem, high) << above;
        EXPECT_TRUE(row->Locked.Get()) << above;
        // Out of reach, a tap on its picture or its info does nothing.
        row->ShowInfoCommand.Execute();
        EXPECT_EQ(row->IsShowInfo.Get(), !high) << above;
    }
}

TEST_F(WinnerItemsTest, OneInfoCardIsOpenAtATimeAndNamesTheTags)
{
    const auto panel = Open(Plain);
    ASSERT_TRUE(panel);
    const auto first = panel->ItemList[0], second = panel->ItemList[1];
    first->ShowInfoCommand.Execute();
    Settle();
    EXPECT_TRUE(first->IsShowInfo.Get());
    EXPECT_TRUE(first->dressupObject->IsShowingInfo);
    const auto item = Data->GetItem(Plain[0]->ItemId);
    const std::string tags = first->InfoText();
    // The expected text is the feature tags, a space and the colour tags. Trimming removes the
    // space left over when either part is empty.
    EXPECT_EQ(tags,
              Strings::Trim(Data->GetFeatureTagNames({item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3,
                                                      item->FeatureTagId4, item->FeatureTagId5, item->FeatureTagId6}) +
                            " " + Data->GetColorTagNames({item->ColorTagId1, item->ColorTagId2, item->ColorTagId3})));
    EXPECT_THAT(tags, testing::StartsWith("#"));
    EXPECT_TRUE(IsVisible("InfoText"));
    Shot("winner-items-info");

    // Opening the second card closes the first without a hide command, so the rows must be linked
    // through their panel.
    second->ShowInfoCommand.Execute();
    EXPECT_FALSE(first->IsShowInfo.Get());
    EXPECT_TRUE(second->IsShowInfo.Get());
    second->HideInfoCommand.Execute();
    EXPECT_FALSE(second->IsShowInfo.Get());
    panel->DoClose();
    Settle();
}

TEST_F(WinnerItemsTest, InCheatModeATapExplainsNothingAndTheUnlockButtonGivesEveryRowForNothing)
{
    // Cheat mode is switched on before the panel opens, so that the panel is built with its unlock
    // button and the rows with their cheat text.
    Player()->IsCheating = true;
    LockByLevel(Plain[0], 4);
    const int coins = Player()->UserCoin, gems = Player()->UserGem;
    const auto panel = Open(Plain);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsShowUnlockButton.Get());
    const auto locked = panel->ItemList[0];
    EXPECT_THAT(locked->CheatItemInfo, testing::StartsWith(fmt::format("Lv: {} ", Plain[0]->UnlockLevel)));
    // The purchase needs a price, which a locked row does not show.
    locked->BuyCommand.Execute();
    Settle();
    EXPECT_FALSE(IsVisible("\"Okay\""));
    EXPECT_FALSE(locked->IsSold.Get());

    Tap("UnlockButton");
    Settle();
    for (const auto& row : panel->ItemList)
        EXPECT_TRUE(row->IsSold.Get()) << row->Name;
    // The unlock must reach the player's data as well as the rows, and leave both balances as they
    // were.
    EXPECT_TRUE(Data->HasUserDesignedProduct(Plain[0]->ProductId));
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Player()->UserGem, gems);
    panel->DoClose();
    Settle();
}

TEST_F(WinnerItemsTest, AnEarlyPurchaseShortOfGemsIsMadeOnceThePlayerHasThem)
{
    const auto menu = New<PurchasingMenu>(Data);
    // The purchase goes by way of the game's main menu, so the menu, the sound service and the
    // dressing room are put in place before the panel opens.
    Game->MainMenuViewModel = menu;
    Game->SoundService = New<Korrin::Services::SoundService>();
    menu->DressupViewModel = New<DressupViewModel>();
    LockByLevel(Plain[0], 3);
    Player()->UserGem = 0;
    const auto panel = Open({Plain[0]});
    ASSERT_TRUE(panel);
    const auto row = panel->ItemList[0];
    // The first tap only turns the level lock into a price in gems; the next one tries to buy.
    row->BuyCommand.Execute();
    ASSERT_TRUE(row->IsCost.Get());
    ASSERT_EQ(row->CurrencyType, CurrencyType::CURRENCY_GEM);
    // Short of gems, the store opens and the purchase never answers.
    row->BuyCommand.Execute();
    Settle();
    EXPECT_FALSE(row->IsSold.Get());
    EXPECT_THAT(menu->StoreOpened, testing::ElementsAre(CurrencyType::CURRENCY_GEM));

    // The gems are handed over directly, as if bought in the store. The same row must accept a new
    // attempt although the earlier one got no answer, and the balance must then drop below what
    // was given.
    Player()->UserGem = row->DiscountCost + 1000;
    row->BuyCommand.Execute();
    Settle();
    EXPECT_TRUE(row->IsSold.Get());
    EXPECT_LT(Player()->UserGem, row->DiscountCost + 1000);
    panel->DoClose();
    Settle();
}
