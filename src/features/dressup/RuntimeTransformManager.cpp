/*
 * Keeps one movable sprite per character id and decides which presses land on a figure. Showing a
 * picture makes the stage object on first use and later only swaps the sprite on it; clearing
 * destroys both. While enabled, the component has a test registered with the event system, which
 * looks up the alpha of the pixel under the pointer. The shared instance is claimed on creation
 * and given up on destruction.
 */
#include "features/dressup/RuntimeTransformManager.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/TransformInteractor.h"
#include "kits/widgets/EventSystem.h"
#include "runtime/reflection/Describe.h"

#include <cmath>

namespace {

/// Below this the picture is as good as clear.
constexpr float ShownAlpha = 0.1f;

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
    // The comparison with itself lets the holder pass here again without destroying its own
    // object.
    if (Current() && Current() != Handle<RuntimeTransformManager>(this)) {
        Destroy(GetObject());
        return;
    }
    Current() = Handle<RuntimeTransformManager>(this);
}

void RuntimeTransformManager::OnEnable()
{
    // A press on a figure arranges her picture; it does not reach the button or the card drawn under her. Around
    // her the picture is clear, and what shows through takes the press.
    Ui::EventSystem::AddDrawnOver(this, [this](Vector2 screenPoint) {
        for (const auto& shown : _runtimeTransformDic) {
            if (ShowsAt(shown.second, screenPoint))
                return true;
        }
        return false;
    });
}

// False when the point misses the interactor. When the pixels cannot be read, a hit on the
// interactor alone counts as showing.
bool RuntimeTransformManager::ShowsAt(const RuntimeTransform& shown, Vector2 screenPoint)
{
    const auto point = shown.Interactor && shown.SR ? shown.Interactor->PointAt(screenPoint) : std::nullopt;
    const Handle<Sprite> sprite = point ? shown.SR->Picture : nullptr;
    const Handle<Texture2D> picture = sprite ? sprite->Source.As<Texture2D>() : nullptr;
    if (!picture || !picture->IsReadable() || sprite->Area.Width <= 0 || sprite->Area.Height <= 0)
        return point.has_value();
    // The point is measured from the pivot in units. With 100 pixels to a unit, an area of 200 by
    // 400 at the origin and a pivot of (0.5, 0.5), the point (0.5, -1) becomes pixel (150, 100).
    const Vector2 pixel = *point * sprite->PixelsPerUnit + Vector2{sprite->Area.X, sprite->Area.Y} +
                          Vector2::Scale(sprite->Pivot, {sprite->Area.Width, sprite->Area.Height});
    const int x = static_cast<int>(std::floor(pixel.X));
    const int y = static_cast<int>(std::floor(pixel.Y));
    if (x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
        return false;
    return picture->GetPixel(x, y).A >= ShownAlpha;
}

void RuntimeTransformManager::OnDisable()
{
    Ui::EventSystem::RemoveDrawnOver(this);
}

void RuntimeTransformManager::OnDestroy()
{
    Ui::EventSystem::RemoveDrawnOver(this);
    // A second manager destroying itself must not clear the handle to the first one.
    if (Current() == Handle<RuntimeTransformManager>(this))
        Current() = {};
}

// A known character keeps her stage object, and with it the place and turn the player gave it. The
// old texture is destroyed before the new sprite is made, so `tex` must not be the one already on
// show.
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
    // Must be set before the collider is sized by it: an area of 300 by 500 pixels gives a
    // collider of 3 by 5 units.
    sprite->PixelsPerUnit = PixelsPerUnit;
    // The touch area is the picture.
    if (const auto collider = entry.Stagepiece->GetComponent<BoxCollider2D>())
        collider->Size = {sprite->Area.Width / sprite->PixelsPerUnit, sprite->Area.Height / sprite->PixelsPerUnit};
    entry.SR->Picture = sprite;
    // `entry` is a copy, so new handles reach the map only through this line.
    _runtimeTransformDic[characterId] = entry;
}

void RuntimeTransformManager::DestroyTexture(const Handle<Sprite>& spr)
{
    if (!spr || !spr->Source)
        return;
    // The texture goes first, as it is reached through the sprite. A sprite without a source is
    // left alone.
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
    // The keys must stay during the loop, since erasing one would invalidate the iterator it runs
    // on; the map is emptied afterwards.
    for (const auto& [key, entry] : _runtimeTransformDic)
        ClearRuntimeTransform(key, false);
    _runtimeTransformDic = {};
}

DESCRIBE(RuntimeTransformManager)
{
    Base<Component>();
    FIELDS(InteractorTemplate, ObjectParent);
}
