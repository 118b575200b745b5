// The stock leaves. They are reached only through XML; docs/world-kits.md lists them.

#include "engine/scene/Time.h"
#include "kits/behaviour/Mind.h"
#include "kits/paths/PathFollower.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

namespace Ai {

class Wait : public Node {
public:
    float Seconds = 0;
    float UpTo = 0;

private:
    // Draws a fresh time at each start. Seconds 2 with UpTo 5 waits between 2 and 5; with UpTo 0
    // it waits exactly 2.
    void Start(Mind&) override { _left = UpTo > Seconds ? Random::Shared().Range(Seconds, UpTo) : Seconds; }

    ActionResult Execute(Mind&) override
    {
        // Tested before the time is taken off, so success comes one call after the time runs out:
        // 0.5 seconds at 0.25 a frame gives Running, Running, Success. The small margin absorbs
        // rounding left by the subtractions.
        if (_left <= 1e-4f)
            return ActionResult::Success;
        _left -= Time::Delta();
        return ActionResult::Running;
    }

    float _left = 0;
};

class WaitForEvent : public Node {
public:
    std::string Event;
    std::string Store;

private:
    ActionResult Execute(Mind& mind) override
    {
        const std::optional<MindEvent> event = mind.TakeEvent(Event);
        // An event without a position still succeeds, and whatever Store held before stays there.
        if (event && event->Position && !Store.empty())
            mind.Memory.Set(Store, *event->Position);
        return event ? ActionResult::Success : ActionResult::Running;
    }
};

class SendEvent : public Node {
public:
    std::string Event;
    std::string Position;

private:
    ActionResult Execute(Mind& mind) override
    {
        // The position is looked up at the moment of sending. The node succeeds at once, whether
        // or not anyone is listening.
        mind.EventRaised.Raise({Event, mind.Memory.FindPosition(Position)});
        return ActionResult::Success;
    }
};

// Borrows the body's PathFollower for the length of the walk: Start changes its settings, Execute
// steers it and Stop puts them back.
class MoveTo : public Node {
public:
    std::string Target = "move_target";
    float Within = 0;
    float Speed = 0;
    /// Held short of the target while somebody else still stands there, as one does who takes a spot in a queue.
    bool WaitWhileTaken = false;

private:
    void Start(Mind& mind) override
    {
        _follower = mind.GetBody()->GetComponentInChildren<PathFollower>(true);
        if (!_follower)
            throw StateError("{} has no PathFollower", mind.GetBody()->Path());
        // Execute measures from Root, so it must be set. This default is not undone by Stop.
        if (!_follower->Root)
            _follower->Root = mind.GetBody()->GetTransform();
        // Saved before the override so that Stop can restore it. A Speed of 0 or less keeps the
        // follower's own.
        _usualSpeed = _follower->Speed;
        if (Speed > 0)
            _follower->Speed = Speed;
        _follower->WaitWhileGoalTaken = WaitWhileTaken;
    }

    ActionResult Execute(Mind& mind) override
    {
        const std::optional<Vector3> target = mind.Memory.FindPosition(Target);
        if (!target)
            return ActionResult::Failure;
        // The target is read from memory and passed on at every call, so a changing position is
        // followed, and one that vanishes fails the node.
        _follower->WalkTo(*target);
        const PathFollower::Status status = _follower->GetStatus();
        // Height is left out of the distance: a target 3 across, 4 along and 10 up counts as 5
        // away, so a Within of 5 succeeds even before the follower has arrived.
        if (status == PathFollower::Status::Arrived ||
            (*target - _follower->Root->Position()).WithY(0).Magnitude() <= Within)
            return ActionResult::Success;
        return status == PathFollower::Status::Blocked ? ActionResult::Failure : ActionResult::Running;
    }

    void Stop(Mind&) override
    {
        // Without a follower, as when Start threw, there is nothing to restore.
        if (!_follower)
            return;
        _follower->Stop();
        _follower->Speed = _usualSpeed;
        _follower->WaitWhileGoalTaken = false;
    }

    Handle<PathFollower> _follower;
    float _usualSpeed = 0;
};

class Face : public Node {
public:
    std::string Target = "face_target";
    std::string Angles;
    float Speed = 360;

private:
    // Angles wins over Target, and only its Y is used, so the body stays upright. A target that is
    // missing or straight above or below gives no direction and thus no rotation.
    std::optional<Quaternion> Wanted(const Mind& mind, Vector3 position) const
    {
        if (!Angles.empty())
            return Quaternion::Euler(0, mind.Memory.Get<Vector3>(Angles).Y, 0);
        const Vector3 direction = (mind.Memory.FindPosition(Target).value_or(position) - position).WithY(0);
        return direction == Vector3::Zero ? std::nullopt : std::optional(Quaternion::LookRotation(direction));
    }

    ActionResult Execute(Mind& mind) override
    {
        Transform& body = *mind.GetBody()->GetTransform();
        // With no wanted rotation the present one stands in, so the node succeeds without turning.
        const Quaternion wanted = Wanted(mind, body.Position()).value_or(body.Rotation());
        // Speed times the frame's time limits the turn: 360 at 0.05 seconds allows 18 in this
        // call.
        body.SetRotation(Quaternion::RotateTowards(body.Rotation(), wanted, Speed * Time::Delta()));
        // Read back after turning, so a turn completed in this call succeeds at once.
        return body.Rotation() == wanted ? ActionResult::Success : ActionResult::Running;
    }
};

}

// Only the settings are listed; the remaining time is left out because Start sets it anew.
DESCRIBE(Ai::Wait)
{
    Base<Ai::Node>();
    FIELDS(Seconds, UpTo);
}

DESCRIBE(Ai::WaitForEvent)
{
    Base<Ai::Node>();
    FIELDS(Event, Store);
}

DESCRIBE(Ai::SendEvent)
{
    Base<Ai::Node>();
    FIELDS(Event, Position);
}

DESCRIBE(Ai::MoveTo)
{
    Base<Ai::Node>();
    FIELDS(Target, Within, Speed, WaitWhileTaken);
}

DESCRIBE(Ai::Face)
{
    Base<Ai::Node>();
    FIELDS(Target, Angles, Speed);
}
