#include "foundation/common/SpawnPool.h"

#include "engine/resources/Resources.h"
#include "runtime/reflection/Describe.h"

namespace newframework {

namespace {

Handle<SpawnPool> instance;

}

Handle<SpawnPool> SpawnPool::Instance()
{
    return instance;
}

Handle<SceneObject> SpawnPool::Spawn(const std::string& name, const Handle<Transform>& parent, const std::string& path)
{
    auto object = TakeKept(name);
    if (!object)
        object = Instantiate(Resources::Require<SceneObject>(path), parent);
    object->SetName(name);
    object->GetTransform()->SetParent(parent, false);
    object->GetTransform()->SetLocalPosition(Vector3::Zero);
    if (parent)
        object->SetLayer(parent->GetObject()->Layer());
    return object;
}

void SpawnPool::DeSpawn(const Handle<SceneObject>& object, bool cache)
{
    if (!cache)
        return DestroyNow(object);
    auto& kept = _pools[object->Name()];
    if (std::ranges::find(kept, object) == kept.end())
        kept.push_back(object);
    object->GetTransform()->SetParent(GetTransform(), false);
    object->SetActive(false);
}

Handle<SceneObject> SpawnPool::GetLoadedObject(const std::string& path)
{
    return Resources::Load<SceneObject>(path);
}

void SpawnPool::OnCreate()
{
    if (instance)
        Destroy(GetObject());
    else
        instance = this;
}

Handle<SceneObject> SpawnPool::TakeKept(const std::string& name)
{
    auto& kept = _pools[name];
    std::erase_if(kept, std::logical_not());
    if (kept.empty())
        return {};
    const auto object = kept.front();
    kept.pop_front();
    object->SetActive(true);
    return object;
}

}

DESCRIBE(newframework::SpawnPool)
{
    Base<Component>();
}
