#include "world/furniture/LocationFollow.h"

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
    // Put again where it already is, it would tell everything under it that it moved.
    const Vector3 position = Target->Position();
    const Quaternion rotation = Target->Rotation() * Quaternion::Euler(RotationOffset);
    if ((GetTransform()->Position() - position).SqrMagnitude() > 1e-6f)
        GetTransform()->SetPosition(position);
    if (Quaternion::Angle(GetTransform()->Rotation(), rotation) > 0.01f)
        GetTransform()->SetRotation(rotation);
}

DESCRIBE(LocationFollow)
{
    Base<Component>();
    FIELDS(Target, RotationOffset);
    Mark(OptionalReferences{{"Target"}});
}
