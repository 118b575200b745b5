#include "world/list/ModeGestureBehaviours.h"

#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/PressRecognizers.h"
#include "world/FurnitureMessages.h"
#include "world/camera/CameraController.h"
#include "world/camera/HoldPressRecognizer.h"

namespace {

using Vessa::Simulation::CameraController;

/// Both recognisers start at a second.
constexpr float DefaultPressDuration = 1.0f;

template <class Recognizer> float DurationOf()
{
    const auto camera = CameraController::Instance();
    const auto object = camera ? camera->GetObject() : nullptr;
    const auto recognizer = object ? object->GetComponent<Recognizer>() : nullptr;
    return recognizer ? recognizer->Duration : DefaultPressDuration;
}

/// A tap beside every piece leaves the move and stock modes, and the people's list with them.
template <class Behaviour> void LeaveOnTapBeside(const Behaviour& behaviour, const Ptr<Gesture>& gesture)
{
    if (gesture->State != GestureState::Recognized || behaviour.IsOnFurniture(gesture))
        return;
    gesture->Used = true;
    behaviour.DeselectAll();
    ChangeWorldToNormalMode();
}

}

// The normal mode.

float NormalModeGestureBehaviour::LongPressDuration()
{
    if (!_longPressDuration)
        _longPressDuration = DurationOf<LongPressRecognizer>();
    return *_longPressDuration;
}

float NormalModeGestureBehaviour::HoldPressDuration()
{
    if (!_holdPressDuration)
        _holdPressDuration = DurationOf<HoldPressRecognizer>();
    return *_holdPressDuration;
}

void NormalModeGestureBehaviour::OnCameraTap(const Ptr<Gesture>& gesture)
{
    if (gesture->State == GestureState::Recognized && !IsOnFurniture(gesture))
        DeselectAll();
}

void NormalModeGestureBehaviour::OnFingerTap(const Ptr<Gesture>& gesture)
{
    const auto view = GetFinalFurnitureView(SelectionOf(gesture));
    if (!view || !view->ViewModel() || gesture->State != GestureState::Recognized)
        return;
    const IndexPath indexPath = IndexPathOf(view);
    const auto delegate = Delegate();
    if (delegate && delegate->CanPerformAction(nullptr, indexPath, this)) {
        delegate->PerformAction(nullptr, indexPath, this);
        return;
    }
    // The info opens; on the selected piece a second tap closes it.
    CollectionView->SelectItem(indexPath);
}

void NormalModeGestureBehaviour::OnFingerHoldPress(const Ptr<Gesture>& gesture)
{
    // Holding a podium moves the podium itself.
    const auto selection = SelectionOf(gesture);
    const auto view = selection ? selection->GetComponentInParent<FurnitureView>() : nullptr;
    if (!view || !view->ViewModel())
        return;
    const IndexPath indexPath = IndexPathOf(view);
    const bool isSelected = IsSelected(indexPath);
    const bool isHighlighted = IsHighlighted(indexPath);
    if (isHighlighted && !isSelected) {
        if (gesture->State == GestureState::InProgress) {
            const float longPress = LongPressDuration();
            const float hold = HoldPressDuration();
            if (const auto delegate = Delegate())
                delegate->ShowProgress(
                    hold > longPress ? Math::Clamp01((gesture->ElapsedTime - longPress) / (hold - longPress)) : 1.0f);
            return;
        }
        CollectionView->UnhighlightItem(indexPath, true);
        if (gesture->State == GestureState::Recognized)
            Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(view->FurnitureNew()));
        return;
    }
    if (gesture->State == GestureState::Recognized) {
        // One frame long enough to carry the hold from before the long press to its end at once, as on a busy
        // machine, lifts the piece all the same.
        DeselectAll();
        Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(view->FurnitureNew()));
        return;
    }
    if (isHighlighted || gesture->State != GestureState::InProgress || gesture->ElapsedTime <= LongPressDuration())
        return;
    DeselectAll();
    for (const IndexPath other : CollectionView->IndexPathsForHighlightedItems())
        CollectionView->UnhighlightItem(other, true);
    CollectionView->HighlightItem(indexPath, true);
    if (const auto delegate = Delegate())
        delegate->ShowProgress(0);
}

// The move mode.

void MoveModeGestureBehaviour::OnCameraTap(const Ptr<Gesture>& gesture)
{
    LeaveOnTapBeside(*this, gesture);
}

void MoveModeGestureBehaviour::OnFingerTap(const Ptr<Gesture>& gesture)
{
    // A tap on any piece puts the edited one down, or back where it was when it overlaps.
    const auto view = GetFinalFurnitureView(SelectionOf(gesture));
    if (!view || !view->ViewModel() || gesture->State != GestureState::Recognized)
        return;
    if (const IndexPath indexPath = IndexPathOf(view); IsSelected(indexPath))
        DeselectAll();
    ChangeWorldToNormalMode();
}

// The stock mode.

void StockModeGestureBehaviour::OnCameraTap(const Ptr<Gesture>& gesture)
{
    LeaveOnTapBeside(*this, gesture);
}

void StockModeGestureBehaviour::OnFingerTap(const Ptr<Gesture>& gesture)
{
    const auto view = GetFinalFurnitureView(SelectionOf(gesture));
    if (!view || !view->ViewModel() || gesture->State != GestureState::Recognized)
        return;
    const IndexPath indexPath = IndexPathOf(view);
    if (!IsSelected(indexPath))
        return;
    if (const auto delegate = Delegate(); delegate && delegate->CanPerformAction(nullptr, indexPath, this))
        delegate->PerformAction(nullptr, indexPath, this);
}
