#include "world/furniture/FurnitureView.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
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

/// A hanging piece stands this far in front of the wall's face.
constexpr float WallGap = 0.02f;

/// What multiplies the colours of a piece that cannot stand where it is: the rose of the occupied squares, strong
/// enough to read on a white piece and on a dark one.
constexpr Color BlockedTint{1.0f, 0.42f, 0.47f, 1.0f};

/// The colour that a slot draws with now: its own block's, the renderer's, or its material's.
Color ColourOfSlot(const Renderer& renderer, std::size_t slot)
{
    for (const MaterialPropertyBlock* block : {&renderer.GetPropertyBlock(slot), &renderer.GetPropertyBlock()})
        if (const Vector4* colour = block->FindVector(PropertyId::MainColor()))
            return Color{colour->X, colour->Y, colour->Z, colour->W};
    const auto& material = renderer.SharedMaterials.at(slot);
    return material ? material->MainColor() : Color::White;
}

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
    FollowGridController();
}

void FurnitureView::FollowGridController()
{
    EraseFootprint();
    WriteFootprint();
    GridController->CheckIntersect();
    if (const auto model = ViewModel()) {
        model->Position = GridController->Position();
        model->IsIntersect = GridController->IsIntersect();
        model->ShowFurnitureHints =
            GridController->IsIntersect() && Furniture()->OccupiedLayer == BaseGridSystem::ContainerLayer;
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

void FurnitureView::OnViewModelRotationChanged()
{
    if (_isEditing)
        GridController->SetRotation(ViewModel()->Rotation);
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
    // Its own edit moves it; it follows its podium again once it is put down.
    _onSupport.reset();
    const auto grid = BaseGridSystem::Instance();
    if (grid) {
        grid->SetOccupiedLayersToShow({Furniture()->OccupiedLayer});
        grid->SetShowOccupied(true);
        grid->ShowLine(true);
    }
    GridController->AllowDragging = true;
    GridController->SaveLastTransform();
    if (Attachment)
        Attachment->EraseFootprint();
    for (const auto& hanging : Hangings)
        if (hanging)
            hanging->EraseFootprint();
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
        DetectAndPlaceOnPodium(GridController->Position());
    if (FurnitureNew()->IsPlaceHolder() && Furniture()->CanAttachToWall && !ViewModel()->IsWallAttachedTo())
        HangOnNearestWall();
    if (WallVisibilityController) {
        WallVisibilityController->SetEnabled(false);
        WallVisibilityController->SetVisible(true);
    }
    if (const auto model = ViewModel())
        model->IsIntersect = GridController->IsIntersect();
    RefreshBlockedLook();
}

void FurnitureView::RefreshBlockedLook()
{
    const auto model = ViewModel();
    const bool blocked = _isEditing && model && model->IsIntersect && ArtRoot();
    if (blocked == !_unblockedLooks.empty())
        return;
    if (!blocked) {
        // A slot whose colour someone else has set since keeps theirs.
        for (const auto& [renderer, blocks, tinted] : std::exchange(_unblockedLooks, {})) {
            if (!renderer)
                continue;
            for (std::size_t slot = 0; slot < blocks.size(); ++slot) {
                const Vector4* now = renderer->GetPropertyBlock(slot).FindVector(PropertyId::MainColor());
                if (now && Color{now->X, now->Y, now->Z, now->W} == tinted.at(slot))
                    renderer->SetPropertyBlock(blocks[slot], slot);
            }
        }
        return;
    }
    for (const auto& renderer : ArtRoot()->GetComponentsInChildren<Renderer>()) {
        UnblockedLook look{renderer, {}, {}};
        for (std::size_t slot = 0; slot < renderer->SharedMaterials.size(); ++slot) {
            MaterialPropertyBlock block = renderer->GetPropertyBlock(slot);
            look.SlotBlocks.push_back(block);
            const Color tinted = ColourOfSlot(*renderer, slot) * BlockedTint;
            block.SetColor(PropertyId::MainColor(), tinted);
            renderer->SetPropertyBlock(block, slot);
            look.Tinted.push_back(tinted);
        }
        _unblockedLooks.push_back(std::move(look));
    }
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
    // On a podium it follows it again from where it was put down, turned as it was put down.
    _onSupport.reset();
    EraseFootprint();
    _isEditing = false;
    GridController->SaveLastTransform();
    WriteFootprint();
    if (Attachment)
        Attachment->WriteFootprint();
    for (const auto& hanging : Hangings)
        if (hanging)
            hanging->WriteFootprint();
    GridController->CompleteTween();
    SetBlocksPaths(true);
    SetFocused(false);
    FitTouchColliders();
    FurnitureController->LowerFurniture();
    GridController->CheckIntersect();
    RefreshBlockedLook();
    Log::Info("{} is put down", FurnitureController->FurnitureName);
}

void FurnitureView::Cancel()
{
    // Back where it was, it hangs as it was saved.
    const bool wasHanging = IsHanging();
    _hangsOnChanged = false;
    if (IsHanging() != wasHanging)
        WallAttachedToChanged.Raise();
    Podium = _beginDragPodium;
    GridController->RestoreFromLastTransform();
    GridController->CompleteTween();
    if (Podium)
        SettleOnPodium();
}

void FurnitureView::AcceptEdit()
{
    const auto model = ViewModel();
    model->Position = GridController->Position();
    model->Rotation = GridController->Rotation();
    model->SaveFurnitureLocation();
    if (Podium != _beginDragPodium) {
        model->SaveAttachedTo(Podium ? Podium->FurnitureNew()->UserFurniture->UserFurnitureId : 0);
        if (_beginDragPodium)
            _beginDragPodium->SetAttachment(nullptr);
        if (Podium)
            Podium->SetAttachment(this);
    }
    // Only a drag that ran the wall snapping decides; a recolour or a flip keeps what was saved.
    if (_hangsOnChanged) {
        const bool onWall = _hangsOn == Support::Wall;
        model->SaveIsWallAttachedTo(onWall);
        if (WallVisibilityController) {
            WallVisibilityController->SetEnabled(onWall);
            if (!onWall)
                WallVisibilityController->SetVisible(true);
        }
        // Hung on a piece with a wall, it is saved as on that piece, and follows it from then on.
        const auto holder =
            _hangsOn == Support::Furniture && _hangsOnPiece && _hangsOnPiece->ViewModel() ? _hangsOnPiece : nullptr;
        if (const int holderId = holder ? holder->UserFurniture()->UserFurnitureId : 0;
            holder != WallHolder || model->AttachedToId() != holderId) {
            model->SaveAttachedTo(holderId);
            SetWallHolder(holder);
        }
        if (WallHolder)
            SettleOnWallHolder();
    } else if (WallVisibilityController) {
        WallVisibilityController->SetEnabled(model->IsWallAttachedTo());
    }
    _hangsOnChanged = false;
    _hangsOnPiece = nullptr;
    if (FurnitureController && FurnitureController->MaterialChanger)
        model->SaveTextureTilingAndOffset(FurnitureController->MaterialChanger->GetTextureTilingAndOffset());
    if (Attachment && Attachment->ViewModel())
        EndEditOfAttachment(*Attachment);
    for (const auto& hanging : std::vector(Hangings))
        if (hanging && hanging->ViewModel())
            EndEditOfAttachment(*hanging);
}

void FurnitureView::SetBlocksPaths(bool blocks)
{
    StructureViewExtensions::SetEnabled(_pathFindingColliders, blocks);
    StructureViewExtensions::UpdateGraph(_pathFindingColliders);
}

void FurnitureView::FitTouchColliders()
{
    // While it is edited, the whole footprint takes the finger.
    for (const auto& touch : _touchColliders) {
        const auto box = touch.As<BoxCollider>();
        if (!box)
            continue;
        if (_isEditing) {
            _savedTouchBoxes.push_back({box->Center, box->Size});
            box->Center = {0, 0, 0};
            box->Size = {float(Furniture()->SizeX), 5, float(Furniture()->SizeZ)};
        } else if (!_savedTouchBoxes.empty()) {
            const Bounds saved = _savedTouchBoxes.front();
            _savedTouchBoxes.erase(_savedTouchBoxes.begin());
            box->Center = saved.Center;
            box->Size = saved.Size();
        }
    }
}

void FurnitureView::OnFingerDragBegan(const Ray& ray)
{
    _grabOffset = {};
    if (!_isEditing || Furniture()->CanAttachToWall)
        return;
    if (const auto hit = Physics::Raycast(ray, 100, MaskOf({"Grid", "Wall"})))
        _grabOffset = {GridController->Position().X - hit->Point.X, 0, GridController->Position().Z - hit->Point.Z};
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
    const Vector3 point = hit->Point + _grabOffset;
    Pose target{GridController->Align(GridController->Clamp({point.X, 0, point.Z})), GridController->Rotation()};
    // A podium under the pointer takes the piece, wherever the grab left its foot: a tall piece is held by its top,
    // away from the square it stands on.
    if (furniture.CanAttachToPodium &&
        (DetectAndPlaceOnPodium(GridController->Align(GridController->Clamp({hit->Point.X, 0, hit->Point.Z}))) ||
         DetectAndPlaceOnPodium(target.Position)))
        return;
    if (furniture.CanAttachToWall)
        target = SnapToWall(*hit, target);
    if (target.Position != GridController->Position() || target.Rotation != GridController->Rotation()) {
        if (Podium)
            SetPodium(nullptr);
        GridController->SetPosition(target.Position);
        GridController->SetRotation(target.Rotation);
    }
}

bool FurnitureView::IsWallAttached() const
{
    if (_hangsOnChanged)
        return _hangsOn == Support::Wall;
    const auto model = ViewModel();
    return model && model->FurnitureNew->UserFurniture && model->IsWallAttachedTo();
}

bool FurnitureView::IsHanging() const
{
    return _hangsOnChanged ? _hangsOn != Support::None : IsWallAttached() || WallHolder;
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
    const bool onWallLayer = hit.Collider && MaskOf({"Wall"}).Contains(hit.Collider->GetObject()->Layer());
    const auto holder = onWallLayer ? hit.Collider->GetComponentInParent<FurnitureView>() : nullptr;
    if (holder && holder != this && holder->ViewModel() && holder->Furniture()->HasWall) {
        if (const auto locator = holder->GetNearestWallLocator(hit.Point)) {
            // Hung on a piece, it is no wall's: it stays in sight whichever walls the camera hides.
            const bool changes = !_hangsOnChanged || _hangsOn != Support::Furniture;
            _hangsOn = Support::Furniture;
            _hangsOnPiece = holder;
            _hangsOnChanged = true;
            if (changes)
                WallAttachedToChanged.Raise();
            HideWithWall(false);
            if (WallVisibilityController)
                WallVisibilityController->SetVisible(true);
            target.Rotation = locator->Rotation().EulerAngles();
            target.Position = GridController->Align(GridController->Clamp(locator->Position()));
            return target;
        }
    }
    const auto wall = hit.Collider ? hit.Collider->GetComponentInParent<Wall>() : nullptr;
    const bool wasHanging = IsHanging(), wasOnWall = IsWallAttached();
    _hangsOnPiece = nullptr;
    if (!wall) {
        // Off what it hung on, whether it was saved there or snapped there in this edit.
        _hangsOn = Support::None;
        _hangsOnChanged |= wasHanging;
        if (wasHanging)
            WallAttachedToChanged.Raise();
        return target;
    }
    _hangsOn = Support::Wall;
    _hangsOnChanged = true;
    if (!wasOnWall)
        WallAttachedToChanged.Raise();
    // It turns to face into the room, and keeps its back one square in from the wall's outer face.
    const auto& face = *wall->GetTransform();
    const float yaw = face.Rotation().EulerAngles().Y;
    target.Rotation = {0, yaw, 0};
    Vector3 into = face.Forward();
    const Vector3 along = Vector3::Cross(Vector3::Up, into);
    const Vector3 base = face.Position() + into * (1 - WallGap);
    const float offset = Vector3::Dot(hit.Point - face.Position(), along);
    const Vector3 spot = base + along * offset;
    GridController->SetRotation(target.Rotation);
    target.Position = GridController->Align(GridController->Clamp({spot.X, 0, spot.Z}));
    HideWithWall(true);
    return target;
}

void FurnitureView::HangOnNearestWall()
{
    // What hangs is first offered on the wall nearest to where the catalogue put it, not in the air.
    std::vector<Handle<Wall>> walls;
    if (const auto indexer = Scene::FindFirst<::BoutiqueIndexer>())
        walls = indexer->Walls;
    const Vector3 at = GridController->Position();
    Handle<Wall> nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& wall : walls) {
        if (!wall || !wall->GetObject()->IsActiveInHierarchy())
            continue;
        const Vector3 face = wall->GetTransform()->Position();
        if (const float distance = (Vector3{face.X, 0, face.Z} - at).SqrMagnitude(); distance < best) {
            best = distance;
            nearest = wall;
        }
    }
    if (!nearest)
        return;
    const auto touch = nearest->GetTransform()->Find("Touch");
    RaycastHit hit;
    hit.Collider = touch ? touch->GetComponent<Collider>() : nullptr;
    hit.Point = nearest->GetTransform()->Position();
    if (!hit.Collider)
        return;
    const Pose target = SnapToWall(hit, {at, GridController->Rotation()});
    GridController->SetPosition(target.Position);
    GridController->SetRotation(target.Rotation);
    GridController->CompleteTween();
}

void FurnitureView::HideWithWall(bool hides)
{
    if (WallVisibilityController)
        WallVisibilityController->SetEnabled(hides);
}

// Podiums

void FurnitureView::SetPodium(Handle<FurnitureView> podium)
{
    Podium = std::move(podium);
    _onSupport.reset();
    if (!Podium && ArtRoot()) {
        const Vector3 at = GridController->Position();
        GetTransformOfContent()->SetPosition({at.X, 0, at.Z});
    }
}

Handle<Transform> FurnitureView::GetTransformOfContent() const
{
    return ContentView;
}

void FurnitureView::PlaceOnPodium()
{
    const int podiumId = ViewModel()->AttachedToId();
    if (podiumId == 0 || ViewModel()->IsWallAttachedTo())
        return;
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    if (!service)
        return;
    // Taken from the row: the view's copy of a new piece's id is stale.
    for (const auto& view : service->FurnitureViewList)
        if (view && view != this && view->ViewModel() && view->UserFurniture()->UserFurnitureId == podiumId) {
            if (CanHangOn(*view)) {
                SetWallHolder(view);
                if (!view->_wallLocators.empty())
                    SettleOnWallHolder();
                else
                    view->InitComplete.Add(this, [this] { SettleOnWallHolder(); });
                return;
            }
            Podium = view;
            view->SetAttachment(this);
            if (view->_podiumLocator)
                SettleOnPodium();
            else
                view->InitComplete.Add(this, [this] { SettleOnPodium(); });
            return;
        }
}

void FurnitureView::SetAttachment(Handle<FurnitureView> attachment)
{
    Attachment = std::move(attachment);
    FurnitureNew()->AttachmentId = Attachment ? Attachment->UserFurniture()->UserFurnitureId : 0;
}

namespace {

/// The turn of a locator about the vertical, which is all that a piece on it follows.
float YawOf(const Transform& locator)
{
    return locator.Rotation().EulerAngles().Y;
}

}

Handle<Transform> FurnitureView::SupportLocator() const
{
    if (_isEditing)
        return nullptr;
    if (Podium)
        return Podium->_podiumLocator;
    return WallHolder ? _holderLocator : nullptr;
}

void FurnitureView::KeepFollowing()
{
    const auto locator = SupportLocator();
    // Its place on the support is taken afresh whenever it was forgotten, as when the piece was put down.
    if (locator != _followedLocator || (locator && !_onSupport))
        locator ? Follow(locator) : Unfollow();
    // What it follows may have moved later in this frame than the follower looked.
    if (locator && LocationFollow && LocationFollow->IsEnabled())
        LocationFollow->Do();
}

void FurnitureView::Follow(const Handle<Transform>& locator)
{
    if (!locator)
        return Unfollow();
    if (const auto game = GameController::Instance(); game && game->UsePhysics) {
        if (!FixedJoint)
            FixedJoint = ContentView->GetObject()->AddComponent<::FixedJoint>();
        FixedJoint->ConnectedBody = locator->GetObject()->GetComponent<Body>();
        if (Rigidbody)
            Rigidbody->IsKinematic = false;
        StructureViewExtensions::SetEnabled(PhysicalObjectColliders, false);
        _followedLocator = locator;
        return;
    }
    _followedLocator = locator;
    if (!LocationFollow)
        return FollowLocator(*locator);
    // The follower is given the point of the locator where the piece stands.
    if (!_followPoint || _followPoint->Parent() != locator) {
        if (_followPoint)
            Destroy(_followPoint->GetObject());
        _followPoint = SceneObject::Create("FollowPoint", locator)->GetTransform();
    }
    FollowLocator(*locator);
    LocationFollow->Target = _followPoint;
    LocationFollow->SetEnabled(true);
    LocationFollow->Do();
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

void FurnitureView::FollowSupport()
{
    if (Podium && Podium->_podiumLocator)
        FollowLocator(*Podium->_podiumLocator);
    else if (!Podium && WallHolder && _holderLocator)
        FollowLocator(*_holderLocator);
}

void FurnitureView::FollowLocator(const Transform& locator)
{
    const Vector3 top = locator.Position();
    const float yaw = YawOf(locator);
    if (!_onSupport) {
        // Where it stands and how it is turned, as the podium's top sees it: kept as the podium moves and turns.
        const Vector3 at = GridController->Position();
        _onSupport = OnSupport{Quaternion::Euler(0, -yaw, 0) * Vector3{at.X - top.X, 0, at.Z - top.Z},
                               GridController->Rotation().Y - yaw};
    }
    if (_followPoint && _followPoint->Parent().Get() == &locator) {
        _followPoint->SetLocalPosition(_onSupport->Offset);
        LocationFollow->RotationOffset = {0, _onSupport->Yaw, 0};
    }
    const Vector3 along = Quaternion::Euler(0, yaw, 0) * _onSupport->Offset;
    const Vector3 position{top.X + along.X, top.Y, top.Z + along.Z};
    const Vector3 angles{0, yaw + _onSupport->Yaw, 0};
    const Vector3 now = ContentView->Position();
    if ((now - position).SqrMagnitude() > 1e-6f)
        ContentView->SetPosition(position);
    if (Quaternion::Angle(ContentView->Rotation(), Quaternion::Euler(angles)) > 0.01f)
        ContentView->SetEulerAngles(angles);
}

void FurnitureView::EndEditOfAttachment(FurnitureView& attachment)
{
    // The podium has settled where it was put: what stands on it is saved where that took it, without the change
    // signals, which would write its footprint twice.
    attachment.GridController->SetEnabled(false);
    attachment.GridController->CompleteTween();
    attachment.FollowSupport();
    const Vector3 at = attachment.ContentView->Position();
    const Vector3 angles{0, attachment.ContentView->Rotation().EulerAngles().Y, 0};
    attachment.GridController->Place({at.X, 0, at.Z}, angles);
    attachment.FollowSupport();
    const auto model = attachment.ViewModel();
    model->Position = attachment.GridController->Position();
    model->Rotation = angles;
    model->SaveFurnitureLocationCommand.Execute();
    attachment.GridController->SetEnabled(true);
}

void FurnitureView::SettleOnPodium()
{
    if (!Podium || !Podium->_podiumLocator)
        return;
    GridController->CompleteTween();
    _onSupport.reset();
    FollowSupport();
}

bool FurnitureView::DetectAndPlaceOnPodium(Vector3 position)
{
    const Ray down{{position.X, 20, position.Z}, Vector3::Down};
    const auto hit = Physics::Raycast(down, 40, MaskOf({"Podium"}));
    const auto podium = hit && hit->Collider ? hit->Collider->GetComponentInParent<FurnitureView>() : nullptr;
    if (!podium || podium == this || !podium->CanCarry(*this))
        return false;
    const Vector3 centre = podium->GridController->Position();
    Podium = podium;
    GridController->SetPosition(GridController->Align({centre.X, 0, centre.Z}));
    SettleOnPodium();
    return true;
}

// Wall holders

bool FurnitureView::CanHangOn(const FurnitureView& holder) const
{
    return Furniture()->CanAttachToWall && holder.Furniture()->HasWall;
}

void FurnitureView::SetWallHolder(Handle<FurnitureView> holder)
{
    if (WallHolder == holder)
        return;
    if (WallHolder)
        std::erase(WallHolder->Hangings, Handle<FurnitureView>(this));
    WallHolder = std::move(holder);
    _holderLocator = nullptr;
    _onSupport.reset();
    if (WallHolder)
        WallHolder->Hangings.emplace_back(this);
}

void FurnitureView::SettleOnWallHolder()
{
    if (!WallHolder)
        return;
    GridController->CompleteTween();
    _holderLocator = WallHolder->GetNearestWallLocator(GridController->Position());
    _onSupport.reset();
    FollowSupport();
}
