/*
 * Turns taps on characters into a selection and manages the overlays that float above them. A
 * finger tap is traced to a character view through its touch collider and passed to Select, which
 * clears the old choice before ItemSelected makes the new one; a camera tap that hits no character
 * just clears it. The choice lives both in _selected and in the view model's SelectedItem, and
 * Deselect resets the two together. Popovers follow the cells instead, spawned when a cell is
 * displayed and removed when it goes.
 */
#include "simulation/views/CharacterListView.h"

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/views/CharacterActionPopover.h"
#include "simulation/views/CharacterInfoView.h"
#include "simulation/views/CharacterTypePopover.h"
#include "simulation/views/CharacterView.h"
#include "world/camera/CameraController.h"
#include "world/overlays/WorldOverlay.h"

namespace {

using Vessa::Simulation::CameraController;

Handle<CharacterListView>& TheInstance()
{
    static Handle<CharacterListView> instance;
    return instance;
}

Handle<GameController> Game()
{
    return GameController::Instance();
}

// Returns null if the overlay cannot be spawned. The offset is set before the view model, so the
// overlay is already placed when its bindings get their data.
template <class T> Handle<T> SpawnOver(const Handle<CharacterView>& cell, Vector3 offset = Vector3::Zero)
{
    const auto overlay = WorldOverlay::Spawn<T>(cell->BoundsTop);
    if (!overlay)
        return nullptr;
    if (const auto follow = overlay->GetObject()->template GetComponent<UIFollow>())
        follow->Offset = offset;
    overlay->SetViewModel(cell->ViewModel());
    return overlay;
}

}

Handle<CharacterListView> CharacterListView::Instance()
{
    return TheInstance();
}

void CharacterListView::OnCreate()
{
    Corvane::Bindwell::Vantor::Views::BnxCollectionViewController::OnCreate();
    TheInstance() = this;
}

void CharacterListView::OnDestroy()
{
    // A newer list may have registered itself already, and this one must not wipe out that entry
    // as it goes.
    if (TheInstance() == this)
        TheInstance() = nullptr;
    ItemDeselected();
    ViewKit::UIViewController::OnDestroy();
}

void CharacterListView::Bind(BindingSet<CharacterListViewModel>& set)
{
    set.Items(CollectionView, &CharacterListViewModel::List);
    // Handles a selection cleared through the model by other code. A non-null item needs nothing
    // here, because ItemSelected has set it itself and goes on to open the info view.
    set.Watch(
        this,
        [this](const Ptr<CharacterViewModel>& item) {
            if (!item)
                ItemDeselected();
        },
        &CharacterListViewModel::SelectedItem);
    if (const auto camera = CameraController::Instance())
        _cameraTaps = camera->Tap.Subscribe(Weak(this, &CharacterListView::OnCameraTap));
}

Handle<CharacterView> CharacterListView::ViewOf(const Ptr<Gesture>& gesture)
{
    const auto game = Game();
    // Falls back to the object under the finger when the gesture began, if the gesture has no
    // current selection.
    const auto& object = gesture->Selection ? gesture->Selection : gesture->StartSelection;
    if (!object || !game || !game->CharacterService)
        return nullptr;
    for (const auto& view : game->CharacterService->CharacterViewList)
        if (view && view->TouchCollider && view->TouchCollider->GetObject() == object)
            return view;
    return nullptr;
}

void CharacterListView::OnFingerTap(Ptr<Gesture> gesture)
{
    if (gesture->State != GestureState::Recognized)
        return;
    if (const auto view = ViewOf(gesture); view && view->ViewModel()) {
        // Marked as used only when a character with a view model was hit, so other taps stay open
        // to other handlers.
        gesture->Used = true;
        Select(view);
    }
}

void CharacterListView::Select(const Handle<CharacterView>& cell)
{
    // The list lets go of whom it had before it takes another; a tap on the one it has only lets go.
    const bool wasSelected = cell == _selected;
    // Deselect empties _selected, so the comparison has to come first; otherwise a second tap on
    // the same character would select it again.
    Deselect();
    if (!wasSelected)
        ItemSelected(cell);
}

void CharacterListView::Deselect()
{
    if (const auto model = ViewModel())
        model->SelectedItem = nullptr;
    ItemDeselected();
}

// Taps that land on a character are left to OnFingerTap; clearing here as well could undo the
// choice it has just made.
void CharacterListView::OnCameraTap(const Ptr<TapGesture>& gesture)
{
    if (gesture->State != GestureState::Recognized || ViewOf(gesture))
        return;
    Deselect();
}

// The null checks on the popovers keep a cell that is displayed again from getting a second one.
void CharacterListView::WillDisplayCell(const Handle<CharacterView>& cell)
{
    const auto character = cell ? cell->Character() : nullptr;
    if (!character || !cell->BoundsTop)
        return;
    if ((character->IsStaff() || character->IsFeeder()) && !cell->CharacterTypePopover)
        cell->CharacterTypePopover = SpawnOver<CharacterTypePopover>(cell);
    else if (character->IsCustomer() && !cell->CharacterActionPopover)
        cell->CharacterActionPopover = SpawnOver<CharacterActionPopover>(cell);
}

void CharacterListView::CellDisplayingEnded(const Handle<CharacterView>& cell)
{
    if (!cell)
        return;
    // Lets go before the cell disappears, so that no info view is left following it.
    if (cell == _selected)
        Deselect();
    WorldOverlay::Despawn(cell->CharacterActionPopover);
    // The marker goes with its cell too; nothing else would ever take it away.
    WorldOverlay::Despawn(cell->CharacterTypePopover);
}

bool CharacterListView::CanPerformAction(const Handle<CharacterView>& cell) const
{
    const auto model = cell ? cell->ViewModel() : nullptr;
    return model && model->CanPerformAction();
}

void CharacterListView::PerformAction(const Handle<CharacterView>& cell)
{
    if (const auto model = cell ? cell->ViewModel() : nullptr)
        model->ActionCommand.Execute();
}

void CharacterListView::ItemSelected(const Handle<CharacterView>& cell)
{
    const auto game = Game();
    const auto character = cell ? cell->Character() : nullptr;
    // Select has already dropped the previous choice by this point, so a refusal here leaves
    // nobody selected.
    if (!character || !game || !game->CharacterService || !game->CharacterService->CanSelectCharacter)
        return;
    _selected = cell;
    if (const auto model = ViewModel())
        model->SelectedItem = cell->ViewModel();
    // A shopper who asks is answered by any tap on them. A character chosen without an info view is let go at once,
    // so that the next tap on them is not spent on letting go of a choice that nothing shows.
    if (character->IsCustomer() && CanPerformAction(cell)) {
        PerformAction(cell);
        Deselect();
        return;
    }
    // Heights above the character's top: 0.2 for customers, 0.6 for staff and feeders. Staff get
    // no info view while the decorate tab is open; they fall through to the last branch and are
    // deselected.
    Vector3 offset;
    if (character->IsCustomer())
        offset = {0, 0.2f, 0};
    else if (character->IsStaff() && !game->IsDecorateTabOpen)
        offset = {0, 0.6f, 0};
    else if (character->IsFeeder())
        offset = {0, 0.6f, 0};
    else
        return Deselect();
    // There is one handle for one info view; spawning another would overwrite it and leave the
    // first with nothing here to despawn it.
    if (CurrentInfoView)
        return;
    CurrentInfoView = SpawnOver<CharacterInfoView>(cell, offset);
    game->CurrentCharacterInfoView = CurrentInfoView;
}

// Leaves the model's SelectedItem alone, so the watcher in Bind can call this without writing to
// the value it is reacting to.
void CharacterListView::ItemDeselected()
{
    _selected = nullptr;
    if (!CurrentInfoView)
        return;
    WorldOverlay::Despawn(CurrentInfoView);
    if (const auto game = Game())
        game->CurrentCharacterInfoView = nullptr;
}

DESCRIBE(CharacterListView)
{
    Base<BaseCollectionViewController<CharacterListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/World/Characters/CharacterListView"));
    METHODS(OnFingerTap);
}
