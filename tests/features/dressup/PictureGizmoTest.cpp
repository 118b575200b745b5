#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/RuntimeTransformManager.h"
#include "kits/gestures/TransformInteractor.h"
#include "support/engine/EngineTest.h"

class PictureGizmoTest : public EngineTest {
protected:
    void SetUp() override
    {
        Manager = Spawn("<Object><RuntimeTransformManager/></Object>")->GetComponent<RuntimeTransformManager>();
        const auto piece = Spawn("<Object><TransformInteractor/><SpriteRenderer/><BoxCollider2D/></Object>");
        piece->SetIsTemplate(true);
        Manager->InteractorTemplate = piece;
        Manager->ObjectParent = SceneObject::Create("Pictures")->GetTransform();
    }

    Handle<RuntimeTransformManager> Manager;
};

TEST_F(PictureGizmoTest, ThereIsOneManager)
{
    EXPECT_EQ(RuntimeTransformManager::Instance(), Manager);
    const auto second = Spawn("<Object><RuntimeTransformManager/></Object>");
    RunFrames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(RuntimeTransformManager::Instance(), Manager);
}

TEST_F(PictureGizmoTest, ACharacterKeepsOnePictureWhichOwnsItsTexture)
{
    const auto first = NewThing<Texture2D>(200, 400);
    Manager->ShowRuntimeTransform("1", first);
    ASSERT_EQ(Manager->ObjectParent->ChildCount(), 1);
    const auto entry = Manager->RuntimeTransformDic().at("1");
    const auto collider = entry.Stagepiece->GetComponent<BoxCollider2D>();
    EXPECT_EQ(collider->Size, Vector2(2, 4));
    EXPECT_EQ(entry.SR->Picture->Source, first);
    const auto firstSprite = entry.SR->Picture;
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
