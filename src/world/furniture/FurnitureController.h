#pragma once

#include "data/Rows.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

class AssetBundleTextureLoader;
class MaterialChanger;
class Renderer;
class VornRootComponent;

/// The rig of a piece's art, which is its object's first child: what it displays, its animations and its lift.
/// docs/world.md lists the names that it looks for.
class FurnitureController : public Component {
public:
    Handle<::MaterialChanger> MaterialChanger;
    std::string HangerName = "Hanger2_L01";

    Handle<Transform> ArtRoot;
    Handle<Transform> ArtModel;
    std::vector<Handle<Renderer>> Renderers;
    /// Where stock lies, and where people stand; both by name.
    std::vector<Handle<Transform>> Locators;
    std::vector<Handle<Transform>> Spots;

    void Init(const DB::Furniture& furniture);
    /// Of the model above the floor; 0 without renderers.
    float Height() const;

    void SpawnHangers();
    void DespawnHangers();
    void ShowProps(const DB::Props& props);
    void ShowBakedProduct(const DB::Product& product, const DB::Item& item, Vector3 scale);
    /// The product, its props and its graphic; the hangers stay.
    void ClearStock();
    /// Shows this share of the locators, rounded up.
    void DisplayStock(float share);

    void RaiseFurniture();
    void LowerFurniture();
    /// Clip i belongs to spot i.
    void PlayAnimation(int index, bool backwards = false);

private:
    void FindColourVariations(const std::string& furnitureName);
    void StartAnimations();
    void ShowDisplayGraphics(const DB::Props& props);

    int _furnitureTypeId = 0;
    std::vector<Handle<VornRootComponent>> _assets;
    std::vector<Handle<Transform>> _hangers;
    std::vector<Handle<Transform>> _props;
    std::vector<Handle<VornRootComponent>> _baked;
    Handle<Renderer> _displayGraphicsRenderer;
    Ptr<AssetBundleTextureLoader> _displayGraphicsLoader;
};
