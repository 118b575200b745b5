#pragma once

#include "engine/math/Color.h"
#include "kits/tween/Tween.h"

#include <vector>

class Transform;

enum class Axis { X, Y, Z };

enum class RotateMode {
    ShortWay,
    /// From the present angles to exactly those given, however many turns that is.
    Beyond360,
};

struct PathOptions {
    bool Closed = false;
    /// Turns the object's +z along the path.
    bool FaceAlongPath = false;
    bool Local = false;
};

/// Starts tweens (see Tween.h): `Tweens::LocalMove(panel, Vector3::Zero, 0.25f).SetEase(Ease::OutBack)`.
///
/// They update once a frame in the order made, headless and on inactive objects too. A lone tween whose target is
/// destroyed ends silently. On one property of one target the tween started last wins; the other stops writing but
/// still completes. Durations are in seconds.
namespace Tweens {

TweenSequence Sequence();

Tween Move(const Handle<Transform>& target, Vector3 to, float duration);
Tween Move(const Handle<Transform>& target, Axis axis, float to, float duration);
Tween LocalMove(const Handle<Transform>& target, Vector3 to, float duration);
Tween LocalMove(const Handle<Transform>& target, Axis axis, float to, float duration);
Tween Scale(const Handle<Transform>& target, Vector3 to, float duration);
Tween Scale(const Handle<Transform>& target, float to, float duration);
Tween Rotate(const Handle<Transform>& target, Vector3 angles, float duration, RotateMode mode = RotateMode::ShortWay);
Tween LocalRotate(const Handle<Transform>& target, Vector3 angles, float duration,
                  RotateMode mode = RotateMode::ShortWay);

/// Swings `vibrato` times a second, ever less, and ends where it began. Elasticity, 0 to 1, is how far it swings back.
Tween PunchRotation(const Handle<Transform>& target, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);

/// Along a `TweenPath` from where the object stands through the waypoints.
Tween FollowPath(const Handle<Transform>& target, std::vector<Vector3> waypoints, float duration,
                 PathOptions options = {});

/// Hands the values to a function, which must hold weakly whatever it writes to.
Tween Float(float from, float to, float duration, std::function<void(float)> set);
Tween Integer(int from, int to, float duration, std::function<void(int)> set);

/// Any property of a target. `start` runs when the tween starts, and gives the function that shows a progress from
/// 0 to 1. Neither is called once the target has gone.
Tween Animate(const Handle<Object>& target, std::string property, float duration,
              std::function<std::function<void(float)>()> start);

/// A number, vector or colour behind a getter and a setter: `Property(light, "range", &Light::Range,
/// &Light::SetRange, 4.0f, 1)`.
template <class T, class Getter, class Setter, class V>
Tween Property(const Handle<T>& target, std::string property, Getter get, Setter set, V to, float duration)
{
    return Animate(target, std::move(property), duration, [=] {
        return [=, from = static_cast<V>(std::invoke(get, *target))](float progress) {
            std::invoke(set, *target, static_cast<V>(from + (to - from) * progress));
        };
    });
}

/// For widgets, panels and groups.
template <class T> Tween Fade(const Handle<T>& target, float to, float duration)
{
    return Property(target, "alpha", &T::Alpha, &T::SetAlpha, to, duration);
}

template <class T> Tween Tint(const Handle<T>& target, Color to, float duration)
{
    return Property(target, "color", &T::GetColor, &T::SetColor, to, duration);
}

template <class T> Tween Fill(const Handle<T>& target, float to, float duration)
{
    return Property(target, "fill", &T::FillAmount, &T::SetFillAmount, to, duration);
}

// These reach every tween that has the given id or target, but for those inside a sequence.
bool IsRunning(const TweenId& id);
void Pause(const TweenId& id);
void Play(const TweenId& id);
void Rewind(const TweenId& id);
void Kill(const TweenId& id);
void Complete(const TweenId& id, bool withCallbacks = true);

void KillAll();
int ActiveCount();

}
