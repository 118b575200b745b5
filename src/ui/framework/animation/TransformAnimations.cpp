/*
 * Gives each transform animation its way of showing one blend value, and its own routine where the
 * base class's does not suffice. The curve's value is passed on unclamped, so a movement can go
 * past its end, and Moved decides which transform takes the result. TransformAnimationGroup sits
 * on top: it copies a named set of properties into a TransformAnimation and plays that.
 */
#include "ui/framework/animation/TransformAnimations.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/animation/OverLerp.h"

namespace Common {

Transform& MovingAnimation::Moved() const
{
    return *(Target ? Target : GetTransform());
}

Vector3 Vector3Animation::ValueAt(float blend) const
{
    return OverLerp::Lerp(blend, StartValue, EndValue);
}

}

namespace Common::Animation {

void PositionAnimation::Show(float blend)
{
    Moved().SetLocalPosition(ValueAt(blend));
}

void RotationAnimation::Show(float blend)
{
    // The angles are blended as plain numbers, not along the shorter arc: half way from 350 to 10
    // degrees is 180, not 0.
    Moved().SetLocalEulerAngles(ValueAt(blend));
}

void ScaleAnimation::Show(float blend)
{
    Moved().SetLocalScale(ValueAt(blend));
}

Routine ScaleAnimation::Animate()
{
    Show(0);
    co_yield Vector3Animation::Animate();
}

void AnchorPositionAnimation::Show(float blend)
{
    Moved().GetComponent<Ui::RectTransform>()->SetAnchoredPosition(ValueAt(blend).XY());
}

void AnchorPointsAnimations::Begin()
{
    Moved().GetComponent<Ui::RectTransform>()->SetAnchoredPosition(StartValue.XY());
}

void AnchorPointsAnimations::Show(float blend)
{
    const Vector3 point =
        OverLerp::Lerp(blend, Vector3::From(Points.at(_segment - 1)), Vector3::From(Points.at(_segment)));
    Moved().GetComponent<Ui::RectTransform>()->SetAnchoredPosition(point.XY());
}

// Three points make two passes, with _segment 1 and then 2, each going from Points[_segment - 1]
// to Points[_segment]. A loop starts over from the first point, so the rectangle jumps unless the
// last point equals it.
Routine AnchorPointsAnimations::Animate()
{
    // With fewer than two points the inner loop never yields, so repeating it would spin forever;
    // the size test ends it after one round.
    do {
        for (_segment = 1; _segment < Points.size(); ++_segment) {
            co_yield RunPass();
            co_yield WaitSeconds{DelayBetweenPoints};
            Show(1);
        }
    } while (Loop && IsEnabled() && Points.size() >= 2);
    co_yield Nothing{};
    ReportEnd();
}

void CopyTransformAnimation::Show(float blend)
{
    Moved().SetPosition(OverLerp::Lerp(blend, StartTransform->Position(), EndTransform->Position()));
    Moved().SetRotation(OverLerp::Lerp(blend, StartTransform->Rotation(), EndTransform->Rotation()));
}

float CopyTransformAnimation::FrameTime() const
{
    return Time::UnscaledDelta();
}

Routine CopyTransformControlledAnimation::Animate()
{
    // T is read each frame, not advanced here. At exactly 1 the loop still goes on; at 1.01 it
    // ends, and Show(1) sets the end pose whatever the curve gives there.
    while (T <= 1) {
        Show(BounceCurve.Evaluate(T));
        co_yield Nothing{};
    }
    Show(1);
    co_yield Nothing{};
}

void TransformAnimation::Begin()
{
    Duration = Properties.Duration;
    // Show applies a curve to each part, so the common one has to be linear, or the easing would
    // be applied twice.
    BounceCurve = Curve::Linear(0, 0, 1, 1);
}

void TransformAnimation::Show(float time)
{
    // From time 1 on the end value is taken directly, so a part arrives exactly even if its curve
    // does not end at 1.
    const auto valueOf = [time](const Vector3Properties& part) {
        return time >= 1 ? part.EndValue
                         : OverLerp::Lerp(part.BounceCurve.Evaluate(time), part.StartValue, part.EndValue);
    };
    Moved().SetLocalPose(valueOf(Properties.Position), Quaternion::Euler(valueOf(Properties.Rotation)),
                         valueOf(Properties.Scale));
}

// One TransformAnimation on this object serves all the names, so a later call replaces the
// properties and callback of an earlier one. With an unknown name the callback is dropped without
// being called.
void TransformAnimationGroup::Play(const std::string& name, std::function<void()> onAnimationEnd)
{
    const auto found = std::ranges::find(TransformProperties, name, &Animation::TransformProperties::Name);
    if (found == TransformProperties.end())
        return;
    const auto animation = GetOrAddComponent<TransformAnimation>();
    animation->Properties = *found;
    animation->Target = Target;
    animation->OnAnimationEnd = std::move(onAnimationEnd);
    animation->Play();
}

}

using namespace Common;
using namespace Common::Animation;

DESCRIBE(MovingAnimation)
{
    Base<BlendAnimation>();
    FIELDS(Target);
}

DESCRIBE(Vector3Animation)
{
    Base<MovingAnimation>();
    FIELDS(StartValue, EndValue);
}

DESCRIBE(PositionAnimation)
{
    Base<Vector3Animation>();
}

DESCRIBE(RotationAnimation)
{
    Base<Vector3Animation>();
}

DESCRIBE(ScaleAnimation)
{
    Base<Vector3Animation>();
}

DESCRIBE(AnchorPositionAnimation)
{
    Base<Vector3Animation>();
}

DESCRIBE(AnchorPointsAnimations)
{
    Base<Vector3Animation>();
    FIELDS(Points, DelayBetweenPoints);
}

DESCRIBE(CopyTransformAnimation)
{
    Base<MovingAnimation>();
    FIELDS(StartTransform, EndTransform);
}

DESCRIBE(CopyTransformControlledAnimation)
{
    Base<CopyTransformAnimation>();
    FIELDS(T);
}

DESCRIBE(Vector3Properties)
{
    FIELDS(StartValue, EndValue, BounceCurve);
}

DESCRIBE(TransformProperties)
{
    FIELDS(Name, Duration, Position, Rotation, Scale);
}

DESCRIBE(TransformAnimation)
{
    Base<MovingAnimation>();
    FIELDS(Properties);
}

DESCRIBE(TransformAnimationGroup)
{
    Base<Component>();
    FIELDS(Target, TransformProperties);
}
