/*
 * Copies the target's position in each frame; with no child or no target, the object stays where
 * it last was.
 */
#include "features/dressup/cameras/AlwaysFollow.h"

#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

void AlwaysFollow::OnFrame()
{
    if (GetTransform()->ChildCount() > 0 && target)
        GetTransform()->SetPosition(target->Position());
}

DESCRIBE(AlwaysFollow)
{
    Base<Component>();
    FIELDS(target);
    Mark(OptionalReferences{{"target"}});
}
