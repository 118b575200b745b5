#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "world/furniture/FurnitureController.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/grid/OccupancyFootprint.h"

class ArtLoader;
class BaseGridController;
class Body;
class BoxCollider;
class Collider;
class FixedJoint;
class LocationFollow;
class MaterialComponent;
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
    /// Set in the template: moves the piece with the podium it stands on, while it follows one.
    Handle<::LocationFollow> LocationFollow;
    /// In the game's physics mode only: the piece's body, the joint that holds it to what it stands on, and its solid
    /// copies of the touch colliders.
    Handle<Body> Rigidbody;
    Handle<::FixedJoint> FixedJoint;
    std::vector<Handle<Collider>> PhysicalObjectColliders;
    /// Where overlays hang; they move into place with the art.
    /// The markers over the top and the middle of the art, once it is drawn; setting one tells it.
    Handle<Transform> BoundsTop() const { return _boundsTop; }
    Handle<Transform> BoundsCenter() const { return _boundsCenter; }
    void SetBoundsTop(Handle<Transform> marker);
    void SetBoundsCenter(Handle<Transform> marker);
    Signal<const Handle<FurnitureView>&> BoundsTopChanged, BoundsCenterChanged;

    /// Kept here by the list's delegates.
    Handle<::FurnitureActionPopover> FurnitureActionPopover;
    Handle<::FurnitureStockPopover> FurnitureStockPopover;
    /// Keeps the action bubble on the top marker; it lasts as long as the bubble, whichever mode comes meanwhile.
    Subscription ActionPopoverAnchoring;
    /// The first under the art's model, if any: the material that the colour variations go to.
    Handle<::MaterialComponent> MaterialComponent;
    /// Only on furniture that wears items.
    Handle<Vessa::Vorn::CharacterComponent> MannequinComponent;
    Handle<Korrin::Services::EquipmentController> EquipmentController;
    /// What it stands on, and what stands on it.
    Handle<FurnitureView> Podium, Attachment;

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

    /// Readies the art rig alone, without the colliders, locators and stock that loaded art gets.
    void Init() { FurnitureController->Init(); }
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
    /// The wall of the room, or the piece with a wall of its own, that a drag in this edit hung it on; none before
    /// the drag. `WallAttachedToChanged` tells a change.
    Handle<Component> WallAttachedTo() const { return _wallAttachedTo; }
    void SetWallAttachedTo(Handle<Component> support);
    /// On a wall of the room: as saved, or as a drag in this edit left it.
    bool IsWallAttached() const;
    /// On a wall, or on a piece's own wall in this edit: what it hangs on decides its facing.
    bool IsHanging() const;
    /// Follows a drag over the floor, podiums and walls: the piece's foot goes to the square under the finger.
    void OnFingerDragged(const Ray& ray);
    void CellDisplayingEnded();
    /// Starts following a podium's locator, keeping the angle it has to it now, or stops following.
    void Follow(const Handle<Transform>& locator);
    void Unfollow();
    bool IsFollowing() const { return static_cast<bool>(_followedLocator); }
    /// A ray from ten units above the position straight down.
    static Ray GetDownRay(Vector3 targetPosition);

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
    struct Pose {
        Vector3 Position, Rotation;
    };

    void Bind(BindingSet<FurnitureViewModel>&) override;
    void OnLateFrame() override;
    void OnArtLoaded();
    void OnArtLoadError();
    /// The top and centre markers, made under the model.
    void SetUpMarkers();
    Handle<Transform> MakeMarker(const char* name, Vector3 at) const;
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
    void OnDestroy() override;

    // FurnitureView.Editing.cpp
    void WriteFootprint();
    void EraseFootprint();
    void OnMoved(Vector3 oldPosition, Vector3 position);
    /// The footprint, the intersection and the view model where the grid controller has the piece now.
    void FollowGridController();
    void OnRotated(Vector3 oldRotation, Vector3 rotation);
    /// Any change of the grid controller's intersection, also one found outside a move or a turn.
    void UpdateViewModelIsIntersect(bool isIntersect);
    void BeginEdit();
    void EndEdit();
    void AcceptEdit();
    void Cancel();
    void SetBlocksPaths(bool blocks);
    void FitTouchColliders();
    void PlaceOnPodium();
    /// Follows the podium once its art has its locators, which may come after this piece's.
    void WaitForPodiumReady();
    /// On a podium: records what stands on it, or forgets it.
    void Attach(Handle<FurnitureView> attachment);
    void Detach();
    /// Follows the podium's locator for where it stands, or stops following without one.
    void FollowPodium();
    /// On a podium whose edit was accepted: saves what stands on it where that now is.
    static void EndEditOfAttachment(FurnitureView& attachment);
    /// The podium's first locator, or none; the position is not used.
    Handle<Transform> GetNearestPodiumLocator(Vector3 position) const;
    /// Takes the piece onto a podium under the ray; true when it stands on one.
    bool DetectAndPlaceOnPodium(const Ray& ray);
    Pose SnapToWall(const struct RaycastHit& hit, Pose target);
    /// The place for a hanging piece on this one's wall nearest to the position, or none without one.
    Handle<Transform> GetNearestWallLocator(Vector3 position) const;

    std::vector<Handle<Collider>> _touchColliders, _pathFindingColliders, _podiumColliders, _wallColliders;
    /// The box touch colliders, with the size, centre and layer they were set up with.
    struct TouchBox {
        Handle<BoxCollider> Box;
        Bounds Saved;
        int Layer = 0;
    };
    std::vector<TouchBox> _touchBoxes;
    std::vector<Handle<Transform>> _podiumLocators, _wallLocators;
    /// What was written into the grid, so that exactly that can be taken out.
    std::optional<OccupancyFootprint> _footprint;
    Handle<FurnitureView> _beginDragPodium;
    Handle<Transform> _followedLocator;
    Handle<Component> _wallAttachedTo;
    /// Whether a drag in this edit ran the wall snapping: only then does `WallAttachedTo` say where it hangs.
    bool _wallSnapped = false;
    Handle<Transform> _boundsTop, _boundsCenter;
    bool _isEditing = false;
    bool _hasEnded = false;
    bool _hiddenFromCamera = false;
    bool _transparent = false;
};
