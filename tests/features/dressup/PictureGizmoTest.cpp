/*
 * Checks how dressing-up pictures are created, replaced, cleared and pressed. The first fixture
 * wires one manager with a template and a parent, and its tests follow the dictionary entry, child
 * count and texture handles as pictures come and go. The second builds its own rig over a button
 * and counts clicks, so a tap taken by a picture shows as a count that did not move. Its checks
 * build on each other: each expected count includes the taps before it.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/RuntimeTransformManager.h"
#include "kits/WidgetTest.h"
#include "kits/gestures/TransformInteractor.h"
#include "kits/widgets/Button.h"
#include "support/engine/EngineTest.h"

class PictureGizmoTest : public EngineTest {
protected:
    void SetUp() override
    {
        Manager = Spawn("<Object><RuntimeTransformManager/></Object>")->GetComponent<RuntimeTransformManager>();
        const auto piece = Spawn("<Object><TransformInteractor/><SpriteRenderer/><BoxCollider2D/></Object>");
        piece->SetIsTemplate(true);
        Manager->InteractorTemplate = piece;
        // A parent of its own starts empty, so its child count is the number of pictures.
        Manager->ObjectParent = SceneObject::Create("Pictures")->GetTransform();
    }

    Handle<RuntimeTransformManager> Manager;
};

TEST_F(PictureGizmoTest, ThereIsOneManager)
{
    EXPECT_EQ(RuntimeTransformManager::Instance(), Manager);
    const auto second = Spawn("<Object><RuntimeTransformManager/></Object>");
    RunFrames(2);
    // The handle is const and never reassigned, so it reads false only because its object is gone.
    EXPECT_FALSE(second);
    EXPECT_EQ(RuntimeTransformManager::Instance(), Manager);
}

TEST_F(PictureGizmoTest, ACharacterKeepsOnePictureWhichOwnsItsTexture)
{
    const auto first = NewThing<Texture2D>(200, 400);
    Manager->ShowRuntimeTransform("1", first);
    ASSERT_EQ(Manager->ObjectParent->ChildCount(), 1);
    // A copy, so its handles can still be tested once the dictionary has been emptied.
    const auto entry = Manager->RuntimeTransformDic().at("1");
    const auto collider = entry.Stagepiece->GetComponent<BoxCollider2D>();
    // A hundred pixels make one unit: 200 by 400 gives 2 by 4, and the 100 by 50 replacement below
    // gives 1 by 0.5.
    EXPECT_EQ(collider->Size, Vector2(2, 4));
    EXPECT_EQ(entry.SR->Picture->Source, first);
    const auto firstSprite = entry.SR->Picture;
    // Selected first, so that the check after the replacement proves the selection was dropped.
    entry.Interactor->Select();
    // Where the player has put it.
    entry.Stagepiece->GetTransform()->SetLocalPosition({1, 2, 0});

    const auto second = NewThing<Texture2D>(100, 50);
    Manager->ShowRuntimeTransform("1", second);
    EXPECT_EQ(Manager->ObjectParent->ChildCount(), 1);
    EXPECT_EQ(Manager->RuntimeTransformDic().at("1").Stagepiece, entry.Stagepiece);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstSprite);
    EXPECT_FALSE(entry.Interactor->IsSelected());
    EXPECT_EQ(collider->Size, Vector2(1, 0.5f));
    EXPECT_EQ(entry.Stagepiece->GetTransform()->LocalPosition(), Vector3(1, 2, 0));

    // An unknown key must change nothing: the count of 2 below still includes picture "1".
    Manager->ClearRuntimeTransform("absent", true);
    const auto other = NewThing<Texture2D>(10, 10);
    Manager->ShowRuntimeTransform("2", other);
    EXPECT_EQ(Manager->ObjectParent->ChildCount(), 2);
    Manager->ClearRuntimeTransform("2", true);
    EXPECT_FALSE(other);
    EXPECT_FALSE(Manager->RuntimeTransformDic().contains("2"));

    Manager->ClearRuntimeTransform();
    EXPECT_TRUE(Manager->RuntimeTransformDic().empty());
    EXPECT_FALSE(entry.Stagepiece);
    EXPECT_FALSE(second);
}

/// The pictures are drawn over the screens: where a figure shows, a press arranges her and reaches no widget under her.
class PicturesOverScreens : public WidgetTest {};

TEST_F(PicturesOverScreens, APressOnAFigureReachesNoButtonUnderHer)
{
    Show(R"(<View><Button id="Under" width="600" height="600"/></View>)");
    int clicks = 0;
    Get<Ui::Button>("Under")->Clicked.Add([&] { ++clicks; });
    // A half height of 3.6 units spans 7.2, which is 720 pixels at a hundred to the unit.
    const auto rig = Spawn(R"(<Object><RuntimeTransformManager/><Object name="Pictures"/>
        <Object name="Eye" position="0,0,-10"><Camera orthographic="true" orthographicSize="3.6" clearFlags="Depth"
            depth="100"/></Object></Object>)");
    const auto manager = rig->GetComponent<RuntimeTransformManager>();
    const auto piece = Spawn("<Object><TransformInteractor/><SpriteRenderer/><BoxCollider2D/></Object>");
    piece->SetIsTemplate(true);
    manager->InteractorTemplate = piece;
    // The parent lies inside the rig, so switching the rig off later takes the pictures with it.
    manager->ObjectParent = rig->GetTransform()->FindDescendant("Pictures");
    // Shows that the button answers with no picture up; otherwise an unmoved count later would
    // prove nothing.
    Play("tap 640,360");
    EXPECT_EQ(clicks, 1);

    // 200 by 400 pixels at the middle of the screen, under a camera of a hundred pixels to the unit: the figure in
    // its lower left quarter (the rows go from the bottom up), the rest clear.
    const auto texture = NewThing<Texture2D>(200, 400);
    std::vector<Color32> pixels(200 * 400);
    // Index 20050 is column 50, row 100, and is coloured; index 40050 is column 50, row 200, and
    // is clear.
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = index % 200 < 100 && index / 200 < 200 ? Color32{200, 80, 120, 255} : Color32{};
    texture->SetPixels(pixels);
    manager->ShowRuntimeTransform("1", texture);
    RunFrames();
    const auto picture = manager->RuntimeTransformDic().at("1").Interactor;
    // The picture covers x 540 to 740 and y 160 to 560, with y running downwards here, so the
    // figure fills x 540 to 640, y 360 to 560.
    Play("tap 600,460");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(picture->IsSelected());
    Play("tap 600,260\ntap 700,460");
    EXPECT_EQ(clicks, 3) << "through the clear around the figure";
    Play("tap 900,360");
    EXPECT_EQ(clicks, 4) << "beside the picture";
    EXPECT_FALSE(picture->IsSelected());

    // Moved off the button, the picture leaves it its taps; put away with the rig, it takes none.
    Play("drag 600,460 1100,460\ntap 600,460");
    EXPECT_EQ(clicks, 5);
    // Back in the middle, the figure would lie under the next tap again, so only the inactive rig
    // can explain the click.
    picture->GetTransform()->SetPosition({0, 0, 0});
    rig->SetActive(false);
    Play("tap 600,460");
    EXPECT_EQ(clicks, 6);
}
