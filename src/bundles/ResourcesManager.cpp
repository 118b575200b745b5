// TODO: not built yet
#include "bundles/ResourcesManager.h"

#include "engine/scene/SceneObject.h"
#include "net/NetworkThreads.h"
#include "runtime/reflection/Describe.h"

Handle<ResourcesManager> ResourcesManager::Instance()
{
    static Handle<ResourcesManager> instance;
    if (!instance)
        instance = SceneObject::Create("ResourcesManager")->AddComponent<ResourcesManager>();
    return instance;
}

// Without downloads nothing is fetched: every load fails, in a later frame.

Ptr<WebRequest> ResourcesManager::Load(const std::string& /*name*/, SimpleCallback callback,
                                       ProgressCallback /*onProgress*/, bool /*usePersistentDataPath*/)
{
    if (callback)
        Vessa::Net::HandToMainThread([callback = std::move(callback)] { callback(false); });
    return nullptr;
}

Ptr<WebRequest> ResourcesManager::Load(const std::string& name, FileCallback callback, ProgressCallback /*onProgress*/,
                                       bool /*usePersistentDataPath*/)
{
    if (callback)
        Vessa::Net::HandToMainThread([callback = std::move(callback), name] { callback(false, name, nullptr); });
    return nullptr;
}

void ResourcesManager::Load(const Names& /*baseUrls*/, const Names& /*names*/, SimpleCallback callback,
                            ListProgressCallback /*onProgress*/, bool /*usePersistentDataPath*/)
{
    if (callback)
        Vessa::Net::HandToMainThread([callback = std::move(callback)] { callback(false); });
}

void ResourcesManager::Delete(const std::string& /*endPath*/) {}

void ResourcesManager::OnCreate() {}

DESCRIBE(ResourcesManager)
{
    Base<Component>();
}
