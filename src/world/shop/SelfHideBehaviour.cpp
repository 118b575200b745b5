#include "world/shop/SelfHideBehaviour.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BaseGridSystem.h"

void SelfHideBehaviour::OnFrame()
{
    const auto grid = BaseGridSystem::Instance();
    const auto mine = GetComponent<BoxCollider>();
    if (!grid || !mine)
        return;
    if (const auto floor = grid->Collider(); floor && mine->WorldBounds().Intersects(floor->WorldBounds()))
        GetObject()->SetActive(false);
}

DESCRIBE(SelfHideBehaviour)
{
    Base<Component>();
}
