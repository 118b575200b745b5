/*
 * Checks a collection view, its source and its controller against a real page: the tests change
 * the page's list of rows and read back the cells, the selection or the events. Most tests build
 * the rows from a string, one letter a row, so that the order of the cells can be compared as a
 * word. Without async loading the cells change inside the call, and those tests need no frames;
 * the async ones run frames to let the work go on.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/bindings/BnxCollectionViewSource.h"
#include "ui/framework/viewkit/UICollectionViewController.h"

using testing::ElementsAre;
using namespace ViewKit;

namespace {

class CollectionViewTest : public FrameworkTest {
protected:
    std::vector<Ptr<RowViewModel>> Rows(std::string_view names)
    {
        std::vector<Ptr<RowViewModel>> rows;
        for (const char name : names)
            rows.push_back(New<RowViewModel>(std::string(1, name)));
        return rows;
    }

    /// The cells' texts, in the order in which they are laid out.
    std::string Shown() const
    {
        std::string text;
        for (const auto& label : list->GetComponentsInChildren<Ui::Label>())
            text += label->Text();
        return text;
    }

    // The page is shown first, since the list is searched for in the scene that it makes. Members
    // are built in the order they are declared, so these two must not change places.
    Ptr<PageViewModel> page = Show<PageViewModel>();
    Handle<UICollectionView> list = Scene::FindFirst<UICollectionView>();
};

// Counts full reloads, to tell them from changes that only add or remove single cells.
class CountingSource final : public BnxCollectionViewSource {
public:
    using BnxCollectionViewSource::BnxCollectionViewSource;
    int Reloads = 0;

    void ReloadData() override
    {
        ++Reloads;
        BnxCollectionViewSource::ReloadData();
    }
};

}

TEST_F(CollectionViewTest, CellsFollowTheListInsideTheCall)
{
    // No frame runs between the changes and the check: "ad" with "bc" put in at 1 is "abcd", and
    // "e" goes to the end.
    page->Rows.Reset(Rows("ad"));
    page->Rows.InsertRange(1, Rows("bc"));
    page->Rows.AddRange(Rows("e"));
    EXPECT_EQ(Shown(), "abcde");
    page->Rows.RemoveAt(1);
    EXPECT_EQ(Shown(), "acde");

    // The tap goes through the real hit test, so input must be on and the page at rest. In "acde"
    // the row "d" is at index 2.
    Settle();
    Tap("\"d\"");
    EXPECT_EQ(page->Rows[2]->Taps, 1);
    Shot("page");

    page->Rows.Clear();
    EXPECT_EQ(Shown(), "");
}

TEST_F(CollectionViewTest, TheSameListAgainReloadsNothingAndNoListLeavesTheCellsButStopsListening)
{
    const auto source = New<CountingSource>(list);
    list->Source = source;
    const auto rows = New<ObservableList<Ptr<RowViewModel>>>();
    rows->Reset(Rows("abc"));
    source->SetItemsSource(Value::From(rows));
    source->SetItemsSource(Value::From(rows));
    EXPECT_EQ(source->Reloads, 1);
    rows->InsertRange(3, Rows("de"));
    EXPECT_EQ(Shown(), "abcde");

    source->SetItemsSource(Value());
    // Still one: neither the two inserted rows nor letting the list go caused a reload.
    EXPECT_EQ(source->Reloads, 1);
    rows->Add(New<RowViewModel>("f"));
    EXPECT_EQ(Shown(), "abcde") << "the list let go is no longer followed";
    source->Dispose();
}

TEST_F(CollectionViewTest, PagesOfCellsComeFrameByFrame)
{
    list->AsyncLoad = list->AsyncPaging = true;
    std::string events;
    list->BeginAsyncPaging.Add([&] { events += "("; });
    list->EndAsyncPaging.Add([&] { events += Shown() + ")"; });
    page->Rows.Reset(Rows("abcdefg"));
    // Seven rows come in pages of three, three and one. The first page is made inside Reset and
    // the others in later frames. Each pair of brackets is one page, and holds all the cells shown
    // at its end, not just the new ones.
    EXPECT_EQ(events, "(abc)");
    EXPECT_TRUE(list->IsBusy());
    RunFrames(3);
    EXPECT_EQ(events, "(abc)(abcdef)(abcdefg)");
    EXPECT_FALSE(list->IsBusy());
}

TEST_F(CollectionViewTest, AnInterruptedInsertionLeavesTheListRight)
{
    list->AsyncLoad = true;
    std::vector<int> progress;
    page->Rows.Reset(Rows("abcdef"));
    RunFrames(2);
    // The listener joins after the six rows were given, so it hears what follows the second Reset.
    // One row makes a single step of 100; any other number would come from the load that was
    // replaced.
    list->ProgressChanged.Add([&](int percent) { progress.push_back(percent); });
    page->Rows.Reset(Rows("x"));
    RunFrames(3);
    EXPECT_FALSE(list->IsBusy());
    EXPECT_THAT(progress, ElementsAre(100));

    page->Rows.AddRange(Rows("yz"));
    // The removal comes while the added rows may still be loading: "xyz" loses its first and must
    // end as "yz".
    page->Rows.RemoveAt(0);
    RunFrames(1);
    // Switching the object off and on breaks into the load; the rows must still be complete and
    // the list no longer busy.
    list->GetObject()->SetActive(false);
    list->GetObject()->SetActive(true);
    RunFrames(4);
    EXPECT_EQ(Shown(), "yz");
    EXPECT_FALSE(list->IsBusy());
}

TEST_F(CollectionViewTest, SelectionIsSingleOrToggles)
{
    page->Rows.Reset(Rows("abc"));
    const auto source = list->Source.Cast<BnxCollectionViewSource>();
    list->SelectItem({0});
    source->SetSelectedItem(page->Rows[2]);
    EXPECT_THAT(list->IndexPathsForSelectedItems(), ElementsAre(IndexPath{2}));
    EXPECT_FALSE(list->CellForItem({0})->Selected());

    list->SetAllowsMultipleSelection(true);
    // Row 2 is already selected, so selecting it again takes it out, and 9 is past the end and
    // changes nothing. That leaves 0 and 1, in the order they were selected.
    for (const int index : {0, 1, 2, 9})
        list->SelectItem({index});
    EXPECT_THAT(list->IndexPathsForSelectedItems(), ElementsAre(IndexPath{0}, IndexPath{1}));
    // Going back to a single selection keeps the latest item, here 1, and the source's selected
    // item agrees.
    list->SetAllowsMultipleSelection(false);
    EXPECT_THAT(list->IndexPathsForSelectedItems(), ElementsAre(IndexPath{1}));
    EXPECT_EQ(source->SelectedItem(), Value(page->Rows[1]));

    EXPECT_TRUE(list->HighlightItem({1}));
    EXPECT_TRUE(list->UnhighlightItem({1}));
    // Item 1 is still selected, so its cell goes on showing the highlight.
    EXPECT_TRUE(list->CellForItem({1})->Highlighted());
}

// The source's item selects every entry that holds it, and clears none first; none clears them all; an empty list
// takes nothing.
TEST_F(CollectionViewTest, TheSourcesItemSelectsEveryEntryThatHoldsItAndNoneClearsThem)
{
    const auto source = list->Source.Cast<BnxCollectionViewSource>();
    list->SetAllowsMultipleSelection(true);
    source->SetSelectedItem(Value(New<RowViewModel>("a")));
    EXPECT_TRUE(list->IndexPathsForSelectedItems().empty());

    auto rows = Rows("abc");
    // The same object stands at 0 and 3. Item 1 was selected earlier and stays first in the
    // result, followed by the two matches.
    rows.push_back(rows[0]);
    page->Rows.Reset(rows);
    list->SelectItem({1});
    source->SetSelectedItem(Value(rows[0]));
    EXPECT_THAT(list->IndexPathsForSelectedItems(), ElementsAre(IndexPath{1}, IndexPath{0}, IndexPath{3}));
    EXPECT_EQ(source->SelectedItem(), Value(rows[0]));
    source->SetSelectedItem(Value());
    EXPECT_TRUE(list->IndexPathsForSelectedItems().empty());
    EXPECT_FALSE(list->CellForItem({3})->Selected());
}

// A delegate, where there is one, is asked and told in the source's place. The selection and the highlight stay on
// their items while others come and go before them, and leave an item that goes.
TEST_F(CollectionViewTest, ADelegateHearsInTheSourcesPlaceAndTheSelectionStaysOnItsItems)
{
    struct Delegate : UICollectionViewDelegate {
        std::string Heard;
        bool ShouldSelectItem(IndexPath indexPath) override { return indexPath.Index != 0; }
        void ItemSelected(IndexPath indexPath) override { Heard += fmt::format("+{}", indexPath.Index); }
        void ItemHighlighted(IndexPath indexPath) override { Heard += fmt::format("*{}", indexPath.Index); }
    };
    page->Rows.Reset(Rows("abcd"));
    const auto delegate = New<Delegate>();
    list->Delegate = delegate;
    list->SelectItem({0});
    list->SelectItem({2});
    list->HighlightItem({3}, true);
    // Item 0 was refused, so it left no trace.
    EXPECT_EQ(delegate->Heard, "+2*3");
    EXPECT_TRUE(list->Source.Cast<BnxCollectionViewSource>()->SelectedItem().IsNone()) << "the source is not told";

    // The list becomes "xabcd", which moves the selected "c" from 2 to 3 and the highlighted "d"
    // from 3 to 4. Removing "a" moves them back to 2 and 3; removing "c" then ends the selection
    // and brings "d" to 2.
    page->Rows.Insert(0, Rows("x")[0]);
    EXPECT_THAT(list->IndexPathsForSelectedItems(), ElementsAre(IndexPath{3}));
    EXPECT_THAT(list->IndexPathsForHighlightedItems(), ElementsAre(IndexPath{4}));
    EXPECT_TRUE(list->CellForItem({3})->Selected());
    page->Rows.RemoveAt(1);
    EXPECT_THAT(list->IndexPathsForSelectedItems(), ElementsAre(IndexPath{2}));
    page->Rows.RemoveAt(2);
    EXPECT_TRUE(list->IndexPathsForSelectedItems().empty()) << "the selected item went";
    EXPECT_THAT(list->IndexPathsForHighlightedItems(), ElementsAre(IndexPath{2}));
}

// A single selection lets go of the item selected before even when the new one is refused; a selected item keeps its
// highlight when unhighlighted, though it leaves the list of highlighted items.
TEST_F(CollectionViewTest, TheSelectionAndTheHighlightAtTheirEdges)
{
    struct Refusing : UICollectionViewDelegate {
        bool ShouldSelectItem(IndexPath indexPath) override { return indexPath.Index != 2; }
    };
    page->Rows.Reset(Rows("abc"));
    list->Delegate = New<Refusing>();
    list->SelectItem({1});
    list->SelectItem({2});
    EXPECT_TRUE(list->IndexPathsForSelectedItems().empty());
    EXPECT_FALSE(list->CellForItem({1})->Selected());
    EXPECT_FALSE(list->CellForItem({2})->Selected());

    list->SelectItem({0});
    EXPECT_TRUE(list->HighlightItem({0}));
    EXPECT_TRUE(list->UnhighlightItem({0}, false, true));
    EXPECT_TRUE(list->IndexPathsForHighlightedItems().empty());
    EXPECT_TRUE(list->CellForItem({0})->Highlighted()) << "a selected item keeps showing it";
    EXPECT_FALSE(list->UnhighlightItem({0})) << "no longer listed";

    // A cell outside the list has index -1, and an index past the last row gives an empty handle.
    const auto loose = SceneObject::Create("Loose")->AddComponent<UICollectionViewCell>();
    EXPECT_EQ(list->IndexPathForCell(loose).Index, -1);
    EXPECT_FALSE(list->CellForItem({3}));
    EXPECT_EQ(list->IndexPathForCell(list->CellForItem({2})).Index, 2);

    page->Rows.Clear();
    EXPECT_TRUE(list->ChildList().empty());
}

// The share of the items made so far, as a fraction of one cut to a whole percent: item 53 of 0 to 100 is 52 %.
TEST_F(CollectionViewTest, ProgressIsTheShareMadeCutToAWholePercent)
{
    std::vector<int> progress;
    int completed = 0;
    list->ProgressChanged.Add([&](int percent) { progress.push_back(percent); });
    list->ProgressCompleted.Add([&] { ++completed; });
    // With 101 rows the last index is 100, so each index is a number of hundredths. Half is exact
    // in binary and stays 50, but 53 and 59 hundredths are not: a value just below is cut to 52
    // and 58.
    page->Rows.Reset(Rows(std::string(101, 'a')));
    ASSERT_EQ(progress.size(), 101U);
    EXPECT_EQ(progress[50], 50);
    EXPECT_EQ(progress[53], 52);
    EXPECT_EQ(progress[59], 58);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(completed, 1);
}

// The collection screen's own questions and notices go to the list that is passed: the count and the cells to its
// source, the rest to its delegate, or to the source while it has none.
TEST_F(CollectionViewTest, TheControllerPassesEachQuestionToTheListsSourceOrDelegate)
{
    struct Delegate : UICollectionViewDelegate {
        std::string Heard;
        bool ShouldSelectItem(IndexPath indexPath) override { return indexPath.Index != 1; }
        void ItemSelected(IndexPath indexPath) override { Heard += fmt::format("+{}", indexPath.Index); }
        void ItemUnhighlighted(IndexPath indexPath) override { Heard += fmt::format("-{}", indexPath.Index); }
        void PerformAction(const std::function<void()>& action, IndexPath, const Handle<Object>&) override { action(); }
    };
    page->Rows.Reset(Rows("abc"));
    const auto controller = SceneObject::Create("Screen")->AddComponent<UICollectionViewController>();
    EXPECT_EQ(controller->GetItemsCount(list), 3);
    EXPECT_EQ(controller->GetCell(list, {2})->GetComponentInChildren<Ui::Label>()->Text(), "c");
    EXPECT_TRUE(controller->ShouldSelectItem(list, {1})) << "the source answers while there is no delegate";

    const auto delegate = New<Delegate>();
    list->Delegate = delegate;
    // The same question as before gets the other answer once the delegate is there, as it refuses
    // item 1.
    EXPECT_FALSE(controller->ShouldSelectItem(list, {1}));
    controller->ItemSelected(list, {2});
    controller->ItemUnhighlighted(list, {0});
    bool performed = false;
    controller->PerformAction(list, [&] { performed = true; }, {0}, {});
    EXPECT_EQ(delegate->Heard, "+2-0");
    EXPECT_TRUE(performed);
    EXPECT_EQ(controller->GetItemsCount(list), 3) << "the count still comes from the source";

    // Loaded without a list of its own, the controller links nothing; with one, the list is then its.
    const auto before = list->ViewController;
    // Asking for the view is what loads it.
    ASSERT_TRUE(controller->View());
    EXPECT_EQ(list->ViewController, before);
    const auto owner = SceneObject::Create("Owner")->AddComponent<UICollectionViewController>();
    // The list must be set before the view is loaded, since the loading makes the link.
    owner->CollectionView = list;
    owner->View();
    EXPECT_EQ(list->ViewController, owner);
}

// A registration replaces the one before it; a path that names no template leaves the identifier with none, and only a
// cell made under it fails.
TEST_F(CollectionViewTest, ARegisteredTemplateReplacesTheOneBeforeAndAPathOfNoneRegistersNone)
{
    page->Rows.Reset(Rows("ab"));
    list->RegisterCellTemplateForCell("Views/Test/DialogView", "row");
    EXPECT_NO_THROW(list->RegisterCellTemplateForCell("Views/Test/NoSuchView", "row"));
    // The failed registration has also removed the dialog template, so there is no falling back to
    // it.
    EXPECT_ANY_THROW(list->DequeueReusableCell("row", {0}));

    list->RegisterCellTemplateForCell("Views/Test/RowView", "row");
    const auto cell = list->DequeueReusableCell("row", {0});
    EXPECT_EQ(cell->ReuseIdentifier, "row");
    // The cell made for index 0 takes its place in the list, so asking for that item gives the
    // same cell.
    EXPECT_EQ(list->CellForItem({0}), cell);
}
