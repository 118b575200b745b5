#include "world/furniture/FurnitureView.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/LocationFollow.h"
#include "world/furniture/MaterialChanger.h"
#include "world/grid/BaseGridController.h"
#include "world/grid/BaseGridSystem.h"
#include "world/shop/BoutiqueIndexer.h"
#include "world/shop/StructureViewExtensions.h"
#include "world/shop/WallVisibilityController.h"

namespace {

LayerMask MaskOf(std::initializer_list<std::string_view> names)
{
    return Layers::Mask(names);
}

}

// Occupancy

void FurnitureView::WriteFootprint()
{
    const auto grid = GridController->GridSystem ? GridController->GridSystem : BaseGridSystem::Instance();
    if (!grid || _footprint)
        return;
    const auto& furniture = *Furniture();
    const int weight = _isEditing ? BaseGridSystem::Free : BaseGridSystem::Registered;
    GridController->OccupiedType = weight;
    OccupancyFootprint footprint = OccupancyFootprint::Of(furniture.OccupiedLayer, furniture.HasPodium,
                                                          furniture.FurnitureTypeId == FurnitureTypeIds::podium, weight,
                                                          GridController->Position(), GridController->Scale());
    // A product on a podium-type piece blocks what would stand there, while the piece is placed.
    if (!_isEditing && furniture.HasPodium && ViewModel()->DisplayProduct.Get())
        for (const auto& product : OccupancyFootprint::OfProduct({}, {}).LayerWeights)
            footprint.LayerWeights.push_back(product);
    footprint.Write(*grid);
    _footprint = std::move(footprint);
}

void FurnitureView::EraseFootprint()
{
    const auto grid = GridController->GridSystem ? GridController->GridSystem : BaseGridSystem::Instance();
    if (grid && _footprint)
        _footprint->Erase(*grid);
    _footprint.reset();
}

void FurnitureView::OnMoved(Vector3 /*oldPosition*/, Vector3 /*position*/)
{
    // Outside an edit only the grid's snap as it starts moves a piece: one on a podium stands on the podium's locator,
    // between the squares, and stays there.
    if (!_isEditing && _followedLocator) {
        GridController->Place(ContentView->Position(), GridController->Rotation());
        return;
    }
    FollowGridController();
}

void FurnitureView::FollowGridController()
{
    EraseFootprint();
    WriteFootprint();
    GridController->CheckIntersect();
    if (const auto model = ViewModel())
        model->Position = GridController->Position();
    UpdateViewModelIsIntersect(GridController->IsIntersect());
}

void FurnitureView::UpdateViewModelIsIntersect(bool isIntersect)
{
    if (const auto model = ViewModel()) {
        model->IsIntersect = isIntersect;
        model->ShowFurnitureHints = isIntersect && Furniture()->OccupiedLayer == BaseGridSystem::ContainerLayer;
    }
}

void FurnitureView::OnRotated(Vector3 oldRotation, Vector3 rotation)
{
    FollowGridController();
    if (const auto model = ViewModel())
        model->Rotation = GridController->Rotation();
    // A footprint odd one way and even the other has its middle half a square off the pivot of its art along the even
    // side: the pivot moves so that the middle stays where it was, and the footprint turns about it.
    const int sizeX = RoundToEven(GridController->Size.X), sizeZ = RoundToEven(GridController->Size.Z);
    if ((sizeX + sizeZ) % 2 == 0)
        return;
    const Vector3 offset{sizeX % 2 == 0 ? -0.5f : 0.0f, 0, sizeZ % 2 == 0 ? -0.5f : 0.0f};
    const Vector3 before = Quaternion::Euler(0, oldRotation.Y, 0) * offset;
    const Vector3 after = Quaternion::Euler(0, rotation.Y, 0) * offset;
    GridController->SetPosition(GridController->Align(GridController->Position() + before - after));
}

// Editing

void FurnitureView::OnIsEditChanged(bool isEdit)
{
    if (isEdit)
        BeginEdit();
    else
        EndEdit();
}

void FurnitureView::BeginEdit()
{
    if (_isEditing || !FurnitureController || !FurnitureController->ArtRoot)
        return;
    _beginDragPodium = Podium;
    Unfollow();
    if (const auto grid = BaseGridSystem::Instance()) {
        grid->SetOccupiedLayersToShow({Furniture()->OccupiedLayer});
        grid->SetShowOccupied(true);
        grid->ShowLine(true);
    }
    GridController->AllowDragging = true;
    if (Attachment)
        Attachment->EraseFootprint();
    EraseFootprint();
    _isEditing = true;
    WriteFootprint();
    GridController->CheckIntersect();
    GridController->CompleteTween();
    SetBlocksPaths(false);
    SetFocused(true);
    FitTouchColliders();
    FurnitureController->RaiseFurniture();
    Log::Info("{} is lifted", FurnitureController->FurnitureName);
    if (Furniture()->CanAttachToPodium)
        DetectAndPlaceOnPodium(GetDownRay(GridController->Position()));
    if (WallVisibilityController) {
        WallVisibilityController->SetEnabled(false);
        WallVisibilityController->SetVisible(true);
    }
    if (const auto model = ViewModel())
        model->IsIntersect = GridController->IsIntersect();
}

void FurnitureView::EndEdit()
{
    if (!_isEditing)
        return;
    GridController->CompleteTween();
    if (const auto grid = BaseGridSystem::Instance()) {
        grid->SetShowOccupied(false);
        grid->ShowLine(false);
    }
    GridController->AllowDragging = false;
    if (GridController->IsIntersect())
        Cancel();
    else
        AcceptEdit();
    EraseFootprint();
    _isEditing = false;
    GridController->SaveLastTransform();
    WriteFootprint();
    GridController->CompleteTween();
    SetBlocksPaths(true);
    FitTouchColliders();
    SetFocused(false);
    FurnitureController->LowerFurniture();
    Log::Info("{} is put down", FurnitureController->FurnitureName);
}

void FurnitureView::Cancel()
{
    Podium = _beginDragPodium;
    GridController->RestoreFromLastTransform();
    GridController->CompleteTween();
    FollowPodium();
    if (Attachment)
        Attachment->WriteFootprint();
    // Back where it was, it hangs as it was saved: a drag's snapping is forgotten, or a later edit without a drag
    // would save it as hung where it no longer is.
    const bool wasHanging = IsHanging();
    _wallSnapped = false;
    _wallAttachedTo = nullptr;
    if (IsHanging() != wasHanging)
        WallAttachedToChanged.Raise();
    // The flip and the shift given in the edit go with the place, so that it shows what is saved.
    if (const auto model = ViewModel(); model && FurnitureController->MaterialChanger)
        FurnitureController->MaterialChanger->SetTextureTilingAndOffset(model->TextureTilingAndOffset());
}

void FurnitureView::AcceptEdit()
{
    const auto model = ViewModel();
    model->Position = GridController->Position();
    model->Rotation = GridController->Rotation();
    model->SaveFurnitureLocation();
    if (Podium != _beginDragPodium) {
        model->SaveAttachedTo(Podium ? Podium->UserFurniture()->UserFurnitureId : 0);
        if (_beginDragPodium && _beginDragPodium->Attachment == this)
            _beginDragPodium->Detach();
        if (Podium)
            Podium->Attach(this);
    }
    FollowPodium();
    if (Attachment && Attachment->ViewModel())
        EndEditOfAttachment(*Attachment);
    // It hangs on a wall of the room, not on a piece with a wall of its own; an edit whose drag never reached the
    // wall snapping keeps what was saved, for `WallAttachedTo` is known only from a drag.
    const bool onWall = IsWallAttached();
    if (WallVisibilityController) {
        WallVisibilityController->SetEnabled(onWall);
        if (!onWall)
            WallVisibilityController->SetVisible(true);
    }
    model->SaveIsWallAttachedTo(onWall);
    if (FurnitureController && FurnitureController->MaterialChanger)
        model->SaveTextureTilingAndOffset(FurnitureController->MaterialChanger->GetTextureTilingAndOffset());
}

void FurnitureView::SetBlocksPaths(bool blocks)
{
    StructureViewExtensions::SetEnabled(_pathFindingColliders, blocks);
    StructureViewExtensions::UpdateGraph(_pathFindingColliders);
}

void FurnitureView::FitTouchColliders()
{
    // While it is edited, the whole footprint takes the finger.
    for (const auto& [box, saved, layer] : _touchBoxes) {
        if (!box)
            continue;
        box->Center = _isEditing ? Vector3::Zero : saved.Center;
        box->Size = _isEditing ? Vector3{float(Furniture()->SizeX), 5, float(Furniture()->SizeZ)} : saved.Size();
    }
}

Ray FurnitureView::GetDownRay(Vector3 targetPosition)
{
    return Ray{targetPosition + Vector3::Up * 10, Vector3::Down};
}

void FurnitureView::OnFingerDragged(const Ray& ray)
{
    if (!_isEditing)
        return;
    const auto& furniture = *Furniture();
    // The walls stop the ray, so that a pointer above the floor holds the piece at the wall's foot.
    const LayerMask mask =
        furniture.CanAttachToWall && CanAttachToWallOnly ? MaskOf({"Wall"}) : MaskOf({"Grid", "Wall"});
    const auto hit = Physics::Raycast(ray, 100, mask);
    if (!hit)
        return;
    Pose target{GridController->Align(GridController->Clamp({hit->Point.X, 0, hit->Point.Z})),
                GridController->Rotation()};
    if (furniture.CanAttachToPodium && DetectAndPlaceOnPodium(GetDownRay(target.Position)))
        return;
    if (furniture.CanAttachToWall)
        target = SnapToWall(*hit, target);
    const bool moves = target.Position != GridController->Position();
    const bool turns = target.Rotation != GridController->Rotation();
    if (!moves && !turns)
        return;
    Podium = nullptr;
    if (moves)
        GridController->SetPosition(target.Position);
    if (turns)
        GridController->SetRotation(target.Rotation);
}

void FurnitureView::SetWallAttachedTo(Handle<Component> support)
{
    const bool wasHanging = IsHanging();
    const bool changes = !_wallSnapped || _wallAttachedTo != support;
    _wallSnapped = true;
    _wallAttachedTo = std::move(support);
    if (changes || IsHanging() != wasHanging)
        WallAttachedToChanged.Raise();
}

bool FurnitureView::IsWallAttached() const
{
    if (_wallSnapped)
        return _wallAttachedTo.As<Wall>() != nullptr;
    const auto model = ViewModel();
    return model && model->FurnitureNew->UserFurniture && model->IsWallAttachedTo();
}

bool FurnitureView::IsHanging() const
{
    return _wallSnapped ? bool(_wallAttachedTo) : IsWallAttached();
}

Handle<Transform> FurnitureView::GetNearestWallLocator(Vector3 position) const
{
    Handle<Transform> nearest;
    float best = std::numeric_limits<float>::max();
    // In name order, a later one at the same distance wins.
    for (const auto& locator : _wallLocators) {
        if (!locator)
            continue;
        if (const float distance = (locator->Position() - position).SqrMagnitude(); distance <= best) {
            best = distance;
            nearest = locator;
        }
    }
    return nearest;
}

FurnitureView::Pose FurnitureView::SnapToWall(const RaycastHit& hit, Pose target)
{
    if (!hit.Collider || !MaskOf({"Wall"}).Contains(hit.Collider->GetObject()->Layer())) {
        SetWallAttachedTo(nullptr);
        return target;
    }
    const auto holder = hit.Collider->GetComponentInParent<FurnitureView>();
    if (holder && holder != this && holder->ViewModel() && holder->Furniture()->HasWall) {
        if (const auto locator = holder->GetNearestWallLocator(hit.Point)) {
            SetWallAttachedTo(holder);
            target.Position = GridController->Align(GridController->Clamp(locator->Position()));
            target.Rotation = locator->Rotation().EulerAngles();
            return target;
        }
    }
    const auto wall = hit.Collider->GetComponentInParent<Wall>();
    if (!wall) {
        SetWallAttachedTo(nullptr);
        return target;
    }
    SetWallAttachedTo(wall);
    // Along the wall where the pointer is, a square out from its outer face into the room, facing the room. The
    // footprint's middle then lies a hair inside the square by the wall, so the grid cannot round it a square out.
    const auto& face = *wall->GetTransform();
    const float along = face.InverseTransformPoint(hit.Point).X;
    const Vector3 spot = face.TransformPoint({along, 0, 0}) + face.Forward();
    target.Position = GridController->Align(GridController->Clamp(spot));
    target.Rotation = Quaternion::LookRotation(face.Forward()).EulerAngles();
    return target;
}

// Podiums

void FurnitureView::PlaceOnPodium()
{
    const int podiumId = ViewModel()->AttachedToId();
    if (podiumId < 1 || Podium)
        return;
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    if (!service)
        return;
    // Taken from the row: the view's copy of a new piece's id is stale. A saved id that names a piece without a
    // podium leaves this one where it was saved.
    for (const auto& view : service->FurnitureViewList)
        if (view && view != this && view->ViewModel() && view->UserFurniture()->UserFurnitureId == podiumId) {
            if (!view->Furniture()->HasPodium)
                return;
            if (DebugOccupied)
                Log::Info("<color=teal>FurnitureView</color>.PlaceOnPodium <color=blue>#{0}</color> -> "
                          "<color=blue>#{1}</color>",
                          UserFurnitureId(), podiumId);
            _beginDragPodium = view;
            Podium = view;
            view->Attach(this);
            WaitForPodiumReady();
            return;
        }
}

void FurnitureView::WaitForPodiumReady()
{
    const auto follow = [this] {
        if (!Podium)
            return;
        if (Podium->_podiumLocators.empty()) {
            Log::Warning("<color=teal>FurnitureView</color>.WaitForPodiumReady Cannot find podium locators");
            return;
        }
        Follow(Podium->GetNearestPodiumLocator(GridController->Position()));
        if (!LocationFollow || !LocationFollow->IsEnabled() || _isEditing)
            return;
        // It stands on the podium's top from the first frame, and the grid knows it there.
        LocationFollow->Do();
        GridController->Place(ContentView->Position(), GridController->Rotation());
    };
    // The podium's art may come after this piece's: its locators are there once it has been set up.
    if (!Podium->_podiumLocators.empty())
        follow();
    else
        Podium->InitComplete.Add(this, [this, podium = Podium, follow] {
            if (Podium == podium)
                follow();
        });
}

void FurnitureView::Attach(Handle<FurnitureView> attachment)
{
    Attachment = std::move(attachment);
    FurnitureNew()->AttachmentId = Attachment ? Attachment->UserFurniture()->UserFurnitureId : 0;
}

void FurnitureView::Detach()
{
    Attachment = nullptr;
    if (ViewModel())
        FurnitureNew()->AttachmentId = 0;
}

Handle<Transform> FurnitureView::GetNearestPodiumLocator(Vector3) const
{
    return _podiumLocators.empty() ? nullptr : _podiumLocators.front();
}

void FurnitureView::FollowPodium()
{
    const auto locator = Podium ? Podium->GetNearestPodiumLocator(GridController->Position()) : nullptr;
    if (locator)
        Follow(locator);
    else
        Unfollow();
}

void FurnitureView::Follow(const Handle<Transform>& locator)
{
    if (!locator)
        return Unfollow();
    _followedLocator = locator;
    if (const auto game = GameController::Instance(); game && game->UsePhysics) {
        if (!FixedJoint)
            FixedJoint = ContentView->GetObject()->AddComponent<::FixedJoint>();
        FixedJoint->ConnectedBody = locator->GetObject()->GetComponent<Body>();
        if (Rigidbody)
            Rigidbody->IsKinematic = false;
        StructureViewExtensions::SetEnabled(PhysicalObjectColliders, false);
        return;
    }
    if (!LocationFollow)
        return;
    // It keeps the angle it has to the locator now, as the podium turns.
    LocationFollow->Target = locator;
    LocationFollow->RotationOffset = GridController->Rotation() - locator->Rotation().EulerAngles();
    LocationFollow->SetEnabled(true);
}

void FurnitureView::Unfollow()
{
    _followedLocator = nullptr;
    if (const auto game = GameController::Instance(); game && game->UsePhysics) {
        if (FixedJoint)
            Destroy(std::exchange(FixedJoint, nullptr));
        if (Rigidbody)
            Rigidbody->IsKinematic = true;
        StructureViewExtensions::SetEnabled(PhysicalObjectColliders, true);
        return;
    }
    if (!LocationFollow)
        return;
    LocationFollow->SetEnabled(false);
    LocationFollow->Target = nullptr;
    LocationFollow->RotationOffset = {};
}

void FurnitureView::EndEditOfAttachment(FurnitureView& attachment)
{
    // The podium has settled where it was put: what stands on it is saved where that took it, without the change
    // signals, which would write its footprint twice.
    const auto grid = attachment.GridController;
    grid->SetEnabled(false);
    grid->CompleteTween();
    if (attachment.LocationFollow)
        attachment.LocationFollow->Do();
    const auto& placed = *grid->GetTransform();
    const Vector3 at = placed.Position(), angles = placed.EulerAngles();
    grid->Place(at, angles);
    const auto model = attachment.ViewModel();
    model->Position = at;
    model->Rotation = angles;
    model->SaveFurnitureLocationCommand.Execute();
    attachment.WriteFootprint();
    grid->SetEnabled(true);
}

bool FurnitureView::DetectAndPlaceOnPodium(const Ray& ray)
{
    const auto hit = Physics::Raycast(ray, 100, MaskOf({"Podium"}));
    const auto podium = hit && hit->Collider ? hit->Collider->GetComponentInParent<FurnitureView>() : nullptr;
    if (!podium || podium == this || !podium->ViewModel() || !podium->Furniture()->HasPodium ||
        podium->_podiumLocators.empty())
        return false;
    if (podium == Podium)
        return true;
    Podium = podium;
    GridController->SetPosition(podium->GetNearestPodiumLocator(hit->Point)->Position());
    return true;
}
