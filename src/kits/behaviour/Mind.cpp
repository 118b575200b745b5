/*
 * Builds a mind's tree once from its XML, then runs it one tick a frame and keeps the events sent
 * to it. Nodes called from OnFrame may call back into Reset, so the two share flags that let the
 * tick under way unwind.
 */
#include "kits/behaviour/Mind.h"

#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

namespace Ai {

const Ptr<Node>& Mind::Root()
{
    if (!_root) {
        TemplateNode xml = TemplateNode::Load(Resources::Source(), Tree);
        TemplateBuilder::ExpandIncludes(xml, Resources::Source());
        _root = Node::Build(xml);
    }
    return _root;
}

void Mind::Reset()
{
    // Only a tick under way is abandoned; set between ticks, the flag would make the next tick's
    // root fail without starting.
    _tickAbandoned = _inTick;
    _events.clear();
    if (const Ptr<Node> root = _root) {
        root->Abort(*this);
        root->ResetTree(*this);
    }
}

void Mind::DisableBehaviour()
{
    Active = false;
    Reset();
}

void Mind::SendEvent(std::string name, std::optional<Vector3> position)
{
    // Sent during tick 5 or after it, an event lasts until the end of tick 6, where OnFrame erases
    // it.
    _events.push_back({{std::move(name), position}, _tick + 1});
}

std::optional<MindEvent> Mind::TakeEvent(std::string_view name)
{
    const auto found =
        std::ranges::find_if(_events, [name](const PendingEvent& pending) { return pending.Event.Name == name; });
    if (found == _events.end())
        return std::nullopt;
    MindEvent event = std::move(found->Event);
    _events.erase(found);
    return event;
}

// So that a mistake in the tree shows when its template loads.
void Mind::OnLoaded()
{
    if (!Tree.empty())
        Root();
}

void Mind::OnFrame()
{
    if (!Active || Tree.empty())
        return;
    const Ptr<Node> root = Root();
    ++_tick;
    _inTick = true;
    root->Run(*this);
    _inTick = _tickAbandoned = false;
    std::erase_if(_events, [this](const PendingEvent& pending) { return pending.LastTick <= _tick; });
}

void Mind::OnDestroy()
{
    // When everything goes there are no queues left to leave.
    if (!Application::IsQuitting())
        Reset();
}

void Mind::Release()
{
    Memory.Clear();
    _root = nullptr;
}

}

DESCRIBE(Ai::Mind)
{
    Base<Component>();
    FIELDS(Tree, Body, Active);
    Mark(OptionalReferences{{"Body"}});
}
