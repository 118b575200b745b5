#pragma once

#include "assets/imaging/TextureDecoder.h"
#include "assets/vorn/CharacterEnums.h"
#include "characters/materials/RenderQuality.h"
#include "data/Rows.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"
#include "runtime/Signal.h"

class AnimationClip;
class GameController;
class IPropSource;
class VornRootComponent;

namespace Vessa::Vorn {
class CharacterComponent;
class MaterialCustomizer;
}

namespace Korrin::Services {

class AssetVornService;

using ItemList = std::vector<Ptr<DB::Item>>;

/// One item that a character has on.
struct Equipment {
    Ptr<DB::Item> Item;
    /// Of a worn package that could be spawned.
    Handle<::VornRootComponent> VornRootComponent;
    /// Of make-up, a tattoo or the like.
    Ptr<Vessa::Vorn::MaterialCustomizer> MaterialCustomizer;
    /// This wearer's own copies of the package's clips.
    std::vector<Handle<AnimationClip>> Clips;
    /// The pictures of a skin item's package, as the list of applied cosmetics keeps them.
    Ptr<Vessa::Imaging::DecodedTextures> DecompressedTextures;
};

/// Dresses one character. Items are told apart by identity, so use the cached rows.
///
/// Set the quality and the three services first. Then, for a change of outfit: equip and unequip without refreshing,
/// AdjustHeelHeight, ReloadJsonItems or RefreshMaterials with all the parts that were reported, PlayAssetAnimations.
/// IEquipmentControllerExtensions.h adds the rules of what goes with what.
class EquipmentController : public Component {
public:
    using CosmeticPart = Vessa::Vorn::CosmeticPart;

    enum class EquipmentQualityEnum { DRESSUP, BOUTIQUE, DIALOG, NONE };

    struct QualityStruct {
        RenderQuality Rendering{.RTQuality = ShaderBinaryBlend::Quality::R64};
        /// How far the textures of worn packages shrink.
        int MaxTextureResolution = 0;
        int MaxMipLevel = 0;
    };

    /// May be left unset: nothing is downloaded then.
    Handle<::GameController> GameController;
    Handle<Services::AssetVornService> AssetVornService;
    Handle<Vessa::Vorn::CharacterComponent> CharacterComponent;
    /// Unless set, the game controller instance.
    Handle<IPropSource> PropSource;
    /// The last one applied.
    Color SkinColor{1, 0.7294118f, 0.5882353f};

    /// For worn packages, also those that could not be spawned.
    Signal<const Ptr<Equipment>&> EquippedAsset;
    Signal<const Ptr<Equipment>&> UnequippedAsset;

    void SetQuality(EquipmentQualityEnum quality);
    /// What SetQuality sets for a quality.
    static QualityStruct PresetFor(EquipmentQualityEnum quality);
    EquipmentQualityEnum EquipmentQuality() const { return _quality; }
    const QualityStruct& EquipmentQualityStruct() const { return _preset; }

    bool IsEquipped(const Ptr<DB::Item>& item) const { return _equipList.contains(item); }
    ItemList GetEquippedItems() const { return _equipList.Keys(); }
    static CosmeticPart GetCosmeticPart(const DB::Item& item);

    /// Each gives the parts of the skin that need refreshing. A colour or face shape shows after ReloadJsonItems.
    CosmeticPart EquipItem(const Ptr<DB::Item>& item);
    CosmeticPart UnequipItem(const Ptr<DB::Item>& item);
    /// Asks the bundle service first. An error is logged, and ends the work where it is.
    CosmeticPart EquipAllItems(const ItemList& items, bool refreshAllMaterials);
    /// The same, one item to a step.
    Routine EquipAllItemsSlowAsync(ItemList items, bool refreshAllMaterials,
                                   std::function<void(CosmeticPart)> done = {});
    CosmeticPart EquipAllItemsFast(const ItemList& items, bool refreshAllMaterials);
    CosmeticPart UnequipItems(const ItemList& items, bool refreshAllMaterials);
    CosmeticPart UnequipAllItems(bool refreshAllMaterials)
    {
        return UnequipItems(GetEquippedItems(), refreshAllMaterials);
    }
    /// Leaves exactly these on, refreshed.
    void SyncItems(const ItemList& items);

    void RefreshMaterials(CosmeticPart part);
    /// The same, a layer or a material a step.
    Routine RefreshMaterialsInSteps(CosmeticPart part);
    void RefreshAllMaterials() { RefreshMaterials(CosmeticPart::All); }
    /// Applies the colours and the face shape that are equipped. A face shape goes on once: the same one again is
    /// left be, even after it was taken off and put on again.
    void ReloadJsonItems(CosmeticPart part, bool refresh);
    /// Applies one, equipped or not, and refreshes. A face shape goes on even when it is the one last applied.
    void ReloadJsonItem(const Ptr<DB::Item>& item);

    /// Applies a skin item's customizer to the figure, or takes it off again; each gives the regions of the body that
    /// the customizer names, none when it names none or nothing was done. The part and the flag are not used.
    CosmeticPart EquipCosmetics(const Ptr<Equipment>& equipment, CosmeticPart /*part*/ = CosmeticPart::None,
                                bool /*refresh*/ = false)
    {
        return EquipCosmetics_Old(*equipment);
    }
    CosmeticPart UnequipCosmetics(const Ptr<Equipment>& equipment, CosmeticPart /*part*/ = CosmeticPart::None,
                                  bool /*refresh*/ = false)
    {
        return UnequipCosmetics_Old(*equipment);
    }
    /// The list of applied cosmetics: a skin item is recorded there and its package's pictures read for it, but
    /// nothing is put on the figure. Equipping and taking off items keep to the customizers above and leave it be.
    void EquipCosmetics_New(const Ptr<Equipment>& equipment);
    void UnequipCosmetics_New(const Ptr<Equipment>& equipment);
    const std::vector<Ptr<Equipment>>& AppliedCosmeticsList() const { return _appliedCosmetics; }
    /// The items of that list, in its order.
    ItemList GetEquippedCosmeticsItems() const;
    bool HaveFacialCosmeticsLoaded() const { return !_appliedCosmetics.empty(); }
    /// Lenses and eyelashes, which lie on the face but are not painted into it.
    static bool IsNonFacicalCosmetics(const DB::Item& item);

    /// Loops the clips that worn packages bring, on the character's clip player.
    void PlayAssetAnimations() { PlayAssetAnimations(GetEquippedItems()); }
    void PlayAssetAnimations(const ItemList& wornItems);
    void PlayAssetAnimations(const Ptr<DB::Item>& item) { PlayAssetAnimations(ItemList{item}); }
    void PlayAssetAnimation(Equipment& equipment);
    void RemoveAssetAnimation(Equipment& equipment);

    void AdjustHeelHeight();
    void ResetHeelHeight();
    float GetMaxShoeHeight() const;
    float GetMaxHeelHeight() const;

    /// What the character carries: one prop of a name, and under a parent one product of each kind. Doubles and
    /// misses only warn. `rotation` is Euler angles.
    void EquipAnimationProps(const std::string& propsName);
    void UnequipAnimationProps(const std::string& propsName);
    void UnequipAllAnimationProps();
    void SpawnBakedProduct(const std::string& templateVornFileName, const std::string& textureVornFileName,
                           Handle<Transform> parent, Vector3 offset, Vector3 rotation, Vector3 scale);
    /// Reads a product's package on the workers, its pictures shrunk to the size that `SpawnBakedProduct` shows them
    /// at, and then calls `ready` on the main thread. From then the package stays read while the returned hold
    /// lives, so that spawning the product leaves the main thread nothing to read. Without packages `ready` comes at
    /// once.
    std::shared_ptr<void> PrepareBakedProduct(const std::string& textureVornFileName, std::function<void()> ready);
    void DespawnBakedProduct(Handle<Transform> parent);
    void DespawnAllBakedProducts();
    void SpawnPropsProduct(const std::string& propsBundleName, const std::string& propsResourcePath,
                           Handle<Transform> parent, Vector3 offset, Vector3 rotation, Vector3 scale);
    void DespawnPropsProduct(Handle<Transform> parent);
    void DespawnAllPropsProducts();

protected:
    /// Spawns the package of a worn item and puts it on the character; and the reverse.
    virtual void EquipAsset(const Ptr<Equipment>& equipment);
    virtual void UnequipAsset(const Ptr<Equipment>& equipment);

    void Release() override;

private:
    /// Puts on what is worn and was left off for want of that package, now that it is back, as an outfit's change
    /// does: refreshed, the heels adjusted, and its clips played beside those of the rest.
    void PackageArrived(const std::string& path);
    CosmeticPart EquipCosmetics_Old(Equipment& equipment);
    CosmeticPart UnequipCosmetics_Old(Equipment& equipment);
    Handle<IPropSource> Props() const;
    CosmeticPart RefreshedIf(bool refresh, CosmeticPart parts);
    /// Once: a face shape goes on only when it is another than the last that went on so, and is then remembered.
    void ApplyJsonItems(const ItemList& items, bool onceForAShape);
    void ApplyFaceShape(const DB::Item& item, bool once);
    void CombineJson(const DB::Item& item, Vessa::Vorn::MaterialCustomizer& customizer);

    EquipmentQualityEnum _quality = EquipmentQualityEnum::DRESSUP;
    QualityStruct _preset;
    OrderedMap<Ptr<DB::Item>, Ptr<Equipment>> _equipList;
    std::vector<Ptr<Equipment>> _appliedCosmetics;
    Ptr<Vessa::Vorn::MaterialCustomizer> _colors;
    int _lastAppliedFaceShapeId = 0;
    OrderedMap<std::string, Handle<VornRootComponent>> _props;
    OrderedMap<Handle<Transform>, Handle<VornRootComponent>> _bakedProducts;
    OrderedMap<Handle<Transform>, Handle<Transform>> _propsProducts;
    Subscription _arrivals;
};

}
