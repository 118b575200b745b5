/*
 * Runs a looping tween that waits, flies an animal in, leaves it tappable for a while and flies it
 * out, while a gesture subscription tests taps against its colliders. The _Clickable flag joins
 * the two: the sequence opens and closes it, and both Press and the script targets look at it
 * before they turn to the colliders. OnFirstFrame collects the animators before it builds the
 * sequence, because the flight callbacks pass their state on to them.
 */
#include "world/ambience/AnimalPlayer.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/ScriptTargets.h"
#include "kits/gestures/Gesture.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "kits/tween/Tweens.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

namespace {

// A bound of 5 gives 0 to 4 whole seconds. Bounds of 1 or less leave no choice but 0, and the
// generator is not asked.
float RandomWait(int exclusiveMax)
{
    return exclusiveMax > 1 ? float(Random::Shared().Range(0, exclusiveMax)) : 0;
}

/// Shows scripts each animal while a tap makes it react, by its colliders. It takes no touch of its own: a tap on it
/// goes on to what lies under it.
class AnimalTargets : public ScriptTargetSource {
public:
    void Collect(std::vector<ScriptTarget>& targets) override
    {
        const Handle<Camera> camera = Camera::Main();
        if (!camera)
            return;
        for (const Handle<AnimalPlayer>& animal : Scene::FindAll<AnimalPlayer>())
            if (animal->IsClickable() && animal->GetObject()->IsActiveInHierarchy())
                for (const Handle<Collider>& collider : animal->GetObject()->GetComponentsInChildren<Collider>())
                    if (const auto area = AreaOnScreen(collider->WorldBounds(), *camera))
                        targets.push_back({collider->GetObject(), *area});
    }

    Handle<SceneObject> HitTest(Vector2 /*screenPoint*/) override { return {}; }
    int Depth() const override { return -2; }
} animalTargets;

}

bool AnimalPlayer::Contains(const std::string& name) const
{
    for (const Handle<Transform>& child : GetTransform()->Children())
        if (Strings::ContainsIgnoreCase(child->Name(), name))
            return true;
    return false;
}

void AnimalPlayer::OnCreate()
{
    _taps = GestureSystem::GestureRaised.Subscribe(this, &AnimalPlayer::OnGesture);
}

void AnimalPlayer::OnFirstFrame()
{
    _Self = GetTransform();
    _Animator = GetObject()->GetComponentsInChildren<Animator>(true);
    if (Contains("seagull"))
        for (const Handle<Animator>& animator : _Animator)
            animator->SetBool("IsMirror", Random::Shared().Range(0.f, 1.f) >= 0.5f);

    const PathOptions along{.FaceAlongPath = true};
    // Adds one flight, with the flying state switched on before it and off after it. An empty path
    // adds nothing, not even time.
    const auto fly = [&](TweenSequence sequence, const std::vector<Vector3>& path) {
        if (path.empty())
            return sequence;
        return sequence.AppendCallback(Weak(this, [this] { SetFlying(true); }))
            .Append(Tweens::FollowPath(_Self, path, float(Duration), along).SetEase(Ease::Linear))
            .AppendCallback(Weak(this, [this] { SetFlying(false); }));
    };
    // It waits for its first flight out of sight, already on the wing.
    SetFlying(!InPath.empty());
    // The waits are drawn here, while the sequence is built, so its loops repeat them. With a
    // first wait of 3, a stay of 6 and flights of 2 seconds, it flies in from 3 to 5, can be
    // tapped from 5 to 11, and is gone at 13, when the loop starts over.
    TweenSequence sequence = fly(Tweens::Sequence().AppendInterval(RandomWait(MaxSpawnTime)), InPath);
    sequence = sequence.AppendCallback(Weak(this, [this] { _Clickable = true; }))
                   .AppendInterval(RandomWait(MaxStayTime))
                   .AppendCallback(Weak(this, [this] { _Clickable = false; }));
    sequence = fly(sequence, OutPath);
    sequence.SetLoops(-1);
    _sequence = sequence;
}

void AnimalPlayer::SetFlying(bool flying)
{
    for (const Handle<Animator>& animator : _Animator)
        animator->SetBool("IsFlying", flying);
}

void AnimalPlayer::OnDestroy()
{
    // The sequence loops without end and moves this object's transform, so it must be stopped with
    // the component.
    _sequence.Kill();
}

void AnimalPlayer::OnGesture(const Ptr<Gesture>& gesture)
{
    // The cast gives null for other kinds of gesture, which are thereby ignored, as are taps in
    // any state but Recognized.
    if (dynamic_cast<const TapGesture*>(gesture.get()) && gesture->State == GestureState::Recognized)
        Press(gesture->Position);
}

bool AnimalPlayer::Press(Vector2 screenPoint)
{
    const Handle<Camera> camera = Camera::Main();
    if (!_Clickable || !camera || !GetObject()->IsActiveInHierarchy())
        return false;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    for (const Handle<Collider>& collider : GetObject()->GetComponentsInChildren<Collider>())
        if (collider->Raycast(ray, 1000)) {
            for (const Handle<Animator>& animator : _Animator)
                animator->SetTrigger("Clicked");
            return true;
        }
    return false;
}

DESCRIBE(AnimalPlayer)
{
    Base<Component>();
    FIELDS(InPath, OutPath, MaxSpawnTime, MaxStayTime, Duration);
}
