/*
 * Drives scroll views, lists and grids through a running engine and checks where their contents
 * rest, which items get bound and how many holders exist. A test shows a 300 unit view, sends it
 * input or calls, runs frames and reads positions back. The recording adapters log each bound
 * index, and a log is emptied between steps so that a check sees new bindings only. Much of the
 * work happens in frames, so the order of calls, frames and expectations matters.
 */
#include "kits/WidgetTest.h"
#include "kits/canvas/GridAdapter.h"
#include "kits/canvas/ItemStore.h"
#include "kits/canvas/PackedGridAdapter.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/CenterOnChild.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/ScrollView.h"

#include <gmock/gmock.h>

namespace {

// The view sits in the middle of the screen, around 640, 360, so it spans 490 to 790 across and
// 210 to 510 down. The expected places below follow from those edges and the cell size of 100.
class WidgetScroll : public WidgetTest {
protected:
    /// Ten buttons of 100 in a view of 300.
    Handle<Ui::ScrollView> ShowButtons(std::string_view direction, std::string_view grid)
    {
        std::string buttons;
        for (int i = 0; i < 10; ++i)
            buttons += fmt::format(R"(<Button id="B{}"/>)", i);
        Show(fmt::format(
            R"(<ScrollView id="View" size="300" padding="0" direction="{}"><Grid id="Grid" {} cell="100" gap="0">{}</Grid></ScrollView>)",
            direction, grid, buttons));
        return Get<Ui::ScrollView>("View");
    }

    template <class T> Handle<T> ShowList(std::string_view attributes)
    {
        // The one Box is the template for the cells and stays a child of the list, so child counts
        // include it. Show has already run a frame when the adapter is added, so the adapter meets
        // its first frame in the test itself.
        Show(fmt::format(R"(<List id="View" size="300" padding="0" gap="0" {}><Box size="100"/></List>)", attributes));
        return Named("View")->AddComponent<T>();
    }
};

/// Names each cell for its item, and makes every third twice as high when `Mixed`.
template <class Base, bool Mixed = false> class Recorder : public Base {
public:
    std::vector<int> Bound;

private:
    void UpdateHolder(Canvas::ItemHolder& holder) override
    {
        Bound.push_back(holder.ItemIndex);
        // A holder is named anew at each binding, since scrolling gives the same holder to another
        // item and Where looks cells up by name.
        holder.Root->SetName(fmt::format("Item{}", holder.ItemIndex));
        if (Mixed)
            Ui::RectTransform::Of(*holder.Root)->SetHeight(holder.ItemIndex % 3 == 0 ? 300 : 150);
    }
};

/// Has every holder that a view can need made when it opens.
class AheadGrid : public Recorder<Canvas::GridAdapter> {
    // With three lanes and at most four lines in sight this comes to 12 holders.
    int HoldersAhead() override { return Lanes() * MostLinesInSight(); }
};

} // namespace

TEST_F(WidgetScroll, ADragMovesTheViewAgainstItsClipAndDoesNotClick)
{
    const Handle<Ui::ScrollView> view = ShowButtons("horizontal", R"(rows="1")");
    int clicks = 0;
    int drags = 0;
    Get<Ui::Button>("B2")->Clicked.Add([&] { ++clicks; });
    view->DragFinished.Add([&] { ++drags; });
    Play("drag B2 B0\nrun 3");
    // Only a bound is checked, as the view may travel on after the pointer has covered the 200
    // units from B2 to B0.
    EXPECT_LT(view->ContentPosition().X, -199);
    EXPECT_NEAR(view->GetPanel()->ClipOffset().X, -view->ContentPosition().X, 0.01f);
    EXPECT_EQ(view->ContentPosition().Y, 0);
    EXPECT_EQ(drags, 1);

    // An amount far past the end stops at the end: ten buttons take 1000, less the 300 of the view
    // leaves 700.
    view->SetDragAmount(540, 0);
    EXPECT_NEAR(view->ContentPosition().X, -700, 0.01f);
    view->ResetPosition();
    // Pulling the first button inwards drags the content past its start, and two seconds let it
    // come back to 0.
    Play("drag B0 B2\nrun 2");
    EXPECT_NEAR(view->ContentPosition().X, 0, 0.01f);
    // A disabled view no longer follows a drag, but its buttons still work: the tap on B2 gives
    // the one click counted.
    view->SetEnabled(false);
    Play("tap B2\ndrag B2 B0");
    EXPECT_NEAR(view->ContentPosition().X, 0, 0.01f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetScroll, TheWheelStopsAtTheEndAndShrunkenContentComesBack)
{
    const Handle<Ui::ScrollView> view = ShowButtons("vertical", R"(columns="1")");
    // The pointer has to be over the view before the wheel turns, or the view would not be the one
    // that scrolls.
    Input::Post(InputEvent::MouseMove{{640, 360}});
    Input::Post(InputEvent::Wheel{{0, -30}});
    RunSeconds(1);
    EXPECT_NEAR(view->ContentPosition().Y, 700, 0.01f);
    // Four buttons remain, 400 high, so the furthest position falls from 700 to 100 and the view
    // has to come back by itself.
    for (int i = 4; i < 10; ++i)
        Named(fmt::format("B{}", i))->SetActive(false);
    RunSeconds(2);
    EXPECT_NEAR(view->ContentPosition().Y, 100, 0.01f);
}

TEST_F(WidgetScroll, ResetGoesToWhereTheCellsAreNow)
{
    const Handle<Ui::ScrollView> view = ShowButtons("vertical", R"(columns="1" autoReposition="false")");
    // With automatic repositioning off the grid leaves the cells where they are put, so the reset
    // has to measure them afresh to bring B0 to the top edge at 210.
    for (const Handle<Transform>& cell : Named("Grid")->GetTransform()->Children())
        cell->SetLocalPosition(cell->LocalPosition() + Vector3{0, -5000, 0});
    view->ResetPosition();
    RunSeconds(1);
    EXPECT_EQ(Where("B0"), "590 210 100 100");
}

TEST_F(WidgetScroll, ATinyNudgeOfTheNormalisedPositionIsReported)
{
    const Handle<Ui::ScrollView> view = ShowButtons("horizontal", R"(rows="4")");
    RunFrames();
    int changes = 0;
    // Counting starts after a frame has run, and the nudge of 0.0001 must be reported once,
    // neither swallowed by a tolerance nor repeated in the second frame.
    view->ValueChanged.Add([&](Vector2) { ++changes; });
    view->SetNormalizedPosition(view->NormalizedPosition() + Vector2{0.0001f, 0});
    RunFrames(2);
    EXPECT_EQ(changes, 1);
}

TEST_F(WidgetScroll, CentresOnAChild)
{
    ShowButtons("horizontal", R"(rows="1")");
    const Handle<Ui::CenterOnChild> centring = Named("Grid")->AddComponent<Ui::CenterOnChild>();
    RunSeconds(1);
    int finished = 0;
    centring->Finished.Add([&] { ++finished; });
    centring->CenterOn(Named("B9")->GetTransform());
    RunSeconds(3);
    // Scrolled to its end the row would leave B9 at 690, against the right edge. Centring takes it
    // 100 further, to 590, and it must still be there after three seconds.
    EXPECT_EQ(Where("B9"), "590 310 100 100");
    EXPECT_EQ(finished, 1);
}

TEST_F(WidgetScroll, AListBindsOnlyWhatIsVisibleInOrder)
{
    const auto list = ShowList<Recorder<Canvas::ListAdapter>>("");
    Canvas::ItemStore<int> items(list);
    items.ResetItems(std::vector<int>(50000));
    EXPECT_FALSE(list->IsInitialized());
    RunFrames();
    EXPECT_THAT(std::exchange(list->Bound, {}), testing::ElementsAre(0, 1, 2));
    list->ScrollTo(49999);
    // ScrollTo binds at once, without a frame in between, and binds just the last three rows
    // instead of those it passes.
    EXPECT_THAT(std::exchange(list->Bound, {}), testing::ElementsAre(49997, 49998, 49999));
    // The template and three holders, however many items the store has.
    EXPECT_EQ(list->GetTransform()->ChildCount(), 4);

    // Taking 49998 items from index 2 on leaves items 0 and 1. The later call asks for two from
    // index 1, where only one is left, and is refused.
    items.RemoveItems(2, 49998);
    RunFrames();
    EXPECT_EQ(list->LastVisibleIndex(), 1);
    EXPECT_EQ(Where("Item1"), "490 310 300 100");
    EXPECT_THROW(items.RemoveItems(1, 2), ArgumentError);
}

TEST_F(WidgetScroll, AGridHasAsManyLanesAsFit)
{
    const auto grid = ShowList<Recorder<Canvas::GridAdapter>>("");
    grid->ResetItems(100);
    RunFrames();
    EXPECT_EQ(grid->LastVisibleIndex(), 8);
    // Item 5 is in the second line and third lane: 490 + 2 * 100 across and 210 + 100 down.
    EXPECT_EQ(Where("Item5"), "690 310 100 100");
}

TEST_F(WidgetScroll, AGridWithHoldersAheadMakesNoneAsItScrolls)
{
    // Three lanes of 100 in a view of 300: a view between two lines shows four of them in part.
    const auto grid = ShowList<AheadGrid>("");
    grid->ResetItems(4);
    RunFrames();
    EXPECT_EQ(grid->GetTransform()->ChildCount(), 1 + 4) << "no more holders than items";
    grid->Bound.clear();
    grid->ResetItems(100);
    RunFrames();
    const int children = grid->GetTransform()->ChildCount();
    EXPECT_EQ(children, 1 + 12) << "the template and four lines of holders";
    // Twelve holders exist but nine are bound, as the fourth line is not in sight while the view
    // rests on a line's edge.
    EXPECT_THAT(std::exchange(grid->Bound, {}), testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
    const int things = SceneThing::LiveCount();
    // At 50, 1250 and 450 the view lies halfway between lines and shows four. A hundred items make
    // 34 lines, 3400 high, so 3150 is 50 past the end at 3100.
    for (const float distance : {50.0f, 1250.0f, 3150.0f, 450.0f, 0.0f}) {
        grid->GetScrollView()->SetContentPosition({0, distance});
        RunFrames();
        EXPECT_EQ(grid->GetTransform()->ChildCount(), children) << distance;
    }
    // The count over the whole scene also catches objects made outside the grid's own children.
    EXPECT_EQ(SceneThing::LiveCount(), things);
    EXPECT_THAT(grid->Bound, testing::Contains(99));
}

TEST_F(WidgetScroll, APackedGridTakesTheSizesThatCellsSet)
{
    ShowList<Recorder<Canvas::PackedGridAdapter, true>>(R"(direction="horizontal")")->ResetItems(30);
    RunFrames(2);
    // Item 0 is 300 high and fills the first column. Items 1 and 2, at 150 each, share the second,
    // so item 2 starts at 210 + 150 = 360, and item 3 opens the third.
    EXPECT_EQ(Where("Item0"), "490 210 100 300");
    EXPECT_EQ(Where("Item2"), "590 360 100 150");
    EXPECT_EQ(Where("Item3"), "690 210 100 300");
}

TEST_F(WidgetScroll, TheClipStaysOnTheScreenAndReportsEachMove)
{
    const Handle<Ui::ScrollView> view = ShowButtons("vertical", R"(columns="3")");
    const Handle<Ui::Panel> panel = view->GetPanel();
    int moves = 0;
    panel->ClipMoved.Add([&](const Handle<Ui::Panel>& moved) { moves += moved == panel; });
    const std::array<Vector3, 4> before = panel->WorldCorners();
    view->MoveRelative({0, 100});
    // A move by nothing must not be reported, so the count stays at one.
    view->MoveRelative({0, 0});
    EXPECT_EQ(moves, 1);
    const std::array<Vector3, 4> after = panel->WorldCorners();
    // The clip offset makes up for the content's movement, which keeps the corners in place in the
    // world.
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_NEAR(Vector3::Distance(before.at(corner), after.at(corner)), 0, 1e-3) << corner;
    // Bottom left, top left, top right, bottom right.
    EXPECT_EQ(after[0].X, after[1].X);
    EXPECT_LT(after[0].Y, after[1].Y);
    EXPECT_EQ(after[1].Y, after[2].Y);
    EXPECT_LT(after[1].X, after[2].X);
    EXPECT_EQ(after[2].X, after[3].X);
    EXPECT_THAT(Ui::Panel::Active(), testing::Contains(panel));
}

TEST_F(WidgetScroll, APressStopsACoastingListButPressesNoneOfTheRowsPassingUnderIt)
{
    const Handle<Ui::ScrollView> view = ShowButtons("horizontal", R"(rows="1")");
    int clicks = 0;
    for (int i = 0; i < 10; ++i)
        Get<Ui::Button>(fmt::format("B{}", i))->Clicked.Add([&] { ++clicks; });
    RunFrames(2);
    // A flick: quick steps, let go at speed.
    Input::Post(InputEvent::MouseMove{{740, 360}});
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    RunFrames(1);
    for (int step = 1; step <= 4; ++step) {
        // Four steps of 40, each with its own frame, give the drag a speed to let go with.
        Input::Post(InputEvent::MouseMove{{740.0f - 40 * step, 360}});
        RunFrames(1);
    }
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    RunFrames(2);
    const float coasting = view->ContentPosition().X;
    RunFrames(1);
    // Without this the rest would pass on a list that had already stopped and prove nothing.
    ASSERT_LT(view->ContentPosition().X, coasting - 1) << "the fling coasts on";
    Input::Post(InputEvent::MouseMove{{640, 360}});
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    RunFrames(1);
    // Press and release come at one spot, which on a resting list would be a click. Here the press
    // only catches the list, and the release must not set it moving again.
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    RunFrames(1);
    const float stopped = view->ContentPosition().X;
    RunFrames(10);
    EXPECT_NEAR(view->ContentPosition().X, stopped, 0.01f);
    EXPECT_EQ(clicks, 0);
}
