#include "features/dressup/RuntimeTransformManager.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/TransformInteractor.h"
#include "runtime/reflection/Describe.h"

namespace {

Handle<RuntimeTransformManager>& Current()
{
    static Handle<RuntimeTransformManager> current;
    return current;
}

}

Handle<RuntimeTransformManager> RuntimeTransformManager::Instance()
{
    return Current();
}

void RuntimeTransformManager::OnCreate()
{
    _runtimeTransformDic = {};
    if (Current() && Current() != Handle<RuntimeTransformManager>(this)) {
        Destroy(GetObject());
        return;
    }
    Current() = Handle<RuntimeTransformManager>(this);
}

void RuntimeTransformManager::OnDestroy()
{
    if (Current() == Handle<RuntimeTransformManager>(this))
        Current() = {};
}

void RuntimeTransformManager::ShowRuntimeTransform(const std::string& characterId, const Handle<Texture>& tex)
{
    RuntimeTransform entry;
    if (const auto found = _runtimeTransformDic.find(characterId); found != _runtimeTransformDic.end()) {
        entry = found->second;
        if (entry.Interactor && entry.Interactor->IsSelected())
            entry.Interactor->Unselect();
        if (entry.SR)
            DestroyTexture(entry.SR->Picture);
    } else {
        entry.Stagepiece = Instantiate(InteractorTemplate, ObjectParent);
        entry.Stagepiece->GetTransform()->SetLocalPosition(Vector3::Zero);
        entry.Interactor = entry.Stagepiece->GetComponent<TransformInteractor>();
        entry.SR = entry.Stagepiece->GetComponent<SpriteRenderer>();
        _runtimeTransformDic[characterId] = {};
    }
    const auto sprite = NewThing<Sprite>(tex);
    sprite->PixelsPerUnit = PixelsPerUnit;
    // The touch area is the picture.
    if (const auto collider = entry.Stagepiece->GetComponent<BoxCollider2D>())
        collider->Size = {sprite->Area.Width / sprite->PixelsPerUnit, sprite->Area.Height / sprite->PixelsPerUnit};
    entry.SR->Picture = sprite;
    _runtimeTransformDic[characterId] = entry;
}

void RuntimeTransformManager::DestroyTexture(const Handle<Sprite>& spr)
{
    if (!spr || !spr->Source)
        return;
    DestroyNow(spr->Source);
    DestroyNow(spr);
}

void RuntimeTransformManager::ClearRuntimeTransform(const std::string& characterId, bool removeImmediate)
{
    const auto found = _runtimeTransformDic.find(characterId);
    if (found == _runtimeTransformDic.end())
        return;
    if (const auto& renderer = found->second.SR)
        DestroyTexture(renderer->Picture);
    DestroyNow(found->second.Stagepiece);
    if (removeImmediate)
        _runtimeTransformDic.erase(found);
}

void RuntimeTransformManager::ClearRuntimeTransform()
{
    for (const auto& [key, entry] : _runtimeTransformDic)
        ClearRuntimeTransform(key, false);
    _runtimeTransformDic = {};
}

DESCRIBE(RuntimeTransformManager)
{
    Base<Component>();
    FIELDS(InteractorTemplate, ObjectParent);
}
