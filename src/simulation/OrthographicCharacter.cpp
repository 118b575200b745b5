/*
 * Stands the figure at the origin of the orthographic camera's character root, unturned and at
 * scale one, in place of the dialog camera's placements.
 */
#include "simulation/OrthographicCharacter.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/OrthographicCameraSetup.h"

namespace Korrin::Services {

void OrthographicCharacter::SetupRootPosition()
{
    const Handle<GameController> game = GameController::Instance();
    if (!game || !game->OrthographicCameraSetup || !game->OrthographicCameraSetup->CharacterRoot || !CharacterComponent)
        return;
    const Handle<Transform> root = GetTransform();
    // The parent comes first, since the values below are local to it.
    root->SetParent(game->OrthographicCameraSetup->CharacterRoot, false);
    root->SetLocalRotation(Quaternion::Identity);
    if (const auto body = CharacterComponent->Body())
        body->GetTransform()->SetLocalRotation(Quaternion::Identity);
    root->SetLocalScale(Vector3::One);
    root->SetLocalPosition(Vector3::Zero);
}

void OrthographicCharacter::SetPosition(DialogPosition position)
{
    // Other positions are dropped without being stored in Position. Left only restores the unit
    // scale and the origin, and no camera is touched.
    if (position != DialogPosition::Left || !CharacterComponent)
        return;
    GetTransform()->SetLocalScale(Vector3::One);
    GetTransform()->SetLocalPosition(Vector3::Zero);
}

}
