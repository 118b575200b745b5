/*
 * Takes one piece of furniture from binding to teardown. Bind registers the view, puts the piece
 * on the grid, writes its footprint and starts the art load. When the art or its placeholder is
 * there, markers, colliders, locators, colour, figure and stock are set up in a fixed order, since
 * later steps read what earlier ones found. After that, changes of the view model redo the colour
 * or the stock. CellDisplayingEnded undoes it all once, whether the list drops the piece or the
 * object is destroyed.
 */
#include "world/furniture/FurnitureView.h"

#include "bundles/ArtLoader.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/materials/MaterialComponent.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "data/user/UserFurniture.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/camera/CameraController.h"
#include "world/camera/GestureForwardEvents.h"
#include "world/furniture/LocationFollow.h"
#include "world/furniture/MaterialChanger.h"
#include "world/grid/BaseGridController.h"
#include "world/grid/BaseGridSystem.h"
#include "world/list/FurnitureListView.h"
#include "world/overlays/FurnitureActionPopover.h"
#include "world/overlays/FurnitureStockPopover.h"
#include "world/overlays/WorldOverlay.h"
#include "world/shop/StructureViewExtensions.h"
#include "world/shop/WallVisibilityController.h"

namespace {

using Vessa::Simulation::CameraController;

// Find answers an unknown name with a negative number, which is no valid layer, so a missing name
// ends up on the default layer.
int LayerNamed(std::string_view name)
{
    const int layer = Layers::Find(name);
    return layer < 0 ? Layers::Default : layer;
}

}

// The order matters here: the grid controller is filled and placed before anything listens to it,
// and the art loader has its listeners before it is started.
void FurnitureView::Bind(BindingSet<FurnitureViewModel>& set)
{
    try {
        if (DebugOccupied)
            Log::Info("<color=teal>FurnitureView</color>.DelayBind Register <color=blue>#{0}</color>",
                      UserFurnitureId());
        if (const auto game = GameController::Instance())
            game->RegisterFurnitureView(this);
        const auto content = ContentView;
        const auto& furniture = *Furniture();
        const auto model = ViewModel();
        content->SetPosition(model->Position);
        content->SetEulerAngles(model->Rotation);
        if (const auto list = FurnitureListView::Instance())
            GestureForwardEvents::Connect(content->GetObject(), list->GetObject());

        // Kept off while its fields are half filled, and turned on again once the piece is placed
        // and its footprint written.
        GridController->SetEnabled(false);
        GridController->GridSystem = BaseGridSystem::Instance();
        // Only the ground plan comes from the catalogue; the height stays as the template set it.
        // A piece with SizeX 2 and SizeZ 1 gets {2, Y, 1}.
        GridController->Size = {float(furniture.SizeX), GridController->Size.Y, float(furniture.SizeZ)};
        GridController->GridLayer = furniture.OccupiedLayer;
        GridController->Place(model->Position, model->Rotation);
        WriteFootprint();
        GridController->SetEnabled(true);
        // Subscribed after Place, so that the first placing does not run OnMoved or OnRotated as
        // if someone had moved the piece.
        AddDisposable(GridController->PositionChanged.Subscribe(Weak(this, &FurnitureView::OnMoved)));
        AddDisposable(GridController->RotationChanged.Subscribe(Weak(this, &FurnitureView::OnRotated)));
        AddDisposable(
            GridController->IsIntersectChanged.Subscribe(Weak(this, &FurnitureView::UpdateViewModelIsIntersect)));
        AddDisposable(GridController->FingerDragged.Subscribe(Weak(this, &FurnitureView::OnFingerDragged)));
        // Put back, it leaves the grid at once, not when the cell goes at the end of the frame.
        if (const auto game = GameController::Instance(); game && game->FurnitureService)
            AddDisposable(
                game->FurnitureService->FurnitureList.Changed.Subscribe(Weak(this, [this](const ListChange& change) {
                    // An addition cannot take this piece away, so it is passed over. After any
                    // other change the list itself is asked, which covers removals and resets
                    // alike without looking at what the change carried.
                    if (change.Action == ListChange::Kind::Add || !ViewModel())
                        return;
                    const auto& list = GameController::Instance()->FurnitureService->FurnitureList;
                    if (!list.Contains(FurnitureNew()))
                        CellDisplayingEnded();
                })));
        // Both listeners stand before the load starts; otherwise a load that finishes within the
        // call would go unnoticed and the piece would stay without colliders and stock.
        AddDisposable(ArtLoader->Loaded.Subscribe(Weak(this, &FurnitureView::OnArtLoaded)));
        AddDisposable(ArtLoader->LoadError.Subscribe(Weak(this, &FurnitureView::OnArtLoadError)));

        ArtLoader->AssetBundleName = furniture.BundleName;
        ArtLoader->PrefabName = furniture.ResourcePath;
        // With either name empty there is nothing to ask the loader for, so the piece goes
        // straight to the placeholder.
        if (furniture.BundleName.empty() || furniture.ResourcePath.empty())
            OnArtLoadError();
        else
            ArtLoader->LoadSync([bundle = furniture.StreamingBundlePath()] {
                // The art is fetched for the next time; this time the piece shows as a placeholder.
                if (const auto game = GameController::Instance(); game && game->QoxaBundleUpdateService)
                    game->QoxaBundleUpdateService->DownloadMissingFile(bundle);
            });
        PlaceOnPodium();
    } catch (const std::exception& error) {
        // The error is logged and goes no further, so the list can carry on with its other cells.
        // The steps after the throw are skipped, but the two watches below are still set.
        Log::Exception(error);
    }
    set.Watch(this, &FurnitureView::OnFurnitureColorChanged, &FurnitureViewModel::SelectedFurnitureColor);
    set.Watch(this, &FurnitureView::OnIsEditChanged, &FurnitureViewModel::IsEdit);
}

// Also runs for the placeholder, so nothing here may count on real art. Init comes first because
// the markers, colliders and locators below read the height, the renderers and the model from the
// controller.
void FurnitureView::OnArtLoaded()
{
    FurnitureController->FurnitureName = Furniture()->FurnitureName;
    FurnitureController->FurnitureTypeId = FurnitureTypeId();
    FurnitureController->Init();
    SetUpMarkers();
    SetUpColliders();
    SetUpLocators();
    // Looked up before the colour is applied, because OnFurnitureColorChanged takes the name of
    // the target material from it.
    if (const auto model = ArtModel())
        MaterialComponent = model->GetComponentInChildren<::MaterialComponent>(true);
    OnFurnitureColorChanged();
    if (FurnitureController->MaterialChanger)
        FurnitureController->MaterialChanger->SetTextureTilingAndOffset(ViewModel()->TextureTilingAndOffset());
    if (const int type = FurnitureTypeId();
        type == FurnitureTypeIds::rack || type == FurnitureTypeIds::display_brapanties)
        FurnitureController->SpawnHangers();
    // The figure comes before the stock: StockFurniture checks EquipmentController at the moment
    // it runs to decide whether there is anyone to dress.
    SetUpMannequin();
    SetUpStock();
    if (WallVisibilityController) {
        // Off a wall the controller no longer runs, so the piece is shown explicitly; otherwise it
        // would keep whatever visibility it had last.
        WallVisibilityController->SetEnabled(ViewModel()->IsWallAttachedTo());
        if (!ViewModel()->IsWallAttachedTo())
            WallVisibilityController->SetVisible(true);
    }
    // The edit may have been asked for before the art came. It begins here, when there are
    // colliders and markers to work with.
    if (ViewModel()->IsEdit)
        BeginEdit();
    InitComplete.Raise();
}

// Even if the placeholder resource is missing, the set-up goes on, so that InitComplete is still
// raised for those who wait for it.
void FurnitureView::OnArtLoadError()
{
    if (const auto placeholder = Resources::Load<SceneObject>("FurniturePlaceHolder")) {
        const auto art = Instantiate(placeholder, ContentView, false);
        art->GetTransform()->SetSiblingIndex(0);
    }
    OnArtLoaded();
}

// Sorts the art's colliders by purpose: touch, solid, path finding, podium and wall. Where the art
// brings no podium or wall collider but the catalogue says the piece has one, a box is made from
// the grid size.
void FurnitureView::SetUpColliders()
{
    namespace Structure = StructureViewExtensions;
    // The solid copies are taken from the touch objects before the loop below, so they do not
    // carry the ShapeTouch and gesture forwarding that it adds.
    _touchColliders = Structure::GetTouchColliders(*ContentView);
    if (const auto game = GameController::Instance(); game && game->UsePhysics)
        SetUpPhysicalObjects();
    _touchBoxes.clear();
    for (const auto& touch : _touchColliders) {
        // A rack's box stands round its rail: a piece seen through the rail is the one touched.
        touch->GetObject()->GetOrAddComponent<ShapeTouch>();
        Structure::AddGestureForwardEvents(touch, ContentView->GetObject(), true, true, true, true);
        // Boxes alone are remembered with their first centre, size and layer. Touch colliders of
        // other shapes forward gestures too, but SetFocused does not change their layer.
        if (const auto box = touch.As<BoxCollider>())
            _touchBoxes.push_back({box, {box->Center, box->Size}, touch->GetObject()->Layer()});
    }
    _pathFindingColliders = Structure::GetPathFindingColliders(*ContentView);
    // A trigger reports overlaps but pushes nothing away, so these areas do not act as solid walls
    // for physics bodies.
    for (const auto& collider : _pathFindingColliders)
        collider->IsTrigger = true;
    Structure::UpdateGraph(_pathFindingColliders);

    // Bind filled X and Z from whole numbers, so the rounding just turns the floats back into
    // integers.
    const int a = RoundToEven(GridController->Size.X), b = RoundToEven(GridController->Size.Z);
    if (Furniture()->HasPodium) {
        _podiumColliders = Structure::GetPodiumColliders(*ContentView);
        if (_podiumColliders.empty()) {
            // A thin plate over the footprint at the podium's foot: what is dragged finds it by a ray straight down.
            const auto podium = SceneObject::Create("Podium", ArtRoot());
            podium->SetLayer(LayerNamed("Podium"));
            const auto box = podium->AddComponent<BoxCollider>();
            box->IsTrigger = true;
            // Centred at half its thickness, the plate reaches from 0 to 0.02 above the foot. For
            // a footprint of 2 by 1 its size is {2, 0.02, 1}.
            box->Center = {0, 0.01f, 0};
            box->Size = {float(a), 0.02f, float(b)};
            _podiumColliders.push_back(box);
        }
    }
    if (Furniture()->HasWall) {
        // What hangs is dragged over the walls' layer: a piece with a wall of its own stands in it with its whole
        // body, so that the drag finds it wherever the pointer is over it.
        _wallColliders = Structure::GetCollidersByName(*ContentView, "Wall");
        if (_wallColliders.empty()) {
            const auto wall = SceneObject::Create("Wall", ArtRoot());
            wall->SetLayer(LayerNamed("Wall"));
            const auto box = wall->AddComponent<BoxCollider>();
            box->IsTrigger = true;
            const Vector3 size = GridController->Size;
            // The lower limit keeps the box from being flat, and so from being missed by rays,
            // when the art has no height.
            const float height = std::max(FurnitureController->Height(), 0.1f);
            // Half the height as centre puts the bottom at the foot. A piece of 2 by 1 that is 2
            // high gets a box of {1.92, 2, 0.9} from 0 to 2, slightly inside its squares on all
            // four sides.
            box->Center = {0, height / 2, 0};
            box->Size = {size.X * 0.96f, height, size.Z * 0.9f};
            _wallColliders.push_back(box);
        }
        // Over the touch box, it is touched as the piece.
        for (const auto& wall : _wallColliders)
            GestureForwardEvents::Connect(wall->GetObject(), ContentView->GetObject());
    }
}

// The marker is stored before the signal goes out, so a listener that reads BoundsTop gets the new
// one. Setting the same marker again raises the signal too.
void FurnitureView::SetBoundsTop(Handle<Transform> marker)
{
    _boundsTop = std::move(marker);
    BoundsTopChanged.Raise(this);
}

void FurnitureView::SetBoundsCenter(Handle<Transform> marker)
{
    _boundsCenter = std::move(marker);
    BoundsCenterChanged.Raise(this);
}

// Solid colliders that come with the art win; copies are made only when it has none. It needs
// _touchColliders to be filled already.
void FurnitureView::SetUpPhysicalObjects()
{
    PhysicalObjectColliders = StructureViewExtensions::GetPhysicalObjectColliders(*ContentView);
    if (!PhysicalObjectColliders.empty())
        return;
    // A solid copy of each touch box, on the layer of the things that bump into each other.
    for (const auto& touch : _touchColliders) {
        const auto copy = Instantiate(touch->GetObject(), ArtRoot(), false);
        copy->SetName("PhysicalObject");
        copy->SetLayer(LayerNamed("PhysicalObject"));
        const auto collider = copy->GetComponent<Collider>();
        // The touch collider may be a trigger, and a trigger would let other bodies pass through
        // the copy.
        collider->IsTrigger = false;
        PhysicalObjectColliders.push_back(collider);
    }
}

// The position is local to the model, or to the art root when there is no model, so the marker
// moves and turns with the piece.
Handle<Transform> FurnitureView::MakeMarker(const char* name, Vector3 at) const
{
    const auto marker = SceneObject::Create(name, ArtModel() ? ArtModel() : ArtRoot());
    marker->GetTransform()->SetLocalPosition(at);
    return marker->GetTransform();
}

void FurnitureView::SetUpMarkers()
{
    const float height = FurnitureController->Height();
    // The markers stand over the middle of the footprint, which for one odd one way and even the other lies half a
    // square off the pivot along the even side. Art with nothing drawn has no markers.
    const int a = RoundToEven(GridController->Size.X), b = RoundToEven(GridController->Size.Z);
    Vector3 offset;
    // A 2 by 1 piece has the odd sum 3 and an even X, so the offset is {0.5, 0, 0}. For 2 by 2 or
    // 3 by 1 the sum is even and the markers stay over the pivot.
    if ((a + b) % 2 != 0)
        offset = {a % 2 == 0 ? 0.5f : 0, 0, b % 2 == 0 ? 0.5f : 0};
    // The list may hold empty handles, so one that still points to a renderer is looked for; a
    // list that is merely not empty proves nothing.
    if (std::ranges::any_of(FurnitureController->Renderers, [](const auto& renderer) { return bool(renderer); })) {
        SetBoundsTop(MakeMarker("BoundsTop", {offset.X, height, offset.Z}));
        SetBoundsCenter(MakeMarker("BoundsCenter", {offset.X, height / 2, offset.Z}));
    }
}

// Locators from the art are used in sorted order; without them a single one is made. On a podium
// that one stands at the art's height, so what is carried rests on top. The bodies are kinematic
// so that a locator stays put and does not fall or get pulled along by the joint.
void FurnitureView::SetUpLocators()
{
    const float height = FurnitureController->Height();
    if (Furniture()->HasPodium) {
        _podiumLocators = StructureViewExtensions::GetSortedTransformsWithPrefix(*ContentView, "PodiumLoc_");
        if (_podiumLocators.empty())
            _podiumLocators.push_back(MakeMarker("PodiumLoc_01", {0, height, 0}));
        // In the physics mode what stands on it is held to the locator by a joint.
        if (const auto game = GameController::Instance(); game && game->UsePhysics)
            for (const auto& locator : _podiumLocators)
                locator->GetObject()->GetOrAddComponent<Body>()->IsKinematic = true;
    }
    if (Furniture()->HasWall) {
        _wallLocators = StructureViewExtensions::GetSortedTransformsWithPrefix(*ContentView, "WallLoc_");
        // Without places of its own, what hangs on it hangs one unit in front of its model, whichever way the piece
        // is turned.
        if (_wallLocators.empty())
            _wallLocators.push_back(MakeMarker("WallLoc_01", Vector3::Forward));
    }
}

void FurnitureView::SetUpStock()
{
    if (!FurnitureNew()->IsStockable())
        return;
    // The first stock is shown by hand, before the watches below exist. Goods are set out first
    // and the filling level applied after, the same order as in OnDisplayProductChanged.
    StockFurniture(ViewModel()->DisplayProduct.Get());
    DisplayStock();
    const auto model = ViewModel();
    AddDisposable(model->DisplayProduct.Watch(Weak(this, &FurnitureView::OnDisplayProductChanged)));
    AddDisposable(model->DisplayQuantity.Watch(Weak(this, &FurnitureView::DisplayStock)));
    AddDisposable(FurnitureNew()->IsStocking.Watch(Weak(this, &FurnitureView::DisplayStock)));
}

void FurnitureView::OnDisplayProductChanged()
{
    // The product's footprint comes and goes with it.
    EraseFootprint();
    // Written only after the old footprint is out, since _footprint remembers a single one.
    WriteFootprint();
    StockFurniture(ViewModel()->DisplayProduct.Get());
    DisplayStock();
}

// Clears the piece first, so a null product leaves it bare. Props and item are independent: with
// PropsId 5 and ItemId 0 only props appear, with PropsId 0 and ItemId 7 only the item does.
void FurnitureView::StockFurniture(const Ptr<DB::Product>& displayProduct)
{
    // A stand's figure wears the product on show, and nothing else.
    const bool dresses = EquipmentController && EquipmentController->AssetVornService;
    if (dresses) {
        EquipmentController->UnequipAllItems(true);
        EquipmentController->AdjustHeelHeight();
    }
    FurnitureController->DespawnBakedAssets();
    FurnitureController->DespawnProps();
    FurnitureController->ResetDisplayGraphics();
    if (!displayProduct)
        return;
    if (const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance())
        analytics->LogRetentionModel("Stocked_Fashion");
    const auto game = GameController::Instance();
    const auto data = game ? game->UserDataService : nullptr;
    if (!data)
        return;
    if (const int propsId = displayProduct->PropsId; propsId != 0) {
        if (const auto props = data->GetProps(propsId)) {
            // The mappings must be in place before SpawnProps reads them, and the colours are
            // applied once there are props to colour.
            SetupPropsMappings(*props);
            FurnitureController->SpawnProps();
            SetupPropsColor(*props);
            FurnitureController->ChangePropsColor();
            SetupDisplayGraphics(*props);
            FurnitureController->ChangeDisplayGraphics();
        } else {
            // Missing props do not stop the item below from being shown, while a missing item ends
            // the method.
            Log::Error("Failed to get Props with PropsId: {}", propsId);
        }
    }
    if (displayProduct->ItemId == 0)
        return;
    const auto item = data->GetItem(displayProduct->ItemId);
    if (!item) {
        Log::Error("Failed to get Item with ItemId: {}", displayProduct->ItemId);
        return;
    }
    if (dresses) {
        EquipmentController->EquipItem(item);
        EquipmentController->RefreshAllMaterials();
        EquipmentController->AdjustHeelHeight();
    }
    const auto behaviour = data->GetProductBehaviour(displayProduct->ProductBehaviourId);
    // These fields are the input of SpawnBakedAssets, so all of them are set before that call.
    // Without a behaviour for the product the scale is one, which leaves the size unchanged.
    FurnitureController->BakedAssetTextureVornFileName = item->VornFileName();
    FurnitureController->BakedAssetShoeHeight = item->ShoeHeight();
    FurnitureController->BakedAssetOffset = displayProduct->Offset();
    FurnitureController->BakedAssetRotation = displayProduct->Rotation();
    FurnitureController->BakedAssetScale = behaviour ? behaviour->OnFurnitureScale() : Vector3::One;
    FurnitureController->SpawnBakedAssets();
}

void FurnitureView::SetupPropsColor(const DB::Props& props)
{
    FurnitureController->PropsColors = props.GetPropsColors();
}

void FurnitureView::SetupDisplayGraphics(const DB::Props& props)
{
    FurnitureController->DisplayGraphicsBundleName = props.DisplayGraphicsBundleName;
    FurnitureController->DisplayGraphicsResourcePath = props.DisplayGraphicsResourcePath;
}

// Emptied first, so that props of the former product do not come back. Slots without a type are
// left out: with types 1 and 3 filled there are two mappings, so a position in the list is not a
// slot number.
void FurnitureView::SetupPropsMappings(const DB::Props& props)
{
    FurnitureController->PropsMappings.clear();
    const std::array<FurnitureController::PropsMapping, 4> slots{{
        {props.PropsType1, props.PropsBundleName1, props.PropsResourcePath1},
        {props.PropsType2, props.PropsBundleName2, props.PropsResourcePath2},
        {props.PropsType3, props.PropsBundleName3, props.PropsResourcePath3},
        {props.PropsType4, props.PropsBundleName4, props.PropsResourcePath4},
    }};
    for (const auto& slot : slots)
        if (!slot.PropsType.empty())
            FurnitureController->PropsMappings.push_back(slot);
}

// While stocking, the level is a share: 3 of 12 gives 0.25. Otherwise the piece looks full as long
// as anything is left: 3 gives 1 and 0 gives 0. A maximum of 0 counts as empty, which avoids a
// division by zero.
void FurnitureView::DisplayStock()
{
    const auto model = ViewModel();
    if (!model || !FurnitureController)
        return;
    float share = 0;
    if (!FurnitureNew()->IsPlaceHolder() && model->DisplayProduct.Get()) {
        if (FurnitureNew()->IsStocking)
            share =
                model->DisplayMaxQuantity > 0 ? float(model->DisplayQuantity) / float(model->DisplayMaxQuantity) : 0;
        else
            share = model->DisplayQuantity < 1 ? 0.0f : 1.0f;
    }
    FurnitureController->DisplayStockPercentage = share;
    FurnitureController->DisplayStock();
}

// Runs from the watch and from OnArtLoaded. A colour picked before the art is there is dropped
// here and picked up by the later call.
void FurnitureView::OnFurnitureColorChanged()
{
    if (!FurnitureController || !FurnitureController->MaterialChanger || !ViewModel())
        return;
    const auto& changer = FurnitureController->MaterialChanger;
    const std::string name = ViewModel()->SelectedFurnitureColorMaterialName();
    // Art with a material component of its own names the material that the variations colour.
    if (MaterialComponent && std::ranges::any_of(changer->Textures, [&](const Handle<Texture>& texture) {
            return texture && texture->Name() == name;
        }))
        changer->TargetMaterialName = MaterialComponent->MaterialName;
    // Comes last, so that the texture is chosen with the target material already set.
    changer->UseTextureNamed(name);
}

// Focus works by swapping layers: the piece's touch boxes move to the editable layer, and the
// camera's raycaster then ignores the default layer and heeds the editable one. Losing focus puts
// both back.
void FurnitureView::SetFocused(bool focused)
{
    const int editable = LayerNamed("Editable");
    for (const auto& touch : _touchBoxes)
        if (touch.Box)
            touch.Box->GetObject()->SetLayer(focused ? editable : touch.Layer);
    // While focused, the piece's own podium and wall are out of reach for rays, so a drag cannot
    // find the dragged piece as its own support.
    StructureViewExtensions::SetLayer(_podiumColliders, focused ? Layers::IgnoreRaycast : LayerNamed("Podium"));
    StructureViewExtensions::SetLayer(_wallColliders, focused ? Layers::IgnoreRaycast : LayerNamed("Wall"));
    const auto camera = CameraController::Instance();
    if (camera && camera->Raycaster) {
        // A reference to the raycaster's own mask, so the assignment below takes effect at once.
        // Only the default and editable bits change; other ignored layers stay as they are.
        LayerMask& mask = camera->Raycaster->IgnoreLayerMask;
        const LayerMask defaults = LayerMask::Of(Layers::Default), edited = LayerMask::Of(editable);
        mask = focused ? (mask | defaults) & ~edited : (mask | edited) & ~defaults;
    }
}

// Hidden and transparent each switch touch off, so it returns only when both are over. A
// transparent piece that is shown to the camera again stays untouchable.
void FurnitureView::RefreshTouchColliders()
{
    StructureViewExtensions::SetEnabled(_touchColliders, !_hiddenFromCamera && !_transparent);
}

// The flag is stored before RefreshTouchColliders, which works from the two flags and takes no
// argument.
void FurnitureView::SetHiddenFromCamera(bool hidden)
{
    if (hidden == _hiddenFromCamera)
        return;
    _hiddenFromCamera = hidden;
    if (FurnitureController)
        for (const auto& renderer : FurnitureController->Renderers)
            if (renderer)
                renderer->SetEnabled(!hidden);
    RefreshTouchColliders();
}

void FurnitureView::SetTransparent(bool transparent)
{
    if (transparent == _transparent)
        return;
    _transparent = transparent;
    if (FurnitureController && ArtModel())
        ArtModel()->GetObject()->SetLayerRecursively(transparent ? LayerNamed("RenderTransparent") : Layers::Default);
    RefreshTouchColliders();
}

// A podium takes one piece at a time, but the piece already on it still counts as welcome, so it
// can be put down again where it was. Container pieces are refused by the podium type, though not
// by other types that have a podium. For walls, Attachment plays no part.
bool FurnitureView::CanCarry(const FurnitureView& other) const
{
    const auto& mine = *Furniture();
    const auto& theirs = *other.Furniture();
    const bool onPodium =
        theirs.CanAttachToPodium && mine.HasPodium && (!Attachment || Attachment == &other) &&
        !(theirs.OccupiedLayer == BaseGridSystem::ContainerLayer && mine.FurnitureTypeId == FurnitureTypeIds::podium);
    return onPodium || (theirs.CanAttachToWall && mine.HasWall);
}

// May be called more than once: exchange returns the former flag, so the second call leaves at
// once and nothing is given back or unregistered twice.
void FurnitureView::CellDisplayingEnded()
{
    if (std::exchange(_hasEnded, true))
        return;
    if (DebugOccupied)
        Log::Info("<color=teal>FurnitureView</color>.CellDisplayingEnded <color=blue>#{0}</color>", UserFurnitureId());
    // The anchoring ends before the popover goes, so it cannot move a bubble that is being
    // despawned.
    ActionPopoverAnchoring.Reset();
    WorldOverlay::Despawn(FurnitureActionPopover);
    WorldOverlay::Despawn(FurnitureStockPopover);
    if (EquipmentController) {
        // At the end of the scene the packages may have gone first, and with them what they would be given back to.
        if (EquipmentController->CharacterComponent && EquipmentController->AssetVornService) {
            // The items go back while the controller still exists; once it is destroyed below,
            // nothing here could return them.
            EquipmentController->UnequipAllItems(true);
            EquipmentController->AdjustHeelHeight();
        }
        Destroy(EquipmentController);
        EquipmentController = nullptr;
    }
    if (FurnitureController) {
        FurnitureController->DespawnBakedAssets();
        FurnitureController->DespawnProps();
        FurnitureController->ResetDisplayGraphics();
        FurnitureController->DespawnHangers();
    }
    if (!_pathFindingColliders.empty()) {
        // Disabled before the graph is updated, so the update finds the ground free again.
        StructureViewExtensions::SetEnabled(_pathFindingColliders, false);
        StructureViewExtensions::UpdateGraph(_pathFindingColliders);
    }
    // The podium is released only if it still records this piece. If another has taken the place
    // meanwhile, that one stays attached.
    if (Podium && Podium->Attachment == this)
        Podium->Detach();
    Unfollow();
    if (GridController)
        EraseFootprint();
    if (const auto game = GameController::Instance())
        game->UnregisterFurnitureView(this);
}

// Without a view model the teardown is left out, as it reads the piece's data through it. If the
// cell has ended already, the call does nothing.
void FurnitureView::OnDestroy()
{
    if (ViewModel())
        CellDisplayingEnded();
    // Drops the record without touching the grid; taking the squares out is the work of
    // CellDisplayingEnded.
    _footprint.reset();
    Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell::OnDestroy();
}

// Runs the follower once more at the end of the frame, so that the piece does not trail its podium
// by a frame. It does so only while a locator is followed and the follower is enabled.
void FurnitureView::OnLateFrame()
{
    // The podium may have moved later in this frame than the follower looked.
    if (_followedLocator && LocationFollow && LocationFollow->IsEnabled())
        LocationFollow->Do();
}

DESCRIBE(FurnitureView)
{
    Base<BaseCollectionViewCell<FurnitureViewModel>>();
    FIELDS(GridController, ArtLoader, FurnitureController, WallVisibilityController, CanAttachToWallOnly, DebugOccupied,
           LocationFollow, Rigidbody);
    // These two may be left empty in a template, which is why OnArtLoaded tests
    // WallVisibilityController before using it.
    Mark(OptionalReferences{{"WallVisibilityController", "Rigidbody"}});
}
