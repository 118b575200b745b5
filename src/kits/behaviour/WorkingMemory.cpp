/*
 * Looks up a mind's named values, and reads a position from those that have one.
 */
#include "kits/behaviour/WorkingMemory.h"

#include "engine/scene/Transform.h"

namespace Ai {

Value WorkingMemory::Find(std::string_view name) const
{
    const auto found = _values.find(name);
    if (found == _values.end())
        return {};
    const Value& value = found->second;
    // A destroyed object reads as no value, so Has and FindPosition find nothing, though the entry
    // stays in the map.
    return value.GetKind() == Value::Kind::Object && value.To<Ptr<Object>>()->IsDestroyed() ? Value() : value;
}

std::optional<Vector3> WorkingMemory::FindPosition(std::string_view name) const
{
    const Value value = Find(name);
    if (value.Is<Vector3>())
        return value.As<Vector3>();
    if (value.Is<Handle<SceneMember>>())
        return value.As<Handle<SceneMember>>()->GetTransform()->Position();
    return std::nullopt;
}

}
