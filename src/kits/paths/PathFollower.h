#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/paths/PathSearch.h"

/// Walks a transform to a target: straight where the way is clear, turning at a limited rate, and planning anew when
/// the target or the graph changes. It pauses while it is inactive.
///
/// Others who stand still are in the way too: plans go round them when they can, and a follower about to bump into
/// one plans again, or, where there is no way round, waits for up to `MaxWait` before it squeezes past; one who stands
/// beside the way is stepped round where the floor allows. Someone walking the same way just ahead is followed at a
/// distance rather than walked through. Two about to meet, head on or crossing, step aside, each to the side away from
/// the other (to the right when they come straight at each other), and the one who has the other coming from her right
/// slows down or waits to let her pass. Nobody steps aside into a wall or off the floor. Where neither can step aside,
/// the one who came later holds still, and counts as standing, until the other has passed; nobody is held up by walkers
/// for long: then she walks on regardless. One told to `WaitWhileGoalTaken`, such as a shopper given a spot that
/// another is still leaving, waits near its goal, counting as standing, while another is still there (for a short while
/// at most), so that the one who is leaving walks round it rather than into it. Of two who stand or have stopped inside
/// each other, the one who stopped later steps out to the nearest clear place beside, and turns back the way she faced.
/// One who holds still in the way of a walker that she keeps out steps aside off its way, a shoulder's width where the
/// floor allows, and back once it has passed; only where she finds no room does the walker wait and squeeze past.
/// Whatever the rules above choose, no step takes a follower that `KeepsApart` into another such, not even one who
/// stands at its goal: what of it heads into her is dropped, so that it slides along her shoulder, or it steps round
/// her where there is room, and one kept so from the end of its way by somebody there has arrived half a metre off.
/// "Squeezes past" above is the one exception, and so is one kept from its way for `MostKeptOut`. Nor do the rules
/// knot: one who has got nowhere on its way for `MostKeptOut`, whichever of them held it up, by turns or to and fro,
/// has arrived if it is near a goal where somebody stands, and otherwise squeezes past those it touches.
class PathFollower : public Component {
public:
    enum class Status {
        Idle,
        /// Also while it waits for a path.
        Walking,
        Arrived,
        /// As near as it can get to a target that cannot be reached.
        Blocked
    };

    Handle<Transform> Target;
    /// What is moved; without one, the follower's own transform.
    Handle<Transform> Root;
    float Speed = 1;
    /// Degrees a second.
    float TurningSpeed = 420;
    /// How far it keeps from obstacles when it takes a short cut.
    float Radius = 0.22f;
    /// The least time between plans for a target that creeps.
    float RepathRate = 0.5f;
    /// Whether it waits short of its goal while somebody else still stands there. Off for one sent to a person, who
    /// must reach her however close others stand.
    bool WaitWhileGoalTaken = false;
    /// Whether it keeps out of others, and they out of it, step by step. Off for a pet, which walks between feet and
    /// must reach the very squares that its feeder's spots are laid around: nobody waits before it, makes room for it
    /// or finds a goal taken where it stands, and it makes room for nobody.
    bool KeepsApart = true;
    /// Seconds it waits in front of someone who stands in a narrow way before it squeezes past.
    static constexpr float MaxWait = 1.0f;
    /// Seconds it is held up by someone walking, ahead or across its way, before it walks on regardless for a while;
    /// twice that for one who holds still to let another pass.
    static constexpr float MostHeldUp = 2.0f;
    /// Seconds it is kept from its way by those it would walk into before it squeezes past them, as it does past one
    /// who stands in a narrow way: where there is no room to slide along her, one of two gets through.
    static constexpr float MostKeptOut = 5.0f;

    virtual bool IsTargetSet() const { return static_cast<bool>(Target); }
    virtual Vector3 GetTargetPosition() const { return Target->Position(); }
    /// Makes a fixed point the target.
    void WalkTo(Vector3 position);
    /// Clears the target and forgets the path.
    void Stop();

    Status GetStatus() const;
    /// Exactly zero at rest.
    Vector3 Velocity() const { return _velocity; }
    /// The point that it is heading for.
    Vector3 SteeringPoint() const { return _steeringPoint; }
    /// Enabled, and not on its way: without a target, or there, or as near as it gets, or holding still to let
    /// another pass.
    bool IsStanding() const;
    /// Where the followers that stand are, but for one, and for pets.
    static std::vector<Vector3> StandingPlaces(const PathFollower* except);

protected:
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Destroy(_marker); }

private:
    Transform& Mover() const { return Root ? *Root : *GetTransform(); }
    bool IsPlanCurrent() const;
    void Replan(bool isCrowded = false);
    void TakePath(const WalkPath& path);
    void SkipToFarthestVisible(Vector3 position, std::span<const Vector3> standing);
    /// Whether someone who stands lies on the way from here to the point, no farther off than the reach.
    bool IsInTheWay(Vector3 position, Vector3 point, std::span<const Vector3> standing, float reach) const;
    /// Whether another stands at its goal, or has not yet walked off.
    bool IsGoalTaken(Vector3 goal) const;
    /// Whether it holds still a short way off its goal, where another still stands or has not yet walked off.
    bool WaitsForGoal(Vector3 position);
    /// 1, or less while someone walks close ahead.
    float FollowingPace(Vector3 position, Vector3 heading) const;
    struct Course {
        Vector3 Direction;
        float Pace = 1;
    };
    /// Which way, and at what share of the pace, it walks on so as not to meet those walking about it.
    Course AvoidWalkers(Vector3 position, Vector3 heading, float pace);
    void Advance();
    /// Counts how long it has got nowhere on its way, and once that is too long, ends the wait.
    void WatchProgress();
    /// The part of the step from the position towards the point reached that takes it into nobody, unless it
    /// squeezes past.
    /// A walker on its way asks those who hold still in it to step aside.
    Vector3 KeepOut(Vector3 position, Vector3 reached, bool squeezes, bool asks = false);
    /// Whether it may wait a little longer, on top of the wait it has, while someone steps aside for it.
    bool AwaitsStepAside();
    /// Steps out of the way of one who has stopped where it has stopped, and stopped there first.
    void MakeRoom(bool stopped);
    /// The nearest place on clear floor, a short step from here, where it stands inside nobody, and, given a way, off
    /// that way.
    struct Way {
        Vector3 From;
        Vector3 To;
        /// How far off it the room must be.
        float Clearance = 0;
    };
    std::optional<Vector3> NearestRoom(Vector3 position, Vector3 away,
                                       const std::optional<Way>& offWay = std::nullopt) const;
    /// Asked by a walker that it keeps from its way, from `from` to `to`: whether it steps aside, or already does.
    bool MakeWayFor(const PathFollower& walker, Vector3 from, Vector3 to);
    /// Asks those who hold still on the way from the position to the point, no farther off than the reach, to step
    /// aside; whether any does.
    bool AskAside(Vector3 position, Vector3 point, float reach);
    /// Once those it stepped aside for have passed, it goes back to where it stood.
    void StepBack();
    float StoodSince() const { return _stoodSince < 0 ? INFINITY : _stoodSince; }

    Handle<SceneObject> _marker;
    std::optional<WalkPath> _path;
    size_t _next = 0;
    std::optional<Vector3> _plannedTarget;
    int _plannedVersion = 0;
    float _sincePlan = 0;
    float _waited = 0;
    float _heldUp = 0;
    float _heldByWalkers = 0;
    float _ignoresWalkers = 0;
    float _goalWaited = 0;
    float _keptOut = 0;
    /// Where it was when it last got somewhere, and how long it has been near there since, on its way.
    std::optional<Vector3> _stuckAt;
    float _stuckFor = 0;
    /// How long it has waited, on its way, for those who step aside for it.
    float _awaitedAside = 0;
    /// Whether it has waited in front of someone in a narrow way, on the way to the point that it heads for.
    bool _squeezes = false;
    /// Compared only, never followed: one that has gone is no longer among the enabled.
    std::vector<const PathFollower*> _squeezesPast;
    bool _holdsStill = false;
    bool _awaitsPath = false;
    /// When it stopped, below 0 while it walks.
    float _stoodSince = -1;
    std::optional<Vector3> _roomAt;
    /// Where it stood and which way it faced before it stepped aside, and the target it had then.
    struct Place {
        Vector3 Position;
        Quaternion Facing;
        std::optional<Vector3> Target;
    };
    std::optional<Place> _stoodAt;
    /// Whether the room it heads for is its place again, rather than off a walker's way or out of a crowd.
    bool _stepsBack = false;
    /// When it was last asked to step aside.
    float _askedAt = -INFINITY;
    std::optional<Quaternion> _faceAgain;
    Vector3 _velocity;
    Vector3 _steeringPoint;
};
