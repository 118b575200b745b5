// The stock nodes that run others. They are reached only through XML; docs/world-kits.md lists them.

#include "engine/scene/Time.h"
#include "kits/behaviour/Mind.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

namespace Ai {

class Sequence : public Node {
    ActionResult Execute(Mind& mind) override { return RunChildrenInSequence(mind); }
};

// Going on while children answer `Failure` means the first success ends it; with no children it
// fails.
class Selector : public Node {
    ActionResult Execute(Mind& mind) override { return RunChildrenWhile(ActionResult::Failure, mind); }
};

enum class Quorum { Any, All };
DESCRIBE_ENUM(Quorum, Any, All)

class Parallel : public Node {
public:
    Quorum Succeed = Quorum::All;
    Quorum Fail = Quorum::Any;

private:
    // The results last for the whole run, so that a child that has ended is not run again while
    // its siblings go on.
    void Start(Mind&) override { _results.assign(Children().size(), ActionResult::Running); }

    ActionResult Execute(Mind& mind) override
    {
        for (size_t index = 0; index < _results.size(); ++index) {
            if (_results[index] != ActionResult::Running)
                continue;
            const ActionResult result = _results[index] = Children()[index]->Run(mind);
            // With the defaults one failure ends the node at once: later children do not run in
            // that tick, and Run aborts those still running.
            if (result != ActionResult::Running && (result == ActionResult::Success ? Succeed : Fail) == Quorum::Any)
                return result;
        }
        if (std::ranges::count(_results, ActionResult::Running) > 0)
            return ActionResult::Running;
        // Reached when every child has ended. With both quorums at `All`, one success and one
        // failure give `Failure`; no children give `Success`, since 0 equals 0.
        return std::ranges::count(_results, ActionResult::Success) == std::ssize(_results) ? ActionResult::Success
                                                                                           : ActionResult::Failure;
    }

    std::vector<ActionResult> _results;
};

enum class RepeatUntil { Never, Success, Failure };
DESCRIBE_ENUM(RepeatUntil, Never, Success, Failure)

class Repeat : public Node {
public:
    int Count = 0;
    RepeatUntil Until = RepeatUntil::Never;

private:
    void Start(Mind&) override { _rounds = 0; }

    // One round a tick at most, so that children that end at once cannot hang the frame.
    ActionResult Execute(Mind& mind) override
    {
        const ActionResult result = RunChildrenInSequence(mind);
        if (result == ActionResult::Running)
            return result;
        const bool endsIt = Until == (result == ActionResult::Success ? RepeatUntil::Success : RepeatUntil::Failure);
        // With `Count` 3 the first two rounds give `Running` and the third gives its own result,
        // success or failure. `Count` 0 sets no limit, so with `Never` it goes on until aborted.
        return endsIt || (Count > 0 && ++_rounds >= Count) ? result : ActionResult::Running;
    }

    int _rounds = 0;
};

class RandomChoice : public Node {
    void Start(Mind&) override
    {
        // Each child in turn takes the place with its share of the weight so far.
        _chosen = nullptr;
        float total = 0;
        for (const Ptr<Node>& child : Children()) {
            total += child->Weight;
            // With weights 1 and 3 and a draw from 0 to 1, the second child takes the place when
            // the draw times 4 is below 3, three times in four. A weight of 0 is never taken; if
            // no child is, Execute fails.
            if (Random::Shared().NextFloat() * total < child->Weight)
                _chosen = child;
        }
    }

    ActionResult Execute(Mind& mind) override { return _chosen ? _chosen->Run(mind) : ActionResult::Failure; }

    Ptr<Node> _chosen;
};

class Timeout : public Node {
public:
    float Seconds = 0;

private:
    void Start(Mind&) override { _left = Seconds; }

    ActionResult Execute(Mind& mind) override
    {
        // Checked before the time is taken off: with 1 second and ticks of 0.4 the children run in
        // three ticks and the fourth fails. `Seconds` 0 fails without running them.
        if (_left <= 0)
            return ActionResult::Failure;
        _left -= Time::Delta();
        return RunChildrenInSequence(mind);
    }

    float _left = 0;
};

}

DESCRIBE(Ai::Sequence)
{
    Base<Ai::Node>();
}

DESCRIBE(Ai::Selector)
{
    Base<Ai::Node>();
}

DESCRIBE(Ai::RandomChoice)
{
    Base<Ai::Node>();
}

DESCRIBE(Ai::Parallel)
{
    Base<Ai::Node>();
    FIELDS(Succeed, Fail);
}

DESCRIBE(Ai::Repeat)
{
    Base<Ai::Node>();
    FIELDS(Count, Until);
}

DESCRIBE(Ai::Timeout)
{
    Base<Ai::Node>();
    FIELDS(Seconds);
}
