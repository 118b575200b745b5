#include "engine/render/PropertyId.h"

#include <deque>
#include <unordered_map>

namespace {

struct Registry {
    std::deque<std::string> Names;
    std::unordered_map<std::string_view, int> Indices;
};

Registry& TheRegistry()
{
    static Registry& registry = *new Registry;
    return registry;
}

}

PropertyId::PropertyId(std::string_view name)
{
    Registry& registry = TheRegistry();
    auto entry = registry.Indices.find(name);
    if (entry == registry.Indices.end())
        entry = registry.Indices.emplace(registry.Names.emplace_back(name), registry.Indices.size()).first;
    _index = entry->second;
}

PropertyId PropertyId::MainTex()
{
    static const PropertyId id("_MainTex");
    return id;
}

PropertyId PropertyId::MainColor()
{
    static const PropertyId id("_Color");
    return id;
}

PropertyId PropertyId::Fade()
{
    static const PropertyId id("_Fade");
    return id;
}

const std::string& PropertyId::Name() const
{
    return TheRegistry().Names[_index];
}

PropertyId PropertyId::ScaleOffset() const
{
    return Name() + "_ST";
}
