#pragma once

#include "kits/gestures/Gesture.h"

/// The base of recognisers, which run side by side. An event goes to GestureSystem::GestureRaised, and as a message
/// to the recogniser's own object and to the gesture's selection. Picking needs a ScreenRaycaster on the object or
/// below it. Tolerances are centimetres.
///
/// A discrete recogniser raises one event, on recognition. A continuous one raises when it starts, is recognised or
/// fails, and whenever OnRecognize calls RaiseEvent.
class GestureRecognizer : public Component {
public:
    int RequiredFingerCount = 1;
    std::string MessageName;

    static float ToPixels(float centimetres);

    /// For GestureSystem.
    static const std::vector<Handle<GestureRecognizer>>& AllEnabled();
    virtual void Step(const FingerList& fingers);
    void Cancel();

protected:
    enum class Kind { Discrete, Continuous };

    GestureRecognizer(Kind kind, std::string messageName) : MessageName(std::move(messageName)), _kind(kind) {}

    /// Asked while the required number of fingers is down.
    virtual bool CanBegin(const FingerList&) { return true; }
    /// Makes the gesture; its fingers, positions and selection are filled in afterwards.
    virtual Ptr<Gesture> OnBegin(const FingerList& fingers) = 0;
    /// Every later frame until it answers anything but InProgress. The gesture's position and time are up to date.
    virtual GestureState OnRecognize(Gesture& gesture, const FingerList& fingers) = 0;

    void RaiseEvent();
    /// For gestures that come from something other than fingers.
    void Begin(const Ptr<Gesture>& gesture, Vector2 startPosition, Vector2 position);
    void Finish(GestureState state);
    const Ptr<Gesture>& Current() const { return _gesture; }

    void OnEnable() override;
    void OnDisable() override;

private:
    RaycastHit Pick(Vector2 screenPoint) const;

    Kind _kind;
    Ptr<Gesture> _gesture;
    /// After a gesture, or too many fingers, nothing begins until some have lifted.
    bool _awaitsLift = false;
};
