/*
 * Collects the pose, expression and worn items of the player's own character, writes them into the
 * refreshed social profile and sends it.
 */
#include "ui/framework/viewmodels/BaseViewModel.h"

#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Pose.h"
#include "player/UserDataService.h"
#include "simulation/CharacterService.h"
#include "simulation/DialogCharacter.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"

using Korrin::Services::AssetVornService;
using Korrin::Services::DialogCharacter;

void BaseViewModel::UpdateUserWearingProfile()
{
    constexpr int OwnCharacterId = 1;
    const auto player = UserDataService();
    const auto character = player->GetUserCharacterByCharacterId(OwnCharacterId);
    // Either may be empty when nothing is equipped; the idle animations stand in below.
    const auto pose = player->GetUserCharacterEquippedPose(character);
    const auto expression = player->GetUserCharacterEquippedExpression(character);
    const auto profile = DynamoDBService::RefreshMyUserProfile();
    // Without a profile there is nothing to fill in, so nothing is sent.
    if (!profile)
        return;

    // Both paths are written on every update, so an animation that is no longer equipped does not
    // linger in the profile.
    profile->face_animation_asset_path = AssetVornService::GetAnimationPath(
        expression ? expression->FaceAnimationAssetId : DialogCharacter::IdleFaceAnimationAssetId);
    profile->body_animation_asset_path = AssetVornService::GetAnimationPath(
        pose ? pose->BodyAnimationAssetId : DialogCharacter::IdleBodyAnimationAssetId);
    const auto characters = GameController::Instance()->CharacterService;
    profile->wearing_list = characters->GetCharacterWearingIds(OwnCharacterId);
    profile->wearing_assetid_list = characters->GetCharacterWearingAssetIds(OwnCharacterId);
    // The callback accepts whatever arguments it is given and ignores them, so callers learn
    // nothing of the outcome.
    DynamoDBService::UpdateUserWearing(*profile, [](auto&&...) {});
}
