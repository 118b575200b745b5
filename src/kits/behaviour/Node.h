#pragma once

#include "runtime/OptionalText.h"
#include "runtime/Ptr.h"

#include <vector>

struct TemplateNode;

namespace Ai {

class Mind;

enum class ActionResult { Success = 0, Running = 1, Failure = 2, None = 3 };

/// A node of a behaviour tree; every mind has its own. Derive from it, and describe the class with `Base<Ai::Node>()`:
/// its name is then an element of the trees' XML, and its described members are that element's attributes.
class Node : public Object {
public:
    std::string Name;
    /// Its share when the parent chooses at random.
    float Weight = 1;

    /// Throws TemplateError.
    static Ptr<Node> Build(const TemplateNode& element);

    const std::vector<Ptr<Node>>& Children() const { return _children; }
    bool IsRunning() const { return _running; }
    /// A parameter as the tree writes it, before it became a member; absent when the tree leaves it out. The name's
    /// case does not count.
    OptionalText ParameterText(std::string_view name) const;

    /// One tick: Start unless the node is running, then Execute, and Stop on any result but Running. An error is
    /// a fault, and the node's failure.
    ActionResult Run(Mind& mind);
    /// Stops the node if it is running, its running descendants first.
    void Abort(Mind& mind);
    /// Tells the whole tree that the mind starts over.
    void ResetTree(Mind& mind);

protected:
    virtual void Start(Mind&) {}
    virtual ActionResult Execute(Mind& mind) = 0;
    /// Follows every Start, however the run ends.
    virtual void Stop(Mind&) {}
    virtual void Reset(Mind&) {}

    /// Runs the children in order, going on in each tick where the last left off, until one does not succeed.
    ActionResult RunChildrenInSequence(Mind& mind) { return RunChildrenWhile(ActionResult::Success, mind); }
    /// The same, while they answer `goOn`; that is also the result when all have.
    ActionResult RunChildrenWhile(ActionResult goOn, Mind& mind);

private:
    struct Parameter {
        std::string Name;
        std::string Text;
    };

    std::vector<Parameter> _parameters;
    std::vector<Ptr<Node>> _children;
    size_t _nextChild = 0;
    bool _running = false;
    bool _inCall = false;
};

}
