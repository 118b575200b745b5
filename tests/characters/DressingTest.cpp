/*
 * Dresses dolls in small packages made on the spot and checks the result in the pixels on screen,
 * in the lists of worn items and in the count of live things. Most tests go from catalogue rows
 * through the equipment controller, which fetches packages from the service and changes the
 * figure's materials. Others ask the service directly about caching, shared clips and textures,
 * and preloading on worker threads. The last ones drive the outfit model alone, without a figure.
 * Two aliases of the same fixture split the tests into those about dressing and those that wait
 * for threads.
 */
#include "DollTest.h"
#include "assets/vorn/VornBundle.h"
#include "characters/equipment/EquipableAssetController.h"
#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "characters/materials/MaterialComponent.h"
#include "controller/GameController.h"
#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "kits/spawning/SpawnPool.h"
#include "runtime/Collections.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

using namespace Korrin::Services;
using namespace Korrin::Services::IEquipmentControllerExtensions;
using Vessa::Vorn::AnimLayers;
using Vessa::Vorn::CosmeticPart;

namespace {

using DressingTest = DollTest;
using PreloadThreads = DollTest;

// The colour of the bare doll, whose own cloth is white: 255, 186, 150 in bytes.
constexpr Color Skin{1, 0.7294118f, 0.5882353f};
// These steps of 0.06, about four pixels, lead from the centre of a box into the half that Layer
// paints and the half it leaves bare.
constexpr Vector3 Lower{0, -0.06f, 0};
constexpr Vector3 Upper{0, 0.06f, 0};

TEST_F(DressingTest, ConflictsComeOffAndDefaultItemsComeBack)
{
    const auto vest = AddItem(3, 9, Garment(Torso, "Bip01 Spine", Color::White));
    const auto dress = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red));
    const auto skirt = AddItem(2, 2, Garment(Legs, "Bip01 Pelvis", Color::Blue));
    const ItemList defaults{vest};
    EXPECT_TRUE(Looks(At(Torso), Skin));

    EquipItemChecked(*Doll, skirt, defaults, true);
    // The skirt leaves the torso free, so the default vest comes on by itself.
    EXPECT_TRUE(Looks(At(Torso), Color::White));
    EXPECT_TRUE(Looks(At(Legs), Color::Blue));
    EquipItemChecked(*Doll, dress, defaults, true);
    // The dress lies on layer 1, whose rule takes off the skirt on layer 2. The default vest gives
    // way because the dress covers its place.
    EXPECT_EQ(Doll->GetEquippedItems(), ItemList{dress});
    EXPECT_TRUE(Looks(At(Torso), Color::Red));
    EXPECT_TRUE(Looks(At(Legs), Skin));

    EquipItemChecked(*Doll, skirt, defaults, true);
    // No rule leads from layer 2 back to layer 1, so the skirt joins the dress instead of
    // replacing it.
    EXPECT_TRUE(Doll->IsEquipped(dress));
    UnequipItemChecked(*Doll, dress, defaults, true);
    // With the dress gone the torso is free again, and the vest is added behind the skirt.
    EXPECT_EQ(Doll->GetEquippedItems(), (ItemList{skirt, vest}));

    // Moving the bone of the doll's body has to carry the vest along, which shows that the garment
    // follows that skeleton and not one of its own.
    Bone("Bip01 Spine")->Translate({-0.6f, 0, 0});
    EXPECT_TRUE(Looks(At(Torso.WithX(-0.6f)), Color::White));
}

// Who gives way to whom: a default item to what covers its place, by category; two defaults never; colours and face
// shapes to one of their own category; other items as the layer rules say, in the rule's direction only.
TEST_F(DressingTest, WhatConflictsFollowsDefaultsCategoriesAndDirectedLayerRules)
{
    // These items have no package on disk, because a conflict is decided from the catalogue rows
    // alone.
    const auto over = [&](int category, int layer, int thirdLayer = 0) {
        const auto item = AddItem(category, layer, {});
        item->ConflictLayerId3 = thirdLayer;
        return item;
    };
    const auto top = over(3, 5), bottom = over(2, 6), dress = over(1, 1), skirt = over(2, 2);
    // The two coats differ in their third layer only, 68 against 9. That alone decides whether a
    // default bottom gives way to them.
    const auto longCoat = over(45, 7, 68), shortCoat = over(45, 7, 9), jacket = over(32, 8), jeans = over(31, 8);
    const auto pink = AddJsonItem(20, "lip_color", "{}"), red = AddJsonItem(20, "lip_color", "{}");
    const auto blue = AddJsonItem(21, "eye_color", "{}");
    const ItemList defaults{top, bottom};
    const ItemList coatDefault{longCoat};
    // The fields are references. The lists written inside the table below live as long as the
    // table, since it is filled by braces.
    struct Case {
        const char* Name;
        const Ptr<DB::Item>& Item;
        const Ptr<DB::Item>& Worn;
        const ItemList& Defaults;
        bool Conflicts;
    };
    const Case cases[] = {
        {"a default top under a jacket", top, jacket, defaults, true},
        {"a jacket over a default top", jacket, top, defaults, true},
        {"a default top beside a skirt", top, skirt, defaults, false},
        {"a default bottom under jeans", bottom, jeans, defaults, true},
        {"a default bottom under a long coat", bottom, longCoat, defaults, true},
        {"a default bottom under a short coat", bottom, shortCoat, defaults, false},
        {"a bottom under a long coat that is the default", bottom, longCoat, coatDefault, false},
        {"two defaults", top, bottom, ItemList{top, bottom, dress}, false},
        {"two defaults on ruled layers", dress, skirt, ItemList{dress, skirt}, false},
        {"along the rule", dress, skirt, {}, true},
        {"against the rule", skirt, dress, {}, false},
        {"two lip colours", pink, red, {}, true},
        {"a lip and an eye colour", pink, blue, {}, false},
        {"a colour and a garment", pink, dress, {}, false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(IsItemConflictedFull(*each.Item, *each.Worn, each.Defaults), each.Conflicts) << each.Name;
}

// A figure's package of the right size whose bytes are damaged would fail at every start, since a start checks only
// sizes: it is kept aside to be fetched again, and not cached, so that the figure shows once the package is back.
TEST_F(DressingTest, ADamagedFigurePackageIsKeptAsideAndReadAgainOnceItIsBack)
{
    const std::string path = Path::Join(Paths()->StreamingAssetsPath(), AssetVornService::BodyVornFileName());
    const Bytes sound = File::ReadAllBytes(path);
    Bytes damaged = sound;
    // Two hundred bytes from a third of the way in are changed by an exclusive or, so the content
    // is damaged while the size stays as it was.
    for (size_t at = damaged.size() / 3; at < damaged.size() / 3 + 200; ++at)
        damaged[at] ^= 0x5a;
    File::WriteAllBytes(path, damaged);
    // A new service is needed, since the one from the setup has already read the sound package for
    // its doll.
    Packages = SceneObject::Create("Next start")->AddComponent<AssetVornService>();

    // Reading the damaged package gives an empty bundle instead of an exception.
    EXPECT_TRUE(Packages->BodyVorn()->PlixLoaders.empty());
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(File::ReadAllBytes(path + ".damaged"), damaged);

    File::WriteAllBytes(path, sound);
    // The same service reads the file anew. Had it cached the empty bundle, the figure would stay
    // away until the next start.
    EXPECT_FALSE(Packages->BodyVorn()->PlixLoaders.empty());
    Destroy(Doll->GetObject());
    Doll = SpawnDoll();
    EXPECT_TRUE(Looks(At(Torso), Skin));
}

TEST_F(DressingTest, SkinEyesAndFaceShapeShowOnThisFigureAlone)
{
    // A second doll stands to the left with nothing on it, to show that colours put on the first
    // do not reach it.
    const auto other = SpawnDoll();
    other->GetTransform()->SetPosition({-0.7f, 0, 0});
    // Without the shape the face ends 0.15 from its middle, so this point shows the background;
    // doubled, it ends at 0.3 and covers it.
    const Vector3 cheek = Face.WithX(0.26f);
    EXPECT_TRUE(Looks(At(cheek), Color::Black));
    // A channel may be written as a number or as text, and the eyelash colour that is not JSON is
    // passed over without stopping the others.
    const CosmeticPart parts = Doll->EquipAllItems(
        {
            AddJsonItem(16, "skin_color", R"({"r":0.4,"g":"0.2","b":0})"),
            AddJsonItem(15, "eye_color", R"({"r":0,"g":1,"b":0})"),
            AddJsonItem(17, "face_shape", R"({"JawWidth":100})"),
            AddJsonItem(19, "eyelash_color", "not JSON"),
        },
        false);
    // Reloading is repeated because it must replace what is there. The single customizer counted
    // at the end shows that nothing piles up.
    for (int again = 0; again < 3; ++again)
        Doll->ReloadJsonItems(parts, true);

    for (const Vector3 point : {Torso, Hand, Legs, cheek})
        EXPECT_TRUE(Looks(At(point), {0.4f, 0.2f, 0}));
    EXPECT_TRUE(Looks(At(Eye), Color::Green));
    EXPECT_TRUE(Looks(At(Torso.WithX(-0.7f)), Skin));
    EXPECT_EQ(Doll->CharacterComponent->MaterialCustomizers.size(), 1);
}

TEST_F(DressingTest, AFaceShapeReloadedGoesOnOnceAndOneReloadedAloneGoesOnWithoutBeingRemembered)
{
    const Vector3 cheek = Face.WithX(0.26f);
    const auto wide = AddJsonItem(17, "face_shape", R"({"JawWidth":100})");
    const auto narrow = AddJsonItem(17, "face_shape", R"({"JawWidth":0})");
    // Equipping without the second step records the shape, and the reload that follows puts it on
    // the face.
    Doll->EquipAllItems({wide}, false);
    Doll->ReloadJsonItems(CosmeticPart::Head, true);
    EXPECT_TRUE(Looks(At(cheek), Skin));

    // Reloaded alone, the narrow shape goes straight on the face without taking the wide one's
    // place in the outfit.
    Doll->ReloadJsonItem(narrow);
    EXPECT_TRUE(Looks(At(cheek), Color::Black));
    // The last shape that went on with the outfit is still the wide one, so a reload leaves the face as it is.
    Doll->ReloadJsonItems(CosmeticPart::Head, true);
    EXPECT_TRUE(Looks(At(cheek), Color::Black));
    Doll->ReloadJsonItem(wide);
    EXPECT_TRUE(Looks(At(cheek), Skin));

    // Only a colour that cannot be read is passed over; a face shape that cannot be read stops the reload.
    Doll->EquipAllItems({AddJsonItem(17, "face_shape", "not JSON")}, false);
    EXPECT_ANY_THROW(Doll->ReloadJsonItems(CosmeticPart::Head, true));
}

TEST_F(DressingTest, LayersOnAnyMixOfPartsAreDrawnAndUndone)
{
    const ItemList paints{AddItem(37, 0, Layer("head_Material", Color::Red)),
                          AddItem(47, 1, Layer("LowerLimbs", Color::Blue))};
    // The answer joins the parts that were touched: the head from the first paint, the lower limbs
    // from the second.
    EXPECT_EQ(Doll->EquipAllItems(paints, true), CosmeticPart::Head | CosmeticPart::LowerLimbs);
    EXPECT_TRUE(Looks(At(Face + Lower), Color::Red));
    EXPECT_TRUE(Looks(At(Face + Upper), Skin));
    EXPECT_TRUE(Looks(At(Legs + Lower), Color::Blue));

    // Syncing leaves just the given items on. The paint of the face is undone and that of the legs
    // stays.
    Doll->SyncItems({paints[1]});
    EXPECT_TRUE(Looks(At(Face + Lower), Skin));
    EXPECT_TRUE(Looks(At(Legs + Lower), Color::Blue));
}

TEST_F(DressingTest, ASkinItemsCosmeticsReportTheRegionsTheyNameAndComeOffOnce)
{
    const auto paint = AddItem(47, 1, Layer("LowerLimbs", Color::Blue));
    const auto equipment = New<Korrin::Services::Equipment>(Korrin::Services::Equipment{paint});
    // The layers are recorded here and the parts they touch are returned; the caller has to
    // refresh those parts before the paint shows.
    EXPECT_EQ(Doll->EquipCosmetics(equipment), CosmeticPart::LowerLimbs);
    Doll->RefreshMaterials(CosmeticPart::LowerLimbs);
    EXPECT_TRUE(Looks(At(Legs + Lower), Color::Blue));
    // Taking off reports the same part, which again needs a refresh to bring the skin back.
    EXPECT_EQ(Doll->UnequipCosmetics(equipment), CosmeticPart::LowerLimbs);
    EXPECT_EQ(Doll->UnequipCosmetics(equipment), CosmeticPart::None) << "nothing is left to take off";
    Doll->RefreshMaterials(CosmeticPart::LowerLimbs);
    EXPECT_TRUE(Looks(At(Legs + Lower), Skin));

    // Make-up of the head names no region of the body, so its item reports the part of its category.
    EXPECT_EQ(Doll->EquipItem(AddItem(37, 0, Layer("head_Material", Color::Red))), CosmeticPart::Head);
}

TEST_F(DressingTest, TheLastLayerOffTakesItsCompositeAtOnceAndTheNextRefreshShowsTheBase)
{
    const auto paint = AddItem(37, 0, Layer("head_Material", Color::Red));
    Doll->EquipAllItems({paint}, true);
    const auto& materials = Doll->CharacterComponent->Head()->MaterialComponents;
    const auto face = std::ranges::find(materials, std::string("head_Material"), &MaterialComponent::MaterialName);
    ASSERT_NE(face, materials.end());
    // The handle to the material is kept, so that its picture can be followed after the item has
    // gone.
    const Handle<::Material> material = (*face)->Material;
    ASSERT_TRUE(material->MainTexture());
    EXPECT_TRUE(Strings::Contains(material->MainTexture()->Name(), "TattooRendered"));

    Doll->UnequipItem(paint);
    // Between taking off and the refresh the material has no main picture at all, because the
    // composite is destroyed at once and the base is not yet back.
    EXPECT_FALSE(material->MainTexture());
    EXPECT_FALSE((*face)->ClonedTexture);

    // The refresh finds no layers left and puts the base picture back on the material.
    Doll->CharacterComponent->RefreshMaterial(CosmeticPart::Head, Doll->EquipmentQualityStruct().Rendering);
    EXPECT_EQ(material->MainTexture(), (*face)->MaterialBaseTexture);
    EXPECT_TRUE(Looks(At(Face + Lower), Skin));
}

TEST_F(DressingTest, ClearingTemporariesTakesTheHeadsCompositesAtOnceAndTheBodysAtTheEndOfTheFrame)
{
    Doll->EquipAllItems(
        {AddItem(37, 0, Layer("head_Material", Color::Red)), AddItem(47, 1, Layer("LowerLimbs", Color::Blue))}, true);
    // Pairs each material that now shows a composite, known by its name, with that composite. The
    // handles turn false when the pictures are destroyed, which is how the test follows them.
    const auto composites = [](const Handle<VornRootComponent>& package) {
        std::vector<std::pair<Handle<MaterialComponent>, Handle<Texture>>> found;
        for (const Handle<MaterialComponent>& component : package->MaterialComponents)
            if (const Handle<Texture> shown = component->Material->MainTexture();
                shown && Strings::Contains(shown->Name(), "TattooRendered"))
                found.emplace_back(component, shown);
        return found;
    };
    const auto figure = Doll->CharacterComponent;
    const auto head = composites(figure->Head());
    const auto body = composites(figure->Body());
    ASSERT_FALSE(head.empty());
    ASSERT_FALSE(body.empty());
    std::vector<Handle<Texture>> bases;
    // The pictures that came with the body's package are collected as well, since clearing must
    // take the composites and leave these.
    for (const Handle<MaterialComponent>& component : figure->Body()->MaterialComponents)
        if (component->MaterialBaseTexture)
            bases.push_back(component->MaterialBaseTexture);
    ASSERT_FALSE(bases.empty());

    figure->ClearTattooTemporaries();
    for (const auto& [component, composite] : head) {
        EXPECT_FALSE(composite);
        EXPECT_FALSE(component->ClonedTexture);
    }
    // The body's composites are still there right after the call and go when the frames have run.
    for (const auto& [component, composite] : body)
        EXPECT_TRUE(composite);
    RunFrames();
    for (const auto& [component, composite] : body)
        EXPECT_FALSE(composite);
    for (const Handle<Texture>& base : bases)
        EXPECT_TRUE(base);
}

TEST_F(DressingTest, AHeadSkinAndAContactLensShowWithoutLayers)
{
    // Such a package has neither a model nor a blend layer. It only names a material, the field
    // whose picture is replaced, and the picture, so it shows without the compositor.
    const auto replacing = [&](const std::string& material, const std::string& field, Color color) {
        Art::PackageWriter package;
        package.AddImage("paint", Image(4, 4, Color32::From(color)));
        package.Definition.AddChild("Tex")
            .SetAttribute("mtl", material)
            .SetAttribute("field", field)
            .SetAttribute("value", "paint.png");
        return AddItem(14, 0, package);
    };
    // The bare eye is read first, because its colour comes from its own map and not from the skin.
    const Color32 bareEye = At(Eye);
    Doll->EquipAllItems({replacing("head_Material", "diffuse.skinhead_bitmap", Color::Red),
                         replacing("eye_color_L", "diffuse.color_con_bitmap", Color::Blue)},
                        true);
    EXPECT_TRUE(Looks(At(Face), Color::Red));
    EXPECT_TRUE(Looks(At(Eye), Color::Blue));
    Doll->UnequipAllItems(true);
    EXPECT_TRUE(Looks(At(Face), Skin));
    EXPECT_EQ(At(Eye), bareEye);
}

TEST_F(DressingTest, EyesColouredByAnItemGetTheirOwnColourBackWhenItComesOff)
{
    Art::PackageWriter package;
    // Both eyes are named, since each has a material of its own and both must get their colour
    // back.
    for (const std::string material : {"eye_color_L", "eye_color_R"})
        package.Definition.AddChild("Color")
            .SetAttribute("mtl", material)
            .SetAttribute("field", "diffuse.Eye_Color")
            .SetAttribute("value", "0,1,0");
    const auto lenses = AddItem(14, 0, package);
    const Color32 bare = At(RightEye);
    EXPECT_EQ(At(Eye), bare);

    Doll->EquipItem(lenses);
    EXPECT_TRUE(Looks(At(Eye), Color::Green));
    EXPECT_TRUE(Looks(At(RightEye), Color::Green));
    Doll->UnequipItem(lenses);
    EXPECT_EQ(At(Eye), bare);
    EXPECT_EQ(At(RightEye), bare);
}

TEST_F(DressingTest, HeelsLiftTheBodyButNotItsShadow)
{
    Art::PackageWriter package = Garment(Legs, "Bip01 Pelvis", Color::Blue);
    package.Definition.SetAttribute("heel", "0.08").SetAttribute("shoe", "0.02");
    // The box of the head ends at 1.7 + 0.15 = 1.85. The point at 1.92 is covered only when the
    // body has risen by more than 0.07.
    const Vector3 overhead = Face.WithY(1.92f);
    Doll->EquipItem(AddItem(5, 7, package));
    Doll->AdjustHeelHeight();
    // The second call must not add to the first: the toe below stands at 0.08, not at 0.16.
    Doll->AdjustHeelHeight();
    EXPECT_TRUE(Looks(At(overhead), Skin));
    EXPECT_EQ(Doll->CharacterComponent->LeftToe->LocalPosition(), (Vector3{0.08f, 0, -0.08f}));
    EXPECT_LT(Doll->CharacterComponent->Body()->GetComponent<Renderer>()->WorldBounds().Center.Y, 0.02f);

    Doll->ResetHeelHeight();
    // The reset puts the root bone back on the ground exactly.
    EXPECT_EQ(Bone("Bip01")->Position(), Vector3::Zero);
}

TEST_F(DressingTest, AMissingOrDamagedPackageIsLeftOutUntilItArrives)
{
    // Three ways to fail: the dress has no file, the paint's file is no archive, and the broken
    // item is a good archive around a model of senseless bytes.
    const auto dress = AddItem(1, 1, {});
    const auto paint = AddItem(37, 0, Art::PackageWriter());
    const auto broken = AddItem(2, 7, {});
    File::WriteAllText(Paths()->StreamingAssetsPath() + "/" + paint->VornFileName(), "no archive");
    Art::PackageWriter damaged;
    damaged.AddFile("model.plix", Bytes(40, 0xFF));
    Save(broken->VornFileName(), damaged);
    // None of the three may throw or stop the others, and the calls for heels and animations after
    // it must cope with an outfit that has nothing to show.
    Doll->EquipAllItems({dress, paint, broken}, true);
    Doll->AdjustHeelHeight();
    Doll->PlayAssetAnimations();
    EXPECT_TRUE(Looks(At(Torso), Skin));

    Doll->UnequipAllItems(true);
    Save(dress->VornFileName(), Garment(Torso, "Bip01 Spine", Color::Red));
    // The failed read was not remembered, so the dress shows as soon as its file is there and it
    // is put on again.
    Doll->EquipItem(dress);
    EXPECT_TRUE(Looks(At(Torso), Color::Red));
}

TEST_F(DressingTest, TheBoutiqueTakesReadyPackagesFromItsPoolAndTheRestImportsThem)
{
    const auto dress = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red));
    // The ready package is blue and bears the id of the red dress, so the colour on the doll tells
    // whether it came from the pool or from the file.
    const Handle<VornRootComponent> ready =
        Packages->SpawnAsset(AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Blue))->VornFileName());
    ready->GetObject()->SetName(Vessa::Vorn::VornBundle::GetAssetIdFromPath(dress->VornFileName()));
    SceneObject::Create(AssetVornService::AssetBoutiqueSpawnPoolName)
        ->AddComponent<SpawnPool>()
        ->Add(ready->GetObject());

    Doll->EquipItem(dress);
    EXPECT_TRUE(Looks(At(Torso), Color::Blue));
    Doll->UnequipItem(dress);
    RunFrames();
    EXPECT_TRUE(Looks(At(Torso), Skin));

    // At this quality the pool is not asked, and the dress is imported from its own red package.
    Doll->SetQuality(Equipment::EquipmentQualityEnum::DRESSUP);
    Doll->EquipItem(dress);
    EXPECT_TRUE(Looks(At(Torso), Color::Red));
}

TEST_F(DressingTest, ARecompressedPictureTakesTheOldOnesPlaceOnTheMaterialAndInThePackage)
{
    const Handle<VornRootComponent> body = Packages->SpawnBody();
    const Handle<Material> material = body->MaterialComponents.at(0)->Material;
    // What a package brings is kept off the processor's side, where the compressor cannot read it: it stays.
    const Handle<Texture> imported = material->MainTexture();
    ASSERT_TRUE(imported);
    EXPECT_FALSE(AssetVornService::RecompressTextures("_MainTex", material, *body));
    EXPECT_EQ(material->MainTexture(), imported);

    // This picture is made by the test and keeps its pixels readable, so the compressor can work
    // on it.
    const auto old = NewThing<Texture2D>(8, 8, TextureFormat::RGB24, false);
    old->SetName("skin");
    old->SetPixels(std::vector<Color32>(64, Color32{200, 150, 120, 255}));
    old->Apply();
    material->SetMainTexture(old);
    // It is listed with the package as well, to check that both the material and the list are
    // changed over.
    body->Textures.push_back(old);
    // Asking for another slot of the material leaves the main picture alone.
    EXPECT_FALSE(AssetVornService::RecompressTextures("_PupilTex", material, *body));
    EXPECT_EQ(material->MainTexture(), old);

    const Handle<Texture2D> compressed = AssetVornService::RecompressTextures("_MainTex", material, *body);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->Name(), "skin_ETC1_RT");
    EXPECT_EQ(compressed->Format(), TextureFormat::ETC_RGB4);
    EXPECT_EQ(material->MainTexture(), compressed);
    // The old picture is destroyed once the compressed one has taken its place, so no handle to it
    // may be used after the call.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Contains(body->Textures, compressed));
    EXPECT_EQ(std::ranges::count(body->Textures, old), 0);
    // A compressed picture is not compressed again.
    EXPECT_FALSE(AssetVornService::RecompressTextures("_MainTex", material, *body));
    EXPECT_EQ(material->MainTexture(), compressed);
}

TEST_F(DressingTest, PackagesAreReadOnceWhenPreservedAndImagesOnlyWhereNeeded)
{
    const std::string path = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName();
    const std::string clips = AssetVornService::GetAnimationPath(42);
    // The same garment is saved under the path of an animation, so that one file can be asked for
    // in several ways.
    Save(clips, Garment(Torso, "Bip01 Spine", Color::Red));
    EXPECT_EQ(Packages->GetAssetVorn(path), Packages->GetAssetVorn(path));
    EXPECT_FALSE(Packages->GetAssetVorn(path)->DecompressedTextures->empty());
    // Read for its animation the package leaves its images packed, while the same path read for
    // textures unpacks them.
    EXPECT_TRUE(Packages->GetAnimationVorn(clips)->DecompressedTextures->empty());
    EXPECT_FALSE(Packages->GetTextureVorn(clips)->DecompressedTextures->empty());

    Packages->PreserveVorn = false;
    const std::string other = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Blue))->VornFileName();
    // With preserving off each request reads the package anew and gives another bundle. The body
    // is kept all the same.
    EXPECT_NE(Packages->GetAssetVorn(other), Packages->GetAssetVorn(other));
    EXPECT_EQ(Packages->BodyVorn(), Packages->BodyVorn());
}

TEST_F(DressingTest, PreservedPackagesStayHoweverManyAreRead)
{
    std::vector<std::string> paths;
    for (int count = 0; count < 12; ++count)
        paths.push_back(AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName());
    // Holding the bundles here also keeps their addresses taken, so a package read again could not
    // pass for the first by chance.
    std::vector<Ptr<Vessa::Vorn::VornBundle>> read;
    for (const std::string& path : paths)
        read.push_back(Packages->GetAssetVorn(path));
    for (std::size_t index = 0; index < paths.size(); ++index)
        EXPECT_EQ(Packages->GetAssetVorn(paths[index]), read[index]) << index;
}

// Short of memory, or leaving a boutique, the game lets go of every package that nothing holds; the body and a held
// package stay.
TEST_F(DressingTest, UnusedPackagesGoAtOnceWhenMemoryRunsShort)
{
    const std::string loose = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName();
    const std::string held = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Blue))->VornFileName();
    const auto body = Packages->BodyVorn();
    // The test's own pointer does not count as holding the package; only HoldPackages does. It
    // keeps the old bundle alive, so the one read later must differ from it.
    const auto looseBundle = Packages->GetAssetVorn(loose);
    Packages->HoldPackages({held});
    const auto heldBundle = Packages->GetAssetVorn(held);
    // The count is at least one, because other packages that nobody holds may go at the same time.
    EXPECT_GE(Packages->UnloadUnusedPackages(), 1U);
    EXPECT_NE(Packages->GetAssetVorn(loose), looseBundle) << "read again";
    EXPECT_EQ(Packages->GetAssetVorn(held), heldBundle);
    EXPECT_EQ(Packages->BodyVorn(), body);
    // Each hold has to be matched by a release, or the package would stay through later unloads.
    Packages->ReleasePackages({held});

    // So does a boutique that is unloaded.
    const auto reread = Packages->GetAssetVorn(loose);
    const auto game = SceneObject::Create("Game")->AddComponent<GameController>();
    game->AssetVornService = Packages;
    game->UnloadShopAndEnvironment();
    EXPECT_NE(Packages->GetAssetVorn(loose), reread) << "let go with the boutique";
    Destroy(game->GetObject());
}

TEST_F(DressingTest, AWornPackagesClipsGoOnFromItsLowestLayerUpAndNeverOnTheHead)
{
    const auto dress = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red));
    Doll->EquipItem(dress);
    // Made as the importer makes them: the regions of the body first, then what belongs to none.
    Vessa::Vorn::ClipSet clips;
    std::vector<std::string> names;
    // The head comes first and the arm after the lower body, so neither the order of making nor
    // the full set can pass for the right answer.
    for (const AnimLayers layer : {AnimLayers::Head, AnimLayers::LowerBody, AnimLayers::LeftArm, AnimLayers::Other1}) {
        const auto clip = NewThing<AnimationClip>();
        clip->SetName(AssetVornService::GetAnimationClipNameByPath(dress->VornFileName(), layer));
        clips.Add(layer, clip);
        names.push_back(clip->Name());
    }
    const auto bundle = Packages->GetAssetVorn(dress->VornFileName());
    // The dress has no animation of its own, so the clips made here are hung on its bundle by
    // hand.
    bundle->AnimationClips = {clips};

    Doll->PlayAssetAnimations();
    const auto played = Mapped(Doll->GetComponent<Animation>()->Clips(),
                               [](const Handle<AnimationClip>& clip) { return clip->Name(); });
    // The arm goes first, then the lower body, then the layer that belongs to no region, and the
    // head is left out.
    EXPECT_EQ(played, (std::vector{names[2], names[1], names[3]}));
    Doll->UnequipItem(dress);
    EXPECT_EQ(Doll->GetComponent<Animation>()->ClipCount(), 0);
    // The bundle lets go of the clips before the test destroys them, so that it is not left with
    // dead handles.
    bundle->AnimationClips.clear();
    for (const auto& [layer, clip] : clips)
        DestroyNow(clip);
}

TEST_F(DressingTest, EachWearerHasItsOwnCopyOfAnItemsClip)
{
    Art::PackageWriter package = Garment(Torso, "Bip01 Spine", Color::Red);
    package.SetAnimation({{"Bip01 Spine", {0, 1}, {Torso.WithZ(1), Torso.WithZ(1)}}});
    const auto wings = AddItem(1, 1, package);
    const auto other = SpawnDoll();
    for (const auto& wearer : {Doll, other}) {
        wearer->EquipItem(wings);
        wearer->PlayAssetAnimations();
    }
    // The other wearer's clips are destroyed together with its figure. If the two shared a clip,
    // the first doll would stop moving here.
    for (const Handle<AnimationClip>& clip : other->GetComponent<Animation>()->Clips())
        DestroyNow(clip);
    DestroyNow(other->GetObject());
    // The clip lasts one second, so 2.5 seconds also check that the pose goes on past its end.
    RunSeconds(2.5);
    EXPECT_FLOAT_EQ(Bone("Bip01 Spine")->Position().Z, 1);
    Doll->UnequipItem(wings);
    EXPECT_EQ(Doll->GetComponent<Animation>()->ClipCount(), 0);
}

TEST_F(DressingTest, SharedClipsAndTexturesGoWithTheirLastUser)
{
    Art::PackageWriter package = Layer("body", Color::Red);
    package.SetAnimation({{"Bip01 Spine", {0, 1}, {Torso, Face}}, {"Bip01 Pelvis", {0, 1}, {Legs, Face}}});
    const std::string path = AssetVornService::GetAnimationPath(42);
    Save(path, package);
    // Called before the count, so that what it may create does not look like something left
    // behind.
    Packages->FemaleBone();
    const int things = SceneThing::LiveCount();

    const auto clip = Packages->GetAnimationClip(path, AnimLayers::UpperBody);
    const auto textures = Packages->GetTexture(path, {}, 0, 128);
    EXPECT_EQ(clip->Name(), "3DPackages:Animation:animation.42.vorn:UpperBody");
    // Asking again gives the same clip and adds a user, which is why it takes two releases to let
    // it go.
    EXPECT_EQ(Packages->GetAnimationClip(path, AnimLayers::UpperBody), clip);
    // The service gives the clip of one region here, and no clip joined from several.
    EXPECT_FALSE(Packages->GetAnimationClip(path, AnimLayers::ExceptHead));
    Packages->ReleaseAnimationClip(clip);
    EXPECT_TRUE(Packages->IsReferenceCounted(clip));
    Packages->ReleaseAnimationClip(clip);
    Packages->ReleaseTexture(textures.at(0));
    // With the last users gone both the clip and the textures are destroyed, and the count is back
    // where it began.
    EXPECT_EQ(SceneThing::LiveCount(), things);
}

TEST_F(DressingTest, TheCacheByPackageServesOneSetWhateverTheSizeUntilItsLastUserLetsGo)
{
    const std::string path = AddItem(37, 0, Layer("head_Material", Color::Red))->VornFileName();
    const int things = SceneThing::LiveCount();
    const auto textures = Packages->GetTexture_Old(path, {}, 0, 128);
    ASSERT_FALSE(textures.empty());
    // This second request counts as another user of the set, so the set needs two releases.
    EXPECT_EQ(Packages->GetTexture_Old(path, {}, 0, 512), textures) << "the first size asked for serves all";
    EXPECT_TRUE(Packages->IsReferenceCounted(textures.front()));
    const auto bySize = Packages->GetTexture(path, {}, 0, 128);
    EXPECT_NE(bySize, textures) << "apart from the cache by size";
    Packages->ReleaseTexture(bySize.front());
    // Any texture of the set counts for the whole set.
    Packages->ReleaseTexture_Old(textures.back());
    EXPECT_TRUE(Packages->IsReferenceCounted(textures.front()));
    Packages->ReleaseTexture_Old(textures.front());
    EXPECT_FALSE(Packages->IsReferenceCounted(textures.front()));
    // A release after the last user has gone does nothing; the count below is not upset by it.
    Packages->ReleaseTexture_Old(textures.front());
    EXPECT_EQ(SceneThing::LiveCount(), things);
    EXPECT_TRUE(Packages->GetTexture_Old("3DPackages/None/none.vorn", {}, 0, 128).empty());
}

TEST_F(DressingTest, AnImportWithClipsKeepsTheFirstSetOnThePackageAndAPairingOfPathsKeepsItsFirst)
{
    Art::PackageWriter package = Garment(Torso, "Bip01 Spine", Color::Red);
    package.SetAnimation({{"Bip01 Spine", {0, 1}, {Torso, Face}}});
    const std::string path = AssetVornService::GetAnimationPath(43);
    Save(path, package);
    const auto bundle = Packages->GetAssetVorn(path);
    // The number is taken first, because the import adds its set of clips to the bundle's list and
    // must add exactly one.
    const std::size_t before = bundle->AnimationClips.size();
    const auto root = Packages->ImportAsset_New(*bundle);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetObject()->Name(), bundle->AssetId);
    ASSERT_EQ(bundle->AnimationClips.size(), before + 1);
    EXPECT_TRUE(bundle->AnimationClips.back().contains(AnimLayers::UpperBody));
    ASSERT_FALSE(root->SkinnedMeshRenderers.empty());
    for (const auto& skin : root->SkinnedMeshRenderers)
        EXPECT_FALSE(skin->SharedMesh->IsReadable()) << "its meshes let go of their vertices once uploaded";
    // A package that does not exist gives no root instead of an exception.
    EXPECT_FALSE(Packages->ImportAsset_New(*Packages->GetAssetVorn("3DPackages/None/none.vorn")));

    EXPECT_EQ(Packages->GetHackTemplateFromTexture("template", "first"), "first");
    // The first texture paired with a template stays its partner, so the later name is ignored and
    // the first returned.
    EXPECT_EQ(Packages->GetHackTemplateFromTexture("template", "second"), "first");
    EXPECT_EQ(Packages->GetHackTemplateFromTexture("other", "second"), "second");
}

TEST_F(DressingTest, TheListOfAppliedCosmeticsRecordsASkinItemAndPutsNothingOn)
{
    const auto blush = AddItem(37, 0, Layer("head_Material", Color::Red));
    // This item has a row but no file, which is the case of an item that cannot bring any texture.
    const auto plain = AddItem(38, 0, std::nullopt);
    const auto equipment = New<Korrin::Services::Equipment>(Korrin::Services::Equipment{blush});
    const auto missing = New<Korrin::Services::Equipment>(Korrin::Services::Equipment{plain});
    EXPECT_FALSE(Doll->HaveFacialCosmeticsLoaded());
    Doll->EquipCosmetics_New(equipment);
    Doll->EquipCosmetics_New(missing);
    EXPECT_TRUE(Doll->HaveFacialCosmeticsLoaded());
    // Both items are recorded in the order they came, even the one whose package gave nothing.
    EXPECT_EQ(Doll->GetEquippedCosmeticsItems(), (Korrin::Services::ItemList{blush, plain}));
    // The unpacked textures are stored on the equipment that was passed in, not on the figure.
    EXPECT_TRUE(equipment->DecompressedTextures && !equipment->DecompressedTextures->empty());
    EXPECT_FALSE(missing->DecompressedTextures) << "a package without a customizer gives nothing";
    // The figure itself is untouched: it has no customizer, and the item does not count as
    // equipped.
    EXPECT_TRUE(Doll->CharacterComponent->MaterialCustomizers.empty());
    EXPECT_FALSE(Doll->IsEquipped(blush));
    Doll->UnequipCosmetics_New(equipment);
    EXPECT_EQ(Doll->GetEquippedCosmeticsItems(), Korrin::Services::ItemList{plain});
    Doll->UnequipCosmetics_New(missing);
    EXPECT_FALSE(Doll->HaveFacialCosmeticsLoaded());

    for (const auto& [category, lies] :
         std::vector<std::pair<int, bool>>{{14, true}, {43, true}, {37, false}, {16, false}}) {
        DB::Item item;
        item.CategoryId = category;
        EXPECT_EQ(Equipment::IsNonFacicalCosmetics(item), lies) << category;
    }
}

TEST_F(DressingTest, FiguresLeaveNothingBehind)
{
    const ItemList outfit{AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red)),
                          AddItem(37, 0, Layer("head_Material", Color::Red)),
                          AddJsonItem(16, "skin_color", R"({"r":0.4,"g":0.2,"b":0})")};
    // One visit dresses a new figure, draws it and removes it, with or without undressing first.
    // The frames at the end let what was marked for destruction go before anything is counted.
    const auto comeAndGo = [&](bool undresses) {
        const auto shopper = SpawnDoll();
        shopper->ReloadJsonItems(shopper->EquipAllItems(outfit, false), true);
        if (undresses)
            shopper->UnequipAllItems(true);
        Destroy(shopper->GetObject());
        RunFrames();
    };
    // The compositor keeps its last read-back until the next rendering: count from where it has one.
    comeAndGo(false);
    const int things = SceneThing::LiveCount();
    // Half of the visitors leave dressed, so the removal of a figure has to free its clothes and
    // composites by itself. With forty visits even one thing left by each would show clearly.
    for (int shopper = 0; shopper < 40; ++shopper)
        comeAndGo(shopper % 2 == 0);
    EXPECT_EQ(SceneThing::LiveCount(), things);
}

TEST_F(PreloadThreads, ItReportsOnTheMainThreadAndNotAfterTeardown)
{
    const std::string path = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName();
    std::vector<std::string> missing;
    bool done = false;
    const auto doomed = SceneObject::Create()->AddComponent<AssetVornService>();
    // The service is destroyed while its preload is under way, and its report would fail the test
    // if it still came.
    doomed->PreloadVorn({path}, {}, [](bool) { ADD_FAILURE(); });
    DestroyNow(doomed->GetObject());

    const auto service = SceneObject::Create()->AddComponent<AssetVornService>();
    // The second list names a package that is not there. It is reported by its id, with a colon
    // for the slash, and the preload as a whole still succeeds.
    service->PreloadVorn(
        {path}, {"a/b.vorn"}, [&](bool result) { done = result && MainThread::IsCurrent(); },
        [&](const std::string& id) { missing.push_back(id); });
    // The body is asked for while the workers may be busy, and the same bundle must be served
    // after they are done.
    const auto body = service->BodyVorn();
    EXPECT_FALSE(body->PlixLoaders.empty());
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    EXPECT_EQ(missing, std::vector<std::string>{"a:b.vorn"});
    EXPECT_EQ(service->BodyVorn(), body);
    // With the file deleted, the package can only come from what was read ahead.
    File::Delete(Paths()->StreamingAssetsPath() + "/" + path);
    EXPECT_TRUE(service->SpawnAsset(path));
}

TEST_F(PreloadThreads, WhatIsAskedForStaysReadUntilItIsReportedAndThenGoesAsUsual)
{
    const std::string asked = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName();
    // The weak pointer does not keep the bundle, so it shows when the service lets go of it.
    const WeakPtr<Vessa::Vorn::VornBundle> read = Packages->GetAssetVorn(asked);
    bool done = false;
    Packages->PreloadVorn({asked}, {}, [&](bool) { done = true; });
    // The preload has not been reported yet, so this unload must pass over the package that was
    // asked for.
    Packages->UnloadUnusedPackages();
    EXPECT_TRUE(read);
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    // After the report nothing protects the package any more, and the same call takes it.
    Packages->UnloadUnusedPackages();
    EXPECT_FALSE(read);
}

TEST_F(PreloadThreads, APreloadOfManyPackagesEndsWithAllButTheDamagedOneKept)
{
    // More packages than the workers, one of them damaged: the preload ends, the damaged one reported, and the others
    // kept.
    std::vector<std::string> paths;
    for (int item = 0; item < 12; ++item) {
        Art::PackageWriter package;
        package.SetModel({.Parts = {Box(Torso, 0.45f, "Bip01 Spine", "garment")}});
        package.AddImage("cloth", Image(512, 512, Color32::From(item % 2 ? Color::Red : Color::Blue)));
        paths.push_back(AddItem(1, 1, package)->VornFileName());
    }
    // The sixth file is overwritten with text before the preload begins, so one worker is sure to
    // meet a package it cannot read.
    File::WriteAllText(Paths()->StreamingAssetsPath() + "/" + paths[5], "not a package");
    std::vector<std::string> missing;
    bool done = false;
    Packages->PreloadVorn(paths, {}, [&](bool) { done = true; }, [&](const std::string& id) { missing.push_back(id); });
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    EXPECT_EQ(missing.size(), 1u);
    const int imports = Packages->Imports();
    // The sound files are deleted first, so each spawn below must use the bundle that was kept.
    for (const std::string& path : paths)
        if (path != paths[5])
            File::Delete(Paths()->StreamingAssetsPath() + "/" + path);
    for (const std::string& path : paths)
        if (path != paths[5])
            EXPECT_TRUE(Packages->SpawnAsset(path)) << "read ahead: " << path;
    // Twelve packages less the damaged one leave eleven spawns, and each adds one import.
    EXPECT_EQ(Packages->Imports(), imports + 11);
}

TEST_F(PreloadThreads, PicturesShrunkAheadShowAtTheirSizeAndOutliveTheirPackage)
{
    const auto preset = Equipment::PresetFor(Equipment::EquipmentQualityEnum::BOUTIQUE);
    const int width = preset.MaxTextureResolution;
    // The picture is four times as wide as the preset allows, so it has to be shrunk before it may
    // be shown.
    const auto garment = [&](Color color) {
        Art::PackageWriter package;
        package.SetModel({.Parts = {Box(Torso, 0.45f, "Bip01 Spine", "garment")}});
        package.AddImage("cloth", Image(width * 4, width * 4, Color32::From(color)));
        return AddItem(1, 1, package);
    };
    const auto dress = garment(Color::Red);
    const auto gown = garment(Color::Blue);
    bool done = false;
    // The last argument carries the limits of the preset, so the pictures are shrunk during the
    // preload and not when the garment is put on.
    Packages->PreloadVorn({dress->VornFileName(), gown->VornFileName()}, {}, [&](bool) { done = true; }, {}, {},
                          {preset.MaxMipLevel, width});
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    // Weak pointers again, so that the test can see the packages go without keeping them.
    const WeakPtr<Vessa::Vorn::VornBundle> dressPackage = Packages->GetAssetVorn(dress->VornFileName());
    const WeakPtr<Vessa::Vorn::VornBundle> gownPackage = Packages->GetAssetVorn(gown->VornFileName());

    Handle<Texture2D> shown;
    // The event hands over each worn asset, and its first texture is remembered here for the dress
    // and later for the gown.
    Doll->EquippedAsset.Add([&](const auto& worn) { shown = worn->VornRootComponent->Textures.at(0); });
    Doll->EquipItem(dress);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), width);
    // Both packages go before the dress is drawn, and the gown before it is worn at all, once the preload's workers
    // have let go of them: they may still hold them for a moment after it told that it was done.
    EXPECT_TRUE(AwaitInRealTime([&] {
        Packages->UnloadUnusedPackages();
        return !dressPackage && !gownPackage;
    }));
    // The dress is drawn after its package has gone, so its shrunk picture must not depend on the
    // bundle.
    EXPECT_TRUE(Looks(At(Torso), Color::Red));

    Doll->UnequipItem(dress);
    // The gown is put on for the first time with its bundle already unloaded, and must still come
    // at the reduced width.
    Doll->EquipItem(gown);
    EXPECT_EQ(shown->Width(), width);
    EXPECT_TRUE(Looks(At(Torso), Color::Blue));
}

TEST_F(DressingTest, TheOutfitModelReportsEachChange)
{
    using Model = Vessa::CharacterSystem::EquipableAssetController;
    const auto dress = AddItem(1, 1, {}), skirt = AddItem(2, 2, {});
    const auto pink = AddJsonItem(20, "lip_color", "{}"), red = AddJsonItem(20, "lip_color", "{}");
    const auto& rules = Data->AppLibrary3DLayerConflictList();
    // The skirt is the outfit to start from and the lip colour is the default that fills a free
    // place, so the model begins with both.
    Model model({skirt}, {pink}, false, Model::Rules(rules.begin(), rules.end()));
    EXPECT_EQ(model.EquippedAssets, (Model::Assets{skirt, pink}));
    // The dress takes off the skirt by the rule from layer 1 to 2, and the red lips replace the
    // pink as a colour of the same type.
    EXPECT_EQ(model.AddAssets({dress, red}).AssetsToRemove, (Model::Assets{skirt, pink}));
    // The rule does not run backwards, so the dress and the red lips stay when the skirt is added.
    EXPECT_EQ(model.AddAssets({skirt}).AssetsNoChange, (Model::Assets{dress, red}));
    // With the red gone the place of the lip colour is free, and the default pink returns.
    EXPECT_EQ(model.RemoveAssets({red}).AssetsToEquip, Model::Assets{pink});
    EXPECT_EQ(model.LastRemoveAssets, Model::Assets{red});
    // A removal clears the record of the last addition.
    EXPECT_FALSE(model.LastAddAssets);
    EXPECT_TRUE(model.IsLayerUsed({1, "lip_color"}));
    EXPECT_FALSE(model.IsLayerUsed({1, 1}));
    // A reset takes the list as it is given: the skirt stays beside the dress although the rule
    // would part them.
    model.ResetEquippedAssets({skirt, dress});
    EXPECT_EQ(model.EquippedAssets, (Model::Assets{skirt, dress}));
    // A package's layers are read once for its 3D asset: a row changed later still takes the layers first read.
    skirt->ConflictLayerId1 = 5;
    EXPECT_EQ(model.GetAssetLayers(*skirt), Model::Layers{2});
    EXPECT_EQ(model.GetAssetAtLayer(2), skirt);
}

}

namespace {

// An asset made of layers alone, for driving the model without catalogue rows. One number serves
// for all its 3D ids and its JSON side is empty, so just the layers it lies on and those it
// conflicts with decide what happens.
struct LayeredAsset : Vessa::CharacterSystem::IEquipableAsset {
    LayeredAsset(int id, std::vector<int> layers, std::vector<int> conflicts = {})
        : Id(id), Layers(std::move(layers)), Conflicts(std::move(conflicts))
    {
    }
    int Id;
    std::vector<int> Layers, Conflicts;

    std::string GetAssetType() const override { return "vorn"; }
    std::string GetJsonData() const override { return {}; }
    std::string GetJsonType() const override { return {}; }
    int GetAppLibraryJsonAssetId() const override { return 0; }
    int GetAppLibrary3DAssetId() const override { return Id; }
    int GetAppLibrary3DTextureId() const override { return Id; }
    int GetAppLibrary3DTemplateId() const override { return Id; }
    std::vector<int> GetConflictLayerIds() const override { return Layers; }
    std::vector<int> GetConflictedLayerIds() const override { return Conflicts; }
};

}

// After a reset two assets may share a layer. An asset that conflicts with the layers of both takes both off, though
// taking off the first frees the shared layer.
TEST(EquipableAssetControllerTest, AConflictTakesOffEveryOccupantFoundBeforeAnyGoes)
{
    using Model = Vessa::CharacterSystem::EquipableAssetController;
    // Both assets claim layer 2 and only the wide one claims layer 1, so each layer leads the coat
    // to a different occupant.
    const Model::Asset wide = New<LayeredAsset>(1, std::vector{1, 2}), narrow = New<LayeredAsset>(2, std::vector{2});
    const Model::Asset coat = New<LayeredAsset>(3, std::vector{3}, std::vector{1, 2});
    Model model;
    model.ResetEquippedAssets({wide, narrow});
    // Of two assets on one layer, the one given last is found there.
    EXPECT_EQ(model.GetAssetAtLayer(2), narrow);

    EXPECT_EQ(model.AddAssets({coat}).AssetsToRemove, (Model::Assets{wide, narrow}));
    EXPECT_EQ(model.EquippedAssets, Model::Assets{coat});
}

// The editor's bump map keeps green, moves red to alpha and drops the rest, in a mipmapped copy named for its source.
TEST_F(DressingTest, AnEditorBumpMapKeepsGreenAndMovesRedToAlpha)
{
    const auto source = NewThing<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    source->SetPixels(std::vector<Color32>{{10, 20, 30, 40}, {200, 100, 50, 255}});
    source->SetName("normal");
    const Handle<Texture2D> bump = MaterialComponent::CreateEditorBumpMap(source);
    EXPECT_EQ(bump->Name(), "normal:Editor");
    EXPECT_EQ(bump->Format(), TextureFormat::RGBA32);
    EXPECT_GT(bump->MipCount(), 1);
    const std::vector<Color32>& pixels = bump->Pixels().Pixels;
    ASSERT_EQ(pixels.size(), 2u);
    // The first pixel, 10, 20, 30, 40, becomes 0, 20, 0, 10: green stays, red moves to alpha, and
    // the old blue and alpha are lost.
    for (const auto& [pixel, expected] : {std::pair{pixels[0], Color32{0, 20, 0, 10}}, {pixels[1], {0, 100, 0, 200}}})
        EXPECT_TRUE(pixel.R == expected.R && pixel.G == expected.G && pixel.B == expected.B && pixel.A == expected.A);
    Destroy(source);
    Destroy(bump);
}
