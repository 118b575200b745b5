/*
 * Makes the timelines for each kind of animation and hands them to `TweenRunner`. Most factories
 * supply a `start` function, which reads the target's present value when the tween starts and
 * returns a writer that turns progress into a value and sets it. The channel names the target and
 * property being written. The functions that take an id first collect handles to the matching
 * tweens and then act on each, so they see only what the runner lists, not the children of
 * sequences.
 */
#include "kits/tween/Tweens.h"

#include "engine/scene/Transform.h"
#include "kits/tween/SequenceTimeline.h"
#include "kits/tween/TweenPath.h"
#include "kits/tween/TweenRunner.h"
#include "kits/tween/ValueTimeline.h"
#include "runtime/Numbers.h"

namespace {

using Writer = ValueTimeline::Writer;

struct VectorProperty {
    const char* Name;
    Vector3 (Transform::*Get)() const;
    void (Transform::*Set)(Vector3);
};

// World and local variants share a name on purpose of the channel: both write the same underlying
// placement, so a `Move` and a `LocalMove` of one target name the same property.
constexpr VectorProperty WorldPosition{"position", &Transform::Position, &Transform::SetPosition};
constexpr VectorProperty LocalPosition{"position", &Transform::LocalPosition, &Transform::SetLocalPosition};
constexpr VectorProperty LocalScale{"scale", &Transform::LocalScale, &Transform::SetLocalScale};
constexpr VectorProperty WorldAngles{"rotation", &Transform::EulerAngles, &Transform::SetEulerAngles};
constexpr VectorProperty LocalAngles{"rotation", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles};

Tween Run(TweenChannel channel, float duration, std::function<Writer()> start)
{
    return Tween(TweenRunner::Add(std::make_shared<ValueTimeline>(std::move(channel), duration, std::move(start))));
}

Tween AllAxes(const Handle<Transform>& target, VectorProperty property, Vector3 to, float duration)
{
    return Tweens::Property(target, property.Name, property.Get, property.Set, to, duration);
}

Tween OneAxis(const Handle<Transform>& target, VectorProperty property, Axis axis, float to, float duration)
{
    const int index = static_cast<int>(axis);
    // Each axis has its own bit, 1 for X, 2 for Y and 4 for Z, so tweens on different axes of one
    // property can be told apart.
    return Run({target, property.Name, 1u << index}, duration, [=] {
        return [=, from = ((*target).*property.Get)()[index]](float progress) {
            // The whole vector is read again at each write, so changes that others make to the
            // other two axes are kept. Only `from` is remembered from the start.
            Vector3 value = ((*target).*property.Get)();
            value[index] = from + (to - from) * progress;
            ((*target).*property.Set)(value);
        };
    });
}

Tween Turn(const Handle<Transform>& target, VectorProperty property, Vector3 to, float duration, RotateMode mode)
{
    return Run({target, property.Name}, duration, [=] {
        const Vector3 from = ((*target).*property.Get)();
        Vector3 change = to - from;
        // Brings each change into -180 to 180. From 350 to 10 the plain change is -340, which
        // becomes 20, so the angle runs from 350 to 370. With `Beyond360` the loop does not run
        // and the change stays whole.
        for (int axis = 0; axis < 3 && mode == RotateMode::ShortWay; ++axis)
            change[axis] = std::remainder(change[axis], 360.0f);
        return [=](float progress) { ((*target).*property.Set)(from + change * progress); };
    });
}

/// How far a punch has swung, from -1 to 1.
float PunchAt(float progress, int swings, float elasticity)
{
    // The peak at the end of a swing. With 5 swings and an elasticity of 1 the peaks are 1, -0.8,
    // 0.6, -0.4 and 0; the last is forced to 0 so that the punch ends at rest, and so is the one
    // before the first.
    const auto extreme = [&](int swing) {
        if (swing < 0 || swing >= swings - 1)
            return 0.0f;
        const float strength = 1 - static_cast<float>(swing) / static_cast<float>(swings);
        return swing % 2 == 0 ? strength : -strength * Math::Clamp01(elasticity);
    };
    const float place = progress * static_cast<float>(swings);
    const int swing = RoundDown(place);
    // Eases from the previous peak to this one. At progress 0.3 with 5 swings, `place` is 1.5, so
    // it is three quarters of the way from 1 to -0.8, at -0.35. At progress 1 both peaks are 0.
    return std::lerp(extreme(swing - 1), extreme(swing), Evaluate(Ease::OutQuad, place - static_cast<float>(swing)));
}

/// A move along a path, which also reports the waypoints that it passes.
class PathTimeline final : public ValueTimeline {
public:
    PathTimeline(const Handle<Transform>& target, float duration, std::shared_ptr<TweenPath> path,
                 std::function<Writer()> start)
        : ValueTimeline({target, WorldPosition.Name}, duration, std::move(start)), _path(std::move(path))
    {
    }

private:
    void BeginLoop(const Position& start) override
    {
        ValueTimeline::BeginLoop(start);
        // A forward loop starts from -1, so that waypoint 0 is reported too. A backward loop keeps
        // the last waypoint and counts down from it.
        _waypoint = start.Backwards ? _waypoint : -1;
    }

    void Show(const Position& position, bool withCallbacks) override
    {
        ValueTimeline::Show(position, withCallbacks);
        const int reached = _path->WaypointAt(ProgressAt(position));
        const unsigned revision = Revision();
        // Goes one waypoint at a time, so a long frame that jumps from 1 to 4 still reports 2, 3
        // and 4. It stops once a callback kills, rewinds or completes the tween, because `reached`
        // is then out of date.
        while (_waypoint != reached && !WasInterrupted(revision)) {
            _waypoint += reached > _waypoint ? 1 : -1;
            if (withCallbacks && OnWaypointChange)
                RunTweenCallback(std::bind_front(OnWaypointChange, _waypoint));
        }
    }

    std::shared_ptr<TweenPath> _path;
    int _waypoint = -1;
};

std::vector<Tween> Matching(const TweenId& id)
{
    std::vector<Tween> tweens;
    for (const auto& timeline : TweenRunner::Running()) {
        // Both fields are optional, and an unset one equals no id.
        if (timeline->Id == id || timeline->Target == id)
            tweens.emplace_back(timeline);
    }
    return tweens;
}

}

TweenSequence Tweens::Sequence()
{
    return TweenSequence(TweenRunner::Add(std::make_shared<SequenceTimeline>()));
}

Tween Tweens::Move(const Handle<Transform>& target, Vector3 to, float duration)
{
    return AllAxes(target, WorldPosition, to, duration);
}

Tween Tweens::Move(const Handle<Transform>& target, Axis axis, float to, float duration)
{
    return OneAxis(target, WorldPosition, axis, to, duration);
}

Tween Tweens::LocalMove(const Handle<Transform>& target, Vector3 to, float duration)
{
    return AllAxes(target, LocalPosition, to, duration);
}

Tween Tweens::LocalMove(const Handle<Transform>& target, Axis axis, float to, float duration)
{
    return OneAxis(target, LocalPosition, axis, to, duration);
}

Tween Tweens::Scale(const Handle<Transform>& target, Vector3 to, float duration)
{
    return AllAxes(target, LocalScale, to, duration);
}

Tween Tweens::Scale(const Handle<Transform>& target, float to, float duration)
{
    return Scale(target, Vector3::One * to, duration);
}

Tween Tweens::Rotate(const Handle<Transform>& target, Vector3 angles, float duration, RotateMode mode)
{
    return Turn(target, WorldAngles, angles, duration, mode);
}

Tween Tweens::LocalRotate(const Handle<Transform>& target, Vector3 angles, float duration, RotateMode mode)
{
    return Turn(target, LocalAngles, angles, duration, mode);
}

Tween Tweens::PunchRotation(const Handle<Transform>& target, Vector3 punch, float duration, int vibrato,
                            float elasticity)
{
    // A `vibrato` of 10 over 0.5 seconds gives 5 swings. Two is the least that moves anything, one
    // out and one back; with one swing `PunchAt` would return 0 throughout.
    const int swings = std::max(Truncate(static_cast<float>(vibrato) * duration), 2);
    const auto start = [=] {
        return [=, from = target->LocalEulerAngles()](float progress) {
            target->SetLocalEulerAngles(from + punch * PunchAt(progress, swings, elasticity));
        };
    };
    // `PunchAt` eases each swing itself, so the curve over the whole run has to be linear.
    return Run({target, LocalAngles.Name}, duration, start).SetEase(Ease::Linear);
}

Tween Tweens::FollowPath(const Handle<Transform>& target, std::vector<Vector3> waypoints, float duration,
                         PathOptions options)
{
    const VectorProperty position = options.Local ? LocalPosition : WorldPosition;
    const auto face = options.Local ? &Transform::SetLocalRotation : &Transform::SetRotation;
    // Shared by the writer and the `PathTimeline`, and empty until `start` fills it, since the
    // first point is known only then. It must be assigned in place, not replaced, for both to see
    // it.
    const auto path = std::make_shared<TweenPath>();
    const auto start = [=] {
        std::vector<Vector3> points = waypoints;
        // The object's own position becomes waypoint 0, which shifts the given ones up by one. If
        // it already equals the first waypoint it is not added, which avoids a segment of no
        // length.
        if (const Vector3 here = ((*target).*position.Get)(); points.empty() || points.front() != here)
            points.insert(points.begin(), here);
        *path = TweenPath(std::move(points), options.Closed);
        return [=](float progress) {
            ((*target).*position.Set)(path->PointAt(progress));
            // Without a direction there is nothing to face, so the object keeps its last rotation.
            if (const Vector3 direction = path->DirectionAt(progress);
                options.FaceAlongPath && direction != Vector3::Zero)
                ((*target).*face)(Quaternion::LookRotation(direction));
        };
    };
    return Tween(TweenRunner::Add(std::make_shared<PathTimeline>(target, duration, path, start)));
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> set)
{
    // Both ends are fixed by the call, so there is nothing to read at the start and the channel
    // stays empty.
    return Run({}, duration, [=] { return [=](float progress) { set(std::lerp(from, to, progress)); }; });
}

Tween Tweens::Integer(int from, int to, float duration, std::function<void(int)> set)
{
    return Run({}, duration, [=] {
        // Interpolates in double, because a float cannot hold every integer above 16777216
        // exactly.
        return [=](float progress) { set(RoundToEven(std::lerp(double(from), double(to), double(progress)))); };
    });
}

Tween Tweens::Animate(const Handle<Object>& target, std::string property, float duration, std::function<Writer()> start)
{
    return Run({target, std::move(property)}, duration, std::move(start));
}

bool Tweens::IsRunning(const TweenId& id)
{
    // Paused tweens do not count, unlike in `ActiveCount`.
    return std::ranges::any_of(Matching(id), &Tween::IsPlaying);
}

void Tweens::Pause(const TweenId& id)
{
    std::ranges::for_each(Matching(id), &Tween::Pause);
}

void Tweens::Play(const TweenId& id)
{
    std::ranges::for_each(Matching(id), &Tween::Play);
}

void Tweens::Rewind(const TweenId& id)
{
    std::ranges::for_each(Matching(id), &Tween::Rewind);
}

void Tweens::Kill(const TweenId& id)
{
    std::ranges::for_each(Matching(id), &Tween::Kill);
}

void Tweens::Complete(const TweenId& id, bool withCallbacks)
{
    // Each handle locks again when its turn comes, so a tween killed by an earlier one's callback
    // is passed over.
    for (const Tween& tween : Matching(id))
        tween.Complete(withCallbacks);
}

void Tweens::KillAll()
{
    for (const auto& timeline : TweenRunner::Running())
        timeline->Kill();
}

int Tweens::ActiveCount()
{
    // A sequence counts as one, whatever it contains.
    return static_cast<int>(TweenRunner::Running().size());
}
