/*
 * Plays animations on a doll through a dialog close-up and checks which clips reach its animation
 * component and who owns them. The fixture saves one package that poses two bones, then builds the
 * close-up on the doll's figure and the shared package service. Clips that come from the service
 * are counted and have to be released, while the clip the close-up joins for itself is not, so the
 * teardown tells the two apart.
 */
#include "DollTest.h"
#include "data/catalogue/Character.h"
#include "engine/animation/Animation.h"
#include "simulation/DialogCharacter.h"

namespace {

using Korrin::Services::AssetVornService;
using Korrin::Services::DialogCharacter;
using Korrin::Services::DialogPosition;

/// A close-up on the figure of boxes, with an animation package that poses the spine at 2 and the pelvis at 3 along z.
class DialogFigureTest : public DollTest {
protected:
    void SetUp() override
    {
        DollTest::SetUp();
        Add<DB::Character>([](auto& c) { c.CharacterId = 7, c.DisplayName = "Ines"; });
        StartPlayer();
        Art::PackageWriter package;
        package.SetAnimation({{"Bip01 Spine", {0, 1}, {Torso.WithZ(2), Torso.WithZ(2)}},
                              {"Bip01 Pelvis", {0, 1}, {Legs.WithZ(3), Legs.WithZ(3)}}});
        Save(Pose, package);
        const auto figure = Doll->CharacterComponent;
        CloseUp = New<DialogCharacter>(
            7, [figure] { return figure; }, Packages, Data, DialogPosition::Left, DialogCharacter::Quality::DIALOG);
    }

    void TearDown() override
    {
        if (const auto animation = Doll->GetObject()->GetComponent<::Animation>()) {
            // Only clips that the service counts are given back to it. This runs before the
            // animation component is destroyed, since the list of clips is read from that
            // component.
            for (const Handle<AnimationClip>& clip : animation->Clips())
                if (Packages->IsReferenceCounted(clip))
                    Packages->ReleaseAnimationClip(clip);
            DestroyNow(animation);
        }
        // The close-up goes before the base tears down the services it was built on.
        CloseUp.reset();
        DollTest::TearDown();
    }

    // The boxes' bones rest at a depth of 0, so another value can only come from the pose.
    float Depth(const std::string& bone) const { return Bone(bone)->LocalPosition().Z; }

    const std::string Pose = AssetVornService::GetAnimationPath(42);
    Ptr<DialogCharacter> CloseUp;
};

TEST_F(DialogFigureTest, TheOlderPlayersLoopTheBodyAsOneClipAndAPropByTheNameOfAClipAlreadyRead)
{
    // The face's package is missing: the body plays all the same.
    CloseUp->PlayAnimationOld(AssetVornService::GetAnimationPath(611), Pose);
    const auto animation = Doll->GetObject()->GetComponent<::Animation>();
    ASSERT_TRUE(animation);
    // The name is made of the package's path, with colons for slashes, and the layer the clip
    // covers.
    const std::string body = "3DPackages:Animation:animation.42.vorn:ExceptHead";
    const auto state = animation->State(body);
    ASSERT_TRUE(state) << "one clip for all but the head";
    EXPECT_EQ(state->Layer, 0);
    EXPECT_EQ(animation->ClipCount(), 1);
    EXPECT_TRUE(animation->IsPlaying(body));
    RunSeconds(0.5);
    // Both keys of each curve hold the same position, so the depth is exactly 2 or 3 at whatever
    // time it is read.
    EXPECT_FLOAT_EQ(Depth("Bip01 Spine"), 2);
    EXPECT_FLOAT_EQ(Depth("Bip01 Pelvis"), 3);
    EXPECT_FALSE(Packages->IsReferenceCounted(animation->GetClip(body))) << "the joined clip is the close-up's own";

    // A prop plays only by the name of a clip that the package service holds.
    CloseUp->PlayPropAnimationOld("3DPackages:Animation:animation.43.vorn:UpperBody");
    EXPECT_EQ(animation->ClipCount(), 1) << "nothing of that name was read";
    // Asking the service for the clip makes the test one of its users, which the release at the
    // end undoes. It also makes the name known, so the prop can now be played by it.
    const auto upper = Packages->GetAnimationClip(Pose, Vessa::Vorn::AnimLayers::UpperBody);
    ASSERT_TRUE(upper);
    CloseUp->PlayPropAnimationOld(upper->Name());
    ASSERT_TRUE(animation->State(upper->Name()));
    EXPECT_EQ(animation->State(upper->Name())->Layer, 0);
    EXPECT_EQ(animation->State(upper->Name())->Wrap, WrapMode::Loop);
    Packages->ReleaseAnimationClip(upper);
}

}
