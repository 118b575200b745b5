/*
 * Plays a doll's animations frame by frame and checks where her bones end up and which colours the
 * picture shows. The fixture supplies small clips that move one bone along z, so the depth of a
 * bone tells which clip drives it and how far it has come. Actions are queued on the script object
 * and then run until it stops reporting Running, while the animator's Speed value chooses between
 * standing and walking. Other tests set pose packages on the controller directly, or hang products
 * on the doll and count package imports to see what is kept in memory.
 */
#include "DollTest.h"
#include "characters/animation/AnimationController.h"
#include "characters/animation/AnimationModule.h"
#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "characters/equipment/IPropSource.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/resources/Resources.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"
#include "simulation/CharacterModule.h"

#include <gmock/gmock.h>

namespace {

// Makes props from the test's own resources. The two product calls do nothing, and the spawning
// one gives an empty handle, so a product in these tests does not come from here.
struct PropShelf : Component, IPropSource {
    Handle<Transform> SpawnAnimationProps(const std::string& name) override
    {
        return Instantiate(Resources::Require<SceneObject>(name))->GetTransform();
    }
    // Destroyed at once, not at the end of the frame, so the prop is gone when the call returns.
    void DespawnAnimationProps(Handle<Transform> props) override { DestroyNow(props->GetObject()); }
    Handle<Transform> SpawnPropsProduct(const std::string&, const std::string&) override { return {}; }
    void DespawnPropsProduct(Handle<Transform>) override {}
};

class ActingTest : public DollTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the lines below already use its doll and packages.
        // The script is made last, since it is given the animator that the controller has after
        // its initialisation.
        DollTest::SetUp();
        // The spine tells the clips apart: 0 is idle, 1 is walking, and a bow runs from 0 to 2.
        // Carry leaves the spine alone and holds the right hand at 3, so it can be seen together
        // with either of the others.
        AddClip("Animations/Idle", "Bip01 Spine", 0, 0);
        AddClip("Animations/Walk", "Bip01 Spine", 1, 1);
        AddClip("Animations/Dravel/Bow", "Bip01 Spine", 0, 2);
        AddClip("Animations/Dravel/Carry", "Bip01 R Hand", 3, 3);
        AddResource("Coin.xml", R"(<Object><VornRootComponent parentNode="Money"/>
            <Model position="0, 0, -0.5" scale="0.1" mesh="shapes/Cube" materials="shapes/Painted"/></Object>)");
        Doll->PropSource = Packages->AddComponent<PropShelf>();
        Controller = Doll->AddComponent<AnimationController>();
        Controller->AssetVornService = Packages;
        Controller->InitCustomerCharacter();
        Script = New<AnimationModule>(New<CharacterModule>(Doll->GetObject()), Controller, Controller->Animator());
    }

    /// Moves a bone along z in one second.
    void AddClip(const std::string& path, std::string_view bone, int from, int to)
    {
        // Keys stand at 0 and 1 second. Equal values hold the bone still: from 1 to 1 gives "0 1;
        // 1 1". The path is the bone's place below the doll, so the bone must sit directly under
        // Bip01.
        AddResource(
            path + ".clip",
            fmt::format(R"(<Clip><Curve path="Body/Bip01/{}" property="localPosition.z" keys="0 {}; 1 {}"/></Clip>)",
                        bone, from, to));
    }

    /// Gives the seconds that it took.
    float RunScript()
    {
        // PlayAnimation both advances the script and reports its state, so it is called once
        // before each frame. The limit of 60 seconds ends a script that hangs, and the long time
        // returned then fails the callers that check the duration. An empty queue returns without
        // running a frame.
        const float start = Time::SinceStart();
        while (Script->PlayAnimation() == VessaAiTaskStatus::Running && Time::SinceStart() < start + 60)
            RunFrames();
        return Time::SinceStart() - start;
    }

    float Depth(const std::string& bone) const { return Bone(bone)->LocalPosition().Z; }

    /// An animation package, as the art tool writes a pose: the spine at 2 and the pelvis at 3 along z.
    std::string SavePosePackage(int id)
    {
        // Both keys of a bone are equal, so the pose holds still for its second. The depths 2 and
        // 3 differ from the idle spine at 0, so a pose that was not applied shows.
        Art::PackageWriter package;
        package.SetAnimation({{"Bip01 Spine", {0, 1}, {Torso.WithZ(2), Torso.WithZ(2)}},
                              {"Bip01 Pelvis", {0, 1}, {Legs.WithZ(3), Legs.WithZ(3)}}});
        const std::string path = Korrin::Services::AssetVornService::GetAnimationPath(id);
        Save(path, package);
        return path;
    }

    Handle<AnimationClip> InSlot(std::string_view slot) const
    {
        // Gives the clip that currently fills the slot, which may be the slot's own or one put in
        // its place.
        return Controller->Animator()->Controller().As<AnimatorOverrideController>()->Get(slot);
    }

    Handle<AnimationController> Controller;
    Ptr<AnimationModule> Script;
};

// Follows one queue through two bows, a callback, a held prop and a pause, and then checks that
// walking and carrying run side by side.
TEST_F(ActingTest, AQueueRunsToItsEndAndSheWalksOffHoldingAProp)
{
    float bowed = 0;
    Script->AnimateAndWait("Bow");
    Script->AnimateAndEquipPropsAndWait("Bow", "Coin");
    // The callback waits its turn in the queue, so it runs when the second bow is ending. A depth
    // above 1.9 shows that the bow came close to its last key at 2 and was not cut short.
    Script->AddCallback([&] {
        bowed = Depth("Bip01 Spine");
        Script->StartHolding("Carry");
    });
    Script->AddInterval(0.5f);
    // Two bows of one second and the pause of half a second make 2.5. The tolerance allows 2.5 to
    // 2.9, which leaves room for the steps between them.
    EXPECT_NEAR(RunScript(), 2.7f, 0.2f);
    EXPECT_GT(bowed, 1.9f);
    EXPECT_TRUE(Looks(At(Hand), Color::White));

    Controller->Animator()->SetFloat("Speed", 1.2f);
    RunSeconds(0.5);
    // Walking gives the spine its 1 while the carrying clip still gives the hand its 3, so neither
    // replaces the other.
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 1);
    EXPECT_FLOAT_EQ(Depth("Bip01 R Hand"), 3);

    Controller->Animator()->SetFloat("Speed", 0);
    // Unequipping is queued like the other actions, so the script has to run again before the coin
    // leaves her hand.
    Script->UnequipAll();
    RunScript();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 0);
    EXPECT_FALSE(Looks(At(Hand), Color::White));
}

// Her clips find her bones by path once, and again only when her own tree has changed.
TEST_F(ActingTest, HerClipsFollowHerBonesThroughChangesToHerTree)
{
    using namespace Korrin::Services::IEquipmentControllerExtensions;
    const auto other = SpawnDoll();
    // Set aside so that she does not stand in front of the first doll where the colours are
    // checked.
    other->GetTransform()->SetPosition({-0.7f, 0, 0});
    const auto otherController = other->AddComponent<AnimationController>();
    otherController->AssetVornService = Packages;
    otherController->InitCustomerCharacter();
    for (const auto& controller : {Controller, otherController})
        controller->Animator()->SetFloat("Speed", 1.2f);
    const auto spine = Bone("Bip01 Spine");
    // Makes the change, then puts the bone at 5, a depth that none of the clips gives. After the
    // next frames 1 means that the walk clip wrote the bone again, and 5 means that nothing drives
    // it.
    const auto drivenAfter = [&](const Handle<Transform>& bone, const std::function<void()>& change) {
        change();
        bone->SetLocalPosition(bone->LocalPosition().WithZ(5));
        RunFrames();
        return bone->LocalPosition().Z;
    };
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 1);

    const auto dress = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red));
    EXPECT_FLOAT_EQ(drivenAfter(spine, [&] { EquipItemChecked(*Doll, dress, {}, true); }), 1);
    EXPECT_TRUE(Looks(At(Torso.WithZ(1)), Color::Red));
    // The garment goes to the other doll, and the first doll's bones must stay driven all the
    // same.
    EXPECT_FLOAT_EQ(drivenAfter(spine, [&] { EquipItemChecked(*other, dress, {}, true); }), 1);
    EXPECT_FLOAT_EQ(drivenAfter(spine, [&] { UnequipItemChecked(*Doll, dress, {}, true); }), 1);

    // Moved off the clip's path, the bone is no longer driven, and what takes its place is.
    const Handle<Transform> skeleton = spine->Parent();
    EXPECT_FLOAT_EQ(drivenAfter(spine, [&] { spine->SetParent(Bone("Bip01 Pelvis"), false); }), 5);
    // The new object has the same name under the same parent, so the clip's path now leads to it.
    const auto standIn = SceneObject::Create("Bip01 Spine", skeleton)->GetTransform();
    RunFrames();
    EXPECT_FLOAT_EQ(standIn->LocalPosition().Z, 1);
    // A new name breaks the path just as a new parent does. It also frees the path, so that the
    // real spine can come back to it in the next step.
    EXPECT_FLOAT_EQ(drivenAfter(standIn, [&] { standIn->GetObject()->SetName("Stand-in"); }), 5);
    EXPECT_FLOAT_EQ(drivenAfter(spine, [&] { spine->SetParent(skeleton, false); }), 1);
    // The other figure, dressed all along, still plays on her own bones.
    EXPECT_FLOAT_EQ(other->CharacterComponent->Body()->Bones.at("Bip01 Spine")->LocalPosition().Z, 1);
}

TEST_F(ActingTest, WithoutAutomaticReturnSheStaysInTheLastFrame)
{
    Script->SetAutoActionToPose(false);
    Script->AnimateAndWait("Bow");
    RunScript();
    // The script has come to its end while the bow is still held. Two more seconds leave the spine
    // at 2, the last key, until PlayPose leads back to idle.
    EXPECT_TRUE(Script->IsFinishingAction());
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 2);
    Script->PlayPose();
    RunScript();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 0);
}

TEST_F(ActingTest, AnAbandonedActionStopsAtOnce)
{
    Script->AnimateAndWait("Bow");
    // Queued behind the bow, so it fails the test if disposing were to run the remaining actions
    // and not drop them.
    Script->AddCallback([] { ADD_FAILURE(); });
    // A single call starts the bow without waiting for it, so that five frames later it is still
    // going on.
    Script->PlayAnimation();
    RunFrames(5);
    EXPECT_TRUE(Script->IsDoingAction());
    Script->DisposeAnimation();
    EXPECT_LT(RunScript(), 0.05f);
    EXPECT_EQ(Controller->Animator()->CurrentState(), "Pose");

    // The animator goes with the controller, but the script still refers to both. An action queued
    // now must end at once and not wait for a clip that nothing can play.
    Controller->Destroy();
    EXPECT_FALSE(Doll->GetComponent<Animator>());
    Script->AnimateAndWait("Bow");
    EXPECT_LT(RunScript(), 0.05f);
}

TEST_F(ActingTest, APosePackagePlaysOnEveryPartOfTheBodyThatItHas)
{
    // The package drives two bones. Checking both shows that the pose is not limited to the upper
    // part of the body.
    Controller->BodyAnimation = {SavePosePackage(42), AnimationSettingsLoadFrom::StreamingAssets};
    Controller->SetPose();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 2);
    EXPECT_FLOAT_EQ(Depth("Bip01 Pelvis"), 3);
    // The name carries the package's path and the part of the body it covers, which sets the
    // package's clip apart from the slot's own.
    EXPECT_EQ(InSlot("IdleBody")->Name(), "3DPackages:Animation:animation.42.vorn:ExceptHead");

    // Package 43 is saved but 44 is not, so the action has a clip and the pose behind it has none.
    // The pelvis at 3 can therefore come only from the action.
    Controller->ActionBodyAnimation = {SavePosePackage(43), AnimationSettingsLoadFrom::StreamingAssets};
    Controller->BodyAnimation = {Korrin::Services::AssetVornService::GetAnimationPath(44),
                                 AnimationSettingsLoadFrom::StreamingAssets};
    Controller->SetPoseAndDoAction();
    RunSeconds(0.5);
    EXPECT_TRUE(Controller->IsDoingAction());
    EXPECT_FLOAT_EQ(Depth("Bip01 Pelvis"), 3);
    // Without the package the slot's own clip plays again.
    EXPECT_EQ(InSlot("IdleBody")->Name(), "IdleBody");
}

TEST_F(ActingTest, APosePackageIsTakenOnceAndGivenBackWithTheController)
{
    const std::string path = SavePosePackage(42);
    // The test takes a reference of its own to one part of the package. It keeps that clip counted
    // until the end, where it shows whether the controller has given back its share.
    const auto upperBody = Packages->GetAnimationClip(path, Vessa::Vorn::AnimLayers::UpperBody);
    Controller->BodyAnimation = Controller->ActionBodyAnimation = {path, AnimationSettingsLoadFrom::StreamingAssets};
    Controller->SetPose();
    Controller->SetPoseAndDoAction();
    const Handle<AnimationClip> joined = InSlot("IdleBody");
    // Pose and action name the same package, so one joined clip serves both slots and is not built
    // twice.
    EXPECT_EQ(InSlot("ActionBody"), joined);
    Controller->Destroy();
    // The joined clip is destroyed along with the controller, which empties the handle.
    EXPECT_FALSE(joined);
    // This gives back the test's own reference. If the controller had kept one, the clip would
    // still be counted afterwards.
    Packages->ReleaseAnimationClip(upperBody);
    EXPECT_FALSE(Packages->IsReferenceCounted(upperBody));
}

TEST_F(ActingTest, MissingClipsRowsAndLocatorsDoNotHoldHerUp)
{
    const auto product = New<DB::Product>();
    const auto behaviour = New<DB::ProductBehaviour>();
    const auto item = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red));
    product->ItemId = item->ItemId;
    // This product has a real item but a locator that she lacks, while the second product has an
    // item number without a row. Together with the unknown clip, each queued step below misses
    // something.
    behaviour->IsSpawnProduct = true;
    behaviour->SpawnLocator = "Tail";
    const auto unknown = New<DB::Product>();
    unknown->ItemId = 999;
    // The product's package is read on the workers first, however long a busy machine takes, so that only the
    // script's own waits are timed.
    bool read = false;
    const std::shared_ptr<void> hold = Doll->PrepareBakedProduct(item->VornFileName(), [&] { read = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return read; }));
    Script->AnimateAndWait("NoSuchClip");
    Script->AnimateAndEquipAndWait(product, behaviour);
    Script->DespawnProduct(product, behaviour);
    Script->EquipItem(unknown, behaviour);
    Script->UnequipItem(unknown, behaviour);
    // Five steps have to finish in under two seconds together, so none of them may wait long for
    // what is not there.
    EXPECT_LT(RunScript(), 2);
}

// A shopper walks on from the fitting room with what she tried when another piece is near, and takes the next
// product there: the one she held goes, prop and all, so that the new one hangs alone and nothing is refused.
TEST_F(ActingTest, AProductTakenWhileTheLastIsStillInHerHandTakesItsPlace)
{
    const auto behaviour = New<DB::ProductBehaviour>();
    behaviour->IsSpawnProduct = true;
    behaviour->SpawnLocator = "Hanger";
    behaviour->PickUpEquipProps = "Coin";
    const Ptr<DB::Item> items[] = {AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red)),
                                   AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Blue))};
    std::vector<std::string> warnings;
    // Entries from workers are left out, which also keeps the list to one thread. The subscription
    // object has to live until the end of the test for the listening to go on.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind != LogKind::Info && MainThread::IsCurrent())
            warnings.push_back(entry.Text);
    });
    for (const auto& item : items) {
        const auto product = New<DB::Product>();
        product->ItemId = item->ItemId;
        // Read on the workers first, however long a busy machine takes, so that only the script's own waits count.
        bool read = false;
        const std::shared_ptr<void> hold = Doll->PrepareBakedProduct(item->VornFileName(), [&] { read = true; });
        ASSERT_TRUE(AwaitInRealTime([&] { return read; }));
        // Nothing is unequipped between the two rounds, so in the second one the first product and
        // its coin are still in her hand.
        Script->AnimateAndEquipAndWait(product, behaviour);
        RunScript();
    }
    RunFrames();
    EXPECT_THAT(warnings, testing::IsEmpty());
    // Two children would mean that the first product stayed, and none that the second was not hung
    // up.
    EXPECT_EQ(Script->CharacterModule()->GetLocator("Hanger")->Children().size(), 1U);
}

TEST_F(ActingTest, ABakedProductHangsFromItsLocatorInTheStandPose)
{
    const std::string path = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName();
    // Holds the spine's height at 0.7 on both keys. It is added before the product is spawned, so
    // that the product can be made in this pose.
    AddResource(
        std::string(Korrin::Services::AssetVornService::StandPose) + ".clip",
        R"(<Clip><Curve path="Body/Bip01/Bip01 Spine" property="localPosition.y" keys="0 0.7; 1 0.7"/></Clip>)");
    Doll->SpawnBakedProduct("", path, Bone("Hanger"), {0, -1.2f, 0}, {}, Vector3::One);
    // A package that does not exist must neither stop the call nor disturb the product already
    // hanging.
    Doll->SpawnBakedProduct("", "missing.vorn", Bone("Box"), {}, {}, Vector3::One);
    EXPECT_TRUE(Looks(At(Hand.WithY(0.7f)), Color::Red));
    Doll->DespawnAllBakedProducts();
    EXPECT_TRUE(Looks(At(Hand.WithY(0.7f)), Color::Black));
}

TEST_F(ActingTest, WhatSheTakesIsReadAheadAndHeldOnlyUntilSheHasIt)
{
    // Whether the product could be made, after memory ran short and its file has gone.
    const auto stillRead = [&](const std::string& path) {
        Packages->UnloadUnusedPackages();
        File::Delete(Paths()->StreamingAssetsPath() + "/" + path);
        const int imports = Packages->Imports();
        Doll->DespawnAllBakedProducts();
        Doll->SpawnBakedProduct("", path, Bone("Hanger"), {}, {}, Vector3::One);
        return Packages->Imports() > imports;
    };
    const std::string first = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red))->VornFileName();
    bool ready = false;
    std::shared_ptr<void> hold = Doll->PrepareBakedProduct(first, [&] { ready = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return ready; }));
    EXPECT_TRUE(stillRead(first));
    // Letting go of the hold is the one thing that differs between the two checks, so it is what
    // kept the data in memory.
    hold.reset();
    EXPECT_FALSE(stillRead(first));

    // The first item's file has been deleted by now, so a new item is needed here.
    const auto taken = AddItem(1, 1, Garment(Torso, "Bip01 Spine", Color::Red));
    const auto product = New<DB::Product>();
    product->ItemId = taken->ItemId;
    const auto behaviour = New<DB::ProductBehaviour>();
    behaviour->IsSpawnProduct = true;
    behaviour->SpawnLocator = "Box";
    behaviour->PickUpAnimation = "Bow";
    Doll->DespawnAllBakedProducts();
    const int imports = Packages->Imports();
    Script->AnimateAndEquipAndWait(product, behaviour);
    RunScript();
    // Exactly one import shows that reading ahead and equipping share the same work. The last
    // check then shows that the script has let go of the data once she has the product.
    EXPECT_EQ(Packages->Imports(), imports + 1);
    EXPECT_FALSE(stillRead(taken->VornFileName()));
}

}
