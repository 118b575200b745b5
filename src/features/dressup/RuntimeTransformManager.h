#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

class Sprite;
class SpriteRenderer;
class Texture;
class TransformInteractor;

/// The character pictures that the player arranges on screen: each one a sprite with handles to move, turn and scale
/// it, kept per character. The pictures handed in become its own, and are freed as soon as they are replaced or
/// cleared. There is one, reached through `Instance`; a second destroys its own object. The pictures are drawn over
/// the screens, and where a figure shows, take the pointer from the widgets under her.
class RuntimeTransformManager : public Component {
public:
    struct RuntimeTransform {
        Handle<SceneObject> Stagepiece;
        Handle<SpriteRenderer> SR;
        Handle<TransformInteractor> Interactor;
    };

    static constexpr float PixelsPerUnit = 100;

    /// Carries a TransformInteractor, a SpriteRenderer and a BoxCollider2D.
    Handle<SceneObject> InteractorTemplate;
    /// Where the pictures are made.
    Handle<Transform> ObjectParent;

    static Handle<RuntimeTransformManager> Instance();

    /// Shows the picture for the character, in the place the player gave the last one.
    void ShowRuntimeTransform(const std::string& characterId, const Handle<Texture>& tex);
    void HideRuntimeTransform() {}
    /// Frees the character's picture and its object; the key stays unless `removeImmediate`.
    void ClearRuntimeTransform(const std::string& characterId, bool removeImmediate);
    void ClearRuntimeTransform();
    /// Destroys the sprite's texture and then the sprite, at once.
    static void DestroyTexture(const Handle<Sprite>& spr);

    const OrderedMap<std::string, RuntimeTransform>& RuntimeTransformDic() const { return _runtimeTransformDic; }

private:
    /// Whether the picture shows something at the screen point, rather than the clear around the figure.
    static bool ShowsAt(const RuntimeTransform& shown, Vector2 screenPoint);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    OrderedMap<std::string, RuntimeTransform> _runtimeTransformDic;
};
