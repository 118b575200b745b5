/*
 * Builds a small scene, fills it with four characters and a pet, and saves eight pictures while
 * they move. SetUp unpacks the content, spawns the floor, pools and camera from markup and wires a
 * GameController by hand; the test then adds people through its CharacterService and lets time
 * run. The one explicit check is the number of characters, so how they look is left to whoever
 * opens the pictures.
 */
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/boutique/CustomerName.h"
#include "data/catalogue/Character.h"
#include "data/user/UserCharacter.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "simulation/CharacterService.h"
#include "simulation/pets/PetView.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"

namespace {

/// The people of the game's own data, dressed from the built bundles, on a bare floor under the boutique's camera.
/// Leaves shots/people-N.png in the build folder: a strip of frames to look at for walking, turning and standing.
class StrollShotTest : public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        for (const std::string& bundle : Directory::Files(BuildFolder() + "/content", "*.bun"))
            ZipReader(bundle).ExtractAll(Paths()->StreamingAssetsPath());
        ServiceContainer::Register<Korrin::Services::SoundService>(New<Korrin::Services::SoundService>());
        Spawn(R"(<Object><PathFinder center="5,0,5" width="10" depth="10"/></Object>)");
        Spawn(R"xml(<Object name="SpawnPool (Character)"><SpawnPool templates="@characters/CharacterComponentCustomer,
                  @characters/CharacterComponentStaff, @characters/CharacterComponentFeeder"/></Object>)xml");
        Spawn(R"xml(<Object name="SpawnPool (Props)"><SpawnPool/></Object>)xml");
        // Turned 90 degrees about x, the quad lies flat, centred on the same point as the path
        // finder and scaled to its 10 by 10 area.
        Spawn(
            R"(<Model position="5, 0, 5" rotation="90, 0, 0" scale="10, 10, 1" mesh="shapes/Quad" materials="shapes/Painted"/>)");
        Spawn(
            R"(<Object position="-6, 8, -6" rotation="35, 45, 0"><Camera fieldOfView="40" backgroundColor="#F2E2EE"/></Object>)");
        const auto object = Spawn("<Object/>");
        Game = object->AddComponent<GameController>();
        // The controller stays disabled for the whole test; it is here to hold the services and
        // the two places set below.
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->AssetVornService = object->AddComponent<Korrin::Services::AssetVornService>();
        Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
        // Takes the AssetVornService assigned above, so that one has to be set first.
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, Game->AssetVornService);
        Game->SpawnPoint = Spawn("<Object position='1.5, 0, 0.5'/>")->GetTransform();
        Game->Entrance = Spawn("<Object position='8.5, 0, 7.5'/>")->GetTransform();
    }

    void TearDown() override
    {
        Game->CharacterService->RemoveAllCharacters();
        RunFrames(2);
        StarterDataTest::TearDown();
    }

    Handle<GameController> Game;
};

TEST_F(StrollShotTest, ShoppersStaffAndTheFeederWalkAndStandInThePose)
{
    const auto& characters = Game->CharacterService;
    const auto staff = New<DB::UserCharacter>();
    staff->CharacterId = 2;
    staff->Character = Data->GetCharacter(2);
    characters->AddStaff(staff);
    characters->AddFeeder(Data->GetCharacter(11));
    Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), Vector3(6.5f, 0, 3.5f), Quaternion::Identity);
    for (const int id : {10, 12})
        characters->AddCustomer(Data->GetCharacter(id));
    // One staff member, one feeder and two customers; the pet is instantiated directly and is not
    // counted. A wrong count ends the test before the list is indexed.
    ASSERT_EQ(characters->CharacterList.Count(), 4);
    characters->CharacterList[0]->GetTransform()->SetPosition({4.5f, 0, 6.5f});

    Directory::Create(BuildFolder() + "/shots");
    // Time runs before each picture, so people-0 shows 0.6 seconds and people-7 shows 4.8.
    for (int shot = 0; shot < 8; ++shot) {
        RunSeconds(0.6);
        Graphics::SaveScreenshot(fmt::format("{}/shots/people-{}.png", BuildFolder(), shot));
    }
}

}
