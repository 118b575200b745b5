#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "device/RemoteConfig.h"
#include "device/RewardedVideo.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/DesignPopupViewModel.h"
#include "features/orders/catalogue/ProductElementViewModel.h"
#include "features/orders/catalogue/ProductSorting.h"
#include "features/store/AdsManager.h"
#include "net/NetworkManager.h"
#include "runtime/Collections.h"
#include "runtime/io/File.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "support/game/PlayerDataTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ProductCellTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
    }

    Ptr<DB::Product> AddProduct(int id, int boutiqueId, int designCost = 200)
    {
        return Add<DB::Product>([&](DB::Product& product) {
            product.ProductId = id;
            product.Name = fmt::format("Product {}", id);
            product.BoutiqueId = boutiqueId;
            product.UnlockLevel = 1;
            product.DesignCost = designCost;
            product.OrderCost = 50;
        });
    }
};

}

TEST_F(ProductCellTest, AReusedCellShowsNothingOfTheProductBefore)
{
    // A cell of the list is filled again for each product that scrolls into it.
    const auto cell =
        New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{});
    const struct {
        int BoutiqueId;
        const char* Code;
    } cases[] = {{2, "LV"}, {9, ""}, {5, "NY"}, {-1, ""}, {1, "SF"}, {6, ""}};
    int id = 1;
    for (const auto& [boutiqueId, code] : cases) {
        cell->UpdateAsset(AddProduct(id++, boutiqueId), false);
        EXPECT_EQ(cell->UniqueboutiqueName, code) << boutiqueId;
        EXPECT_EQ(cell->QuestEventEndTime, DateTime()) << "no event quest";
    }
}

TEST_F(ProductCellTest, TheCatalogueListsWhatThePlayerHasFirstAndLeavesOutWhatShouldNotShow)
{
    // At level 1. What is owned comes first, then what can be designed now, then what a level or a quest holds back.
    const struct {
        const char* Name;
        int UnlockLevel;
        int OrderTime;
        bool IsOwned;
        bool IsHidden;
        bool IsDaily;
        int UnlockQuestId;
    } rows[] = {
        {"new", 1, 300, false, false, false, 0},     {"owned", 1, 100, true, false, false, 0},
        {"above", 5, 50, false, false, false, 0},    {"hidden", 1, 10, false, true, false, 0},
        {"daily", 1, 10, false, false, true, 0},     {"owned daily", 1, 200, true, false, true, 0},
        {"by quest", 1, 10, false, false, false, 5}, {"hidden above", 3, 10, false, true, false, 0},
    };
    std::vector<Ptr<DB::Product>> products;
    int id = 1;
    for (const auto& row : rows) {
        const auto product = Add<DB::Product>([&](DB::Product& each) {
            each.ProductId = id, each.ItemId = 500 + id, each.Name = row.Name, each.UnlockLevel = row.UnlockLevel;
            each.OrderTime = row.OrderTime, each.IsHidden = row.IsHidden, each.UnlockQuestId = row.UnlockQuestId;
            each.DailyLimitedDate = row.IsDaily ? DateTime(2030, 5, 17, 0, 0, 0) : DateTime();
        });
        ++id;
        if (row.IsOwned)
            Data->AddUserUnlockItem(*product);
        products.push_back(product);
    }
    const auto names = [](const std::vector<Ptr<DB::Product>>& sorted) {
        return Mapped(sorted, [](const auto& product) { return product->Name; });
    };
    const std::vector<std::string> expected{"owned", "owned daily", "new", "by quest", "above"};
    for (const AssetSortOrder order : {AssetSortOrder::TimeAscending, AssetSortOrder::LevelAscending})
        EXPECT_EQ(names(SortProducts(products, order)), expected) << static_cast<int>(order);
    EXPECT_EQ(ListingOf(*products[2]), ProductListing::Locked);
    EXPECT_EQ(ListingOf(*products[3]), ProductListing::Unlisted);
    EXPECT_EQ(ListingOf(*products[5]), ProductListing::Available);
}

// Each order's keys and its ties: designed first, then the key, then the id the key's way; the orders it does not know
// keep the input order; the level orders merge what is locked in.
TEST_F(ProductCellTest, EachSortOrderHasItsKeysAndBreaksTiesByTheId)
{
    // At level 1. Designed: 3 and 4 (owned) and 9 (owned, level 5). Not designed: 1, 2 and 5, one priced 4 gems (300
    // coins) and one 250 coins. Locked: 7 (level 3), 8 (level 2).
    const struct {
        int Id;
        int UnlockLevel;
        int OrderTime;
        int DesignCost;
        int GemDesignCost;
        bool IsOwned;
    } rows[] = {
        {5, 1, 60, 250, 0, false}, {4, 1, 30, 0, 0, true},  {3, 1, 30, 0, 0, true},   {7, 3, 10, 0, 0, false},
        {1, 1, 60, 100, 4, false}, {8, 2, 10, 0, 0, false}, {2, 1, 90, 50, 0, false}, {9, 5, 20, 0, 0, true},
    };
    std::vector<Ptr<DB::Product>> products;
    for (const auto& row : rows) {
        const auto product = Add<DB::Product>([&](DB::Product& each) {
            each.ProductId = row.Id, each.ItemId = 600 + row.Id, each.UnlockLevel = row.UnlockLevel;
            each.OrderTime = row.OrderTime, each.DesignCost = row.DesignCost, each.GemDesignCost = row.GemDesignCost;
            each.OrderCost = 10 * row.Id;
        });
        if (row.IsOwned)
            Data->AddUserUnlockItem(*product);
        products.push_back(product);
    }
    // At level 3, 7 and 8 are within reach: the level orders put what is within reach first, by level down in the
    // descending one, and what is above after it, by level up.
    const struct {
        AssetSortOrder Order;
        int Level;
        std::vector<int> Ids;
    } cases[] = {
        {AssetSortOrder::TimeAscending, 1, {9, 3, 4, 1, 5, 2, 8, 7}},
        {AssetSortOrder::TimeDescending, 1, {4, 3, 9, 2, 5, 1, 8, 7}},
        {AssetSortOrder::CostAscending, 1, {3, 4, 9, 2, 5, 1, 8, 7}},
        {AssetSortOrder::CostDescending, 1, {9, 4, 3, 1, 5, 2, 8, 7}},
        {AssetSortOrder::LevelAscending, 1, {3, 4, 1, 2, 5, 8, 7, 9}},
        {AssetSortOrder::LevelAscending, 3, {3, 4, 1, 2, 5, 8, 7, 9}},
        {AssetSortOrder::LevelDescending, 3, {7, 8, 3, 4, 1, 2, 5, 9}},
        {AssetSortOrder::VipLevelAscending, 1, {5, 4, 3, 1, 2, 9, 8, 7}},
        {AssetSortOrder::AreaDescending, 1, {5, 4, 3, 1, 2, 9, 8, 7}},
    };
    for (const auto& [order, level, ids] : cases) {
        Player()->UserLevel = level;
        EXPECT_EQ(Mapped(SortProducts(products, order), [](const auto& product) { return product->ProductId; }), ids)
            << static_cast<int>(order) << " at level " << level;
    }
}

TEST_F(ProductCellTest, TheDesignPopupShowsTheDiscountTheProductCarries)
{
    // The discount was granted on the catalogue's cell; the popup shows it and leaves it on the product.
    const auto product = AddProduct(1, 0, 200);
    product->DiscountVideo = 0.5f;
    const auto popup = New<DesignPopupViewModel>();
    popup->SetProduct(product);
    EXPECT_EQ(popup->DesignCost.Get(), 100);
    EXPECT_FLOAT_EQ(product->DiscountVideo, 0.5f);

    const auto other = AddProduct(2, 0, 300);
    other->DiscountVideo = 0.8f;
    popup->SetProduct(other);
    EXPECT_EQ(popup->DesignCost.Get(), 240) << "each product keeps its own factor";
    EXPECT_FLOAT_EQ(product->DiscountVideo, 0.5f);
    EXPECT_TRUE(popup->UpdateByDiscountVideo.Get());

    // A design that costs nothing has nothing to cut: its price is plain, whatever factor the product carries; one of
    // a single coin is cut to nothing, and shows the cut.
    const auto free = AddProduct(3, 0, 0), single = AddProduct(4, 0, 1);
    free->DiscountVideo = single->DiscountVideo = 0.7f;
    popup->SetProduct(free);
    EXPECT_EQ(popup->DesignCost.Get(), 0);
    EXPECT_FALSE(popup->UpdateByDiscountVideo.Get());
    popup->SetProduct(single);
    EXPECT_EQ(popup->DesignCost.Get(), 0);
    EXPECT_TRUE(popup->UpdateByDiscountVideo.Get());
}

namespace {

/// The same with a game controller, whose remote configuration has no discount key.
class DiscountVideoTest : public ProductCellTest {
protected:
    void SetUp() override
    {
        ProductCellTest::SetUp();
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->FirebaseRemoteConfigService = New<FirebaseRemoteConfigService>();
    }

    static void WatchToTheEnd() { AdsManager::UpdateDressupElementUnlockPriceEvent.Raise(); }

    Handle<GameController> Game;
};

}

TEST_F(DiscountVideoTest, AVideoCountsOnlyForTheProductItWasStartedFor)
{
    const auto first = AddProduct(1, 0);
    const auto second = AddProduct(2, 0);
    first->DiscountVideo = 0.7f;
    second->DiscountVideo = 0.6f;
    const auto popup = New<DesignPopupViewModel>();
    int discounted = 0;
    const Subscription heard = popup->Discounted.Subscribe([&] { ++discounted; });

    // Started for the first product, left unwatched; the popup moves on to the second.
    popup->SetProduct(first);
    popup->PlayDiscountVideoCommand.Execute();
    popup->SetProduct(second);
    WatchToTheEnd();
    EXPECT_EQ(discounted, 0);
    EXPECT_FLOAT_EQ(first->DiscountVideo, 0.7f);
    EXPECT_FLOAT_EQ(second->DiscountVideo, 0.6f);

    // Pressed twice, watched once: the discount lands once.
    popup->PlayDiscountVideoCommand.Execute();
    popup->PlayDiscountVideoCommand.Execute();
    WatchToTheEnd();
    EXPECT_EQ(discounted, 1);

    // A closed popup hears nothing of a later reward from another screen.
    popup->PlayDiscountVideoCommand.Execute();
    popup->SetProduct(nullptr);
    WatchToTheEnd();
    EXPECT_EQ(discounted, 1);
}

TEST_F(DiscountVideoTest, ACellsVideoCountsOnceAndOnlyForTheProductItShows)
{
    const auto first = AddProduct(1, 0);
    const auto second = AddProduct(2, 0);
    first->DiscountVideo = 0.7f;
    second->DiscountVideo = 0.6f;
    const auto cell =
        New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{});
    cell->UpdateAsset(first, false);
    int fills = 0;
    const Subscription filled = cell->Product.Watch([&] { ++fills; });

    // Pressed twice, watched once: one discount, one refresh. Without the remote factor the price is not cut.
    cell->PlayDiscountVideoCommand.Execute();
    cell->PlayDiscountVideoCommand.Execute();
    WatchToTheEnd();
    EXPECT_EQ(fills, 1);
    EXPECT_FLOAT_EQ(first->DiscountVideo, 0.0f);

    // Started for the first product and left unwatched while the cell scrolled on to the second.
    cell->PlayDiscountVideoCommand.Execute();
    cell->UpdateAsset(second, false);
    fills = 0;
    WatchToTheEnd();
    EXPECT_EQ(fills, 0);
    EXPECT_FLOAT_EQ(second->DiscountVideo, 0.6f);
}

// The gem unlock of a locked product offers a video that would lower its price, where videos are on, one is ready, the
// price is not cut yet and the factor cuts it.
TEST_F(DiscountVideoTest, AnUnlockOffersItsVideoOnlyWhereOneIsOnAndWouldCutThePrice)
{
    const auto product = AddProduct(1, 0);
    product->UnlockLevel = 3;
    const auto cell =
        New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{});
    cell->UpdateAsset(product, false);
    ASSERT_GT(cell->UnlockWithGemsCost, 0);
    Game->GetObject()->AddComponent<newframework::NetworkManager>();
    RewardedVideo::SetPlayer([](const std::function<void(bool)>&) {});
    RewardedVideo::Initialize();
    RunFrames(2);
    const struct {
        const char* Enabled;
        const char* Factor;
        float Granted;
        bool IsReady;
        const char* Caption;
    } cases[] = {
        {"1", "0.7", 0, true, "Get 30% off"}, {"1", "0.25", 0, true, "Get 75% off"}, {"0", "0.7", 0, true, nullptr},
        {"1", "0", 0, true, nullptr},         {"1", "-0.5", 0, true, nullptr},       {"1", "0.7", 0.5f, true, nullptr},
        {"1", "0.7", 0, false, nullptr},
    };
    for (const auto& [enabled, factor, granted, isReady, caption] : cases) {
        RemoteConfig::SetDefaults(
            Json::Table({{"enable_discount_video", enabled}, {"discount_video_parameter", factor}}), [] {});
        if (!isReady)
            RewardedVideo::SetPlayer(nullptr);
        product->DiscountVideo = granted;
        const std::string name = fmt::format("{} {} {} {}", enabled, factor, granted, isReady);
        cell->Refresh();
        EXPECT_FALSE(cell->ShowDiscountVideoButton.Get()) << "a fill withdraws the offer: " << name;
        cell->ShowUnlockButtons(true);
        ASSERT_TRUE(cell->ShowUnlockWithGemsButton.Get()) << name;
        EXPECT_EQ(cell->ShowDiscountVideoButton.Get(), caption != nullptr) << name;
        if (caption) {
            EXPECT_EQ(cell->DiscountVideoText.Get(), caption) << name;
            EXPECT_DOUBLE_EQ(cell->DiscountVideoParameter, std::stod(factor)) << name;
        }
        cell->ShowUnlockButtons(false);
        EXPECT_FALSE(cell->ShowDiscountVideoButton.Get()) << "it goes with the unlock button: " << name;
    }
    // Watched, the cut is granted and the offer goes for good.
    RemoteConfig::SetDefaults(Json::Table({{"enable_discount_video", "1"}, {"discount_video_parameter", "0.7"}}),
                              [] {});
    RewardedVideo::SetPlayer([](const std::function<void(bool)>&) {});
    product->DiscountVideo = 0;
    cell->ShowUnlockButtons(true);
    ASSERT_TRUE(cell->ShowDiscountVideoButton.Get());
    cell->PlayDiscountVideoCommand.Execute();
    WatchToTheEnd();
    EXPECT_FLOAT_EQ(product->DiscountVideo, 0.7f);
    EXPECT_FALSE(cell->ShowDiscountVideoButton.Get());
    cell->ShowUnlockButtons(true);
    EXPECT_FALSE(cell->ShowDiscountVideoButton.Get());
    RewardedVideo::SetPlayer(nullptr);
}

// Every screen still waiting on a discount video is paid by the next one watched to its end, each once.
TEST_F(DiscountVideoTest, TheNextVideoWatchedPaysEveryCellAndPopupThatAskedSinceTheLast)
{
    Game->GetObject()->AddComponent<newframework::NetworkManager>();
    RewardedVideo::SetPlayer([](const std::function<void(bool)>&) {});
    RewardedVideo::Initialize();
    RunFrames(2);
    RemoteConfig::SetDefaults(Json::Table({{"enable_discount_video", "1"}, {"discount_video_parameter", "0.7"}}),
                              [] {});
    std::vector<Ptr<DB::Product>> products;
    std::vector<Ptr<ProductElementViewModel>> cells;
    for (int id = 1; id <= 3; ++id) {
        products.push_back(AddProduct(id, 0));
        products.back()->UnlockLevel = 3;
        cells.push_back(
            New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{}));
        cells.back()->UpdateAsset(products.back(), false);
    }
    const int uncut = cells[0]->UnlockWithGemsCost;
    const auto designed = AddProduct(4, 0, 200);
    const auto popup = New<DesignPopupViewModel>();
    popup->SetProduct(designed);
    int discounted = 0;
    const Subscription heard = popup->Discounted.Subscribe([&] { ++discounted; });

    // The first cell asks, closes its video early, and the catalogue moves the unlock offer to the second, which is
    // refilled while its video plays. The third asks and is then reused for another product. The popup asks twice.
    cells[0]->ShowUnlockButtons(true);
    cells[0]->PlayDiscountVideoCommand.Execute();
    cells[0]->ShowUnlockButtons(false);
    cells[1]->ShowUnlockButtons(true);
    cells[1]->PlayDiscountVideoCommand.Execute();
    cells[1]->Refresh();
    cells[1]->ShowUnlockButtons(true);
    cells[2]->PlayDiscountVideoCommand.Execute();
    const auto reused = AddProduct(5, 0);
    cells[2]->UpdateAsset(reused, false);
    popup->PlayDiscountVideoCommand.Execute();
    popup->PlayDiscountVideoCommand.Execute();
    WatchToTheEnd();

    for (int index : {0, 1}) {
        EXPECT_FLOAT_EQ(products[index]->DiscountVideo, 0.7f) << index;
        EXPECT_LT(cells[index]->UnlockWithGemsCost, uncut) << index;
        EXPECT_FALSE(cells[index]->ShowDiscountVideoButton.Get()) << index;
    }
    EXPECT_FALSE(cells[0]->ShowUnlockWithGemsButton.Get()) << "its offer had moved on";
    EXPECT_TRUE(cells[1]->ShowUnlockWithGemsButton.Get());
    EXPECT_FLOAT_EQ(products[2]->DiscountVideo, 0) << "its cell shows another product now";
    EXPECT_FLOAT_EQ(reused->DiscountVideo, 0);
    EXPECT_FLOAT_EQ(designed->DiscountVideo, 0.7f);
    EXPECT_EQ(popup->DesignCost.Get(), 140);
    EXPECT_EQ(discounted, 1);
    RewardedVideo::SetPlayer(nullptr);
}

// A cell is locked by what holds the product back, not by the state it shows, and an empty one stays locked.
TEST_F(ProductCellTest, ACellIsLockedUntilThePlayerHasTheProductOrMeetsItsLevelsAndQuest)
{
    const auto cell =
        New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{});
    cell->Refresh();
    EXPECT_TRUE(cell->Locked.Get()) << "empty";
    const struct {
        int UnlockLevel, MinVipLevel;
        bool IsUnlocked, IsLocked;
    } cases[] = {
        {1, 0, false, false}, {3, 0, false, true}, {1, 2, false, true}, {3, 0, true, false}, {1, 2, true, false},
    };
    int id = 1;
    for (const auto& [unlockLevel, minVipLevel, isUnlocked, isLocked] : cases) {
        const auto product = AddProduct(id++, 0);
        product->UnlockLevel = unlockLevel, product->MinVipLevel = minVipLevel;
        if (isUnlocked)
            Data->AddUserUnlockItem(*product);
        cell->UpdateAsset(product, false);
        EXPECT_EQ(cell->Locked.Get(), isLocked)
            << fmt::format("level {} VIP {} unlocked {}", unlockLevel, minVipLevel, isUnlocked);
    }
}

namespace {

/// Products 1 to 4 have items whose pictures are on the device, so that their cells show them.
class ShownProductCellTest : public ProductCellTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (int id = 1; id <= 4; ++id) {
            const auto item = Add<DB::Item>([&](DB::Item& each) {
                each.ItemId = ItemIdOf(id), each.AssetType = "json", each.AppLibraryJsonAssetId = ItemIdOf(id);
            });
            const std::filesystem::path picture = Paths()->GetStreamingAssetsPath(item->Thumbnail());
            std::filesystem::create_directories(picture.parent_path());
            File::WriteAllText(picture.string(), "picture");
        }
        StartPlayer();
    }

    static int ItemIdOf(int productId) { return 700 + productId; }
};

}

TEST_F(ShownProductCellTest, ACellTellsWhichPriceAVideoHasCutAndForgetsItForTheNextProduct)
{
    // At level 1: a product of level 1 is to be designed, one of level 3 is locked and could be unlocked with gems.
    const auto cell =
        New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{});
    const struct {
        int UnlockLevel;
        float DiscountVideo;
        bool IsDesignCut, IsUnlockCut;
    } cases[] = {{1, 0.5f, true, false}, {1, 0, false, false}, {3, 0.5f, false, true}, {3, 0, false, false}};
    int id = 1;
    for (const auto& [unlockLevel, discount, isDesignCut, isUnlockCut] : cases) {
        const auto product = AddProduct(id, 1);
        product->ItemId = ItemIdOf(id++);
        product->UnlockLevel = unlockLevel;
        product->DiscountVideo = discount;
        cell->UpdateAsset(product, false);
        ASSERT_EQ(cell->State, unlockLevel == 1 ? ProductElementViewModel::ProductState::NotDesigned
                                                : ProductElementViewModel::ProductState::Locked)
            << id;
        EXPECT_EQ(cell->UpdateByDesignDiscountVideo.Get(), isDesignCut) << id;
        EXPECT_EQ(cell->UpdateByOrderDiscountVideo.Get(), isUnlockCut) << id;
        const int cut = isDesignCut ? cell->OrderCost : isUnlockCut ? cell->UnlockWithGemsCost : 0;
        EXPECT_EQ(cell->DiscountVideoNewCost, cut) << id;
    }
}

TEST_F(ShownProductCellTest, ANewOrLimitedProductWearsItsBadgeOnItsDesignOfferUntilItIsDesigned)
{
    // At level 1: level 1 is to be designed, level 2 is locked; a designed product can be ordered.
    const auto cell =
        New<ProductElementViewModel>(ProductElementViewModel::Callback{}, ProductElementViewModel::Callback{});
    // Designing marks the item, so a designed case comes after the others of its item.
    const struct {
        int Item, Tag, UnlockLevel;
        bool IsDesigned;
        bool IsNew, IsDesignNew, IsLimited, IsDesignLimited;
    } cases[] = {
        {1, 116, 1, false, false, true, false, false}, {1, 116, 1, true, true, false, false, false},
        {2, 118, 1, false, false, false, false, true}, {2, 118, 1, true, false, false, true, false},
        {3, 116, 2, false, true, false, false, false}, {4, 118, 2, false, false, false, true, false},
        {4, 0, 1, false, false, false, false, false},
    };
    // The catalogue is read whole at the start: the products are there before the game starts again.
    int id = 1;
    for (const auto& each : cases)
        Add<DB::Product>([&](DB::Product& product) {
            product.ProductId = id++, product.Name = "Product", product.ItemId = ItemIdOf(each.Item);
            product.UnlockLevel = each.UnlockLevel;
        });
    Reopen();
    StartPlayer();
    std::vector<Ptr<DB::Product>> products;
    for (int each = 1; each < id; ++each)
        products.push_back(Data->GetProduct(each));
    auto product = products.begin();
    for (const auto& [itemOf, tag, unlockLevel, isDesigned, isNew, isDesignNew, isLimited, isDesignLimited] : cases) {
        const auto item = Data->GetItem(ItemIdOf(itemOf));
        ASSERT_TRUE(item);
        item->FeatureTagId6 = tag;
        if (isDesigned)
            Data->AddUserUnlockItem(**product);
        cell->UpdateAsset(*product++, false);
        const std::string name = fmt::format("tag {} level {} designed {}", tag, unlockLevel, isDesigned);
        EXPECT_EQ(cell->IsNewItem, isNew) << name;
        EXPECT_EQ(cell->IsDesignNewItem, isDesignNew) << name;
        EXPECT_EQ(cell->IsTimeLimited, isLimited) << name;
        EXPECT_EQ(cell->IsDesignTimeLimited, isDesignLimited) << name;
    }
}
