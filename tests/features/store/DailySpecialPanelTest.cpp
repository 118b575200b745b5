/*
 * Checks the daily special panel first as a bare view model and then as a screen that can be
 * tapped. The data fixture writes products into the save, starts the player and then fixes the
 * server's day; a test builds its view model only after that. The screen fixture runs the same
 * steps, then adds a controller with its services and a backdrop. The tests read the cells from
 * the panel's list, which a tab command refills, while videos reach the panel through an event
 * that the dress-up screen hears too.
 */
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/DressupViewModel.h"
#include "features/orders/UnlockPopupViewModel.h"
#include "features/store/AdsManager.h"
#include "features/store/DailySpecialPanelViewModel.h"
#include "features/store/DealPictures.h"
#include "foundation/sound/SoundService.h"
#include "foundation/time/GameTime.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "net/NetworkManager.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using Tab = DailySpecialPanelTab;

const DateTime Today(2030, 5, 17, 10);

/// Products 1 to 6 may be drawn for sale; products 11 and on are today's own, or another day's.
class DailySpecialPanelTest : public PlayerDataTest {
protected:
    // Item and product get the same id, so the item ids read back from a panel can be compared
    // with the product ids added here. With the day left out, DateTime::MinValue() marks a product
    // that belongs to no day. Rows go in before StartPlayer, so a test with products of its own
    // calls this ahead of Start.
    void AddProduct(int id, int coins, int gems = 0, DateTime day = DateTime::MinValue(), bool video = false)
    {
        Add<DB::Item>([&](auto& row) { row.ItemId = id, row.BrandId = 1; });
        Add<DB::Product>([&](auto& row) {
            row.ProductId = id, row.ItemId = id, row.DesignCost = coins, row.GemDesignCost = gems, row.UnlockLevel = 1,
            row.DailyLimitedDate = day, row.IsVideoAdsItem = video;
        });
    }

    // Ids run from 11 to 10 + todaysOwn: five gives 11 to 15, and zero leaves no product dated
    // today. The count must stay below 20, or the range meets product 30.
    void Start(int todaysOwn)
    {
        // Six undated products are two more than the sale tab shows, so its limit of four can be
        // seen to act.
        for (int id = 1; id <= 6; ++id)
            AddProduct(id, 90);
        for (int id = 11; id < 11 + todaysOwn; ++id)
            AddProduct(id, 200, 0, Today.Date());
        AddProduct(30, 200, 0, Today.AddDays(1).Date());
        StartPlayer();
        Vessa::GameTime::SetStartGameServerTime(Today);
    }

    static std::vector<int> ItemIds(const DailySpecialPanelViewModel& panel)
    {
        std::vector<int> ids;
        for (const auto& cell : panel.ItemList.Items())
            ids.push_back(cell->DressupObject.Get()->GetItemId());
        return ids;
    }
};

/// The panel on the screen, over the main menu's place.
class DailySpecialPanelScreen : public ScreenTest, public DailySpecialPanelTest {
protected:
    void SetUp() override
    {
        // This override hides the inherited set-up, so the data fixture's is called by name, and
        // first, because the rows added below go into the save it prepares.
        DailySpecialPanelTest::SetUp();
        Add<DB::GeneralConfig>(
            [](auto& row) { row.GeneralConfigId = 900, row.Key = "UnlockLevelDailySpecial", row.Value = "4"; });
        Start(2);
        // The day's backgrounds, as shipped.
        const std::string folder = Vessa::IO::StoragePath::Instance()->StreamingAssetsPath();
        for (const auto* name :
             {DailySpecialPanelViewModel::DAILY_SPECIAL_BG, DailySpecialPanelViewModel::ON_SALE_BG}) {
            const std::string file = Path::Join(folder, "Images/2x", name);
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            File::WriteAllBytes(file, Base64::Decode(OnePixelPng));
        }
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->SoundService = New<Korrin::Services::SoundService>();
        Game->DailySpecialFeature = true;
        Player()->UserLevel = 6;
        ShowBackdrop();
    }

    // Looked up again on each call, so a test sees the present state after screens have opened and
    // closed. Null when nothing under the UI root has that name; the root itself must already
    // exist.
    static Handle<Ui::Picture> Background()
    {
        const auto picture = Scene::Find("UI Root (UI)")->GetTransform()->FindDescendant("BGTexture");
        return picture ? picture->GetObject()->GetComponent<Ui::Picture>() : nullptr;
    }

    Handle<GameController> Game;
};

TEST_F(DailySpecialPanelTest, TheTabsShowTodaysOwnItemsAllAndAtMostFourOnSale)
{
    Start(5);
    const auto panel = New<DailySpecialPanelViewModel>();
    // The flag is static and belongs to no single panel: it is up once a panel is constructed, and
    // Dispose has to lower it again.
    EXPECT_TRUE(DailySpecialPanelViewModel::IsShowing);
    EXPECT_TRUE(panel->EnableDailySpecialTab);

    panel->PanelTabCommand.Execute(Value(Tab::DAILY_SPECIAL));
    EXPECT_EQ(panel->DailySpecialTab.Get(), Tab::DAILY_SPECIAL);
    EXPECT_EQ(ItemIds(*panel), (std::vector{11, 12, 13, 14, 15})) << "another day's item is not today's";
    EXPECT_EQ(panel->BackgroundTextureName.Get(), "Images/2x/DailySpecial/daily_special_bg.png");

    panel->PanelTabCommand.Execute(Value(Tab::ON_SALE));
    const auto onSale = ItemIds(*panel);
    ASSERT_EQ(onSale.size(), 4u);
    for (const int id : onSale)
        EXPECT_LE(id, 6) << "only items drawn for the day are on sale";
    EXPECT_EQ(panel->BackgroundTextureName.Get(), "Images/2x/DailySpecial/on_sale_bg.png");

    panel->PanelTabCommand.Execute(Value(Tab::NONE));
    // No tab means no cells, but the background of the last real tab stays.
    EXPECT_EQ(panel->ItemList.Count(), 0);
    EXPECT_EQ(panel->BackgroundTextureName.Get(), "Images/2x/DailySpecial/on_sale_bg.png");
    panel->Dispose();
    EXPECT_FALSE(DailySpecialPanelViewModel::IsShowing);
}

TEST_F(DailySpecialPanelTest, WithoutItemsOfTodayOnlyThePanelOpensOnSale)
{
    Start(0);
    const auto panel = New<DailySpecialPanelViewModel>();
    EXPECT_FALSE(panel->EnableDailySpecialTab);
    panel->PanelTabCommand.Execute(Value(Tab::DAILY_SPECIAL));
    EXPECT_EQ(panel->ItemList.Count(), 0);
    panel->Dispose();
}

TEST_F(DailySpecialPanelTest, ACellAsksTheWholePriceForTodayOnlyAndTheDaysCutOnSale)
{
    AddProduct(40, 90);
    AddProduct(41, 0, 20);
    AddProduct(42, 0);
    AddProduct(43, 0, 0, DateTime::MinValue(), true);
    Start(0);
    int videos = 0;
    const auto cell = [&](int id, bool todayOnly) {
        return New<DailySpecialElementViewModel>(nullptr, nullptr, Data->GetProduct(id), todayOnly, nullptr,
                                                 [&](const auto&) { ++videos; });
    };
    const auto onSale = cell(40, false);
    const int percent = onSale->Discount;
    EXPECT_TRUE(percent >= 10 && percent <= 70 && percent % 5 == 0) << percent;
    EXPECT_EQ(onSale->Cost.Get(), 90);
    // Dividing by 100.0 keeps the half, and nearbyint in the default rounding mode takes a half to
    // the even number: a cut of 25 gives 67.5 and so 68, a cut of 15 gives 76.5 and so 76.
    EXPECT_EQ(onSale->DiscountCost.Get(), static_cast<int>(std::nearbyint((100 - percent) * 90 / 100.0)));
    EXPECT_EQ(onSale->Currency.Get(), CurrencyType::CURRENCY_COIN);
    EXPECT_TRUE(onSale->IsCostItem());

    const auto todayOnly = cell(40, true);
    EXPECT_EQ(todayOnly->DiscountCost.Get(), 90) << "no cut for an item of today only";
    EXPECT_EQ(cell(41, true)->Currency.Get(), CurrencyType::CURRENCY_GEM);

    const auto free = cell(42, false);
    EXPECT_TRUE(free->IsFree && free->IsFreeItem());
    EXPECT_EQ(free->DiscountCost.Get(), 0);

    const auto video = cell(43, false);
    // Both its prices are zero, as for product 42, so the video flag alone keeps it from counting
    // as free.
    EXPECT_TRUE(video->IsVideoAdsItem && !video->IsFreeItem() && !video->IsCostItem());
    video->BuyCommand.Execute();
    EXPECT_EQ(videos, 1) << "a video item is had by its video, never bought";
    EXPECT_FALSE(video->IsSold);
}

/// A cell that counts what it is given.
class CountingCell : public DailySpecialElementViewModel {
public:
    explicit CountingCell(Ptr<IDressupObject> object)
        : DailySpecialElementViewModel(nullptr, nullptr, std::move(object), true, nullptr, nullptr)
    {
    }
    // Replaces the purchase with a counter, so a test can see how often a cell was paid.
    void OnBuyItem(int) override { ++Bought; }
    int Bought = 0;
};

TEST_F(DailySpecialPanelTest, AWatchedVideoPaysOnceAndOnlyTheScreenThatOwnsTheCell)
{
    Start(1);
    // The dress-up screen's view model lives beside the panel and hears the same videos.
    const auto dressup = New<DressupViewModel>();
    dressup->Init();
    const auto panel = New<DailySpecialPanelViewModel>();
    panel->Init();
    const auto own = New<CountingCell>(Data->GetProduct(11));
    // Being in this list is what makes the cell the panel's own. The stranger is built on the same
    // product 11, so it is the cell that decides, not its product.
    panel->ItemList.Reset({own});
    const auto stranger = New<CountingCell>(Data->GetProduct(11));

    AdsManager::UnlockDailyItemEvent.Raise("", 0, own);
    EXPECT_EQ(own->Bought, 1);
    AdsManager::UnlockDailyItemEvent.Raise("", 0, stranger);
    EXPECT_EQ(stranger->Bought, 0) << "neither screen owns it";
    // An event without a cell has to pass both listeners; getting beyond this line is the check.
    AdsManager::UnlockDailyItemEvent.Raise("", 0, nullptr);

    panel->Dispose();
    AdsManager::UnlockDailyItemEvent.Raise("", 0, own);
    EXPECT_EQ(own->Bought, 1) << "a closed panel hears no more videos";
    dressup->Dispose();
}

}

// A screen that comes over the panel, as the unlock of an item bought in it does, takes the panel's background away
// while the panel is out of sight; the panel has it back when it shows again, not only at the next change of tab.
TEST_F(DailySpecialPanelScreen, ThePanelHasItsBackgroundBackWhenAScreenOverItCloses)
{
    ASSERT_TRUE(Show<DailySpecialPanelViewModel>());
    Play("run 1");
    ASSERT_TRUE(Background() && Background()->MainTexture()) << "today's own background";

    Show<UnlockPopupViewModel>({.Name = "Tea Dress", .CanWearItem = true});
    // Three seconds give the popup time to close without a tap; the assert below makes sure that
    // it did before the background is judged.
    Play("run 3");
    Settle();
    ASSERT_TRUE(BaseViewModel::GetVisibleViewModel().As<DailySpecialPanelViewModel>()) << "the unlock closed itself";
    EXPECT_TRUE(Background()->MainTexture());
}

// A tapped item is worn, and its mark is the teal disc with its tick that every dress-up card shows.
TEST_F(DailySpecialPanelScreen, AWornItemsMarkCarriesItsTick)
{
    ASSERT_TRUE(Show<DailySpecialPanelViewModel>());
    Play("run 1");
    EXPECT_FALSE(IsVisible("ItemGrid/000/AssetButton/WornSprite"));
    Tap("ItemGrid/000/AssetButton");
    Play("run 0.5");
    ASSERT_TRUE(IsVisible("ItemGrid/000/AssetButton/WornSprite"));
    const auto mark = Scene::Find("UI Root (UI)")->GetTransform()->FindDescendant("WornSprite");
    ASSERT_TRUE(mark);
    // The disc alone would already pass the visibility check, so the tick is sought by its sprite
    // name, and it must be active together with its parents.
    const auto sprites = mark->GetObject()->GetComponentsInChildren<Ui::Sprite>(false);
    EXPECT_TRUE(std::ranges::any_of(sprites, [](const Handle<Ui::Sprite>& sprite) {
        return sprite->SpriteName() == "check" && sprite->GetObject()->IsActiveInHierarchy();
    })) << "a bare disc";
    Shot("daily-special-worn");
}
