#include "world/list/FurnitureListView.h"

#include "app/GameController.h"
#include "engine/scene/SceneObject.h"
#include "kits/binding/Messenger.h"
#include "kits/gestures/Gesture.h"
#include "runtime/reflection/Describe.h"
#include "world/FurnitureService.h"
#include "world/camera/CameraController.h"
#include "world/camera/HoldPressRecognizer.h"
#include "world/furniture/FurnitureView.h"
#include "world/overlays/FurnitureActionPopover.h"
#include "world/overlays/FurnitureEditView.h"
#include "world/overlays/FurnitureStockPopover.h"
#include "world/overlays/WorldOverlay.h"

namespace {

using Mode = FurnitureCollectionViewMode;
using Vessa::Simulation::CameraController;

Handle<FurnitureListView>& TheInstance()
{
    static Handle<FurnitureListView> instance;
    return instance;
}

bool IsEditing(Mode mode)
{
    return mode == Mode::Move || mode == Mode::Build;
}

}

Handle<FurnitureListView> FurnitureListView::Instance()
{
    return TheInstance();
}

void FurnitureListView::OnCreate()
{
    Corvane::Bindwell::Vantor::Views::BnxCollectionViewController::OnCreate();
    TheInstance() = this;
}

void FurnitureListView::OnDestroy()
{
    if (TheInstance() == this)
        TheInstance() = nullptr;
    WorldOverlay::Despawn(_editView);
    ViewKit::UIViewController::OnDestroy();
}

void FurnitureListView::Bind(BindingSet<FurnitureListViewModel>& set)
{
    set.Items(CollectionView, &FurnitureListViewModel::List);
    set.Watch(this, &FurnitureListView::OnModeChanged, &FurnitureListViewModel::Mode);
    if (const auto camera = CameraController::Instance())
        _cameraTaps = camera->Tap.Subscribe(Weak(this, &FurnitureListView::OnCameraTap));
}

Handle<FurnitureView> FurnitureListView::ViewOf(const Ptr<Gesture>& gesture)
{
    const auto& object = gesture->Selection ? gesture->Selection : gesture->StartSelection;
    return object ? object->GetComponentInParent<FurnitureView>() : nullptr;
}

void FurnitureListView::OnFingerTap(Ptr<Gesture> gesture)
{
    const auto model = ViewModel();
    const auto view = ViewOf(gesture);
    if (!model || !view || !view->ViewModel())
        return;
    const auto item = view->ViewModel();
    if (IsEditing(model->Mode)) {
        // Another piece is taken up only in the move mode, once this one is down.
        if (item != _edited && model->Mode == Mode::Move && _edited && !_edited->IsIntersect)
            ChangeWorldToNormalMode();
        return;
    }
    if (model->Mode == Mode::Stock) {
        if (std::ranges::find(model->EmptyFurnitures, item->FurnitureNew) != model->EmptyFurnitures.end())
            item->StockCommand.Execute();
        return;
    }
    if (model->CanDoNormalAction && item->CanPerformAction())
        item->ActionCommand.Execute();
}

void FurnitureListView::OnFingerHoldPress(Ptr<Gesture> gesture)
{
    const auto model = ViewModel();
    if (!model || gesture->State != GestureState::Recognized || model->Mode != Mode::Normal ||
        !model->CanDoNormalAction)
        return;
    if (const auto view = ViewOf(gesture); view && view->ViewModel() && view->FurnitureNew()->IsOwnedFurniture())
        Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(view->FurnitureNew()));
}

void FurnitureListView::OnCameraTap(const Ptr<TapGesture>& gesture)
{
    const auto model = ViewModel();
    if (!model || model->Mode != Mode::Move || !_edited)
        return;
    // A tap on the piece itself keeps it up; one beside it puts it down where it is, or back where it was.
    if (const auto view = ViewOf(gesture); view && view->ViewModel() == _edited)
        return;
    ChangeWorldToNormalMode();
}

void FurnitureListView::ShowPopover(const Handle<FurnitureView>& view)
{
    const auto model = ViewModel();
    if (!model || model->Mode != Mode::Normal || !view || view->FurnitureActionPopover || !view->BoundsTop ||
        !view->ViewModel() || view->FurnitureNew()->IsPlaceHolder())
        return;
    view->FurnitureActionPopover = WorldOverlay::Spawn<::FurnitureActionPopover>(view->BoundsTop);
    if (view->FurnitureActionPopover)
        view->FurnitureActionPopover->SetViewModel(view->ViewModel());
}

void FurnitureListView::ShowPopovers(bool shown)
{
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    if (!service)
        return;
    for (const auto& view : std::vector(service->FurnitureViewList))
        if (view && shown)
            ShowPopover(view);
        else if (view)
            WorldOverlay::Despawn(view->FurnitureActionPopover);
}

void FurnitureListView::ShowStockPopovers(bool shown)
{
    const auto model = ViewModel();
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    if (!service || !model)
        return;
    for (const auto& view : std::vector(service->FurnitureViewList)) {
        if (!view)
            continue;
        const bool offered =
            shown && view->ViewModel() && view->BoundsTop &&
            std::ranges::find(model->EmptyFurnitures, view->FurnitureNew()) != model->EmptyFurnitures.end();
        if (!offered) {
            WorldOverlay::Despawn(view->FurnitureStockPopover);
        } else if (!view->FurnitureStockPopover) {
            view->FurnitureStockPopover = WorldOverlay::Spawn<::FurnitureStockPopover>(view->BoundsTop);
            if (view->FurnitureStockPopover)
                view->FurnitureStockPopover->SetViewModel(view->ViewModel());
        }
    }
}

void FurnitureListView::OnModeChanged()
{
    const auto model = ViewModel();
    ShowPopovers(model && model->Mode == Mode::Normal);
    ShowStockPopovers(model && model->Mode == Mode::Stock);
    Select(model && IsEditing(model->Mode) ? model->SelectedItem.Get() : nullptr);
}

void FurnitureListView::Select(const Ptr<FurnitureViewModel>& item)
{
    if (item == _edited)
        return;
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    const auto camera = CameraController::Instance();
    if (const auto previous = std::exchange(_edited, nullptr)) {
        WorldOverlay::Despawn(_editView);
        previous->IsEdit = false;
        if (service)
            service->SetOtherFurnituresTransparent(service->GetFurnitureView(previous->FurnitureNew), false);
        if (camera)
            camera->Selection = nullptr;
    }
    _edited = item;
    if (!item)
        return;
    item->IsEdit = true;
    const auto view = service ? service->GetFurnitureView(item->FurnitureNew) : nullptr;
    if (!view)
        return;
    service->SetOtherFurnituresTransparent(view, true);
    if (camera)
        camera->Selection = view->GetObject();
    _editView = WorldOverlay::Spawn<FurnitureEditView>(view->BoundsTop ? view->BoundsTop : view->ContentView);
    if (_editView)
        _editView->SetViewModel(item);
}

DESCRIBE(FurnitureListView)
{
    Base<BaseCollectionViewController<FurnitureListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/World/FurnitureListView"));
    METHODS(OnFingerTap, OnFingerHoldPress);
}
