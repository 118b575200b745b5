/*
 * Builds nodes from a tree's XML and drives their life: Run starts a node when needed, executes it
 * and calls Abort once it has ended, and Abort alone calls Stop. The flags `_running` and
 * `_inCall` keep Start and Stop paired even when a node resets its mind from its own call.
 */
#include "kits/behaviour/Node.h"

#include "engine/templates/TemplateNode.h"
#include "kits/behaviour/Mind.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

namespace Ai {

namespace {

const ClassInfo& NodeClass(const TemplateNode& element)
{
    // The `Ai` namespace comes first, so `<Sequence>` finds `Ai::Sequence` before a class named
    // plain `Sequence`.
    for (const std::string& name : {"Ai::" + element.Name, element.Name})
        if (const ClassInfo* type = ClassInfo::Find(name); type && type->IsA(typeid(Node)) && type->CanCreate())
            return *type;
    element.Fail(fmt::format("Unknown node <{}>", element.Name));
}

void SetParameter(Node& node, const std::string& name, const std::string& text)
{
    const Instance instance = Instance::Of(node);
    for (const MemberInfo* member : instance.Class->Members())
        if (Strings::EqualsIgnoreCase(member->Name, name))
            return member->Set(instance, text);
    throw ArgumentError("<{}> has no attribute \"{}\"", instance.Class->Name(), name);
}

}

Ptr<Node> Node::Build(const TemplateNode& element)
{
    const Ptr<Node> node = NodeClass(element).Create().Cast<Node>();
    node->Name = element.Name;
    for (const auto& attribute : element.Attributes) {
        element.Guard([&] { SetParameter(*node, attribute.Name, attribute.Value); });
        node->_parameters.push_back({attribute.Name, attribute.Value});
    }
    for (const TemplateNode& child : element.Children)
        node->_children.push_back(Build(child));
    return node;
}

OptionalText Node::ParameterText(std::string_view name) const
{
    const auto found = std::ranges::find_if(
        _parameters, [name](const Parameter& parameter) { return Strings::EqualsIgnoreCase(parameter.Name, name); });
    return found == _parameters.end() ? OptionalText() : OptionalText(found->Text);
}

ActionResult Node::Run(Mind& mind)
{
    if (mind.IsTickAbandoned())
        return ActionResult::Failure;
    // Stands when Start or Execute throws, because the assignment below is then not reached.
    ActionResult result = ActionResult::Failure;
    _inCall = true;
    Boundary(Name, [&] {
        if (!std::exchange(_running, true)) {
            _nextChild = 0;
            Start(mind);
        }
        result = Execute(mind);
    });
    _inCall = false;
    // A node that reset the mind from its own call was not stopped by Abort then, so it is stopped
    // here even if it answered `Running`.
    if (result != ActionResult::Running || mind.IsTickAbandoned())
        Abort(mind);
    return result;
}

void Node::Abort(Mind& mind)
{
    if (!_running)
        return;
    for (const Ptr<Node>& child : _children)
        child->Abort(mind);
    // A node is never stopped from inside its own call: Run sees to it on the way out.
    if (!_inCall && std::exchange(_running, false))
        Boundary(Name, [&] { Stop(mind); });
}

void Node::ResetTree(Mind& mind)
{
    Boundary(Name, [&] { Reset(mind); });
    for (const Ptr<Node>& child : _children)
        child->ResetTree(mind);
}

ActionResult Node::RunChildrenWhile(ActionResult goOn, Mind& mind)
{
    for (; _nextChild < _children.size(); ++_nextChild) {
        const ActionResult result = _children[_nextChild]->Run(mind);
        if (result == ActionResult::Running)
            return result;
        // Only success is told apart, so `None` counts as a failure: a sequence ends on it and a
        // selector goes on.
        if ((result == ActionResult::Success) != (goOn == ActionResult::Success)) {
            // Repeat executes again without a new Start, so its next round relies on this to begin
            // at the first child.
            _nextChild = 0;
            return result;
        }
    }
    _nextChild = 0;
    return goOn;
}

}

DESCRIBE(Ai::Node)
{
    FIELDS(Name, Weight);
}
