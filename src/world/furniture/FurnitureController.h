#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "kits/tween/Tween.h"

class Animation;
class AnimationState;
class AssetBundleTextureLoader;
class MaterialChanger;
class Renderer;
class SceneObject;
class Texture;
class VornRootComponent;

/// The rig of a piece's art, which is its object's first child: what it displays, its animations and its lift.
/// The view sets the name, the type and what to display, then calls the operations; docs/world.md lists the names
/// that it looks for in the art.
class FurnitureController : public Component {
public:
    /// A type of props, and where its model is loaded from.
    struct PropsMapping {
        std::string PropsType;
        std::string PropsBundleName;
        std::string PropsResourcePath;
    };

    /// Set before `Init`; an empty name is taken from the art model.
    std::string FurnitureName;
    int FurnitureTypeId = 0;

    Handle<Transform> ArtRoot;
    Handle<Transform> ArtModel;
    std::vector<Handle<Renderer>> Renderers;
    Handle<::MaterialChanger> MaterialChanger;
    /// Where stock lies, and where people stand; both by name.
    std::vector<Handle<Transform>> Locators;
    std::vector<Handle<Transform>> Spots;

    /// The product as worn, baked still, at each locator without a props type.
    std::string BakedAssetTextureVornFileName;
    float BakedAssetShoeHeight = 0;
    Vector3 BakedAssetOffset;
    Vector3 BakedAssetRotation;
    Vector3 BakedAssetScale = Vector3::One;
    std::vector<Handle<VornRootComponent>> Assets;

    std::string HangerName = "Hanger2_L01";
    std::vector<Handle<Transform>> Hangers;

    std::vector<PropsMapping> PropsMappings;
    /// Given to the props in turn, from the first again when there are more props.
    std::vector<Color> PropsColors;
    std::vector<Handle<Transform>> Props;

    std::string DisplayGraphicsBundleName;
    std::string DisplayGraphicsResourcePath;
    Handle<Renderer> DisplayGraphicsRenderer;
    Handle<Texture> DisplayGraphics;
    Ptr<AssetBundleTextureLoader> DisplayGraphicsTextureLoader;

    /// The share of the locators that `DisplayStock` shows, rounded up.
    float DisplayStockPercentage = 1;

    /// State i belongs to spot i; the one after the last spot's plays from the start.
    int AnimationIndex = 0;
    std::vector<std::string> AnimationStateNames;

    void Init();
    /// Of the model above the floor; 0 without renderers.
    float Height() const;

    void SpawnHangers();
    void DespawnHangers();
    void SpawnBakedAssets();
    void DespawnBakedAssets();
    /// "Loc_Bag_01" takes props of the type "Bag"; a name of fewer parts takes the product.
    static std::string GetLocatorPropsType(const Transform& locator);
    void SpawnProps();
    void DespawnProps();
    /// Whatever the case of the type.
    const PropsMapping* GetPropsMappingFromType(std::string_view propsType) const;
    void ChangePropsColor();
    void ChangeDisplayGraphics();
    void ResetDisplayGraphics();
    void DisplayStock();

    void RaiseFurniture();
    void LowerFurniture();
    void PlayAnimation();
    void PlayAnimationBackwards();
    /// Logs why when there is none.
    Ptr<AnimationState> GetAnimationState(const Animation& animation, int animationIndex) const;

    /// Starts the model turning slowly about the upright for ever, by a whole number of degrees drawn at random each
    /// 10 to 60 seconds; or stops it where it was at the start.
    void ToggleRotateAnimation();
    bool IsRotating = false;
    /// The game's fire effect above the piece, made inactive on first use and kept; none when the game has none.
    Handle<SceneObject> FireParticleSystem();

private:
    void FindColourVariations();
    void SetUpAnimations();
    Handle<Animation> ArtAnimation() const;

    Tween _squash;
    Handle<SceneObject> _fireParticleSystem;
};
