/*
 * Checks where markup and run-time changes put widgets on the screen. Show builds a tree from
 * markup, Named and Get find its objects by id, and Where reads back a rectangle as text: left,
 * top, width and height in window pixels, counted from the top left. Local positions are compared
 * as well, and there Y grows upwards. Later changes to sizes, texts or active states reach the
 * layout when frames run, or at once through calls such as UpdateNow, UpdateAnchors or Reposition,
 * so a test makes one of these steps before it reads the result.
 */
#include "engine/render/Texture2D.h"
#include "engine/templates/TemplateNode.h"
#include "kits/WidgetTest.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Hierarchy.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Table.h"

#include <gmock/gmock.h>

using WidgetLayout = WidgetTest;

TEST_F(WidgetLayout, PlacesAndSizesByTheAttributes)
{
    // The numbers assume a 1280x720 window. A pair in margin gives the vertical distance first:
    // with "10 20", x -5 and a width of 100, the left edge is 1280 - 20 - 100 - 5 = 1155 and the
    // top is 10. In the row, the fixed 60 and two gaps of 10 leave 1200, of which "2*" takes two
    // shares and the Space one, hence 800. The grid that fills the width fits four cells of 300
    // and stretches them to 320.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Box id="A" size="100x50"/>)", "590 335 100 50"},
        {R"(<Box id="A" size="100x50" anchor="top-right" margin="10 20" x="-5"/>)", "1155 10 100 50"},
        {R"(<Box id="A" width="fill" height="50" anchor="bottom" margin="10"/>)", "10 660 1260 50"},
        {R"(<Box id="A" width="50%" aspect="4"/>)", "320 280 640 160"},
        // A width that follows the height overhangs a narrow room, unless the box is told to fit the room.
        {R"(<Box size="300x800" anchor="top-left"><Box id="A" height="fill" aspect="0.5"/></Box>)", "-50 0 400 800"},
        {R"(<Box size="300x800" anchor="top-left"><Box id="A" height="fill" aspect="0.5" aspectFitsRoom="true"/></Box>)",
         "0 100 300 600"},
        {R"(<Box><Box id="A" size="10" anchor="top-left"/></Box>)", "0 0 10 10"},
        {R"(<Row anchor="fill" gap="10"><Box size="60"/><Box id="A" width="2*" height="fill"/><Space/></Row>)",
         "70 0 800 720"},
        {R"(<Row anchor="top-left" gap="10"><Box size="60" active="false"/><Object/><Box id="A" size="20"/></Row>)",
         "10 0 20 20"},
        {R"(<Column id="A" anchor="top-left" padding="5 10" gap="2"><Box size="30"/><Box size="50x10"/></Column>)",
         "0 0 70 52"},
        {R"(<Column anchor="fill" justify="bottom" align="right"><Box id="A" size="30"/></Column>)", "1250 690 30 30"},
        {R"(<Grid anchor="top-left" columns="2" cell="100x50" gap="10"><Box/><Box/><Box id="A"/></Grid>)",
         "0 60 100 50"},
        {R"(<Grid anchor="top" width="fill" cell="300x50" gap="0"><Box/><Box id="A"/></Grid>)", "320 0 320 50"},
        {R"(<Table anchor="top-left" width="100" gap="4"><Box size="60x20"/><Box id="A" size="60x10"/></Table>)",
         "0 24 60 10"},
        // A vertical table starts a column where its height ends, the first at the side it is justified to, and
        // centres each child in a column as wide as its widest or as it is told.
        {R"(<Table anchor="top-right" size="200x50" vertical="true" justify="right" gap="10 5">
              <Box size="20"/><Box size="30x20"/><Box id="A" size="20"/></Table>)",
         "1220 0 20 20"},
        {R"(<Table anchor="top-left" size="200x100" vertical="true" columnWidth="40" gap="0">
              <Box size="20"/><Box id="A" size="10"/></Table>)",
         "15 20 10 10"},
        // A child that begins a column starts the table's next own column, which keeps its place while the column
        // before it is empty; what an own column cannot hold goes on past the last of them. Nothing of no height
        // takes a gap.
        {R"(<Table anchor="top-left" size="200x100" vertical="true" columnWidth="40" gap="0">
              <Box size="20" active="false"/><Box id="A" size="10" newColumn="true"/></Table>)",
         "55 0 10 10"},
        {R"(<Table anchor="top-left" size="200x50" vertical="true" columnWidth="40" gap="0">
              <Box size="30"/><Box id="A" size="30"/><Box size="20" newColumn="true"/></Table>)",
         "85 0 30 30"},
        {R"(<Table anchor="top-left" size="200x50" vertical="true" columnWidth="40" gap="0">
              <Box size="30"/><Box size="30"/><Box size="20" newColumn="true"/><Box id="A" size="10"/></Table>)",
         "55 20 10 10"},
        {R"(<Table anchor="top-left" size="200x100" vertical="true" columnWidth="40" gap="0 10">
              <Box/><Box id="A" size="10"/></Table>)",
         "15 0 10 10"},
        {R"(<Column anchor="fill"><ScrollView active="false"/><ScrollView id="A"/></Column>)", "0 0 1280 720"},
        // Held between edges, a box keeps to its largest size, in the middle of the room.
        {R"(<Box id="A" anchor="fill" margin="20 40" maxWidth="800" maxHeight="400"/>)", "240 160 800 400"},
        {R"(<Box id="A" anchor="fill" margin="20 40" maxHeight="900"/>)", "40 20 1200 680"},
    };
    for (const auto& [xml, expected] : cases) {
        const Handle<SceneObject> view = Show(fmt::format("<View>{}</View>", xml));
        EXPECT_EQ(Where("A"), expected) << xml;
        // Every case calls its box A, so the view must go before the next is shown, or the lookup
        // by name could meet two of them.
        DestroyNow(view);
    }
}

TEST_F(WidgetLayout, KeepsItsEdgesAtEveryShapeOfWindow)
{
    // The layout keeps a width of 1280 in a narrower window: 1024 / 1280 is a scale of 0.8, so the
    // active height is 768 / 0.8 = 960. The box shrinks to 80 and its margin to 16, which puts its
    // left edge at 1024 - 80 - 16 = 928.
    Show(R"(<View><Box id="A" size="100" anchor="bottom-right" margin="20"/></View>)");
    Screen::SetSize(1024, 768);
    RunFrames();
    EXPECT_EQ(UiRoot->ActiveHeight(), 960);
    EXPECT_EQ(Where("A"), "928 672 80 80");
    // In a wider window the height of 720 decides instead: 1080 / 720 scales by 1.5, so the box is
    // 150 and its margin 30.
    Screen::SetSize(2560, 1080);
    RunFrames();
    EXPECT_EQ(Where("A"), "2380 900 150 150");
}

TEST_F(WidgetLayout, LeavesAMovedObjectAloneUntilAnchorsAreUpdated)
{
    Show(R"(<View><Column id="A" anchor="top-left"><Box id="B" size="20"/></Column></View>)");
    Named("A")->GetTransform()->SetLocalPosition(Named("A")->GetTransform()->LocalPosition() + Vector3{300, 0, 0});
    // The taller child makes the column lay itself out again. It grows from 20 to 40 with its top
    // edge held, yet keeps the 300 it was moved by, since resizing does not apply the anchor
    // again.
    Get<Ui::Widget>("B")->SetHeight(40);
    RunFrames();
    EXPECT_EQ(Where("A"), "300 0 20 40");
    Get<Ui::Widget>("A")->UpdateAnchors();
    EXPECT_EQ(Where("A"), "0 0 20 40");
}

TEST_F(WidgetLayout, AnchorsFollowAnotherObjectAndCanBeCleared)
{
    Show(R"(<View><Box id="A" size="20" x="100"/><Box size="50"><Box id="Target" size="40"/></Box></View>)");
    Ui::RectTransform& area = *Get<Ui::RectTransform>("A");
    // Anchoring keeps the present offset, here 100 to the right of the target, so nothing jumps.
    // When the target then rises by 50, the top goes from 350 to 300.
    area.AnchorTo(Named("Target")->GetTransform());
    EXPECT_EQ(Where("A"), "730 350 20 20");
    Named("Target")->GetTransform()->SetLocalPosition({0, 50, 0});
    RunFrames();
    EXPECT_EQ(Where("A"), "730 300 20 20");
    // An empty handle ends the following and leaves the box where it is, so the target's way back
    // no longer moves it.
    area.AnchorTo({});
    Named("Target")->GetTransform()->SetLocalPosition({});
    RunFrames();
    EXPECT_EQ(Where("A"), "730 300 20 20");
}

TEST_F(WidgetLayout, CanvasAnchorsKeepTheAnchoredPosition)
{
    Show(R"(<Canvas><Box id="A" size="20"/></Canvas>)");
    Ui::RectTransform& area = *Get<Ui::RectTransform>("A");
    area.SetAnchoredPosition({30, -40});
    // The anchored position stays 30, -40 but now counts from the top left corner instead of the
    // middle. It places the box's centre, so the left edge is 30 - 10 = 20 and the top 40 - 10 =
    // 30.
    area.SetAnchors({0, 1}, {0, 1});
    EXPECT_EQ(Where("A"), "20 30 20 20");
    // The centre stays at 30 while the width doubles, which moves the left edge to 30 - 20 = 10.
    area.SetSizeDelta({40, 20});
    RunFrames();
    EXPECT_EQ(Where("A"), "10 30 40 20");
    EXPECT_EQ(area.AnchoredPosition(), (Vector2{30, -40}));
}

TEST_F(WidgetLayout, GridsAndTablesFollowTheirChildren)
{
    Show(R"(<View><Grid id="Grid" rows="1" cell="-50x50" gap="0"><Box id="A"/><Box id="B"/></Grid>
                  <Table id="Table" columns="1"><Box id="Z" size="9"/><Box id="Y" size="9"/></Table></View>)");
    // A negative cell width makes the row run to the left. Once A is inactive it holds no cell,
    // and B moves into the first one.
    EXPECT_EQ(Named("B")->GetTransform()->LocalPosition(), (Vector3{-50, 0, 0}));
    Named("A")->SetActive(false);
    RunFrames();
    EXPECT_EQ(Named("B")->GetTransform()->LocalPosition(), Vector3::Zero);

    // The comparison says whether a comes before b, so Y is placed ahead of Z and ends up higher.
    // Reposition applies the new order without a frame.
    Get<Ui::Table>("Table")->CustomSort = [](const auto& a, const auto& b) { return a->Name() < b->Name(); };
    Get<Ui::Table>("Table")->Reposition();
    EXPECT_GT(Named("Y")->GetTransform()->LocalPosition().Y, Named("Z")->GetTransform()->LocalPosition().Y);
    EXPECT_NEAR(Ui::WidgetBounds(Named("Z")->GetTransform()).Size().X, 9, 0.01f);
}

TEST_F(WidgetLayout, APictureRaisesDimensionsChangedButItsHandlerDoesNot)
{
    Show(R"(<Picture id="A" size="64"/>)");
    const Handle<Ui::Picture> picture = Get<Ui::Picture>("A");
    picture->Area().SetAspect(Ui::AspectSource::ByWidth, 2);
    // Lets the new aspect settle before the handler is added, so that only the change of texture
    // is counted.
    RunFrames();
    int raised = 0;
    picture->DimensionsChanged().Add([&] {
        ++raised;
        // Resizing from inside the handler must not raise the event again, or it would call
        // itself. The width still takes effect: at an aspect of 2, 200 gives the height of 100
        // expected below.
        picture->SetWidth(200);
    });
    picture->SetMainTexture(NewThing<Texture2D>(64, 64));
    RunFrames();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(picture->Height(), 100);
}

TEST_F(WidgetLayout, APopupGrowsWithItsTextUntilTheScreenEnds)
{
    Show(R"(<Popup title="T" close=""><ScrollView><Label id="A" text="One line"/></ScrollView></Popup>)");
    EXPECT_FALSE(UiRoot->GetTransform()->FindDescendant("CloseButton"));
    EXPECT_LT(Get<Ui::Widget>("Frame")->Height(), 200);
    Get<Ui::Label>("A")->SetText(std::string(60, '\n'));
    Get<Ui::Label>("A")->UpdateNow();
    // Sixty line breaks ask for more than the window holds, so the frame stops 16 pixels from the
    // top and bottom: 720 - 32 = 688.
    EXPECT_EQ(Where("Frame"), "360 16 560 688");
}

TEST_F(WidgetLayout, MistakesNameTheirLine)
{
    for (const char* mistake :
         {R"(<Label style="nope"/>)", R"(<Icon sprite="nope"/>)", R"(<Box color="nope"/>)", R"(<Card nope="1"/>)",
          R"(<Row anchor="nope"/>)", R"(<Card><Box slot="nope"/></Card>)", "<nope/>"}) {
        EXPECT_THAT(
            [&] { Show(fmt::format("<View>\n{}</View>", mistake)); },
            testing::ThrowsMessage<TemplateError>(testing::AllOf(testing::HasSubstr(":2"), testing::HasSubstr("nope"))))
            << mistake;
    }
}

TEST_F(WidgetLayout, AnAspectFollowsOneSideAndPixelPerfectTakesThePicture)
{
    Show(R"(<View><Box id="Wide" size="40" color="#F00"/><Picture id="Photo" size="10"/></View>)");
    Ui::Widget& wide = *Get<Ui::Widget>("Wide");
    wide.Area().SetAspect(Ui::AspectSource::ByWidth, 2);
    wide.SetWidth(100);
    wide.UpdateNow();
    EXPECT_EQ(wide.Height(), 50);
    // ByHeight turns the dependence round: the ratio is still width to height, so a height of 60
    // at 0.5 gives a width of 30, where ByWidth got 100 / 2 = 50 for the height.
    wide.Area().SetAspect(Ui::AspectSource::ByHeight, 0.5f);
    wide.SetHeight(60);
    wide.UpdateNow();
    EXPECT_EQ(wide.Width(), 30);

    Ui::Widget& photo = *Get<Ui::Widget>("Photo");
    Get<Ui::Picture>("Photo")->SetMainTexture(NewThing<Texture2D>(Image(64, 32)));
    // Takes the image's 64x32 in place of the size of 10 from the markup, about the same centre:
    // (1280 - 64) / 2 = 608.
    photo.MakePixelPerfect();
    photo.UpdateNow();
    EXPECT_EQ(Where("Photo"), "608 344 64 32");
}

TEST_F(WidgetLayout, AnEmptyObjectTakesASlotAndASwitchedOffLayoutLeavesItsChildren)
{
    Show(R"(<View><Grid id="Grid" rows="1" cell="50" gap="0"><Box id="A"/><Object id="Empty"/><Box id="B"/></Grid>
                  <Row id="Row" y="-100" gap="0"><Box id="C" size="20"/><Box id="D" size="20"/></Row></View>)");
    // The cells are 50 wide, and the object without a widget holds the second, so B stands in the
    // third at 100. Switching that object off frees its cell.
    EXPECT_EQ(Named("B")->GetTransform()->LocalPosition().X, 100);
    Named("Empty")->SetActive(false);
    RunFrames();
    EXPECT_EQ(Named("B")->GetTransform()->LocalPosition().X, 50);

    Get<Ui::Layout>("Row")->SetEnabled(false);
    Get<Ui::Widget>("C")->SetWidth(60);
    RunFrames(2);
    // Positions are those of the centres, so two boxes of 20 side by side are 20 apart. With the
    // row off, widening C leaves D alone; switched on again, the row spaces them 60 / 2 + 20 / 2 =
    // 40 apart.
    EXPECT_EQ(Named("D")->GetTransform()->LocalPosition().X - Named("C")->GetTransform()->LocalPosition().X, 20);
    Get<Ui::Layout>("Row")->SetEnabled(true);
    RunFrames(2);
    EXPECT_EQ(Named("D")->GetTransform()->LocalPosition().X - Named("C")->GetTransform()->LocalPosition().X, 40);
}
