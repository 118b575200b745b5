/*
 * Translates between tags and their names through one table, filled from the furniture kinds on
 * first use. TagName indexes it and TagNamed searches it, and the described "Tag" value goes
 * through both, so it is read and written as a name, not a number.
 */
#include "world/placeable/ExtraData.h"

#include "world/FurnitureKinds.h"

#include "runtime/Error.h"
#include "runtime/reflection/Describe.h"

#include <array>

namespace {

/// The names of the tags, by tag, as the furniture kinds spell them; the first is that of `none`.
const std::array<std::string, 30>& Names()
{
    static const std::array<std::string, 30> names = [] {
        std::array<std::string, 30> all{"none"};
        // A tag that no kind carries keeps an empty name.
        for (const FurnitureKind& kind : FurnitureKinds())
            if (kind.Tag != TalikoStagepieceTag::none)
                all.at(static_cast<std::size_t>(kind.Tag)) = kind.TagName;
        return all;
    }();
    return names;
}

}

const std::string& TagName(TalikoStagepieceTag tag)
{
    return Names().at(static_cast<std::size_t>(tag));
}

TalikoStagepieceTag TagNamed(std::string_view name)
{
    // Empty names are passed over, as "" would otherwise match the first tag without a kind.
    for (std::size_t index = 0; index < Names().size(); ++index)
        if (!name.empty() && Names()[index] == name)
            return TalikoStagepieceTag(index);
    throw KeyError("No placeable object is tagged {}", name);
}

DESCRIBE(ExtraData)
{
    Base<Component>();
    FIELDS(IsTransparentCutout);
    Accessor(
        "Tag", [](const ExtraData& data) { return TagName(data.Tag); },
        [](ExtraData& data, const std::string& name) { data.Tag = TagNamed(name); });
}
