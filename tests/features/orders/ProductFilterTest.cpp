#include "features/orders/catalogue/ProductFilter.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "features/orders/ProductFacts.h"
#include "player/FilterParm.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

namespace {

/// Five products of items 1 to 5 at level 1, the fourth of level 9, the fifth hidden; the fourth is new, the first
/// time-limited. Deal 30 gives items 4 and 2, deal 20 gives item 2 and the player's VIP level 3 gives item 1; deal 40
/// gives item 5 and deal 50 an item that no product has.
class ProductFilterTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const int id : {1, 2, 3, 4, 5}) {
            Add<DB::Item>([&](auto& item) {
                item.ItemId = id, item.ItemName = "Item " + std::to_string(id);
                // The locked fourth is new; the first, which can be ordered, is time-limited.
                item.FeatureTagId1 = id == 4 ? 116 : id == 1 ? 118 : 0;
            });
            Add<DB::Product>([&](auto& product) {
                product.ProductId = 100 + id, product.ItemId = id, product.UnlockLevel = id == 4 ? 9 : 1;
                product.IsHidden = id == 5;
            });
        }
        // Props 7 and 8 are green: the first stands in a category of clothes, the second among the props'.
        for (const auto& [id, category] : std::vector<std::pair<int, int>>{{7, 30}, {8, 55}}) {
            Add<DB::Props>(
                [&](auto& props) { props.PropsId = id, props.CategoryId = category, props.ColorTagId1 = Green; });
            Add<DB::Product>([&](auto& product) {
                product.ProductId = 100 + id, product.PropsId = id, product.CategoryId = category;
                product.BrandId = 2, product.UnlockLevel = 1;
            });
        }
        Add<DB::Product>([](auto& product) {
            product.ProductId = 109, product.CategoryId = 55, product.BrandId = 2, product.UnlockLevel = 1;
        });
        for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{
                 {20, "Garden Party"}, {30, "Night Out"}, {40, "Secret"}, {50, "Elsewhere"}})
            Add<DB::SpecialDeal>([&](auto& deal) { deal.SpecialDealId = id, deal.DealName = name; });
        int contentId = 0;
        for (const auto& [deal, item, type] : std::vector<std::tuple<int, int, std::string>>{{30, 4, "special_deal"},
                                                                                             {30, 2, "special_deal"},
                                                                                             {20, 2, "special_deal"},
                                                                                             {3, 1, "vip"},
                                                                                             {40, 5, "special_deal"},
                                                                                             {50, 9, "special_deal"}})
            Add<DB::SpecialDealContent>([&](auto& content) {
                content.SpecialDealContentId = ++contentId, content.ContentDealId = deal;
                content.ContentTypeName = type, content.UnlockType = "item", content.UnlockId = item;
            });
        StartPlayer();
        for (const int id : {101, 102, 103, 104, 105})
            Products.push_back(Data->GetProduct(id));
    }

    static constexpr int Green = 5;
    std::vector<Ptr<DB::Product>> Products;
};

// A product's colours are read by its own category, from its item or, for the props' categories, from its props; a
// brand or category is known only from an item or props, so a product with neither passes no such choice.
TEST_F(ProductFilterTest, TheFacetsAreReadWhereTheProductsCategorySays)
{
    const std::vector<Ptr<DB::Product>> products{Data->GetProduct(107), Data->GetProduct(108), Data->GetProduct(109)};
    FilterOptions options;
    options.FilterColorDict.Add(Green, "Green");
    options.FilterBrandList = {2};
    const auto passing = [&](const Ptr<FilterParm>& record) {
        std::vector<int> ids;
        for (const auto& product : products)
            if (ProductFilter(record, options).Passes(*product))
                ids.push_back(product->ProductId);
        return ids;
    };
    const auto byColour = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    byColour->ColorIdDict.Add(Green, "Green");
    EXPECT_THAT(passing(byColour), testing::ElementsAre(108)) << "category 30 reads its colours from an item";
    const auto byBrand = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    byBrand->BrandIdList = {2};
    EXPECT_THAT(passing(byBrand), testing::ElementsAre(107, 108));
}

// A group offers the categories and brands of its products' props and items: a product with neither offers none.
TEST_F(ProductFilterTest, CategoriesAndBrandsAreOfferedFromPropsAndItems)
{
    const auto offered = ProductFilter::OptionsOf({Data->GetProduct(109)}, true, true);
    EXPECT_TRUE(offered.FilterBrandList.empty());
    EXPECT_TRUE(offered.FilterCategoryList.empty());
    const auto withProps = ProductFilter::OptionsOf({Data->GetProduct(107), Data->GetProduct(109)}, true, true);
    EXPECT_THAT(withProps.FilterBrandList, testing::ElementsAre(2));
    EXPECT_THAT(withProps.FilterCategoryList, testing::ElementsAre(30));
    EXPECT_TRUE(ProductFilter::OptionsOf({Data->GetProduct(107)}, false, false).FilterBrandList.empty());

    // With both, either one's category or brand lets it pass.
    Data->GetProduct(108)->ItemId = 1;
    FilterOptions options;
    options.FilterCategoryList = {55};
    options.FilterBrandList = {2};
    const auto byBoth = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    byBoth->CategoryIdList = {55};
    byBoth->BrandIdList = {2};
    EXPECT_TRUE(ProductFilter(byBoth, options).Passes(*Data->GetProduct(108)));
    EXPECT_THAT(ProductFilter::OptionsOf({Data->GetProduct(108)}, true, true).FilterBrandList,
                testing::ElementsAre(0, 2));
}

// The filter offers the special deals that give the group's items, by name, those of the products that can be ordered
// first and then those of the locked ones, each once; a VIP level's gifts and a hidden product's deal are no choice.
// A chosen deal keeps the products whose items it gives, and only while the group offers it under its name.
TEST_F(ProductFilterTest, TheDealsOfTheGroupsItemsAreOfferedAndFilterItsProducts)
{
    const FilterOptions options = ProductFilter::OptionsOf(Products, false, false);
    EXPECT_THAT(options.FilterDealDict.Keys(), testing::ElementsAre(30, 20));
    EXPECT_EQ(options.FilterDealDict.at(30), "Night Out");
    EXPECT_EQ(options.FilterDealDict.at(20), "Garden Party");
    EXPECT_EQ(ProductFilter::OptionsOf({Products[3]}, false, false).FilterDealDict.Keys(), std::vector<int>{30});

    const auto passing = [&](const ProductFilter& filter) {
        std::vector<int> ids;
        for (const auto& product : Products)
            if (filter.Passes(*product))
                ids.push_back(product->ProductId);
        return ids;
    };
    const auto record = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    record->DealIdDict.Add(30, "Night Out");
    EXPECT_THAT(passing(ProductFilter(record, options)), testing::ElementsAre(102, 104));
    EXPECT_THAT(passing(ProductFilter(record, ProductFilter::OptionsOf({Products[0]}, false, false))),
                testing::ElementsAre(101, 102, 103, 104, 105))
        << "a deal that the group does not offer filters nothing";
    record->DealIdDict = {};
    record->DealIdDict.Add(20, "Another name");
    EXPECT_THAT(passing(ProductFilter(record, options)), testing::ElementsAre(101, 102, 103, 104, 105));
}

}

// The card's information reads the same tags: a product of props shows them only in the props' categories.
TEST_F(ProductFilterTest, TheCardsTagsAreThoseOfTheItemOrOfPropsInTheirCategories)
{
    EXPECT_EQ(ProductFacts::InfoTags(*Data->GetProduct(101)), Data->GetItem(1));
    EXPECT_EQ(ProductFacts::InfoTags(*Data->GetProduct(108)), Data->GetProps(8));
    EXPECT_FALSE(ProductFacts::InfoTags(*Data->GetProduct(107)));
    EXPECT_FALSE(ProductFacts::InfoTags(*Data->GetProduct(109)));
}

// "New" and "time-limited" head the features in the order the filter meets them, those that can be ordered first.
TEST_F(ProductFilterTest, NewAndTimeLimitedLeadInTheOrderMet)
{
    EXPECT_THAT(ProductFilter::OptionsOf(Products, false, false).FilterFeatureDict.Keys(),
                testing::ElementsAre(118, 116));
    EXPECT_THAT(ProductFilter::OptionsOf({Products[3], Products[1]}, false, false).FilterFeatureDict.Keys(),
                testing::ElementsAre(116));
}

// An order time on the bound of two ranges offers both; one inside a range offers that one.
TEST_F(ProductFilterTest, AnOrderTimeOnTheBoundOfTwoRangesOffersBoth)
{
    const std::pair<int, std::vector<std::string>> cases[] = {
        {900, {"0 - 15 m", "15 - 30 m"}}, {899, {"0 - 15 m"}}, {901, {"15 - 30 m"}}, {3600, {"0.5 - 1 h", "1 - 2 h"}}};
    for (const auto& [seconds, ranges] : cases) {
        Products[0]->OrderTime = seconds;
        EXPECT_EQ(ProductFilter::OptionsOf({Products[0]}, false, false).FilterTimeDict.Keys(), ranges) << seconds;
    }
}

// A search for ids by comma, a range of ids by hyphen, one id, or a name; a text with a hyphen that is no range is a
// name, and no text keeps everything. Asked for with no text, the search keeps everything and still tells of a filter.
TEST(ProductSearch, FindsIdsRangesOrNamesAndKeepsAllForNoText)
{
    const auto record = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    record->IsFilteringName = true;
    const auto nameOf = [](int id) {
        return id == 11 ? "Mint Tee" : id == 13 ? "TEE Dress" : id == 12 ? "T-Shirt" : "Skirt";
    };
    const auto all = [] {
        std::vector<int> ids;
        for (int id = 9; id <= 21; ++id)
            ids.push_back(id);
        return ids;
    }();
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"12,15", {12, 15}}, {"12, 15", {12, 15}},
        {"12,tee", {12}},    {"10-20", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"20-10", {}},       {"-5", {}},
        {"t-shirt", {12}},   {"14", {14}},
        {"tee", {11, 13}},   {"", all},
    };
    for (const auto& [text, kept] : cases) {
        record->FilteringName = text;
        EXPECT_EQ(Filter(all, [&](int id) { return record->MatchesSearch(id, nameOf(id)); }), kept) << text;
    }
    record->FilteringName.clear();
    EXPECT_TRUE(ProductFilter(record, {}).IsRestricting());
}

// A brand that the group does not offer neither empties the list nor counts as a filter; hiding both what the player
// owns and what she does not leaves nothing, and says so.
TEST_F(ProductFilterTest, AnUnofferedBrandIsNoFilterAndHidingOwnedAndNotOwnedLeavesNothing)
{
    const FilterOptions options = ProductFilter::OptionsOf(Products, true, true);
    const auto passing = [&](const ProductFilter& filter) {
        return static_cast<int>(std::ranges::count_if(Products, [&](const auto& p) { return filter.Passes(*p); }));
    };
    const auto byBrand = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    byBrand->BrandIdList = {7};
    EXPECT_FALSE(ProductFilter(byBrand, options).IsRestricting());
    EXPECT_EQ(passing(ProductFilter(byBrand, options)), 5);
    const auto neither = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    neither->ShowOwned = neither->ShowNotOwn = false;
    Data->AddUserUnlockItem(*Products[0]);
    EXPECT_TRUE(ProductFilter(neither, options).IsRestricting());
    EXPECT_EQ(passing(ProductFilter(neither, options)), 0);
}
