/*
 * Checks the people's art from two sides: as the game loads it out of the built bundles, and as
 * the art library makes it straight from the content folder. The tests on the fixture unpack the
 * bundles first and then ask the package service for bodies, garments and clips, so they need a
 * finished build in the build folder. The plain tests call the Art namespace with the sources
 * instead, and one of them compares its result with the files that the build left. Items, poses,
 * faces and characters are read from the game data, so a new row there is tested without a change
 * here.
 */
#include "artbuild/figures/Body.h"
#include "artbuild/frame/ArtBuild.h"
#include "artbuild/frame/Bundles.h"
#include "artbuild/frame/Plan.h"
#include "artbuild/motion/Motion.h"
#include "artbuild/studio/Studio.h"
#include "artbuild/wardrobe/Wardrobe.h"
#include "assets/imaging/TextureDecoder.h"
#include "assets/vorn/VornBundle.h"
#include "characters/Shopper.h"
#include "characters/materials/MaterialCustomizer.h"
#include "data/catalogue/Animation.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/ProductBehaviour.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Collections.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "support/Folders.h"
#include "support/game/PlayerDataTest.h"

#include <filesystem>
#include <set>
#include <tuple>

using Korrin::Services::AssetVornService;
using Vessa::Vorn::AnimLayers;

namespace {

/// The built bundles, unpacked where the game looks for them.
class PeopleArt : public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        // A folder without a match unpacks nothing and raises no failure here; the lack shows only
        // when a test looks for its art.
        for (const std::string& bundle : Directory::Files(BuildFolder() + "/content", "*.bun"))
            ZipReader(bundle).ExtractAll(Paths()->StreamingAssetsPath());
        // GoogleTest makes a new fixture for each test, so the unpacking runs again and the
        // service is a new one every time.
        Packages = SceneObject::Create("Game")->AddComponent<AssetVornService>();
    }

    // Takes a path relative to the streaming assets and decodes the whole file, so one that exists
    // but holds no readable picture is refused too.
    bool IsPicture(const std::string& path)
    {
        return Image::Decode(File::ReadAllBytes(Paths()->StreamingAssetsPath() + "/" + path)).has_value();
    }

    Handle<AssetVornService> Packages;
};

// Adds up the triangles of the skinned meshes in a package. Each renderer must already have its
// mesh, since the mesh is read without a test for null.
size_t TrianglesOf(const Handle<VornRootComponent>& package)
{
    return Sum(package->SkinnedMeshRenderers,
               [](const auto& renderer) { return renderer->SharedMesh->Data().TriangleCount(); });
}

} // namespace

TEST_F(PeopleArt, EveryItemLoadsFitsTheBodyAndKeepsTheBudget)
{
    Packages->PreserveVorn = false;
    const auto body = Packages->SpawnBody({}, false, 6, 128);
    // Reading a category that no item filled gives 0, so a missing category adds nothing to the
    // sum at the end.
    std::map<int, size_t> heaviest; // by category
    for (const auto& [id, item] : Data->ItemList()) {
        SCOPED_TRACE(id);
        // Stands before the check of the asset type, so items without a package of their own must
        // have a picture too.
        EXPECT_TRUE(IsPicture(item->Thumbnail()));
        if (item->AssetType != "vorn")
            continue;
        const auto worn = Packages->SpawnAsset(item->VornFileName(), {}, 6, 128);
        // Some items give no package to wear. Such an item passes only if its texture package
        // carries a material customizer with something in it.
        if (!worn) {
            EXPECT_FALSE(Packages->GetTextureVorn(item->VornFileName())->MaterialCustomizer->IsEmpty());
            continue;
        }
        // The order matters: the body is named as the source of bones, then the bind is applied,
        // and only then is its result read. Read any earlier, the 0 would say nothing about the
        // fit to this body.
        worn->AddSkinBindBoneSource(body);
        worn->ApplySkinBind();
        EXPECT_EQ(worn->CheckSkinBind(), 0);
        EXPECT_TRUE(worn->Materials.at(0)->MainTexture());
        heaviest[item->CategoryId] = std::max(heaviest[item->CategoryId], TrianglesOf(worn));
        Packages->DespawnAsset(worn);
    }
    // The values are category ids and serve as keys into the map. Names without a number follow on
    // from the one before, so Tops is 2, Skirts 3 and Bags 6; a name put in between would shift
    // them.
    enum { Dresses = 1, Tops, Skirts, Shoes = 5, Bags, Trousers = 8, Hair = 17 };
    // A figure wears either a dress or a top with one thing below it, so the heavier choice
    // counts. With a dress of 900, a top of 400, a skirt of 300 and trousers of 350 this gives
    // max(900, 400 + 350) = 900.
    const size_t clothes = std::max(heaviest[Dresses], heaviest[Tops] + std::max(heaviest[Skirts], heaviest[Trousers]));
    // Takes the heaviest item of each of these categories at once, so any lighter mix of them
    // stays within the 2500 as well. Items of other categories are not in the sum.
    EXPECT_LE(TrianglesOf(body) + TrianglesOf(Packages->SpawnHead({}, false, true)) + clothes + heaviest[Shoes] +
                  heaviest[Hair] + heaviest[Bags],
              2500);
}

TEST_F(PeopleArt, EveryMovementAndIconThatIsAskedForExists)
{
    for (const auto& animation : Data->AnimationList()) {
        const std::string path = AssetVornService::GetAnimationPath(animation->AssetLibraryAnimationId);
        // A clip on either layer is enough. The posed figures further down take their faces from
        // the Head layer and their poses from the others, so an animation need not have both.
        EXPECT_TRUE(Packages->GetAnimationClip(path, AnimLayers::Head) ||
                    Packages->GetAnimationClip(path, AnimLayers::LowerBody))
            << path;
    }
    for (const auto& pose : Data->Table<DB::Pose>().ToList())
        EXPECT_TRUE(IsPicture(pose->GetThumbnail()) &&
                    Packages->GetAnimationVorn(AssetVornService::GetAnimationPath(pose->BodyAnimationAssetId))
                        ->HasAnimations());
    for (const auto& face : Data->Table<DB::Expression>().ToList())
        EXPECT_TRUE(IsPicture(face->GetThumbnail()) &&
                    Packages->GetAnimationVorn(AssetVornService::GetAnimationPath(face->FaceAnimationAssetId))
                        ->HasAnimations());
    for (const auto& character : Data->CharacterList())
        EXPECT_TRUE(IsPicture(character->CharacterThumbnail()));

    std::vector<std::string> actions = {"GiveMoney",
                                        "TakeBagFromRegister",
                                        "HoldShoppingBag",
                                        "ShopperWaiting",
                                        "ShopperDiscussThenBye",
                                        "Stock",
                                        "CleanUp",
                                        "ThankYou",
                                        "StaffDiscussThenBye",
                                        "OpenDoor",
                                        "InFitting",
                                        "CloseDoor",
                                        "StandToSit",
                                        "PutDownBox",
                                        "TryShoes",
                                        "SitToStand",
                                        "PullChair",
                                        "TryCosmetic",
                                        "TryNails",
                                        "PushChair",
                                        "TryBag",
                                        "ReadMagazine",
                                        "WatchModel",
                                        "TryBraceletsGlovesRings",
                                        "TryNecklaces",
                                        "TryEarringsGlasses"};
    // Products name their own movements in the data, and these join the fixed list. A name that
    // comes twice only repeats its check.
    for (const auto& [id, behaviour] : Data->ProductBehaviourList())
        Append(actions, std::vector<std::string>{behaviour->PickUpAnimation, behaviour->HoldAnimation});
    // One figure serves for all the clips: it is never animated here, only searched for the
    // transforms that the curves name.
    const auto figure = SpawnShopper(Packages, {}, false, false);
    for (const std::string& action : actions) {
        const auto clip = Resources::Require<AnimationClip>("Animations/Dravel/" + action);
        EXPECT_GT(clip->Length(), 0) << action;
        // A curve names what it moves by a path from the figure's root. A bone that is renamed in
        // the figure but not in the clips fails here, and the assertion ends the test at the first
        // such path.
        for (const ClipCurve& curve : clip->Curves())
            ASSERT_TRUE(figure->GetTransform()->Find(curve.Path)) << action << " moves " << curve.Path;
    }
}

/// Leaves shots/dress-up.png in the build folder.
TEST_F(PeopleArt, PackagesPoseAFigureInTheRealRenderer)
{
    std::vector<Handle<SceneObject>> figures;
    // Each row holds a character, the pose for the body and the expression for the head.
    for (const auto [character, pose, face] : {std::array{10, 802, 701}, {1, 803, 703}, {11, 807, 633}}) {
        const auto figure = SpawnShopper(Packages, Data->GetItemListForCharacter(character), false, true);
        // A running animator could write its own pose over the one sampled below before the
        // picture is taken.
        figure->GetComponent<Animator>()->SetEnabled(false);
        // The figure is not in the list yet, so the sizes 0, 1 and 2 put the three at x = -0.75, 0
        // and 0.75.
        figure->GetTransform()->SetPosition({figures.size() * 0.75f - 0.75f, 0, 0});
        for (const auto layer : {AnimLayers::UpperBody, AnimLayers::LowerBody, AnimLayers::LeftArm,
                                 AnimLayers::RightArm, AnimLayers::Head})
            Packages
                ->GetAnimationClip(AssetVornService::GetAnimationPath(layer == AnimLayers::Head ? face : pose), layer)
                ->Sample(figure, 0);
        figures.push_back(figure);
    }
    EXPECT_GT(figures[1]->GetTransform()->FindDescendant("Bip01 R Hand")->Position().Y, 1.4f) << "She waves";
    // An eye closes by being squashed flat, so the wink is read from its scale and not from a lid.
    EXPECT_LT(figures[1]->GetTransform()->FindDescendant("Eye L")->LocalScale().Y, 0.1f) << "She winks";

    Spawn(
        R"(<Object position="0, 1.36, 3.2" rotation="0, 180, 0"><Camera fieldOfView="20" backgroundColor="#F2E2EE"/></Object>)");
    Directory::Create(BuildFolder() + "/shots");
    Graphics::SaveScreenshot(BuildFolder() + "/shots/dress-up.png");
}

/// The stand's own figure, without what may rightly stand in front of clothes seen from the front or the back.
MeshData MannequinTrunkAndLegs()
{
    using Art::Joint;
    MeshData mesh = Art::Body::Mannequin();
    // Judges a vertex by the first of its bones alone, whatever other bones have a share in it.
    const auto isLimbOrHead = [&](int vertex) {
        const Joint joint = Joint(mesh.BoneWeights[vertex].Bones[0]);
        return joint == Joint::Head || joint == Joint::BicepsL || joint == Joint::BicepsR || joint == Joint::WristL ||
               joint == Joint::WristR || joint == Joint::HandL || joint == Joint::HandR;
    };
    for (auto& triangles : mesh.SubMeshes) {
        std::vector<int> kept;
        // A triangle goes if even one of its corners belongs to a limb or the head, so the trunk
        // ends open at the shoulders and the neck. The bound i + 2 passes over an incomplete
        // triple at the end: of 7 indices the last is dropped.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            if (!isLimbOrHead(triangles[i]) && !isLimbOrHead(triangles[i + 1]) && !isLimbOrHead(triangles[i + 2]))
                kept.insert(kept.end(), triangles.begin() + i, triangles.begin() + i + 3);
        // Only the indices are replaced. The vertices stay, so the indices that are kept still
        // point at the right positions and weights.
        triangles = std::move(kept);
    }
    return mesh;
}

// Draws each garment alone and then over a red stand, and counts the pixels deep inside the cloth
// that turn red.
TEST(Mannequin, ItsFigureNeverShowsThroughWhatItWears)
{
    const Art::Plan plan(SourceFolder() + "/content");
    const Art::Wardrobe wardrobe(plan);
    const MeshData stand = MannequinTrunkAndLegs();
    // A full skirt, a fitted bodice, a strapless gown, a blouse, a pencil skirt and trousers.
    for (const int id : {801, 20103, 20109, 20204, 20303, 20801}) {
        const auto garment = wardrobe.GarmentOf(id);
        ASSERT_TRUE(garment && garment->Worn) << id;
        const MeshData& cloth = garment->Worn->Mesh(Art::Detail::Far);
        for (const float yaw : {0, 180}) {
            SCOPED_TRACE(fmt::format("{} seen from {}", id, yaw));
            // The same shot serves for both pictures, so a pixel in one shows the same spot as
            // that pixel in the other.
            const Art::Shot shot{.Width = 200, .Height = 200, .Yaw = yaw, .Subject = cloth.CalculateBounds()};
            Art::Studio alone, dressed;
            alone.Add(cloth);
            dressed.Add(cloth);
            dressed.Add(stand, {}, Color{1, 0, 0});
            const Image covered = alone.Render(shot), seen = dressed.Render(shot);
            int through = 0;
            // The outermost rows and columns are left out because the four neighbours are read
            // without a range check.
            for (int y = 1; y + 1 < shot.Height; ++y)
                for (int x = 1; x + 1 < shot.Width; ++x) {
                    const auto isCloth = [&](int at) { return covered.Pixels[at].A == 255; };
                    const int at = y * shot.Width + x;
                    // The pixel and its four neighbours must all be covered by cloth, which leaves
                    // out the hems, where the stand may rightly show. A pixel then counts as red
                    // when its green is under half its red: 60 against 200 does, 180 against 200
                    // does not.
                    if (isCloth(at) && isCloth(at - 1) && isCloth(at + 1) && isCloth(at - shot.Width) &&
                        isCloth(at + shot.Width) && seen.Pixels[at].G < seen.Pixels[at].R / 2)
                        ++through;
                }
            EXPECT_EQ(through, 0);
        }
    }
}

TEST(Walk, APlantedFootMovesBackAtOneMetreASecond)
{
    const auto moves = Art::Repertoire::Load(SourceFolder() + "/content/art/motion.xml");
    // The result of the search is used at once, so the repertoire must hold a motion named Walk.
    const Art::Motion& walk = *std::ranges::find(moves.Motions, "Walk", &Art::Motion::Name);
    const auto ankleAt = [&](float time) {
        return Art::Skeleton::ToFigureSpace(walk.At(time).Solve()).at(Index(Art::Joint::FootL)).Position();
    };
    // From 0.1 to 0.28 seconds is 0.18 seconds, which at one metre a second is 0.18 metres along
    // Z. The whole vector is compared, so a foot that slides sideways or lifts by more than 3
    // millimetres fails too.
    EXPECT_LT(Vector3::Distance(ankleAt(0.28f) - ankleAt(0.1f), {0, 0, 0.18f}), 0.003f);
    // The end of the walk must meet its beginning, or the foot would jump each time the motion
    // repeats.
    EXPECT_LT(Vector3::Distance(ankleAt(0), ankleAt(walk.Length())), 0.001f);
}

TEST(ArtBuild, GivesTheSameBytesAgainAndCataloguesThem)
{
    const TemporaryFolder folder;
    // Builds three targets only. Their bytes are compared with those of the build folder, so they
    // may not depend on what else is built beside them.
    Art::Build({SourceFolder() + "/content", folder.Path(), {"items/801", "items/21705", "motions/Wave"}});
    Art::Files files;
    for (const std::string& path : Directory::Files(folder / "art", "*", Directory::Search::Recursive)) {
        // Cuts off the folder, so that a file under art/items/801 gets a name that starts with
        // items/801, the form that the catalogue is asked for below.
        const std::string name = path.substr((folder / "art/").size());
        files[name] = File::ReadAllBytes(path);
        EXPECT_TRUE(files[name] == File::ReadAllBytes(BuildFolder() + "/art/" + name)) << name;
    }
    const Art::Files shipped = Art::PackBundles(files);
    // Packing the same files again must give equal archives, so nothing that changes from run to
    // run, such as the time, may get into them.
    EXPECT_TRUE(shipped == Art::PackBundles(files));

    ZipReader(shipped.at("bundle_info.bun")).ExtractAll(folder.Path());
    const auto catalogue = New<SQLite::SQLiteConnection>(folder / "bundle_info.db");
    for (const auto& [name, bytes] : files) {
        // The file must have a row with a checksum of 32 characters, the length of an MD5 in
        // hexadecimal, and the bundle named in that row must really contain it.
        const auto bundle =
            catalogue->ExecuteScalar<std::string>("SELECT bundle_name FROM bundle_info WHERE file_name = ? AND "
                                                  "length(file_md5) = 32 AND tags = 'initial-bundle'",
                                                  {name});
        EXPECT_TRUE(ZipReader(shipped.at(bundle)).Find(name)) << name;
    }
}

namespace {

// A garment that no recipe makes is told at the lines of the sheets that ask for it, not at the file being built.
TEST(Wardrobe, AGarmentWithoutARecipeIsToldAtItsSheetsLines)
{
    const TemporaryFolder content;
    // Without the recursive option this copies the files that lie directly in the folder and not
    // those in folders below it.
    std::filesystem::copy(SourceFolder() + "/content/sheets", content / "sheets");
    std::filesystem::create_directories(content / "art");
    std::filesystem::copy(SourceFolder() + "/content/art/cuts.xml", content / "art/cuts.xml");
    const Art::Plan plan(content.Path());
    // The first garment that the outfits put on, and its line in the items' sheet.
    const std::vector<Art::Row> items = plan.Sheet("Item");
    // Both sheets are kept in variables because the two pointers below point into them and are
    // used until the end of the test.
    const std::vector<Art::Row> outfits = plan.Sheet("Outfits");
    const Art::Row* garment = nullptr;
    const Art::Row* outfit = nullptr;
    for (const Art::Row& worn : outfits) {
        for (const Art::Row& item : items)
            if (item.Integer("ItemId") == worn.Integer("ItemId") && item.Text("AssetType") == "vorn")
                garment = &item;
        if (garment) {
            outfit = &worn;
            break;
        }
    }
    ASSERT_TRUE(garment && outfit);
    // The recipes are looked up by texture and not by item: this number is what the first column
    // of garments.csv is matched against.
    const int texture = garment->Integer("AppLibrary3dTextureId");
    const Art::Row lost = *outfit;
    std::string recipes;
    // The comma belongs to the prefix: without it, dropping the texture 12 would also drop the
    // line of 120.
    for (const std::string& line : File::ReadAllLines(SourceFolder() + "/content/art/garments.csv"))
        if (!line.starts_with(fmt::format("{},", texture)))
            recipes += line + "\n";
    File::WriteAllText(content / "art/garments.csv", recipes);

    // Made only now, when the shortened recipes are in place in the copied content.
    const Art::Wardrobe wardrobe(plan);
    Art::Look look;
    try {
        wardrobe.PutOn(look, lost.Integer("ItemId"));
        FAIL() << "the garment was made without a recipe";
    } catch (const KeyError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(fmt::format("{}: garments.csv has no recipe for the texture {}",
                                                                 garment->Place(), texture)));
        EXPECT_THAT(garment->Place(), testing::MatchesRegex(".*Item\\.csv:[0-9]+"));
    }
}

}

// The population's contest pictures give each entrant the face of a shopper: her skin, face and hair without her
// clothes, so that the entries' dresses go over nothing else and no two shoppers' faces come out alike.
TEST(Wardrobe, AShoppersFaceComesWithoutHerClothes)
{
    const Art::Plan plan(SourceFolder() + "/content");
    const Art::Wardrobe wardrobe(plan);
    std::vector<Art::Row> shoppers;
    for (const Art::Row& character : plan.Sheet("Character"))
        if (character.Text("Gender") == "F" && character.Text("CharacterType") == "customer")
            shoppers.push_back(character);
    // With fewer shoppers the comparison at the end would say little, so a sheet whose filter
    // columns have changed fails here.
    ASSERT_GE(shoppers.size(), 4U);
    // Keeps one entry for each mix of skin colour and number of garments; shoppers who are alike
    // in both fall together.
    std::set<std::tuple<float, float, float, size_t>> faces;
    for (const Art::Row& shopper : shoppers) {
        const Art::Look face = wardrobe.FaceOf(shopper);
        const Art::Look dressed = wardrobe.LookOf(shopper);
        EXPECT_LT(face.Garments.size(), dressed.Garments.size()) << shopper.Text("CharacterName") << " keeps clothes";
        EXPECT_GE(face.Garments.size(), 1U) << shopper.Text("CharacterName") << " has her hair";
        EXPECT_EQ(face.Skin, dressed.Skin);
        EXPECT_EQ(face.Face, dressed.Face);
        faces.insert({face.Skin.R, face.Skin.G, face.Skin.B, face.Garments.size()});
    }
    // The division drops the remainder, so 9 shoppers need at least 4 different entries.
    EXPECT_GE(faces.size(), shoppers.size() / 2) << "the shoppers' skins differ";
}
