/*
 * Reads the start that blocks share: a name, then a version number or a transform. Deserialize
 * stores the version before it calls DeserializeCore, because ObjectBlock needs it to know whether
 * a scale follows, and VersionBlock may replace it.
 */
#include "assets/plix/BlockResource.h"

#include "assets/plix/PlixMessages.h"
#include "runtime/text/Parse.h"

#include <fmt/core.h>

namespace Vessa::Plix {

void BlockResource::Deserialize(BlockReader& reader, int version)
{
    Version = version;
    PlixMessages::Trace(fmt::format("Deserializing {} Version={}", ClassName(), Version));
    DeserializeCore(reader);
}

void VersionBlock::DeserializeCore(BlockReader& reader)
{
    Name = reader.ReadString();
    // "v_2", or a bare "2": the number after the first underscore, or the whole text without one.
    const size_t underscore = Name.find('_');
    // When no number can be parsed, the version that Deserialize was given stays in force.
    Version = TryParseInt(underscore == Name.npos ? Name : Name.substr(underscore + 1)).value_or(Version);
    PlixMessages::Trace(fmt::format("Version string={}, int={}", Name, Version));
}

void ObjectBlock::DeserializeCore(BlockReader& reader)
{
    PlixMessages::Trace(dynamic_cast<const VisualObjectBlock*>(this) ? "Deserializing visual object block!!!"
                                                                     : "Deserializing transform object block!!!");
    Name = reader.ReadString();
    Local = reader.ReadTransform(Version);
}

} // namespace Vessa::Plix
