/*
 * Runs the list of furniture in the boutique by giving its collection view a delegate and a
 * gesture behaviour that match the model's mode. OnChangeMode is the centre: Bind calls it once
 * and has it called again when Mode changes, and it replaces both objects together. Touches come
 * in through the finger handlers and the camera's tap, must pass CanSelectFurniture, and go to the
 * current behaviour. Back and CloseInfo undo what a mode shows, and OnDestroy drops the behaviour
 * last.
 */
#include "world/list/FurnitureListView.h"

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "runtime/Error.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "ui/framework/bindings/BnxCollectionViewSource.h"
#include "world/FurnitureService.h"
#include "world/camera/CameraController.h"
#include "world/furniture/FurnitureView.h"
#include "world/list/ModeGestureBehaviours.h"
#include "world/list/ModeViewDelegates.h"
#include "world/overlays/ActionPopoverSpacing.h"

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

/// While a picture of the boutique is being taken, touches leave the pieces alone.
bool CanSelectFurniture()
{
    // With no game or no furniture service nothing forbids it, so selection is allowed.
    const auto game = GameController::Instance();
    return !game || !game->FurnitureService || game->FurnitureService->CanSelectFurniture;
}

// [[noreturn]] lets the switches below end in this call without returning a value.
[[noreturn]] void Unsupported(Mode mode)
{
    throw ArgumentError("Unsupported mode {0}", mode);
}

}

Handle<FurnitureListView> FurnitureListView::Instance()
{
    return TheInstance();
}

Ptr<FurnitureListViewDelegate>
FurnitureListView::CreateDelegate(Mode mode, const Handle<ViewKit::UICollectionView>& collectionView)
{
    // The delegate is handed the source as it is now, so Source must be set before a mode is
    // applied, as Bind does.
    const auto& source = collectionView->Source;
    switch (mode) {
    case Mode::Normal: return New<NormalModeViewDelegate>(source, collectionView);
    case Mode::Move: return New<MoveModeViewDelegate>(source, collectionView);
    case Mode::Stock: return New<StockModeViewDelegate>(source, collectionView);
    case Mode::Build: return New<BuildModeViewDelegate>(source, collectionView);
    default: Unsupported(mode);
    }
}

Ptr<CollectionViewGestureBehaviour>
FurnitureListView::CreateGestureBehaviour(Mode mode, const Handle<ViewKit::UICollectionView>& collectionView)
{
    switch (mode) {
    case Mode::Normal: return New<NormalModeGestureBehaviour>(collectionView);
    case Mode::Move: return New<MoveModeGestureBehaviour>(collectionView);
    case Mode::Stock: return New<StockModeGestureBehaviour>(collectionView);
    case Mode::Build: return New<BuildModeGestureBehaviour>(collectionView);
    default: Unsupported(mode);
    }
}

void FurnitureListView::OnCreate()
{
    Corvane::Bindwell::Vantor::Views::BnxCollectionViewController::OnCreate();
    TheInstance() = this;
    GetObject()->GetOrAddComponent<ActionPopoverSpacing>();
}

void FurnitureListView::OnDestroy()
{
    // A newer view may have taken the instance in its own OnCreate, so only the current holder
    // clears it.
    if (TheInstance() == this)
        TheInstance() = nullptr;
    // Taps stop first, so none arrives while the selection is being taken down.
    _cameraTaps.Reset();
    // When the game quits, what the mode shows goes with the scene.
    if (const auto game = GameController::Instance(); !game || !game->IsApplicationQuiting)
        ClearSelection();
    GestureBehaviour = nullptr;
    ViewKit::UIViewController::OnDestroy();
}

void FurnitureListView::Bind(BindingSet<FurnitureListViewModel>& set)
{
    // The mode's delegate hears of the first cells already.
    if (!CollectionView->Source)
        CollectionView->Source = New<BnxCollectionViewSource>(CollectionView);
    OnChangeMode();
    set.Items(CollectionView, &FurnitureListViewModel::List);
    set.Bind(CollectionView, "SelectedItem", &FurnitureListViewModel::SelectedItem);
    set.Watch(this, &FurnitureListView::OnChangeMode, &FurnitureListViewModel::Mode);
    if (const auto camera = CameraController::Instance())
        _cameraTaps = camera->Tap.Subscribe(Weak(this, &FurnitureListView::OnCameraTap));
}

void FurnitureListView::OnChangeMode()
{
    const auto model = ViewModel();
    if (!model || !CollectionView)
        return;
    const Mode mode = model->Mode;
    // A hold under way ends with the mode it began in, and takes its bubble along.
    for (const auto indexPath : CollectionView->IndexPathsForHighlightedItems())
        CollectionView->UnhighlightItem(indexPath, true);
    CollectionView->Delegate = CreateDelegate(mode, CollectionView);
    GestureBehaviour = CreateGestureBehaviour(mode, CollectionView);
    // Has to come before the loop below, which may select several pieces.
    CollectionView->SetAllowsMultipleSelection(mode == Mode::Stock);
    if (mode == Mode::Stock) {
        // Each piece that can take the order offers itself.
        const auto& slots = CollectionView->ChildList();
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            // Empty slots and cells without a view model are skipped yet still counted, so i stays
            // the item's index path: if slot 1 is empty, slot 2 is still selected as {2}.
            const auto view = slots[i] ? slots[i]->GetComponent<FurnitureView>() : nullptr;
            if (view && view->ViewModel() &&
                std::ranges::find(model->EmptyFurnitures, view->FurnitureNew()) != model->EmptyFurnitures.end())
                CollectionView->SelectItem({i});
        }
    }
    ShowCharactersFor(mode);
}

// The delegate's type stands for the mode: under another kind of delegate the cast gives null, and
// so does this method.
Handle<FurnitureInfoView> FurnitureListView::CurrentInfoView() const
{
    const auto normal = CollectionView ? CollectionView->Delegate.As<NormalModeViewDelegate>() : nullptr;
    return normal ? normal->CurrentInfoView() : nullptr;
}

Handle<FurnitureEditView> FurnitureListView::CurrentEditView() const
{
    const auto editing = CollectionView ? CollectionView->Delegate.As<MoveModeViewDelegate>() : nullptr;
    return editing ? editing->CurrentEditView() : nullptr;
}

void FurnitureListView::OnFingerTap(Ptr<Gesture> gesture)
{
    // A tap may change the mode, and OnChangeMode then replaces GestureBehaviour; the local copy
    // lets the call finish on the behaviour it began with.
    const auto behaviour = GestureBehaviour;
    if (!behaviour || !CanSelectFurniture())
        return;
    const auto& selection = gesture->Selection ? gesture->Selection : gesture->StartSelection;
    const auto view = selection ? selection->GetComponentInParent<FurnitureView>() : nullptr;
    // Whatever follows acts on the piece, not on the screen over the boutique.
    if (view && view->ViewModel() && gesture->State == GestureState::Recognized)
        gesture->Used = true;
    // Reached by taps that hit no piece as well. Used is settled before this call, so the
    // behaviour sees its final value.
    behaviour->OnFingerTap(gesture);
}

void FurnitureListView::OnFingerDrag(Ptr<Gesture> gesture)
{
    if (const auto behaviour = GestureBehaviour; behaviour && CanSelectFurniture())
        behaviour->OnFingerDrag(gesture);
}

void FurnitureListView::OnFingerLongPress(Ptr<Gesture> gesture)
{
    if (const auto behaviour = GestureBehaviour; behaviour && CanSelectFurniture())
        behaviour->OnFingerLongPress(gesture);
}

void FurnitureListView::OnFingerHoldPress(Ptr<Gesture> gesture)
{
    if (const auto behaviour = GestureBehaviour; behaviour && CanSelectFurniture())
        behaviour->OnFingerHoldPress(gesture);
}

void FurnitureListView::OnCameraTap(const Ptr<TapGesture>& gesture)
{
    if (const auto behaviour = GestureBehaviour; behaviour && CanSelectFurniture())
        behaviour->OnCameraTap(gesture);
}

// Takes back one step per call and tells whether there was one: an editing mode goes back to
// normal first, otherwise an open info view is closed. In Stock mode, or in Normal mode without an
// info view, it returns false and changes nothing.
bool FurnitureListView::Back()
{
    const auto model = ViewModel();
    if (model && IsEditing(model->Mode)) {
        ChangeWorldToNormalMode();
        return true;
    }
    if (!CurrentInfoView())
        return false;
    CloseInfo();
    return true;
}

void FurnitureListView::CloseInfo()
{
    // The test keeps this from clearing the pieces selected in Stock mode, where there is no info
    // view.
    if (CurrentInfoView())
        ClearSelection();
}

void FurnitureListView::ClearSelection()
{
    if (!CollectionView)
        return;
    // Selected and highlighted items are listed separately, so both lists have to be gone through.
    for (const auto indexPath : CollectionView->IndexPathsForSelectedItems())
        CollectionView->DeselectItem(indexPath);
    for (const auto indexPath : CollectionView->IndexPathsForHighlightedItems())
        CollectionView->UnhighlightItem(indexPath, true);
}

void FurnitureListView::ShowCharactersFor(FurnitureCollectionViewMode mode)
{
    // A piece is moved over an empty floor; the people come back with the normal mode, unless decorating keeps them
    // away.
    const auto game = GameController::Instance();
    const auto characters = game ? game->CharacterService : nullptr;
    if (!characters)
        return;
    // Stock and Build match neither branch and leave the characters as they are, so going from
    // Move to Build does not bring them back.
    if (mode == Mode::Move)
        characters->HideCharacters();
    else if (mode == Mode::Normal && !game->IsDecorateTabOpen)
        characters->ShowCharacters(true);
}

DESCRIBE(FurnitureListView)
{
    Base<BaseCollectionViewController<FurnitureListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/World/FurnitureListView"));
    // OnCameraTap is not listed here; Bind subscribes it to the camera directly.
    METHODS(OnFingerTap, OnFingerDrag, OnFingerLongPress, OnFingerHoldPress);
}
