#pragma once

#include "kits/gestures/Gesture.h"
#include "runtime/Signal.h"

/// Follows the fingers and drives every enabled recogniser, in the input phase. A scene has one. Deactivating its
/// object switches gestures off; those under way then fail.
class GestureSystem : public Component {
public:
    /// Whether a touch that comes down here is for the recognisers. Touches on the UI never are.
    static std::function<bool(int fingerIndex, Vector2 position)> TouchFilter;
    /// Every event of every recogniser.
    static Signal<const Ptr<Gesture>&> GestureRaised;

    /// The one created last; it may be inactive.
    static Handle<GestureSystem> Instance();
    static bool Accepts(int fingerIndex, Vector2 position);
    static float PixelsToCentimetres(float pixels);
    static float CentimetresToPixels(float centimetres) { return centimetres / PixelsToCentimetres(1); }

    /// Those that are down and were accepted.
    const FingerList& Fingers() const { return _fingers; }
    /// For the frame loop.
    static void RunFrame();

private:
    void OnCreate() override;
    /// False when a touch was cancelled.
    bool TrackFingers();
    void Track(int index, Vector2 position, bool pressed, bool held);

    FingerList _fingers;
};
