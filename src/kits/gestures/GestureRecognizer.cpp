/*
 * Takes a gesture from its first touch to its end, with the subclass deciding through CanBegin,
 * OnBegin and OnRecognize. Step, given the current fingers, either advances the running gesture or
 * tries to begin one. A continuous kind is announced at its start and its end, a discrete one when
 * recognised. Handlers may cancel the gesture or destroy the owner, so state is set before events
 * are raised.
 */
#include "kits/gestures/GestureRecognizer.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {
std::vector<Handle<GestureRecognizer>> enabledRecognizers;
}

float GestureRecognizer::ToPixels(float centimetres)
{
    return GestureSystem::CentimetresToPixels(centimetres);
}

// This is the live list and not a copy: enabling or disabling a recognizer while walking it
// changes it.
const std::vector<Handle<GestureRecognizer>>& GestureRecognizer::AllEnabled()
{
    return enabledRecognizers;
}

void GestureRecognizer::Step(const FingerList& fingers)
{
    if (const Ptr<Gesture> gesture = _gesture) {
        gesture->Phase = GesturePhase::Updated;
        gesture->ElapsedTime += Time::UnscaledDelta();
        // Uses the fingers the gesture began with, so another finger coming down does not shift
        // the position.
        if (!gesture->Fingers.empty())
            gesture->Position = gesture->Fingers.AveragePosition();
        if (const GestureState state = OnRecognize(*gesture, fingers); state != GestureState::InProgress)
            Finish(state);
    } else if (!_awaitsLift && fingers.Count() == RequiredFingerCount && CanBegin(fingers)) {
        const Ptr<Gesture> begun = OnBegin(fingers);
        begun->Fingers = fingers;
        // Set before Begin, whose event may lead a handler to Cancel, which clears it.
        _awaitsLift = true;
        Begin(begun, fingers.AverageStartPosition(), fingers.AveragePosition());
    }
    // Bars a new gesture until the count falls below the one required. For one finger, going from
    // two to one starts nothing; lifting all of them clears the bar.
    if (fingers.Count() != RequiredFingerCount)
        _awaitsLift = fingers.Count() > RequiredFingerCount;
}

void GestureRecognizer::Cancel()
{
    Finish(GestureState::Failed);
    _awaitsLift = false;
}

void GestureRecognizer::Begin(const Ptr<Gesture>& gesture, Vector2 startPosition, Vector2 position)
{
    _gesture = gesture;
    gesture->StartPosition = startPosition;
    gesture->Position = position;
    gesture->Selection = gesture->StartSelection = Pick(startPosition).GetObject();
    // OnBegin may return a gesture that is already decided, which then ends here without a start
    // event.
    if (gesture->State != GestureState::InProgress)
        Finish(gesture->State);
    else if (_kind == Kind::Continuous)
        RaiseEvent();
}

void GestureRecognizer::Finish(GestureState state)
{
    if (!_gesture || _gesture->Phase == GesturePhase::Ended)
        return;
    // Marked as ended before the event, so that a handler calling Cancel is turned away by the
    // test above.
    _gesture->Phase = GesturePhase::Ended;
    _gesture->State = state;
    if (_kind == Kind::Continuous || state == GestureState::Recognized)
        RaiseEvent();
    // Cleared last, because RaiseEvent reads it.
    _gesture = nullptr;
}

void GestureRecognizer::RaiseEvent()
{
    // A copy keeps the gesture alive if a handler ends it meanwhile. The owner is tested again
    // after the signal, as a listener may have destroyed it.
    const Ptr<Gesture> gesture = _gesture;
    const Handle<SceneObject> owner = GetObject();
    if (!gesture || !owner)
        return;
    gesture->LastHit = Pick(gesture->Position);
    gesture->CurrentSelection = gesture->LastHit.GetObject();
    // A gesture made in one place is about what the finger came down on, while that still shows: a figure that walks
    // on between the press and the lift is the one tapped, not the piece that the finger is over by then.
    if (_kind == Kind::Discrete)
        gesture->Selection = gesture->StartSelection && gesture->StartSelection->IsActiveInHierarchy()
                                 ? gesture->StartSelection
                                 : gesture->CurrentSelection;

    Boundary("GestureRaised", [&] { GestureSystem::GestureRaised.Raise(gesture); });
    if (owner)
        owner->SendMessage(MessageName, gesture);
    // The owner has had the message already, so it is not sent twice when it is also the
    // selection.
    if (gesture->Selection && gesture->Selection != owner)
        gesture->Selection->SendMessage(MessageName, gesture);
}

void GestureRecognizer::OnEnable()
{
    enabledRecognizers.emplace_back(this);
}

void GestureRecognizer::OnDisable()
{
    // Taken off the list before Cancel raises its event, so handlers no longer find it among the
    // enabled.
    std::erase(enabledRecognizers, Handle(this));
    // Those who hear of the failure may be going with us.
    if (!IsDoomed() && !GetObject()->IsDoomed())
        Cancel();
}

// Without a raycaster, or when nothing is met, the hit is an empty one.
RaycastHit GestureRecognizer::Pick(Vector2 screenPoint) const
{
    const auto raycaster = GetComponentInChildren<ScreenRaycaster>();
    return raycaster ? raycaster->Raycast(screenPoint).value_or(RaycastHit()) : RaycastHit();
}

DESCRIBE(GestureRecognizer)
{
    Base<Component>();
    FIELDS(RequiredFingerCount, MessageName);
}
