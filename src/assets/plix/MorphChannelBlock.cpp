/*
 * Reads morph channels and the shapes that they can share. A target carries either its own
 * vertices or the name of a MorphChannelReferenceBlock, whose vertices PlixLoader links in after
 * reading.
 */
#include "assets/plix/MorphChannelBlock.h"

#include "assets/plix/PlixMessages.h"

namespace Vessa::Plix {
namespace {

SharedVertices ReadShape(BlockReader& reader)
{
    return std::make_shared<std::vector<Vector3>>(reader.ReadArray<Vector3>(reader.Read<uint16_t>()));
}

} // namespace

void MorphChannelBlock::DeserializeCore(BlockReader& reader)
{
    PlixMessages::Trace("Deserializing morph channel block!!!");
    Name = reader.ReadString();
    ChannelName = reader.ReadString();
    Targets.resize(reader.Read<uint8_t>());
    size_t next = 0;
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        const bool byReference = header.SubType() == DataSubType::MorphTargetReference;
        if (!byReference && header.SubType() != DataSubType::MorphTarget)
            return false;
        // Targets fill the entries in file order. One more than the count byte throws, while
        // missing ones leave entries with null vertices.
        Target& target = Targets.at(next++);
        target.Percentage = body.Read<float>();
        if (byReference)
            target.Reference = body.ReadString();
        else
            target.Vertices = ReadShape(body);
        // A single reference marks the whole channel.
        IsReference |= byReference;
        return true;
    });
}

void MorphChannelReferenceBlock::DeserializeCore(BlockReader& reader)
{
    Name = reader.ReadString();
    Vertices = ReadShape(reader);
}

} // namespace Vessa::Plix
