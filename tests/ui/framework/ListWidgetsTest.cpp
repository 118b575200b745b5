/*
 * Drives scrolling lists, a snapping pager and a page container as a player would, and checks what
 * is on screen afterwards. Each test spawns its widget from XML under the main input camera, moves
 * it by scroll calls, posted mouse events, played scripts or taps, and runs frames so that the
 * widget can react before anything is read. The wrap grid tests tell items apart by label text,
 * "#0" to "#99", because a cell shows different items over time. The pager and container tests
 * read the widgets' own page state as well.
 */
#include "engine/input/Input.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ScrollView.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/PageContainer.h"
#include "ui/framework/widgets/UIScrollViewPager.h"
#include "ui/framework/widgets/UIWrapGridContent.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class ListWidgetsTest : public ScreenTest {
protected:
    template <class T> Handle<T> Add(const std::string& xml)
    {
        // The added View wrapper leaves the search below free to find T on the outermost widget of
        // the XML or on one nested deeper. The two frames run before the search, so callers get a
        // widget that has already been through its first updates.
        const auto object = Spawn("<View>" + xml + "</View>", Ui::InputCamera::Main()->GetTransform());
        RunFrames(2);
        return object->GetComponentInChildren<T>();
    }

    /// Three of its seven lines fit.
    Handle<UIWrapGridContent> AddWrapGrid(bool horizontal, int perLine, int items)
    {
        std::string cells;
        // Only the seven lines of cells are made, however many items there are: with 3 to a line,
        // 21 cells stand in for 100 items.
        for (int i = 0; i < 7 * perLine; ++i)
            cells += fmt::format(R"(<Box style="card" text="#{}"/>)", i);
        const auto grid = Add<UIWrapGridContent>(fmt::format(
            R"(<ScrollView size="336" direction="{}"><Grid class="UIWrapGridContent" cell="96" {}="{}">{}</Grid></ScrollView>)",
            horizontal ? "horizontal" : "vertical", horizontal ? "rows" : "columns", perLine, cells));
        grid->MaxIndex = items;
        // Runs whenever a cell is given an index. Cells whose index lies past the items are
        // hidden, as in the last line of 100 items at 3 to a line, which holds one item. Labels
        // are looked up with true because the cell may just have been switched off.
        grid->OnInitializeItem = [items](const Handle<SceneObject>& cell, int, int index) {
            cell->SetActive(index < items);
            cell->GetComponentInChildren<Ui::Label>(true)->SetText(fmt::format("#{}", index));
        };
        return grid;
    }

    // The inner quotes make this a search by shown text, not by object name.
    static bool Shows(int item) { return IsVisible(fmt::format("\"#{}\"", item)); }
};

}

TEST_F(ListWidgetsTest, AWrapGridReachesEveryItemWithItsFewCells)
{
    for (const auto& [horizontal, perLine] : {std::pair{false, 1}, {false, 3}, {true, 1}, {true, 2}}) {
        SCOPED_TRACE(fmt::format("horizontal {}, {} to a line", horizontal, perLine));
        const auto grid = AddWrapGrid(horizontal, perLine, 100);
        const auto scroll = grid->GetComponentInParent<Ui::ScrollView>();
        // Content moves against the reading direction: left in a horizontal list, up in a vertical
        // one. A step of 60 is less than the 96 of a cell, so no line can be jumped over unseen.
        const Vector2 onward = horizontal ? Vector2{-60, 0} : Vector2{0, 60};
        for (int item = 0; item < 100; ++item) {
            for (int tries = 0; tries < 3 && !Shows(item); ++tries) {
                scroll->MoveRelative(onward);
                RunFrames();
            }
            ASSERT_TRUE(Shows(item)) << item;
        }
        // Pushes 1200 units past the end, then gives the list time to return.
        scroll->MoveRelative(onward * 20);
        RunSeconds(1.5);
        EXPECT_TRUE(Shows(99)) << "it springs back to the end";
        // The count of children has not grown, so all 100 items were shown by the same cells.
        EXPECT_EQ(grid->GetTransform()->ChildCount(), 7 * perLine);

        for (const int target : {50, 0, 97}) {
            grid->ScrollToAbsoluteIndex(target);
            RunFrames();
            EXPECT_TRUE(Shows(target)) << target;
        }
        // No frame runs between the jump and the reset, so the reset must keep the jump's target
        // and not return to the first item.
        grid->ScrollToAbsoluteIndex(40);
        scroll->ResetPosition();
        RunFrames();
        EXPECT_TRUE(Shows(40));
        // The labels of this grid would otherwise answer Shows for the next one.
        DestroyNow(scroll->GetObject());
    }
}

TEST_F(ListWidgetsTest, AWrappedCellIsFilledBeforeItIsRenamedAndAJumpRenamesFirst)
{
    const auto grid = AddWrapGrid(false, 1, 100);
    std::vector<std::pair<std::string, int>> filled;
    // Set after Add has run its frames, so the first filling of the cells is not recorded and the
    // list starts empty.
    grid->OnInitializeItem = [&](const Handle<SceneObject>& cell, int, int index) {
        filled.emplace_back(cell->Name(), index);
    };
    const auto scroll = grid->GetComponentInParent<Ui::ScrollView>();
    for (int tries = 0; tries < 20 && filled.empty(); ++tries) {
        scroll->MoveRelative({0, 60});
        RunFrames();
    }
    ASSERT_FALSE(filled.empty());
    // Both names refer into the vector, so they must be read before it is cleared below.
    const auto& [nameWhenFilled, index] = filled.front();
    EXPECT_NE(nameWhenFilled, fmt::format("{:03}", index));
    EXPECT_TRUE(grid->GetTransform()->Find(fmt::format("{:03}", index)));

    filled.clear();
    grid->ScrollToAbsoluteIndex(50);
    // The jump fills all seven, then the move wraps those that it leaves out of view.
    ASSERT_GE(filled.size(), 7);
    for (auto entry = filled.begin(); entry != filled.begin() + 7; ++entry)
        EXPECT_EQ(entry->first, fmt::format("{:03}", entry->second));
}

TEST_F(ListWidgetsTest, APagerSnapsToTheNearestPageThatExists)
{
    // Two pages of 300 make a 40 unit drag fall short of half a page, so it returns to 0, while
    // one of 770 runs far beyond the last page and stops at 1.
    const auto pager = Add<UIScrollViewPager>(R"(
        <ScrollView id="Container" class="UIScrollViewPager" PageSize="300,0" direction="horizontal" size="300" gap="0" padding="0">
          <Box size="300" text="First"/><Box size="300" text="Second"/>
        </ScrollView>)");
    Play("drag 740,360 700,360\nrun 1");
    EXPECT_EQ(pager->CurrentPage.X, 0);
    Play("drag 780,360 10,360\nrun 1.5");
    EXPECT_EQ(pager->CurrentPage.X, 1);
    EXPECT_NEAR(pager->GetTransform()->LocalPosition().X, -300, 1);

    pager->MoveToPage({0.999999f, 0});
    EXPECT_EQ(pager->CurrentPage.X, 1) << "a page a hair's breadth away is the same page";
    pager->MoveToPage({0.99f, 0});
    EXPECT_EQ(pager->CurrentPage.X, 0.99f);
}

// A quick short drag that ends on the page it began on still turns one page, against its momentum.
TEST_F(ListWidgetsTest, APagerTurnsAPageOnAFlickThatEndsWhereItBegan)
{
    const auto pager = Add<UIScrollViewPager>(R"(
        <ScrollView id="Container" class="UIScrollViewPager" PageSize="300,0" direction="horizontal" size="300" gap="0" padding="0">
          <Box size="300" text="First"/><Box size="300" text="Second"/>
        </ScrollView>)");
    // Press, move and release are read in separate frames, so the pager sees a drag of two frames;
    // 30 units are a tenth of a page.
    const auto flick = [&](float by) {
        Input::Post(InputEvent::MouseMove{{740, 360}});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(1);
        Input::Post(InputEvent::MouseMove{{740 + by, 360}});
        RunFrames(1);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(45);
    };
    flick(-30);
    EXPECT_EQ(pager->CurrentPage.X, 1);
    EXPECT_NEAR(pager->GetTransform()->LocalPosition().X, -300, 1);
    flick(30);
    EXPECT_EQ(pager->CurrentPage.X, 0) << "back, with the momentum the other way";
    flick(-30);
    flick(-30);
    EXPECT_EQ(pager->CurrentPage.X, 1) << "no page past the container's last";
}

TEST_F(ListWidgetsTest, APageContainerTurnsThroughItsList)
{
    const auto pages = Add<PageContainer>(R"(
        <Row class="PageContainer" ElementPerPage="2">
          <Button id="PreviousBtn" text="Back"/><Label id="Details"/><Button id="NextBtn" text="On"/>
        </Row>)");
    std::vector<int> shown;
    // Five items at two to a page make three pages, and the start page 9 is brought down to the
    // last, index 2. The label counts from one, so index 1 reads "2/3".
    pages->Init(std::vector{1, 2, 3, 4, 5}, [&](std::vector<int> page) { shown = std::move(page); }, 9);
    RunFrames();
    EXPECT_THAT(shown, ElementsAre(5));
    EXPECT_EQ(pages->Max, 3);
    EXPECT_FALSE(IsVisible("NextBtn"));
    Tap("PreviousBtn");
    EXPECT_THAT(shown, ElementsAre(3, 4));
    EXPECT_EQ(TextOf("Details"), "2/3");
    EXPECT_THAT(pages->GetPageList<int>(0), ElementsAre(1, 2));
    EXPECT_THAT(pages->GetPageList<int>(2), ElementsAre(5));
    EXPECT_TRUE(pages->GetPageList<int>(3).empty()) << "a page beyond the items";

    // No items: no pages, and the next button stays on to change nothing.
    shown = {7};
    pages->Init(std::vector<int>{}, [&](std::vector<int> page) { shown = std::move(page); }, 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(pages->CurrentPage, 0);
    EXPECT_EQ(TextOf("Details"), "1/0");
    EXPECT_FALSE(IsVisible("PreviousBtn"));
    ASSERT_TRUE(IsVisible("NextBtn"));
    // The 7 is a marker: it survives only if the tap does not call back.
    shown = {7};
    Tap("NextBtn");
    EXPECT_THAT(shown, ElementsAre(7)) << "no call for a page that is not there";
    EXPECT_EQ(TextOf("Details"), "1/0");
}
