/*
 * Reports the number of grid controllers found in the scene, then the object name of each, as
 * plain findings; a scene without one reports a count of zero.
 */
#include "devtools/testers/SceneUtils.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BaseGridController.h"

void SceneUtils::Check()
{
    const auto controllers = Scene::FindAll<BaseGridController>();
    Found(fmt::format("Object count:{}", controllers.size()));
    for (const Handle<BaseGridController>& controller : controllers)
        Found(fmt::format("Game Object:{}", controller->GetObject()->Name()));
}

DESCRIBE(SceneUtils)
{
    Base<DevTester>();
    METHODS(Check);
}
