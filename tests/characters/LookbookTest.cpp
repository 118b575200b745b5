/*
 * Builds a contact sheet of twelve non-pet characters from the starter data and checks each figure
 * on the way. The fixture prepares the package service, one shared camera and the cast; the test
 * then spawns each character twice, first close up for the full-length and face shots, then as the
 * walking figure. Every shot moves that one camera and is pasted into its own cell of the sheet,
 * which is written out after the loop.
 */
#include "Shopper.h"
#include "data/catalogue/Character.h"
#include "engine/Screen.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "runtime/io/File.h"
#include "support/engine/Pixels.h"
#include "support/game/PlayerDataTest.h"

#include <filesystem>

namespace {

/// The game's own characters in the game's own art.
class LookbookTest : public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        Packages = SceneObject::Create("Game")->AddComponent<Korrin::Services::AssetVornService>();
        View =
            Spawn(
                R"(<Object><Camera fieldOfView="20" clearFlags="Gradient" backgroundColor="#FCE8E4" skyColor="#E8DAF2"/></Object>)")
                ->GetComponent<Camera>();
        // Pets are skipped and the first twelve others are taken in list order. With fewer than
        // twelve the test stops at its size assertion.
        for (const Ptr<DB::Character>& character : Data->CharacterList())
            if (!character->IsPet() && Cast.size() < 12)
                Cast.push_back(character);
    }

    // The index wraps round the cast, so the cast must not be empty.
    Handle<SceneObject> SpawnFigure(std::size_t index, bool closeUp)
    {
        const DB::Character& character = *Cast.at(index % Cast.size());
        return SpawnShopper(Packages, Data->GetItemListForCharacter(character.CharacterId), character.IsMale(),
                            closeUp);
    }

    // The second vector is an offset from the subject, not a place in the world.
    Image Photograph(Vector3 subject, Vector3 from, int width, int height)
    {
        Screen::SetSize(width, height);
        View->GetTransform()->SetPosition(subject + from);
        View->GetTransform()->LookAt(subject);
        return Graphics::CaptureScreen();
    }

    Handle<Korrin::Services::AssetVornService> Packages;
    Handle<Camera> View;
    RowList<DB::Character> Cast;
};

/// Leaves shots/lookbook.png in the build folder: each figure whole, her face, and walking as in the boutique.
TEST_F(LookbookTest, TwelveFiguresAreWholeAndDifferent)
{
    constexpr int width = 160;
    ASSERT_EQ(Cast.size(), 12);
    // The sheet is 1920 by 760 in three bands: walking at 0, faces at 160, whole figures at 360.
    // The shot heights of 160, 200 and 400 fill them exactly.
    Image sheet(width * 12, 760);
    std::vector<Image> portraits;
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(Cast[index]->Name);
        const auto model = SpawnFigure(index, true);
        RunFrames(2);
        const auto character = model->GetComponent<Vessa::Vorn::CharacterComponent>();
        for (const Handle<VornRootComponent>& package : model->GetComponentsInChildren<VornRootComponent>())
            EXPECT_EQ(package->CheckSkinBind(), 0) << package->Name();
        EXPECT_GE(character->Assets.size(), 3);
        sheet.Paste(Photograph({0, 0.95f, 0}, {1, 0.5f, 5.8f}, width, 400), index * width, 360);
        // Aiming from the head's own position keeps the face in frame whatever the figure's
        // height.
        const Image face = Photograph(character->Head()->GetTransform()->Position() + Vector3::Up * 0.06f,
                                      {0.2f, 0, 1.1f}, width, 200);
        sheet.Paste(face, index * width, 160);
        // The new face is compared with those before it and stored afterwards, so it is not
        // measured against itself. Twelve figures make 66 comparisons.
        for (const Image& earlier : portraits)
            EXPECT_GT(CountDifferences(earlier, face), 500);
        portraits.push_back(face);
        // Both figures are photographed around the same spot, so this one must be gone before the
        // next is spawned.
        DestroyNow(model);

        const auto shopper = SpawnFigure(index, false);
        shopper->GetComponent<Animator>()->SetFloat("Speed", 1);
        // The wait grows from 10 frames to 43, which catches the figures at different moments of
        // the walk.
        RunFrames(10 + 3 * index);
        sheet.Paste(Photograph({0, 0.85f, 0}, {4, 3.5f, 4}, width, 160), index * width, 0);
        // This limit is checked for the walking figure alone, not for the close-up one.
        EXPECT_LE(Graphics::Stats().Triangles, 2500);
        DestroyNow(shopper);
    }
    // A failed EXPECT does not end the test, so the sheet is still written when a figure breaks a
    // check.
    std::filesystem::create_directories(BuildFolder() + "/shots");
    File::WriteAllBytes(BuildFolder() + "/shots/lookbook.png", sheet.EncodePng());
}

}
