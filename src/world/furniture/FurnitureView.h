#pragma once

#include "engine/math/Ray.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "world/furniture/FurnitureController.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/grid/OccupancyFootprint.h"

class ArtLoader;
class BaseGridController;
class Body;
class Collider;
class FixedJoint;
class LocationFollow;
class Renderer;
class VornRootComponent;
class FurnitureActionPopover;
class FurnitureStockPopover;
class WallVisibilityController;

namespace Korrin::Services {
class EquipmentController;
}
namespace Vessa::Vorn {
class CharacterComponent;
}

/// One piece of furniture in the scene: a cell of the furniture list whose `ContentView` stands on the grid.
/// Its art may arrive later than the cell; until then it has no spots and no colliders.
class FurnitureView : public BaseCollectionViewCell<FurnitureViewModel> {
public:
    Handle<BaseGridController> GridController;
    Handle<::ArtLoader> ArtLoader;
    Handle<::FurnitureController> FurnitureController;
    Handle<::WallVisibilityController> WallVisibilityController;
    /// Set in the template: a piece that hangs on walls and never stands on the floor.
    bool CanAttachToWallOnly = false;
    /// Set in the template: logs how the piece comes and goes on the grid.
    bool DebugOccupied = false;
    /// Set in the template: moves the piece with the podium it stands on, or the place it hangs from on a piece with
    /// a wall of its own, while it follows one.
    Handle<::LocationFollow> LocationFollow;
    /// In the game's physics mode only: the piece's body, the joint that holds it to what it stands on, and its solid
    /// copies of the touch colliders.
    Handle<Body> Rigidbody;
    Handle<::FixedJoint> FixedJoint;
    std::vector<Handle<Collider>> PhysicalObjectColliders;
    /// Where overlays hang; they move into place with the art.
    Handle<Transform> BoundsTop, BoundsCenter;

    /// Kept here by the list's delegates.
    Handle<::FurnitureActionPopover> FurnitureActionPopover;
    Handle<::FurnitureStockPopover> FurnitureStockPopover;
    /// Only on furniture that wears items.
    Handle<Vessa::Vorn::CharacterComponent> MannequinComponent;
    Handle<Korrin::Services::EquipmentController> EquipmentController;
    /// What it stands on, and what stands on it.
    Handle<FurnitureView> Podium, Attachment;
    /// The piece with a wall of its own that it hangs on, as saved; on such a piece, what hangs on it. What hangs
    /// there moves and turns with the piece, and goes back with it.
    Handle<FurnitureView> WallHolder;
    std::vector<Handle<FurnitureView>> Hangings;

    Signal<> InitComplete;
    Signal<> WallAttachedToChanged;

    Ptr<Korrin::Services::QoxaFurniture> FurnitureNew() const { return ViewModel()->FurnitureNew; }
    Ptr<DB::Furniture> Furniture() const { return FurnitureNew()->FurnitureInfo; }
    Ptr<DB::UserFurniture> UserFurniture() const { return FurnitureNew()->UserFurniture; }
    int UserFurnitureId() const { return FurnitureNew()->UserFurnitureId(); }
    int FurnitureTypeId() const { return FurnitureNew()->FurnitureTypeId(); }
    Handle<Transform> ArtRoot() const { return FurnitureController->ArtRoot; }
    Handle<Transform> ArtModel() const { return FurnitureController->ArtModel; }
    const std::vector<Handle<Transform>>& Spots() const { return FurnitureController->Spots; }

    void PlayAnimation(int index)
    {
        FurnitureController->AnimationIndex = index;
        FurnitureController->PlayAnimation();
    }
    void PlayAnimationBackwards(int index)
    {
        FurnitureController->AnimationIndex = index;
        FurnitureController->PlayAnimationBackwards();
    }
    /// Gestures reach a focused piece, and pass through all others.
    void SetFocused(bool focused);
    void SetHiddenFromCamera(bool hidden);
    void SetTransparent(bool transparent);
    bool IsTransparent() const { return _transparent; }
    /// Whether the other piece could be set on this one, or hung on it.
    bool CanCarry(const FurnitureView& other) const;
    /// On a wall: as saved, or as a drag in this edit left it. `WallAttachedToChanged` tells a change.
    bool IsWallAttached() const;
    /// On a wall, or on a piece's own wall in this edit: what it hangs on decides its facing.
    bool IsHanging() const;
    /// Follows a drag over the floor, podiums and walls. A piece that stands on the floor keeps the spot that was
    /// taken under the finger when the drag began.
    void OnFingerDragBegan(const Ray& ray);
    void OnFingerDragged(const Ray& ray);
    void CellDisplayingEnded();
    /// Starts following a locator, keeping its place and angle there, or stops following.
    void Follow(const Handle<Transform>& locator);
    void Unfollow();
    bool IsFollowing() const { return static_cast<bool>(_followedLocator); }

    /// Whether pieces of the type carry a figure that wears items: a mannequin, and the stands of the glove, hosiery
    /// and runway displays.
    static bool WearsItems(int furnitureTypeId);
    /// The packages of a figure's body and head.
    struct BoneStructure {
        Handle<VornRootComponent> Body, Head;
    };
    /// Readies the figure of an art for its clothes: the body's package holds the skeleton under "Bip01", and a head
    /// bone "Bip01 Head" has its own bones moved under a "Head" object, which the head's package holds, so that they
    /// belong to the head alone; the nub stays on the skeleton. Art without "Bip01" is the body itself, headless.
    /// Packages that are there already are kept.
    static BoneStructure EnsureBoneStructure(const Handle<Transform>& artRoot);

private:
    enum class Support { None, Wall, Furniture };

    struct Pose {
        Vector3 Position, Rotation;
    };

    void Bind(BindingSet<FurnitureViewModel>&) override;
    void OnLateFrame() override;
    void OnArtLoaded();
    void OnArtLoadError();
    void SetUpColliders();
    /// The physics mode's solid colliders: those of the art, else copies of the touch boxes.
    void SetUpPhysicalObjects();
    void SetUpLocators();
    void SetUpMannequin();
    void SetUpStock();
    void StockFurniture(const Ptr<DB::Product>& displayProduct);
    void OnDisplayProductChanged();
    void SetupPropsMappings(const DB::Props& props);
    void SetupPropsColor(const DB::Props& props);
    void SetupDisplayGraphics(const DB::Props& props);
    void DisplayStock();
    void OnFurnitureColorChanged();
    void RefreshTouchColliders();
    void OnIsEditChanged(bool isEdit);
    void OnViewModelRotationChanged();
    void OnDestroy() override;

    // FurnitureView.Editing.cpp
    void WriteFootprint();
    void EraseFootprint();
    void OnMoved(Vector3 oldPosition, Vector3 position);
    /// The footprint, the intersection and the view model where the grid controller has the piece now.
    void FollowGridController();
    void OnRotated(Vector3 oldRotation, Vector3 rotation);
    void BeginEdit();
    void EndEdit();
    void AcceptEdit();
    void Cancel();
    void SetPodium(Handle<FurnitureView> podium);
    Handle<Transform> GetTransformOfContent() const;
    void SetBlocksPaths(bool blocks);
    void FitTouchColliders();
    void PlaceOnPodium();
    void SetAttachment(Handle<FurnitureView> attachment);
    /// Moves and turns with the podium it stands on, keeping its place and angle on the podium's top, or with the place
    /// it hangs on, on a piece with a wall of its own.
    void FollowSupport();
    void FollowLocator(const Transform& locator);
    /// The locator it should follow now: none while it is edited or stands on nothing.
    Handle<Transform> SupportLocator() const;
    void KeepFollowing();
    /// On a podium or a piece with a wall whose edit was accepted: saves what it carries where that now is.
    static void EndEditOfAttachment(FurnitureView& attachment);
    void SettleOnPodium();
    /// Hangs on the holder, or on nothing; the holder's list follows.
    void SetWallHolder(Handle<FurnitureView> holder);
    /// Takes the holder's place nearest to where it is, and follows it from there.
    void SettleOnWallHolder();
    bool CanHangOn(const FurnitureView& holder) const;
    bool DetectAndPlaceOnPodium(Vector3 position);
    Pose SnapToWall(const struct RaycastHit& hit, Pose target);
    /// The place for a hanging piece on this one's wall nearest to the position, or none without one.
    Handle<Transform> GetNearestWallLocator(Vector3 position) const;
    void HideWithWall(bool hides);
    void HangOnNearestWall();
    /// While it is edited where it cannot stand, the piece and what it carries wear the blocked tint.
    void RefreshBlockedLook();

    std::vector<Handle<Collider>> _touchColliders, _pathFindingColliders, _podiumColliders, _wallColliders;
    std::vector<int> _touchLayers;
    Handle<Transform> _podiumLocator;
    std::vector<Handle<Transform>> _wallLocators;
    /// What was written into the grid, so that exactly that can be taken out.
    std::optional<OccupancyFootprint> _footprint;
    Handle<FurnitureView> _beginDragPodium;
    /// Its place and angle in the frame of its podium's top, or of the place it hangs on, while it follows one.
    struct OnSupport {
        Vector3 Offset;
        float Yaw = 0;
    };
    std::optional<OnSupport> _onSupport;
    /// The place on its wall holder that it follows.
    Handle<Transform> _holderLocator;
    /// What it follows, and the point of it where the piece stands, which the follower is given.
    Handle<Transform> _followedLocator, _followPoint;
    Support _hangsOn = Support::None;
    /// The piece with a wall that a drag in this edit hung it on.
    Handle<FurnitureView> _hangsOnPiece;
    /// Whether a drag in this edit ran the wall snapping.
    bool _hangsOnChanged = false;
    std::vector<Bounds> _savedTouchBoxes;
    /// The slot blocks that the blocked tint replaced, to be given back as they were.
    struct UnblockedLook {
        Handle<::Renderer> Renderer;
        std::vector<MaterialPropertyBlock> SlotBlocks;
        std::vector<Color> Tinted;
    };
    std::vector<UnblockedLook> _unblockedLooks;
    /// From the floor under the finger to the piece's place, in this drag.
    Vector3 _grabOffset;
    bool _isEditing = false;
    bool _hasEnded = false;
    bool _hiddenFromCamera = false;
    bool _transparent = false;
};
