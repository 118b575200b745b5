/*
 * Copies the target's position and its rotation, with RotationOffset applied, in frames where the
 * target is marked as changed; `Do` copies them at once, but does nothing while disabled or
 * without a target.
 */
#include "features/dressup/cameras/LocationFollow.h"

#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

void LocationFollow::OnFrame()
{
    // The target's change mark is left for others to read.
    if (Target && Target->HasChanged())
        Do();
}

void LocationFollow::Do()
{
    if (!IsEnabled() || !Target)
        return;
    GetTransform()->SetPosition(Target->Position());
    GetTransform()->SetRotation(Target->Rotation() * Quaternion::Euler(RotationOffset));
}

DESCRIBE(LocationFollow)
{
    Base<Component>();
    FIELDS(Target, RotationOffset);
    Mark(OptionalReferences{{"Target"}});
}
