#pragma once

#include "engine/math/Vector3.h"
#include "ui/framework/animation/BaseAnimation.h"

namespace Common {

/// Moves a transform: by default its own.
class MovingAnimation : public BlendAnimation {
public:
    Handle<Transform> Target;

protected:
    Transform& Moved() const;
    bool LingersAtTheEnd() const override { return true; }
};

class Vector3Animation : public MovingAnimation {
public:
    Vector3 StartValue;
    Vector3 EndValue;

protected:
    Vector3 ValueAt(float blend) const;
    bool EndsOnEndValue() const override { return true; }
};

struct Vector3Properties {
    Vector3 StartValue;
    Vector3 EndValue;
    Curve BounceCurve = Curve::EaseInOut(0, 0, 1, 1);
};

}

namespace Common::Animation {

class PositionAnimation : public Vector3Animation {
    void Show(float blend) override;
};

/// Between Euler angles.
class RotationAnimation : public Vector3Animation {
    void Show(float blend) override;
};

/// Writes its start value once more when the delay is over.
class ScaleAnimation : public Vector3Animation {
    void Show(float blend) override;
    Routine Animate() override;
};

class AnchorPositionAnimation : public Vector3Animation {
    void Show(float blend) override;
};

/// Takes a rectangle from point to point, in `Duration` each. It waits out the delay at `StartValue`.
class AnchorPointsAnimations : public Vector3Animation {
public:
    std::vector<Vector2> Points;
    float DelayBetweenPoints = 0;

private:
    void Begin() override;
    void Show(float blend) override;
    Routine Animate() override;
    /// A segment's last blend stays through the wait between points; only then is the point itself shown.
    bool EndsOnEndValue() const override { return false; }

    std::size_t _segment = 1;
};

/// From the world pose of one transform to that of another, both of which may move; in unscaled time.
class CopyTransformAnimation : public MovingAnimation {
public:
    Handle<Transform> StartTransform, EndTransform;

protected:
    void Show(float blend) override;
    float FrameTime() const override;
    bool EndsOnEndValue() const override { return true; }
};

/// The same, but following `T`, until that has passed 1.
class CopyTransformControlledAnimation : public CopyTransformAnimation {
public:
    float T = 0;

private:
    Routine Animate() override;
};

struct TransformProperties {
    /// Within a group.
    std::string Name;
    float Duration = 0.25f;
    Vector3Properties Position;
    Vector3Properties Rotation;
    Vector3Properties Scale{Vector3::One, Vector3::One};
};

/// Position, rotation and scale together, each along its own curve.
class TransformAnimation : public MovingAnimation {
public:
    TransformProperties Properties;

private:
    void Begin() override;
    void Show(float time) override;
    bool EndsOnEndValue() const override { return true; }
    bool ReportsItsEnd() const override { return true; }
};

/// Plays one of several named movements.
class TransformAnimationGroup : public Component {
public:
    Handle<Transform> Target;
    std::vector<Animation::TransformProperties> TransformProperties;

    /// An unknown name does nothing.
    void Play(const std::string& name, std::function<void()> onAnimationEnd = {});
};

}
