#include "ui/framework/widgets/AnimatedMapButton.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

void AnimatedMapButton::SetReadyCount(int count)
{
    if (!GetObject()->IsActiveInHierarchy())
        return;
    _readyCount = count;
    if (const auto animator = GetComponent<Animator>())
        animator->SetInteger("ready_count", count);
}

DESCRIBE(AnimatedMapButton)
{
    Base<Component>();
    Accessor("ReadyCount", &Type::ReadyCount, &Type::SetReadyCount);
}

DESCRIBE(MapButtonContainer)
{
    Base<Component>();
    FIELDS(Button, MapIndicatorLabel, AnimatedMapButton);
}
