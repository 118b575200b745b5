/*
 * Tests the character rig from assembly to animation playback. Most cases load a female figure
 * through the fixture, hand it packages, run frames, and then check transforms, clips and reported
 * faults. Template packages are shared between figures through static state, so the fixture clears
 * them before and after each test. Problems that the rig reports without throwing are collected by
 * Faults, and a test that provokes one takes it from there. The last cases read animation
 * sequences from JSON and play them on a rig, where the end of one step's clips starts the next
 * step.
 */
#include "artbuild/package/PackageWriter.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/animation/AnimationSetPlayer.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/materials/MaterialCustomizer.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/Character.h"
#include "engine/animation/Animation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Random.h"
#include "runtime/formats/Json.h"
#include "runtime/io/File.h"
#include "support/game/PlayerDataTest.h"

#include <atomic>
#include <filesystem>
#include <gmock/gmock.h>

using namespace Vessa::Vorn;
using namespace Vessa::CharacterSystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The numbers in these names are the ids by which the player test refers to the clips in its
// sequence.
constexpr auto IdleBody = "3DPackages/Animation/animation.689.vorn";
constexpr auto SmileFace = "3DPackages/Animation/animation.701.vorn";
constexpr auto WaveBody = "3DPackages/Animation/animation.901.vorn";

/// Figures assembled from the packages that the art tool writes.
class RigTest : public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        Character::ClearSharedVornLoaders();
    }
    void TearDown() override
    {
        Character::ClearSharedVornLoaders();
        StarterDataTest::TearDown();
    }

    // Returns a figure that is assembled and visible. A synchronous load is complete when the call
    // returns; an asynchronous one is waited for here, so tests can use either in the same way.
    // The callback writes to the fixture's counter.
    Handle<Character> LoadFemale(bool async = false)
    {
        const Handle<Character> rig = Character::Instantiate("Rig");
        rig->LoadFemale(async, [this](const Handle<Character>&) { ++Assembled; });
        // An asynchronous load reads on a thread of its own, in real time, which frames without a hold outrun.
        if (async)
            EXPECT_TRUE(AwaitInRealTime([&] { return rig->CharacterLoaded(); }));
        // Loading leaves the figure inactive, so it has to be shown here.
        rig->SetActive(true);
        return rig;
    }

    // Reads the package on the calling thread before adding it. The returned loader is what tests
    // pass back to play, measure or remove the animation.
    Ptr<VornLoader> LoadAnimation(const Handle<Character>& rig, const std::string& path)
    {
        const auto loader = New<VornLoader>(path);
        loader->Preload();
        rig->AddAnimation(loader);
        return loader;
    }

    /// An item with heel data and nothing to show.
    std::string SaveShoes(const std::string& name, std::optional<float> heel, float toeOffset)
    {
        Art::PackageWriter package;
        package.SetModel({.Bones = {{"shoe_root"}}});
        // Without a value the attribute is left out altogether, so a test can tell shoes with no
        // heel data from shoes with a heel of zero.
        if (heel)
            package.Definition.SetAttribute("heel", fmt::format("{}", *heel));
        package.Definition.SetAttribute("toeOffset", fmt::format("{}", toeOffset));
        package.Definition.SetAttribute("parentNode", "Bip01");
        // The path returned is relative to the streaming assets folder, under which the file
        // itself is written. That is the form LoadItem is given.
        const std::string path = "RigTestShoes/" + name + ".vorn";
        const std::filesystem::path file = std::filesystem::path(Paths()->StreamingAssetsPath()) / path;
        std::filesystem::create_directories(file.parent_path());
        File::WriteAllBytes(file, package.Finish());
        return path;
    }

    // Counts assembly callbacks over all LoadFemale calls of one test.
    int Assembled = 0;
};

TEST_F(RigTest, AssemblesBodyAndHeadOnOneSkeleton)
{
    const Handle<Character> rig = Character::Instantiate("Rig");
    // The load is synchronous, so the figure can be checked straight afterwards without running a
    // frame.
    rig->LoadFemale(false, [&](const Handle<Character>& loaded) { EXPECT_EQ(loaded, rig); });
    ASSERT_TRUE(rig->CharacterLoaded());
    EXPECT_FALSE(rig->GetObject()->IsActiveSelf()) << "the caller shows it";
    EXPECT_EQ(rig->Sex, CharacterSex::Female);
    EXPECT_FLOAT_EQ(rig->CameraFullBodyHeight, 0.8f);

    EXPECT_EQ(rig->Body->VornTransform->Parent(), rig->GetTransform());
    EXPECT_EQ(rig->Head->VornTransform->Parent()->Name(), Character::HEAD);
    // The order matters as well as the content: the leg is listed from the thigh down to the toe.
    EXPECT_EQ(rig->leftLegTransforms, (std::vector{rig->LeftThigh, rig->LeftCalf, rig->LeftFoot, rig->LeftToe}));
    EXPECT_TRUE(rig->LeftEye && rig->RightEye && rig->LeftEyeMesh && rig->RightEyeMesh);
    EXPECT_TRUE(rig->UpperTooth && rig->LowerTooth && rig->Tongue);
    EXPECT_TRUE(rig->LegacyAnimation());

    // Each region's bones are in one group only, and the upper body is what the others leave.
    EXPECT_TRUE(rig->HeadBones.contains(Character::LEFT_EYE));
    EXPECT_TRUE(rig->LowerBodyBones.contains(Character::PELVIS) && rig->LowerBodyBones.contains(Character::LEFT_TOE));
    EXPECT_TRUE(rig->LeftArmBones.contains(Character::LEFT_HAND));
    EXPECT_TRUE(rig->UpperBodyBones.contains(Character::SPINE2));
    EXPECT_FALSE(rig->UpperBodyBones.contains(Character::LEFT_HAND) ||
                 rig->UpperBodyBones.contains(Character::RIGHT_THIGH));

    // Thirteen capsules on the body; the head package holds only what its own bones name.
    const auto capsules = rig->GetComponentsInChildren<CapsuleCollider>(true);
    EXPECT_EQ(capsules.size(), 13u);
    const auto breast = rig->Body->VornComponent->Bones.at(Character::BREAST)->Find("Capsule_Bip01 breast");
    ASSERT_TRUE(breast);
    EXPECT_FLOAT_EQ(breast->GetObject()->GetComponent<CapsuleCollider>()->Height, 0) << "a bone alone";
    EXPECT_FLOAT_EQ(breast->GetObject()->GetComponent<CapsuleCollider>()->Radius, 0.17f);
}

// Uses the same starter data but does not link the built art, so the template packages cannot be
// found.
class RigWithoutArtTest : public StarterDataTest {};

TEST_F(RigWithoutArtTest, MissingPackagesLeaveTheFigureUnassembled)
{
    // This fixture does not clear the shared loaders itself. Templates left there by another test
    // could let the figure assemble without any files.
    Character::ClearSharedVornLoaders();
    const Handle<Character> rig = Character::Instantiate("Rig");
    int assembled = 0;
    rig->LoadFemale(false, [&](const Handle<Character>&) { ++assembled; });
    // These two flags say that loading has finished, not that it succeeded. Here both are true
    // while CharacterLoaded is false, and the callback is not run.
    EXPECT_TRUE(rig->BodyLoaded && rig->HeadLoaded);
    EXPECT_FALSE(rig->CharacterLoaded());
    EXPECT_EQ(assembled, 0);
    // The failed load leaves exactly one fault, and taking it also shows that nothing was thrown
    // to the caller.
    EXPECT_THAT(Faults::Take(), ElementsAre(HasSubstr("could not be read")));
    EXPECT_EQ(rig->FaceBounds(), Bounds()) << "no head, no report";
}

TEST_F(RigWithoutArtTest, APackageAskedForBeforeTheFileRequestsSetsThemUpItself)
{
    // Dropping the instance first proves that InitForVorn creates it, rather than finding one left
    // by the setup.
    Vessa::IO::FileRequestManager::Reset();
    Korrin::Services::AssetVornService::InitForVorn();
    EXPECT_TRUE(Vessa::IO::FileRequestManager::IsInstantiated());
    EXPECT_FALSE(Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath("user.db").empty());
}

// Before assembly, property packages are accepted and their callbacks held back, while applying an
// item is refused with a fault. Assembly then releases the held callbacks in the order of the
// requests.
TEST_F(RigTest, PseudoPackagesWaitForAssemblyAndItemsAreRefusedBeforeIt)
{
    const Handle<Character> rig = Character::Instantiate("Rig");
    std::vector<std::string> handed;
    const auto shape = New<PropertyTable>(PropertyTable{{"JawWidth", 100}, {"mouth_up", 0}});
    rig->LoadFromProperties("face_shape", shape, [&](const Ptr<VornLoader>&) { handed.push_back("face"); });
    rig->LoadFromProperties("lip_color", New<PropertyTable>(PropertyTable{{"r", 1}, {"g", 0}, {"b", 0}}),
                            [&](const Ptr<VornLoader>&) { handed.push_back("lips"); });
    // A name that is not supported throws at once, even though the figure is not assembled yet and
    // nothing else has been handed over.
    EXPECT_THROW(rig->LoadFromProperties("hair_color", shape, {}), NotSupportedError);
    EXPECT_TRUE(handed.empty());

    // Loading an item early is allowed; it is Apply that needs the assembled figure, and it
    // reports a fault instead of throwing.
    const Ptr<VornLoader> shoes = rig->LoadItem(SaveShoes("Early", 0.05f, 0), "", {}, false, {});
    rig->Apply(shoes);
    EXPECT_THAT(Faults::Take(), ElementsAre(HasSubstr("Apply failed, character not loaded")));

    rig->LoadFemale(false, {});
    EXPECT_THAT(handed, ElementsAre("face", "lips"));
    // One owner for a path, whatever its separators.
    EXPECT_EQ(rig->LoadItem("RigTestShoes\\Early.vorn", "", {}, false, {}), shoes);
    // One entry remains after two requests for the shoes and two property packages, so neither the
    // second spelling of the path nor the property packages add their own.
    EXPECT_EQ(rig->loadedVornLoaders.size(), 1u);
}

TEST_F(RigTest, PreloadsTheStandardPackagesOnPoolThreads)
{
    // The callbacks run on pool threads while this thread polls, so both values have to be atomic.
    std::atomic<int> calls = 0;
    std::atomic<bool> onMain = false;
    Character::PreloadAll([&](const Ptr<VornLoader>& loader) {
        onMain = onMain || MainThread::IsCurrent();
        EXPECT_TRUE(loader->Loaded);
        // Counting comes last, so a count of three means that three callbacks have already made
        // their checks.
        ++calls;
    });
    ASSERT_TRUE(AwaitInRealTime([&] { return calls == 3; }));
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(Character::SharedVornLoader(Character::FemaleHeadTemplateFileName));
    EXPECT_TRUE(Character::SharedVornLoader(Character::MaleBodyTemplateFileName));

    // What is preloaded is neither read nor reported again.
    Character::PreloadAll();
    // The callback stays silent for a package that is already held, so it cannot be used to wait
    // for one.
    Character::Preload(Character::FemaleBodyTemplateFileName, [&](const Ptr<VornLoader>&) { ++calls; });
    EXPECT_EQ(calls, 3);

    // A figure copies what was read and assembles as one that read its own files.
    LoadFemale();
    EXPECT_EQ(Assembled, 1);
    LoadFemale(true);
    EXPECT_EQ(Assembled, 2);
}

TEST_F(RigTest, PlaysAClipSetOnTheMaskedLayersAndReportsEachEnd)
{
    const Handle<Character> rig = LoadFemale();
    const Ptr<VornLoader> idle = LoadAnimation(rig, IdleBody);
    const Ptr<VornLoader> face = LoadAnimation(rig, SmileFace);
    // This is a new loader for the same path. The count stays at two because containers go by the
    // asset, not by the loader object.
    LoadAnimation(rig, IdleBody);
    ASSERT_EQ(rig->AnimationContainers.size(), 2u) << "a package is added once";

    // A package's layers are those it has clips for: the idle package covers several without the
    // head, and the smile covers the head alone.
    const auto bodyLayers = rig->GetAnimationLayersByVorn(idle);
    ASSERT_FALSE(bodyLayers.empty());
    EXPECT_EQ(std::ranges::count(bodyLayers, AnimLayers::Head), 0);
    EXPECT_EQ(rig->GetAnimationLayersByVorn(face), std::vector{AnimLayers::Head});
    EXPECT_FLOAT_EQ(rig->GetAnimationLength(AnimLayers::LowerBody), 0) << "nothing is held before it plays";

    std::vector<AnimLayers> ended;
    const auto note = [&](const AnimationEvent& event) { ended.push_back(AnimLayers(event.State->Layer)); };
    // The layers asked for are narrowed to those the package has, and the result is the number
    // started. The smile has no clip outside the head, so it gives 0 here and 1 when all layers
    // are allowed.
    EXPECT_EQ(rig->ApplyAnimation(face, AnimLayers::ExceptHead, note), 0);
    const int bodyCount = rig->ApplyAnimation(idle, AnimLayers::ExceptHead, note);
    EXPECT_EQ(bodyCount, int(bodyLayers.size()));
    EXPECT_EQ(rig->ApplyAnimation(face, AnimLayers::All, note), 1);
    EXPECT_TRUE(rig->LegacyAnimation()->IsPlaying(Character::GetAnimationClipName(idle, AnimLayers::LowerBody)));
    EXPECT_GT(rig->GetAnimationLength(AnimLayers::LowerBody), 0);

    const float length = rig->AnimationContainers.at(idle->AssetId).front().clipLength;
    // The extra 0.2 seconds carry playback past the end of the clip. Each started layer reports
    // its own end: the body layers and one for the face.
    RunSeconds(length + 0.2);
    EXPECT_EQ(int(ended.size()), bodyCount + 1);

    // Removal succeeds once, then returns false. It also takes the clips off the animation
    // component, so a later ApplyAnimation starts nothing, returns 0 and reports a fault.
    EXPECT_TRUE(rig->RemoveAnimation(idle));
    EXPECT_FALSE(rig->RemoveAnimation(idle));
    EXPECT_FALSE(rig->LegacyAnimation()->GetClip(Character::GetAnimationClipName(idle, AnimLayers::LowerBody)));
    EXPECT_EQ(rig->ApplyAnimation(idle, AnimLayers::All, note), 0);
    EXPECT_THAT(Faults::Take(), ElementsAre(HasSubstr("unable to find the vorn")));
}

TEST_F(RigTest, HeelsLiftTheBodyByTheHighestAndToesTakeTheLastOffset)
{
    const Handle<Character> rig = LoadFemale();
    // A frame is run before the rest positions are read, so that the later differences show the
    // shoes alone.
    RunFrames();
    const float ground = rig->Body->VornTransform->LocalPosition().Y;
    const Vector3 toe = rig->LeftToe->LocalPosition();

    const Ptr<VornLoader> high = rig->LoadItem(SaveShoes("High", 0.06f, 0.01f), "", {}, false, {});
    const Ptr<VornLoader> low = rig->LoadItem(SaveShoes("Low", 0.04f, 0.02f), "", {}, false, {});
    const Ptr<VornLoader> flat = rig->LoadItem(SaveShoes("Flat", std::nullopt, 0.03f), "", {}, false, {});
    rig->Apply(high);
    rig->Apply(low);
    // The highest heel counts, not the latest: 0.06 followed by 0.04 stays 0.06, and shoes without
    // a heel change nothing. The toe offset goes the other way and takes 0.03 from the last pair
    // applied.
    EXPECT_FLOAT_EQ(rig->HeelSize, 0.06f);
    rig->Apply(flat);
    EXPECT_FLOAT_EQ(rig->HeelSize, 0.06f);
    EXPECT_FLOAT_EQ(rig->ToeOffset(), 0.03f);
    // HeelSize changes as soon as shoes are applied, but the body is measured after a frame has
    // moved it.
    RunFrames();
    EXPECT_NEAR(rig->Body->VornTransform->LocalPosition().Y, ground + 0.06f, 1e-5f);
    EXPECT_NEAR(rig->LeftToe->LocalPosition().X, toe.X + 0.06f, 1e-5f) << "at rest the toes take the change";

    // Taking off the highest pair falls back to the highest one left, 0.04, and also drops the
    // loader from the rig's map.
    rig->Unload(high);
    EXPECT_FLOAT_EQ(rig->HeelSize, 0.04f);
    RunFrames();
    EXPECT_NEAR(rig->Body->VornTransform->LocalPosition().Y, ground + 0.04f, 1e-5f);
    EXPECT_FALSE(rig->loadedVornLoaders.contains(high->AssetId));

    // Without the lift the toes still bend, and the pelvis mode, which is not built, never breaks a frame.
    rig->UpdateHeel = false;
    rig->HeelMode = HeelModes::Pelvis;
    // These were the last shoes with a heel. With UpdateHeel off the body is not moved back and
    // keeps the 0.04 it had.
    rig->Unload(low);
    RunFrames(3);
    EXPECT_NEAR(rig->Body->VornTransform->LocalPosition().Y, ground + 0.04f, 1e-5f);
}

TEST_F(RigTest, TeethAndTongueFollowTheMouth)
{
    const Handle<Character> rig = LoadFemale();
    // All offsets below are measured from these rest positions.
    const Vector3 upper = rig->UpperTooth->LocalPosition(), tongue = rig->Tongue->LocalPosition();
    // A value of 50 is neutral, and the two sides are not symmetrical: 0 raises the teeth by
    // 0.006, while 100 lowers them by 0.003. The tongue follows in Y but moves towards positive Z
    // at both ends, by 0.012 and 0.0025.
    const struct {
        float Mouth;
        float Teeth;
        Vector3 Tongue;
    } cases[] = {
        {50, 0, {}},
        {0, 0.006f, {0, 0.0072f, 0.012f}},
        {100, -0.003f, {0, -0.0015f, 0.0025f}},
    };
    // One rig goes through every case and is compared with the same rest position, so a new face
    // shape must replace the one before it. Offsets that added up would fail from the third case
    // on.
    for (const auto& each : cases) {
        const auto shape = New<PropertyTable>(PropertyTable{{"mouth_up", each.Mouth}});
        rig->LoadFromProperties("face_shape", shape, [&](const Ptr<VornLoader>& loader) { rig->Apply(loader); });
        RunFrames();
        EXPECT_NEAR(rig->UpperTooth->LocalPosition().Y - upper.Y, each.Teeth, 1e-6f) << each.Mouth;
        EXPECT_NEAR(rig->Tongue->LocalPosition().Y - tongue.Y, each.Tongue.Y, 1e-6f) << each.Mouth;
        EXPECT_NEAR(rig->Tongue->LocalPosition().Z - tongue.Z, each.Tongue.Z, 1e-6f) << each.Mouth;
    }
    // Taken off, the face shape leaves the channels at their base values: no "mouth_up" at all.
    const auto shape = rig->LoadFromProperties("face_shape", New<PropertyTable>(PropertyTable{{"mouth_up", 0}}), {});
    // A value of 0 moves the teeth away from rest, and the frame that follows lets this take
    // effect. Otherwise the return to rest would prove nothing.
    rig->Apply(shape);
    RunFrames();
    rig->UnApply(shape);
    RunFrames();
    // The entry must be gone rather than set to zero, because zero is a real setting that raises
    // the teeth by 0.006.
    EXPECT_FALSE(rig->Head->VornComponent->MorphChannelParameters.contains("mouth_up"));
    EXPECT_EQ(rig->UpperTooth->LocalPosition(), upper) << "the mouth closes with the shape";
}

TEST_F(RigTest, EyeTexturesSlideWithTheEyesTurn)
{
    const Handle<Character> rig = LoadFemale();
    RunFrames();
    const auto material = rig->LeftEyeMesh->GetComponentInChildren<MaterialComponent>(true);
    ASSERT_TRUE(material && material->Material);
    // A yaw of 340 degrees is the same turn as -20, so the code must bring angles above 180 back
    // to negative ones.
    rig->LeftEye->SetLocalEulerAngles({20, 340, 0});
    // The update is called directly, so no frame runs between setting the angles and reading the
    // offsets.
    rig->UpdateEyesTextureOffset();
    // 20 degrees times 0.6 is 0.105 of the texture; -20 of yaw is the other way.
    const Vector2 offset = material->Material->GetTextureOffset("_MainTex");
    // Both offsets are negative although the pitch is +20 and the yaw is -20, so the two axes are
    // taken with opposite signs.
    EXPECT_NEAR(offset.X, -0.1047f, 1e-3f);
    EXPECT_NEAR(offset.Y, -0.1047f, 1e-3f);
    const Vector2 lens = material->Material->GetTextureOffset("_ContactLensTex");
    // The lens texture is scaled by 2, and a base offset of -0.5 keeps it centred: 0.5 * 2 - 0.5
    // is 0.5 again. The turn of the eye is added to that base.
    EXPECT_NEAR(lens.X, -0.5f - 0.1047f, 1e-3f);
    EXPECT_FLOAT_EQ(material->Material->GetTextureScale("_ContactLensTex").X, 2);
}

TEST_F(RigTest, AnEyeColourNotesTheColourItReplacesAsAColourItemIsWritten)
{
    const Handle<Character> rig = LoadFemale();
    RunFrames();
    const auto eye = rig->LeftEyeMesh->GetComponentInChildren<MaterialComponent>(true);
    ASSERT_TRUE(eye && eye->Material);
    const Color before = Color32{200, 100, 50, 255}.ToColor();
    eye->Material->SetColor("_Color", before);
    const auto customizer = New<MaterialCustomizer>();
    // The material name comes from the component itself, so that the item is meant for this eye.
    customizer->AddItem({.Operation = "Color",
                         .MatName = eye->MaterialName,
                         .Target = ".Eye_Color",
                         .Parameter = "color",
                         .Value = "0,1,0",
                         .ColorValue = Color::Green});

    // With false the items are applied and the replaced values noted in UndoItems; with true,
    // further down, those values are put back.
    eye->Apply(customizer, false);
    ASSERT_EQ(customizer->UndoItems.size(), 1u);
    // The old colour is written as fractions of 255: 200 / 255 is 0.7843137, 100 / 255 is
    // 0.3921569 and 50 / 255 is 0.1960784. Alpha is written too, although the item itself gave
    // three numbers.
    EXPECT_EQ(customizer->UndoItems[0]->Value, "0.7843137,0.3921569,0.1960784,1");
    EXPECT_EQ(eye->Material->GetColor("_Color"), Color::Green);
    eye->Apply(customizer, true);
    // The colour has been through text with seven decimals, so it is compared in whole bytes
    // rather than as exact floats.
    EXPECT_EQ(Color32::From(eye->Material->GetColor("_Color")), Color32::From(before));
}

TEST(CharacterEnumsTest, LayerSetsHoldTheirRegionsAndHeelModesReadBothNames)
{
    using enum AnimLayers;
    EXPECT_EQ(Arms, LeftArm | RightArm);
    // This set includes the head, so it is not a subset of ExceptHead.
    EXPECT_EQ(UpperBodyFemale, Head | UpperBody | Arms);
    EXPECT_TRUE(HasFlag(ExceptHead, Other1 | Other8 | LowerBody));
    EXPECT_FALSE(HasFlag(ExceptHead, Head));
    EXPECT_EQ(CosmeticPart::FullBody, CosmeticPart::body | CosmeticPart::LowerLimbs | CosmeticPart::UpperLimbs);
    // The upper-case names read as the same values as the mixed-case ones, and writing a value
    // gives the mixed-case name.
    EXPECT_EQ(ParseEnum<HeelModes>("PELVIS"), HeelModes::Pelvis);
    EXPECT_EQ(ParseEnum<HeelModes>("GROUND"), HeelModes::Ground);
    EXPECT_EQ(EnumName(HeelModes::PELVIS), "Pelvis");
}

// The outer list holds the steps, each step lists its alternatives, and each alternative is a pair
// of face id and body id.
TEST(AnimationSetSequenceTest, ReadsStepsOfPairs)
{
    AnimationSetSequence sequence(Json::Parse("[[[5, 6], [6, 5]], [[5, 7]]]"));
    // Each id is returned once, though 5 and 6 both occur more than once in the data.
    EXPECT_EQ(sequence.GetAllAnimationIds(), (std::vector{5, 6, 7}));
    EXPECT_TRUE(AnimationSetSequence(Json::Parse("[]")).Steps.empty());

    // Each row pairs malformed input with a part of the message it must give. A pair with one
    // element is reported as a bad position 1, while none or three are a count out of range. Both
    // positions are checked for their type before an id is checked for being whole, so a pair of
    // 5.5 and "b" is blamed on "b".
    const struct {
        const char* Json;
        const char* Message;
    } faults[] = {
        {"[[5, 6]]", "Invalid data format, element is not a list!"},
        {"[[[1, 2, 3]]]", "element count out of range, count = 3!"},
        {"[[[]]]", "element count out of range, count = 0!"},
        {R"([[["a", 6]]])", "position 0 is [a of type String]"},
        {"[[[5, null]]]", "position 1 is [ of type null]"},
        {"[[[5]]]", "position 1 is ["},
        {"[[[5.5, 1]]]", "Invalid animation id 5.5"},
        {R"([[[5.5, "b"]]])", "position 1 is [b of type String]"},
        {"[5]", "Invalid data format, not a list!"},
    };
    for (const auto& each : faults) {
        // A fresh sequence is needed for each row, because steps read before a fault are kept.
        AnimationSetSequence read;
        try {
            read.ApplyData(Json::Parse(each.Json));
            ADD_FAILURE() << each.Json;
        } catch (const FormatError& error) {
            EXPECT_THAT(error.what(), HasSubstr(each.Message)) << each.Json;
        }
    }
    AnimationSetSequence partial;
    // The first step is valid and the second holds a bare number. A caller that catches the error
    // is therefore left with a partly filled sequence.
    EXPECT_THROW(partial.ApplyJsonData("[[[1, 2]], [3]]"), FormatError);
    EXPECT_EQ(partial.Steps.size(), 1u) << "steps before the fault stay";
}

TEST(AnimationSetSequenceTest, WalksTheStepsForEver)
{
    // The choice among a step's alternatives is random, so a fixed seed keeps the result the same
    // from run to run.
    Random::Shared().Seed(7);
    const auto sequence = New<AnimationSetSequence>(Json::Parse("[[[1, 2], [3, 4]], [[5, 6]]]"));
    const auto walk = sequence->GetEnumerator();
    std::set<int> firstFaces;
    // One round is two moves: the first lands on the step with two alternatives, the second on the
    // step with one, and the next round starts over. Twenty rounds are enough for both faces, 1
    // and 3, to turn up.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(walk->MoveNext());
        firstFaces.insert(walk->Current().FaceAnimationId);
        ASSERT_TRUE(walk->MoveNext());
        EXPECT_EQ(walk->Current(), (AnimationSet{5, 6}));
    }
    EXPECT_EQ(firstFaces, (std::set{1, 3}));
    // This move puts the walk on the first step again. Without the Reset, the next move would go
    // on to the second step and the check below would fail.
    walk->MoveNext();
    walk->Reset();
    ASSERT_TRUE(walk->MoveNext());
    // The addresses are compared, so the walk must hand out the sequence's own list and not a
    // copy.
    EXPECT_EQ(walk->CurrentAnimationSetList(), &sequence->Steps.front());

    // A sequence without steps simply ends, whereas a step without alternatives is an error, as
    // there is no pair to choose.
    const auto empty = New<AnimationSetSequence>(Json::Parse("[]"))->GetEnumerator();
    EXPECT_FALSE(empty->MoveNext());
    const auto hollow = New<AnimationSetSequence>(Json::Parse("[[]]"))->GetEnumerator();
    EXPECT_THROW(hollow->MoveNext(), StateError);
}

TEST_F(RigTest, PlayerMovesOnWhenEveryBodyLayerHasEnded)
{
    const Handle<Character> rig = LoadFemale();
    const auto sequence = New<AnimationSetSequence>(Json::Parse("[[[701, 689]], [[701, 901]]]"));
    std::map<int, Ptr<VornLoader>> vorns;
    const std::map<int, std::string> paths = {{701, SmileFace}, {689, IdleBody}, {901, WaveBody}};
    // Id 701 occurs in both steps but is listed once, so its package is loaded once. The player
    // finds its packages by id in this map.
    for (const int id : sequence->GetAllAnimationIds())
        vorns[id] = LoadAnimation(rig, paths.at(id));

    const auto player = CharacterAnimationExtensions::CreateAnimationSetPlayer(rig, sequence->GetEnumerator(), vorns);
    int steps = 0;
    const auto token = player->OnAfterPlayNext.Subscribe(player.get(), [&] { ++steps; });
    player->Play();
    player->Play();
    // The first step is taken inside Play itself, since no frame has run yet.
    EXPECT_EQ(steps, 1) << "a second Play does nothing";
    EXPECT_TRUE(player->IsPlaying() && player->ForcePlay);
    EXPECT_EQ(player->Current(), (AnimationSet{701, 689}));

    // Running just past the end of the idle clip moves the player to the second step, which keeps
    // the face and changes the body from 689 to 901.
    const float idle = rig->AnimationContainers.at(vorns[689]->AssetId).front().clipLength;
    RunSeconds(idle + 0.2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(player->Current(), (AnimationSet{701, 901}));
    EXPECT_TRUE(rig->LegacyAnimation()->IsPlaying(Character::GetAnimationClipName(vorns[901], AnimLayers::LowerBody)));

    // The run below goes past the end of the wave clip, the moment at which a running player would
    // take its next step.
    player->Stop();
    const float wave = rig->AnimationContainers.at(vorns[901]->AssetId).front().clipLength;
    RunSeconds(wave + 0.2);
    EXPECT_EQ(steps, 2) << "a stopped player takes no step";
}

// Layers end separately, but this callback is given their events together: once per cycle, with
// one event for each layer.
TEST_F(RigTest, SingleCallbackCountsOneCycleOfEveryLayer)
{
    const Handle<Character> rig = LoadFemale();
    const Ptr<VornLoader> idle = LoadAnimation(rig, IdleBody);
    std::vector<std::size_t> cycles;
    const int layers = CharacterAnimationExtensions::ApplyAnimationWithSingleCallback(
        rig, idle, int(AnimLayers::ExceptHead),
        [&](const AnimationEvents& events) { cycles.push_back(events.size()); });
    // More than one layer is required, as a single one could not show that the events are
    // gathered.
    ASSERT_GT(layers, 1);
    const float length = rig->AnimationContainers.at(idle->AssetId).front().clipLength;
    // The first run ends 0.2 seconds after the first cycle and the second run 0.2 seconds after
    // the second, so two full groups are expected. This also shows that the callback stays in
    // place after its first call.
    RunSeconds(length + 0.2);
    RunSeconds(length);
    EXPECT_THAT(cycles, ElementsAre(std::size_t(layers), std::size_t(layers)));
}

}
