/*
 * Gives each distinct property name a small number, in the order in which names are first seen, so
 * that comparing two ids compares integers. All ids share one registry, which only grows, so a
 * number stays valid as long as the program runs.
 */
#include "engine/render/PropertyId.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace {

struct Registry {
    // The keys of Indices are views into these strings. A deque leaves its elements in place when
    // it grows at the end; a vector would move them and leave the views dangling.
    std::deque<std::string> Names;
    std::unordered_map<std::string_view, int> Indices;
    /// The index of each texture's "_ST" vector, once asked for; -1 before.
    std::vector<int> ScaleOffsets;
};

Registry& TheRegistry()
{
    // Never deleted, so ids still work while other static objects are destroyed.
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
    // Asked for every textured draw of every frame, so the name is put together once.
    std::vector<int>& known = TheRegistry().ScaleOffsets;
    if (std::size_t(_index) >= known.size())
        known.resize(_index + 1, -1);
    // Making the id adds to Names and Indices only, so the reference to ScaleOffsets stays valid.
    if (known[_index] < 0)
        known[_index] = PropertyId(Name() + "_ST")._index;
    PropertyId id = *this;
    id._index = known[_index];
    return id;
}
