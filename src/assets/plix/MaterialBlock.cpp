/*
 * Reads a name, three colours and the shininess of a material, then the sub-blocks that follow.
 * Most sub-blocks fill members directly, but blend nodes first go into a table that lives only
 * during DeserializeCore. A shader list links nodes of that table into trees by index, so the node
 * list has to come before it in the file.
 */
#include "assets/plix/MaterialBlock.h"

#include "assets/blend/BitmapNode.h"
#include "assets/plix/FileNames.h"
#include "assets/plix/PlixMessages.h"
#include "runtime/Error.h"

#include <algorithm>
#include <fmt/ranges.h>

namespace Vessa::Plix {
namespace {

// An index past the table throws from at(). One inside it may still meet a null entry, since the
// list can count more nodes than it gives.
Ptr<BlendNode> ReadNodeIndex(BlockReader& reader, const std::vector<Ptr<BlendNode>>& nodes)
{
    const auto& node = nodes.at(reader.Read<uint16_t>());
    if (!node)
        throw FormatError("A blend tree names a node that the material lacks");
    return node;
}

// Trees are stored depth first: a count of children, then for each child its node index followed
// by its own count and children. After the root index, the values 2, 1, 0, 3, 0 give the root two
// childless children, nodes 1 and 3.
void BuildBlendTree(BlockReader& reader, BlendNode& parent, const std::vector<Ptr<BlendNode>>& nodes)
{
    for (int left = reader.Read<uint16_t>(); left > 0; --left) {
        const auto child = ReadNodeIndex(reader, nodes);
        parent.AddChild(child);
        BuildBlendTree(reader, *child, nodes);
    }
}

} // namespace

bool MaterialBlock::HasSlot(TextureSlot slot) const
{
    return std::ranges::count(TextureFileNames, slot, &SlotImage::Slot) > 0;
}

std::optional<std::string> MaterialBlock::BlendTreeImage() const
{
    if (BlendTrees.empty() || !BlendTrees.front())
        return std::nullopt;
    const auto* bitmap =
        static_cast<const BitmapNode*>(BlendTrees.front()->FindNodeByFirstMatchType(BlendNodeType::bitmap));
    return bitmap ? std::optional(bitmap->FileName()) : std::nullopt;
}

std::string MaterialBlock::TextureSlotToTextureName(TextureSlot slot)
{
    switch (slot) {
    case TextureSlot::Diffuse: return std::string(TextureNameDiffuse);
    case TextureSlot::Specular: return std::string(TextureNameSpecular);
    case TextureSlot::Bump: return std::string(TextureNameBump);
    case TextureSlot::DiffuseOpacity: return std::string(TextureNameDiffuseOpacity);
    // SelfIllumination has no case above, so slot 5 becomes "unknown_slot_5".
    default: return "unknown_slot_" + std::to_string(int(slot));
    }
}

void MaterialBlock::DeserializeCore(BlockReader& reader)
{
    PlixMessages::Trace("Deserializing material block!!!");
    Name = reader.ReadString();
    PlixMessages::Trace("Material name:" + Name);
    for (Color* color : {&Ambient, &Diffuse, &Specular})
        *color = reader.Read<Color>();
    Shininess = reader.Read<float>();

    // Stays unset until a node list is read, which tells a missing list from one with no nodes.
    std::optional<Nodes> nodes;
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        switch (header.SubType()) {
        case DataSubType::TextureList:
            PlixMessages::Trace("Deserializing TextureList");
            DeserializeTextureList(body);
            return true;
        case DataSubType::MaterialNodeList:
            PlixMessages::Trace("Deserializing MaterialNodeList");
            nodes = DeserializeMaterialNodeList(body);
            return true;
        case DataSubType::MaterialShaderList:
            PlixMessages::Trace("Deserializing MaterialShaderList");
            DeserializeMaterialShaderList(body, nodes);
            return true;
        case DataSubType::MaterialBlendRect:
            PlixMessages::Trace("Deserializing MaterialBlendRect");
            // The four floats are read for the trace alone and are not kept.
            PlixMessages::Trace(fmt::format("  {}", fmt::join(body.ReadArray<float>(4), ",")));
            return true;
        case DataSubType::ParameterBlock:
            PlixMessages::Trace("Deserializing Parameters");
            DeserializeParameters(body);
            return true;
        case DataSubType::TextureParams:
            PlixMessages::Trace("Deserializing TextureParams");
            DeserializeTextureParams(body);
            return true;
        default: return false;
        }
    });
}

void MaterialBlock::DeserializeTextureList(BlockReader& reader)
{
    for (int left = reader.Read<uint8_t>(); left > 0; --left) {
        const auto slot = reader.Read<TextureSlot>();
        // Checked before the entry is added, so TextureFileNames holds a slot at most once, even
        // across several lists.
        if (HasSlot(slot))
            throw FormatError("Repeated texture slot " + TextureSlotToTextureName(slot));
        TextureFileNames.push_back({slot, FileNames::GetPathWithoutImageExtension(reader.ReadString())});
    }
}

MaterialBlock::Nodes MaterialBlock::DeserializeMaterialNodeList(BlockReader& reader) const
{
    // The count byte sizes the table and the block ids index it. A count of 3 with ids 0 and 2
    // leaves entry 1 null, and an id of 3 throws from at().
    Nodes nodes(reader.Read<uint8_t>());
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        const auto node = BlendNode::CreateBlendNode(header.BlockType, "");
        if (!node)
            throw FormatError("Unknown kind of blend node");
        node->BlockId = header.BlockId;
        node->SetMaterialName(Name);
        node->Deserialize(body, Version);
        nodes.at(header.BlockId) = node;
        PlixMessages::Trace("  blend node " + node->Name);
        return true;
    });
    return nodes;
}

void MaterialBlock::DeserializeMaterialShaderList(BlockReader& reader, const std::optional<Nodes>& nodes)
{
    // Without nodes there is nothing to link, so the body is skipped and BlendTrees stays as it
    // was. The material still loads.
    if (!nodes) {
        PlixMessages::Error("Blend nodes not available");
        reader.Skip(reader.Length());
        return;
    }
    reader.Skip(1);
    BlendTrees.assign(reader.Read<uint8_t>(), {});
    size_t next = 0;
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        if (header.SubType() != DataSubType::MaterialShader)
            return false;
        // The string serves only the trace, but it has to be read to reach the root index behind
        // it.
        PlixMessages::Trace("  " + body.ReadString());
        const auto root = ReadNodeIndex(body, *nodes);
        BuildBlendTree(body, *root, *nodes);
        // Only shaders advance next. One shader more than the count throws from at(), while
        // missing ones leave null entries at the end.
        BlendTrees.at(next++) = root;
        return true;
    });
}

void MaterialBlock::DeserializeParameters(BlockReader& reader)
{
    const ParameterTable parameters = reader.ReadParameters();
    if (const auto* twoSided = parameters.Find<uint8_t>("isTwoSided"))
        IsTwoSided = *twoSided != 0;
    if (const auto* glows = parameters.Find<uint8_t>("selfIlluminationColorOn"))
        IsSelfIllumin = *glows != 0;
    // Values past the third are ignored and alpha is kept. With fewer than three values the colour
    // stays unchanged and loading goes on.
    if (const auto* glow = parameters.Find<std::vector<float>>("selfIlluminationColor")) {
        if (glow->size() >= 3)
            SelfIlluminColor = {glow->at(0), glow->at(1), glow->at(2), SelfIlluminColor.A};
        else
            PlixMessages::Error("selfIlluminationColor ele less than 3");
    }
    // The percentage counts only while the glow flag is off, so a glow switched on above keeps its
    // colour. A value of 50 gives a grey of 0.5 and turns the glow on; 0 gives black and leaves it
    // off.
    if (const auto* percent = IsSelfIllumin ? nullptr : parameters.Find<uint8_t>("selfIllumination_pct")) {
        const float level = *percent * 0.01f;
        SelfIlluminColor = {level, level, level, SelfIlluminColor.A};
        IsSelfIllumin = *percent != 0;
    }
}

void MaterialBlock::DeserializeTextureParams(BlockReader& reader)
{
    TextureParams.assign(reader.Read<uint8_t>(), {});
    for (TextureParameter& parameter : TextureParams) {
        parameter.Slot = reader.Read<TextureSlot>();
        parameter.TexName = TextureSlotToTextureName(parameter.Slot);
        reader.ReadSubBlock([&](const BlockHeader& header, BlockReader& body) {
            if (header.SubType() != DataSubType::ParameterBlock)
                return false;
            PlixMessages::Trace("Deserializing Parameters for TextureParameter");
            parameter.SetParameters(body.ReadParameters());
            return true;
        });
    }
}

} // namespace Vessa::Plix
