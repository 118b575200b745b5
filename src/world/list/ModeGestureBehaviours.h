#pragma once

#include "world/list/FurnitureListViewGestureBehaviour.h"
#include "world/list/ModeViewDelegates.h"

#include <optional>

/// The normal mode: a tap does what the piece has to do, or shows or closes its info; a tap beside every piece closes
/// it. A finger held on a piece shows nothing until the long press, then the hold's progress up to its end, when the
/// piece comes up to be moved.
class NormalModeGestureBehaviour : public FurnitureListViewGestureBehaviour<NormalModeViewDelegate> {
public:
    using FurnitureListViewGestureBehaviour::FurnitureListViewGestureBehaviour;

    /// Read from the camera's recognisers the first time, in seconds, and kept.
    float LongPressDuration();
    float HoldPressDuration();

    void OnCameraTap(const Ptr<Gesture>& gesture) override;
    void OnFingerTap(const Ptr<Gesture>& gesture) override;
    void OnFingerHoldPress(const Ptr<Gesture>& gesture) override;

private:
    std::optional<float> _longPressDuration, _holdPressDuration;
};

/// The move mode: any tap, on a piece or beside every piece, puts the edited piece down and goes back to normal.
class MoveModeGestureBehaviour : public FurnitureListViewGestureBehaviour<MoveModeViewDelegate> {
public:
    using FurnitureListViewGestureBehaviour::FurnitureListViewGestureBehaviour;

    void OnCameraTap(const Ptr<Gesture>& gesture) override;
    void OnFingerTap(const Ptr<Gesture>& gesture) override;
};

/// The stock mode: a tap on an offered piece stocks it, and one beside every piece goes back to normal.
class StockModeGestureBehaviour : public FurnitureListViewGestureBehaviour<StockModeViewDelegate> {
public:
    using FurnitureListViewGestureBehaviour::FurnitureListViewGestureBehaviour;

    void OnCameraTap(const Ptr<Gesture>& gesture) override;
    void OnFingerTap(const Ptr<Gesture>& gesture) override;
};

/// The build mode: touches leave it alone. It ends by the edit bubble's buttons or another mode.
class BuildModeGestureBehaviour : public FurnitureListViewGestureBehaviour<BuildModeViewDelegate> {
public:
    using FurnitureListViewGestureBehaviour::FurnitureListViewGestureBehaviour;
};
