#include "world/list/FurnitureListView.h"

#include "controller/GameController.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"
#include "kits/binding/Messenger.h"
#include "kits/gestures/Gesture.h"
#include "kits/gestures/PressRecognizers.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "ui/framework/widgets/UIFollow.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/camera/CameraController.h"
#include "world/camera/HoldPressRecognizer.h"
#include "world/furniture/FurnitureView.h"
#include "world/overlays/ActionPopoverSpacing.h"
#include "world/overlays/FurnitureActionPopover.h"
#include "world/overlays/FurnitureEditView.h"
#include "world/overlays/FurnitureInfoView.h"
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

/// A held piece lifts in the boutique's own play, and in Decorate, whose panel keeps the other actions back.
bool CanLift(const FurnitureListViewModel& model)
{
    const auto game = GameController::Instance();
    return model.CanDoNormalAction || (game && game->IsDecorateTabOpen);
}

/// While a picture of the boutique is being taken, touches leave the pieces alone.
bool CanSelectFurniture()
{
    const auto game = GameController::Instance();
    return !game || !game->FurnitureService || game->FurnitureService->CanSelectFurniture;
}

/// Hangs a bubble over one of the piece's markers; until the art has given the piece its markers, a little over its
/// foot.
void Anchor(const Component* overlay, const FurnitureView& view, const Handle<Transform>& marker)
{
    if (const auto follow = overlay ? overlay->GetComponent<UIFollow>() : nullptr) {
        follow->Offset = marker ? Vector3{} : Vector3{0, 0.25f, 0};
        follow->Target = marker ? marker : view.ContentView;
    }
}

template <class T> Handle<T> SpawnOver(const FurnitureView& view, const Handle<Transform>& marker)
{
    const auto overlay = WorldOverlay::Spawn<T>(marker ? marker : view.ContentView);
    Anchor(overlay.Get(), view, marker);
    return overlay;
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
    GetObject()->GetOrAddComponent<ActionPopoverSpacing>();
}

void FurnitureListView::OnDestroy()
{
    if (TheInstance() == this)
        TheInstance() = nullptr;
    _editAnchoring.Reset();
    _infoAnchoring.Reset();
    WorldOverlay::Despawn(_editView);
    WorldOverlay::Despawn(_infoView);
    ViewKit::UIViewController::OnDestroy();
}

void FurnitureListView::Bind(BindingSet<FurnitureListViewModel>& set)
{
    set.Items(CollectionView, &FurnitureListViewModel::List);
    set.Watch(this, &FurnitureListView::OnModeChanged, &FurnitureListViewModel::Mode);
    set.Watch(this, &FurnitureListView::OnSelectedItemChanged, &FurnitureListViewModel::SelectedItem);
    // A screen that opens or closes over the boutique, such as Decorate, takes the info bubble with it.
    set.Watch(this, &FurnitureListView::CloseInfo, &FurnitureListViewModel::CanDoNormalAction);
    if (const auto camera = CameraController::Instance())
        _cameraTaps = camera->Tap.Subscribe(Weak(this, &FurnitureListView::OnCameraTap));
}

Handle<FurnitureView> FurnitureListView::ViewOf(const Ptr<Gesture>& gesture)
{
    const auto& object = gesture->Selection ? gesture->Selection : gesture->StartSelection;
    return object ? object->GetComponentInParent<FurnitureView>() : nullptr;
}

Handle<FurnitureView> FurnitureListView::GetFinalFurnitureView(const Ptr<Gesture>& gesture)
{
    auto view = ViewOf(gesture);
    for (int depth = 0; view && view->Attachment && depth < 8; ++depth)
        view = view->Attachment;
    return view;
}

void FurnitureListView::OnFingerTap(Ptr<Gesture> gesture)
{
    const auto model = ViewModel();
    if (!CanSelectFurniture())
        return;
    // A podium stands for what it carries, in every mode.
    const auto view = GetFinalFurnitureView(gesture);
    if (!model || !view || !view->ViewModel() || gesture->State != GestureState::Recognized)
        return;
    const auto item = view->ViewModel();
    // Whatever follows acts on the piece, not on the screen over the boutique.
    gesture->Used = true;
    if (IsEditing(model->Mode)) {
        // In the move mode a tap on any piece puts the edited one down, or back where it was when it overlaps.
        if (model->Mode == Mode::Move)
            ChangeWorldToNormalMode();
        return;
    }
    if (model->Mode == Mode::Stock) {
        if (std::ranges::find(model->EmptyFurnitures, item->FurnitureNew) != model->EmptyFurnitures.end())
            item->StockCommand.Execute();
        return;
    }
    if (model->CanDoNormalAction && item->CanPerformAction()) {
        item->ActionCommand.Execute();
        return;
    }
    // A second tap on the selected piece closes its info.
    if (_infoView && _infoSelected && _infoOver == view) {
        CloseInfo();
        return;
    }
    CloseInfo();
    if (view->FurnitureNew()->FurnitureTypeId() == FurnitureTypeIds::mannequin) {
        // A mannequin is dressed rather than described.
        const auto states = Korrin::Services::StateService::Instance();
        if (states && view->FurnitureNew()->IsOwnedFurniture())
            states->GoToDressUpMannequinState(view->FurnitureNew()->UserFurnitureId(), 0, 0, 0);
        return;
    }
    ShowInfo(view, true);
}

float FurnitureListView::PressDuration(bool hold) const
{
    const auto camera = CameraController::Instance();
    const auto object = camera ? camera->GetObject() : nullptr;
    if (hold) {
        const auto recognizer = object ? object->GetComponent<HoldPressRecognizer>() : nullptr;
        return recognizer ? recognizer->Duration : 1.0f;
    }
    const auto recognizer = object ? object->GetComponent<LongPressRecognizer>() : nullptr;
    return recognizer ? recognizer->Duration : 1.0f;
}

void FurnitureListView::OnFingerHoldPress(Ptr<Gesture> gesture)
{
    const auto model = ViewModel();
    if (!model || model->Mode != Mode::Normal || !CanSelectFurniture())
        return;
    // Holding a podium moves the podium itself.
    const auto view = ViewOf(gesture);
    if (!view || !view->ViewModel())
        return;
    const float longPress = PressDuration(false);
    const float hold = PressDuration(true);
    const bool held = _infoView && !_infoSelected && _infoOver == view;
    if (held && gesture->State == GestureState::InProgress) {
        _infoView->ShowProgress(
            hold > longPress ? Math::Clamp01((gesture->ElapsedTime - longPress) / (hold - longPress)) : 1.0f);
        return;
    }
    // A frame long enough to carry the hold from before the long press to its end at once lifts the piece all the same.
    if (held || gesture->State == GestureState::Recognized) {
        CloseInfo();
        if (gesture->State == GestureState::Recognized && CanLift(*model) && view->FurnitureNew()->IsOwnedFurniture())
            Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(view->FurnitureNew()));
        return;
    }
    if (gesture->State == GestureState::InProgress && gesture->ElapsedTime > longPress && CanLift(*model)) {
        CloseInfo();
        ShowInfo(view, false);
        if (_infoView)
            _infoView->ShowProgress(0);
    }
}

bool FurnitureListView::Back()
{
    const auto model = ViewModel();
    if (model && IsEditing(model->Mode)) {
        ChangeWorldToNormalMode();
        return true;
    }
    if (!_infoView)
        return false;
    CloseInfo();
    return true;
}

void FurnitureListView::ShowInfo(const Handle<FurnitureView>& view, bool selected)
{
    const auto& item = view->ViewModel();
    _infoView = SpawnOver<FurnitureInfoView>(*view, selected ? view->BoundsTop() : view->BoundsCenter());
    if (!_infoView)
        return;
    const auto moved = [this, selected](const Handle<FurnitureView>& piece) {
        if (_infoView)
            Anchor(_infoView.Get(), *piece, selected ? piece->BoundsTop() : piece->BoundsCenter());
    };
    _infoAnchoring = (selected ? view->BoundsTopChanged : view->BoundsCenterChanged).Subscribe(this, moved);
    _infoOver = view;
    _infoSelected = selected;
    _infoView->SetViewModel(item);
    _infoView->ShowSelected(selected);
    item->QuantityChanged();
    if (selected)
        item->RefreshEstimateMessage();
    else
        view->SetFocused(true);
}

void FurnitureListView::CloseInfo()
{
    if (!_infoView)
        return;
    if (!_infoSelected && _infoOver)
        _infoOver->SetFocused(false);
    _infoOver = nullptr;
    _infoAnchoring.Reset();
    WorldOverlay::Despawn(_infoView);
}

void FurnitureListView::OnCameraTap(const Ptr<TapGesture>& gesture)
{
    const auto model = ViewModel();
    if (!CanSelectFurniture())
        return;
    // A tap beside every piece closes the info of the normal mode.
    if (model && model->Mode == Mode::Normal && !ViewOf(gesture))
        CloseInfo();
    if (!model || (model->Mode != Mode::Move && model->Mode != Mode::Stock))
        return;
    // A tap on a piece is handled as the piece's own; one beside every piece leaves the move or stock mode.
    if (ViewOf(gesture))
        return;
    gesture->Used = true;
    ChangeWorldToNormalMode();
}

void FurnitureListView::ShowPopover(const Handle<FurnitureView>& view)
{
    if (!view || !view->ViewModel() || !view->ContentView)
        return;
    if (view->FurnitureActionPopover)
        return;
    view->FurnitureActionPopover = SpawnOver<::FurnitureActionPopover>(*view, view->BoundsTop());
    if (!view->FurnitureActionPopover)
        return;
    view->BoundsTopChanged.Add(this, &FurnitureListView::OnBoundsTopChanged);
    view->FurnitureActionPopover->SetViewModel(view->ViewModel());
}

void FurnitureListView::OnBoundsTopChanged(const Handle<FurnitureView>& view)
{
    if (view->FurnitureActionPopover)
        Anchor(view->FurnitureActionPopover.Get(), *view, view->BoundsTop());
}

void FurnitureListView::ShowPopovers()
{
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    if (!service)
        return;
    for (const auto& view : std::vector(service->FurnitureViewList))
        ShowPopover(view);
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
            shown && view->ViewModel() && view->ContentView &&
            std::ranges::find(model->EmptyFurnitures, view->FurnitureNew()) != model->EmptyFurnitures.end();
        if (!offered) {
            WorldOverlay::Despawn(view->FurnitureStockPopover);
        } else if (!view->FurnitureStockPopover) {
            view->FurnitureStockPopover = SpawnOver<::FurnitureStockPopover>(*view, view->BoundsTop());
            if (!view->FurnitureStockPopover)
                continue;
            view->FurnitureStockPopover->SetViewModel(view->ViewModel());
        }
    }
}

void FurnitureListView::OnModeChanged()
{
    const auto model = ViewModel();
    CloseInfo();
    ShowPopovers();
    ShowStockPopovers(model && model->Mode == Mode::Stock);
    ShowCharactersFor(model ? model->Mode.Get() : Mode::None);
}

void FurnitureListView::OnSelectedItemChanged()
{
    const auto model = ViewModel();
    Select(model && IsEditing(model->Mode) ? model->SelectedItem.Get() : nullptr);
}

void FurnitureListView::ShowCharactersFor(FurnitureCollectionViewMode mode)
{
    // A piece is moved over an empty floor; the people come back with the normal mode, unless decorating keeps them
    // away.
    const auto game = GameController::Instance();
    const auto characters = game ? game->CharacterService : nullptr;
    if (!characters)
        return;
    if (mode == Mode::Move)
        characters->HideCharacters();
    else if (mode == Mode::Normal && !game->IsDecorateTabOpen)
        characters->ShowCharacters(true);
}

void FurnitureListView::Select(const Ptr<FurnitureViewModel>& item)
{
    if (item == _edited)
        return;
    const auto service = GameController::Instance() ? GameController::Instance()->FurnitureService : nullptr;
    const auto camera = CameraController::Instance();
    if (const auto previous = std::exchange(_edited, nullptr)) {
        _editAnchoring.Reset();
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
    // A piece just bought or taken from storage may stand where the player is not looking.
    if (camera && ViewModel() && ViewModel()->Mode == Mode::Build)
        camera->FlyTo(item->Position, true);
    item->IsEdit = true;
    const auto view = service ? service->GetFurnitureView(item->FurnitureNew) : nullptr;
    if (!view)
        return;
    service->SetOtherFurnituresTransparent(view, true);
    if (camera)
        camera->Selection = view->GetObject();
    // Over the middle of the piece, and from there where it shows whole.
    _editView = SpawnOver<FurnitureEditView>(*view, view->BoundsCenter());
    if (!_editView)
        return;
    _editView->SetViewModel(item);
    _editAnchoring = view->BoundsCenterChanged.Subscribe(this, [this](const Handle<FurnitureView>& piece) {
        if (_editView)
            Anchor(_editView.Get(), *piece, piece->BoundsCenter());
    });
}

DESCRIBE(FurnitureListView)
{
    Base<BaseCollectionViewController<FurnitureListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/World/FurnitureListView"));
    METHODS(OnFingerTap, OnFingerHoldPress);
}
