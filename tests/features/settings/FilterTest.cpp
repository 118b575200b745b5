#include "data/catalogue/ColorTag.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/settings/filter/FilterViewModel.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

class FilterTest : public ScreenTest, public StarterDataTest {
protected:
    Ptr<FilterViewModel> Open()
    {
        FilterOptions options{.FilterTimeDict = FilterParm::TimeRange(), .FilterBrandList = {1, 9999}};
        for (const int id : {1, 2, 3, 4})
            options.FilterColorDict[id] = Data->GetColorTag(id)->DisplayName;
        return Show<FilterViewModel>({FilterPosition::OrderView, FilterListType::Other, options});
    }

    Ptr<FilterParm> Record() const { return Data->OrderFilterParm; }
};

TEST_F(FilterTest, TapsEditTheRecordAndAResetReplacesIt)
{
    ShowBackdrop();
    const auto panel = Open();
    EXPECT_EQ(Mapped(panel->Collection, [](const auto& row) { return row->FilterDetail; }),
              (std::vector<std::string>{"Feature", "Color", "Owned", "Time", "Brand", "Quest", "Search"}));
    EXPECT_FALSE(IsVisible("ResetFilterButton"));

    const std::string third = Data->GetColorTag(3)->DisplayName;
    Play(fmt::format("tap \"Time\"\ntap \"0 - 15 m\"\ntap \"Brand\"\ntap \"Color\"\ntap \"{}\"\nrun 0.5", third));
    Shot("filter");
    EXPECT_EQ(Record()->TimeDict.at("0 - 15 m"), (TimeBounds{0, 900}));
    EXPECT_TRUE(Record()->ColorIdDict.contains(3));

    Tap("CloseButton");
    Settle();
    const auto reopened = Open();
    EXPECT_EQ(reopened->SubElementCollection[0]->FilterDetail, third);
    // The search waits for Return; an empty text asks nothing.
    Play("tap \"Search\"\ntap Input\ntype Tea\nrun 0.5");
    EXPECT_FALSE(Record()->IsFilteringName);
    Play("key Return\nrun 0.5");
    EXPECT_EQ(Record()->FilteringName, "tea");
    EXPECT_TRUE(Record()->IsFilteringName);
    // A new text while it searches turns the search off, keeping the text; the next one turns it on again.
    const auto search = reopened->SubElementCollection[0];
    search->SelectTaskCommand.Execute(std::string("tee"));
    EXPECT_FALSE(Record()->IsFilteringName);
    EXPECT_EQ(Record()->FilteringName, "tee");
    search->SelectTaskCommand.Execute(std::string("tee"));
    EXPECT_TRUE(Record()->IsFilteringName);

    Tap("ResetFilterButton");
    EXPECT_FALSE(Record()->IsFilteringName || Record()->ColorIdDict.contains(3));
    EXPECT_EQ(Record()->SelectedElement, "Search");
}

// The field takes a search text of any length, and hands it over whole.
TEST_F(FilterTest, ALongSearchTextIsSearchedWhole)
{
    ShowBackdrop();
    Open();
    const std::string text = "a very long name of a dress that runs past forty letters";
    Play(fmt::format("tap \"Search\"\ntap Input\ntype {}\nkey Return\nrun 0.5", text));
    EXPECT_EQ(Record()->FilteringName, text);
    EXPECT_TRUE(Record()->IsFilteringName);
}

TEST_F(FilterTest, TheOptionsOfAGroupFadeInOverASecond)
{
    ShowBackdrop();
    Open();
    const auto options = Scene::Find("SubElementScrollView")->GetComponent<Ui::ScrollView>()->GetPanel();
    Play("tap \"Color\"\nrun 0.05");
    EXPECT_EQ(options->Alpha(), 0);
    Play("run 0.45");
    EXPECT_GT(options->Alpha(), 0.2f);
    EXPECT_LT(options->Alpha(), 0.95f) << "half a second into the fade";
    Play("run 0.7");
    EXPECT_EQ(options->Alpha(), 1);
}

TEST(FilterSearch, GoesByIdsOrByName)
{
    FilterParm filter(FilterParm::FilterTypeEnum::ORDER);
    filter.IsFilteringName = true;
    // A hyphen without a number on either side is no range: the text is looked for in the names, as a word is.
    const std::tuple<const char*, bool, bool> searches[] = {
        {"7", true, true},      {"8", false, false},   {"3,x,7", true, true},    {"5-9", true, true},
        {"7-7", true, true},    {"8-9", false, false}, {"9-5", false, false},    {"5-9-1", true, true},
        {"12-", false, false},  {"-9", false, false},  {"-", true, false},       {"a-line", true, false},
        {"dress", true, false}, {"gown", false, true}, {"ng-gown", false, false}};
    for (const auto& [text, dress, gown] : searches) {
        filter.FilteringName = text;
        EXPECT_EQ(filter.MatchesSearch(7, "A-Line Dress"), dress) << text;
        EXPECT_EQ(filter.MatchesSearch(7, "Evening Gown"), gown) << text;
    }
}

TEST_F(FilterTest, ATickOfAnOptionTheRecordHoldsAlreadyTakesItBack)
{
    const auto panel = Open();
    const std::string first = Data->GetColorTag(1)->DisplayName;
    for (const bool enable : {true, true}) {
        panel->OnTagSelected(first, FilterSubListType::Color, enable);
        panel->OnTagSelected("0 - 15 m", FilterSubListType::Time, enable);
        panel->OnTagSelected("9999", FilterSubListType::Brand, enable);
    }
    EXPECT_FALSE(Record()->ColorIdDict.contains(1));
    EXPECT_FALSE(Record()->TimeDict.contains("0 - 15 m"));
    EXPECT_TRUE(Record()->BrandIdList.empty());
    EXPECT_FALSE(panel->ResetFilterButtonEnabled.Get());

    panel->OnTagSelected("9999", FilterSubListType::Brand, true);
    panel->OnTagSelected("9999", FilterSubListType::Brand, false);
    panel->OnTagSelected("9999", FilterSubListType::Brand, false);
    EXPECT_TRUE(Record()->BrandIdList.empty()) << "an untick never adds";
    panel->ResetFilter();
    EXPECT_EQ(Record()->FilterType, FilterParm::FilterTypeEnum::ORDER);
}

// A category's picture is a white shape, as a feature's icon is: on the white row it takes the colour of the text, or
// it would not show. A brand's picture keeps its own colours.
TEST_F(FilterTest, ACategorysPictureTakesTheColourOfTheText)
{
    ShowBackdrop();
    const FilterOptions options{.FilterCategoryList = {1, 2}, .FilterBrandList = {1}};
    Show<FilterViewModel>({FilterPosition::OrderView, FilterListType::AllFashion, options});
    const auto tintOfFirst = [] {
        const auto picture = Scene::Find("SubElementCollectionView/000/Picture");
        EXPECT_TRUE(picture && picture->IsActiveInHierarchy());
        return picture ? picture->GetComponent<Ui::Widget>()->GetColor() : Color();
    };
    Play("tap \"Category\"\nrun 0.5");
    EXPECT_EQ(tintOfFirst(), Ui::Theme::ColorOf("mute"));
    Play("tap \"Brand\"\nrun 0.5");
    EXPECT_EQ(tintOfFirst(), Color(1, 1, 1, 1));
}

// A group that the items shown give no option of says so, and one with options shows them alone.
TEST_F(FilterTest, AGroupWithNoOptionsSaysSo)
{
    ShowBackdrop();
    Open();
    EXPECT_TRUE(IsVisible("NoOptionsLabel")) << "the list offers no feature";
    Play("tap \"Color\"\nrun 0.5");
    EXPECT_FALSE(IsVisible("NoOptionsLabel"));
    Play("tap \"Feature\"\nrun 0.5");
    EXPECT_TRUE(IsVisible("NoOptionsLabel"));
}
