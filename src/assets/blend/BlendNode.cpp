/*
 * Holds what all blend nodes share: making them by type, copying them, reading them from a block,
 * storing parameters by name, and working out the tree's output size. Each typed setter hands its
 * value to a core setter and the answer to Stored, which raises the cancel flag or logs the
 * refusal. The forms that take a path find the node first and then use the same setters. The
 * cancel flag is shared through the tree, so one change stops work on all of it.
 */
#include "assets/blend/BlendNode.h"

#include "assets/blend/BitmapNode.h"
#include "assets/blend/LayerNodes.h"
#include "assets/plix/MaterialBlock.h"
#include "assets/plix/PlixMessages.h"
#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

#include <cstdlib>
#include <fmt/core.h>

namespace Vessa::Plix {
namespace {

// The order is that of BlendNodeType, whose values are one more than the positions here: "bitmap"
// at 1 is type 2. A name moved or inserted out of step would make the wrong node.
constexpr std::string_view TypeNames[] = {"generic", "bitmap", "mask_blend", "gradient", "mask"};
// Here the position is the value itself, so "multiply" is operation 1.
constexpr std::string_view OperationNames[] = {
    "normal",    "multiply",      "screen",  "additive", "subtractive", "stamp",      "difference", "negation",
    "exclusion", "darken",        "lighten", "overlay",  "hard_light",  "soft_light", "dodge",      "burn",
    "quadratic", "interpolation", "average", "hue",      "saturation",  "luminance",  "color",
};

std::string JoinComponents(Vector4 vector, int count)
{
    std::string text;
    // With a count of 2, the vector (1, 0.5, 0, 0) becomes "1,0.5".
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? "," : "") + BlendNode::FloatToString(vector[i]);
    return text;
}

} // namespace

BlendNode::BlendNode(std::string name)
{
    // A new node is enabled, fully opaque and blended normally. The defaults go through the
    // setters, so they raise the cancel flag like any other change.
    Name = std::move(name);
    SetBool("enabled", true);
    SetInt("opacity", 255);
    SetUVTransform({});
    SetInt("blendType", int(BlendOperation::normal));
}

// A copy takes the node's name, not the block it was read from: its id and version are a new block's.
BlendNode::BlendNode(const BlendNode& other)
    : _parameters(other._parameters), _outputWidth(other._outputWidth), _outputHeight(other._outputHeight)
{
    Name = other.Name;
    // Copies the flag's present value and not the shared flag, so a later change in one tree does
    // not cancel the other.
    SetCanceled(other.Canceled());
    // The children are cloned as well, so the two trees have no node in common. The copy itself
    // starts without a parent.
    for (const auto& child : other._children)
        AddChild(child->Clone());
}

BlendNode::~BlendNode()
{
    // A child may outlive this node when someone else holds it. Its back pointer is cleared so
    // that Root and FullPath do not follow it to a destroyed parent.
    for (const auto& child : _children)
        child->_parent = nullptr;
}

Ptr<BlendNode> BlendNode::CreateBlendNode(int type, std::string name)
{
    // The number may come from data, so one without a case falls through to an empty Ptr, which
    // the caller has to expect.
    switch (BlendNodeType(type)) {
    case BlendNodeType::generic: return New<GenericBlendNode>(std::move(name));
    case BlendNodeType::bitmap: return New<BitmapNode>(std::move(name));
    case BlendNodeType::mask_blend: return New<MaskBlendNode>(std::move(name));
    case BlendNodeType::gradient: return New<GradientNode>(std::move(name));
    case BlendNodeType::mask: return New<MaskNode>(std::move(name));
    }
    return {};
}

Ptr<BlendNode> BlendNode::CreateBlendNode(std::string_view type, std::string name)
{
    // An unknown name is found at -1 and so asks for type 0, which has no case and gives an empty
    // Ptr.
    return CreateBlendNode(IndexOf(TypeNames, type) + 1, std::move(name));
}

std::optional<BlendNodeType> BlendNode::StrToBlendNodeType(std::string_view text)
{
    // Unlike the creation by name, this tells an unknown name by an empty optional.
    const int index = IndexOf(TypeNames, text);
    return index < 0 ? std::nullopt : std::optional(BlendNodeType(index + 1));
}

std::optional<BlendOperation> BlendNode::StrToBlendType(std::string_view text)
{
    const int index = IndexOf(OperationNames, text);
    return index < 0 ? std::nullopt : std::optional(BlendOperation(index));
}

void BlendNode::DeserializeCore(BlockReader& reader)
{
    Name = reader.ReadString();
    // Steps over the byte after the name, so that the next read lands on the opacity.
    reader.Skip(1);
    SetInt("opacity", reader.Read<uint8_t>());
    SetInt("blendType", reader.Read<uint8_t>());
    // The fields of the node's own type lie between the common ones and the parameter block, so
    // this call cannot move.
    DeserializeBlendNodeSpecific(reader);
    // The parameter block is optional; a node that ends here keeps its present UV transform.
    if (reader.Remaining() == 0)
        return;
    // The callback answers true for a parameter block alone, which tells the reader whether the
    // sub-block was taken.
    reader.ReadSubBlock([&](const BlockHeader& header, BlockReader& body) {
        if (header.SubType() == DataSubType::ParameterBlock)
            DeserializeParameters(body);
        return header.SubType() == DataSubType::ParameterBlock;
    });
}

void BlendNode::DeserializeParameters(BlockReader& reader)
{
    const ParameterTable parameters = reader.ReadParameters();
    // Starts from the present transform, so what the block leaves out keeps its value. A block
    // with only "uTiling" at 2 sets the U scale to 2 and leaves the V scale and the offsets as
    // they were.
    UVTransform uv = GetUVTransform();
    // The flags are stored as bytes, where anything but 0 is true; the numbers further down are
    // floats. Each is looked up by its own type.
    for (const auto& [name, flag] :
         {std::pair{"uTile", &uv.UTile}, {"vTile", &uv.VTile}, {"uMirror", &uv.UMirror}, {"vMirror", &uv.VMirror}})
        if (const auto* value = parameters.Find<uint8_t>(name))
            *flag = *value != 0;
    for (const auto& [name, number] : {std::pair{"uTiling", &uv.UVScale.X},
                                       {"vTiling", &uv.UVScale.Y},
                                       {"u_baseOffset", &uv.UVOffset.X},
                                       {"v_baseOffset", &uv.UVOffset.Y}})
        if (const auto* value = parameters.Find<float>(name))
            *number = *value;
    SetUVTransform(uv);
}

uint8_t BlendNode::Opacity() const
{
    // SetInt takes any number for the opacity. Without the clamp 300 would wrap to 44 in the cast;
    // with it the result is 255.
    return static_cast<uint8_t>(std::clamp(Get<int>("opacity"), 0, 255));
}

UVTransform BlendNode::GetUVTransform() const
{
    // Two-part vectors are kept as Vector4 in the parameters, so they are read as that type and
    // cut down.
    return {Get<Vector4>("uvScale").XYZ().XY(),
            Get<Vector4>("uvOffset").XYZ().XY(),
            Get<bool>("uTile"),
            Get<bool>("vTile"),
            Get<bool>("uMirror"),
            Get<bool>("vMirror")};
}

void BlendNode::SetUVTransform(const UVTransform& transform)
{
    SetVector2("uvScale", transform.UVScale);
    SetVector2("uvOffset", transform.UVOffset);
    SetBool("uTile", transform.UTile);
    SetBool("vTile", transform.VTile);
    SetBool("uMirror", transform.UMirror);
    SetBool("vMirror", transform.VMirror);
}

// The common end of the typed setters. A stored value raises the cancel flag, so that work begun
// with the old value stops; a refused one leaves the flag alone and is logged with the node's full
// path. The answer is passed through for the setter to return.
bool BlendNode::Stored(bool stored, std::string_view kind, const std::string& parameter) const
{
    // The method is const, but raising the flag is not, hence the cast.
    if (stored)
        const_cast<BlendNode*>(this)->SetCanceled(true);
    else if (kind == "string")
        PlixMessages::Error("cannot set string " + FullPath() + "." + parameter);
    else
        PlixMessages::Error(
            fmt::format("Vessa.Plix.{}: cannot set {} {}.{}", ClassName(), kind, FullPath(), parameter));
    return stored;
}

bool BlendNode::SetColor(const std::string& parameter, Color value)
{
    return Stored(SetColorCore(parameter, value), "color", parameter);
}

bool BlendNode::SetVector2(const std::string& parameter, Vector2 value)
{
    return Stored(SetVector2Core(parameter, value), "vector2", parameter);
}

bool BlendNode::SetVector3(const std::string& parameter, Vector3 value)
{
    return Stored(SetVector3Core(parameter, value), "vector3", parameter);
}

bool BlendNode::SetVector4(const std::string& parameter, Vector4 value)
{
    return Stored(SetVector4Core(parameter, value), "vector4", parameter);
}

bool BlendNode::SetFloat(const std::string& parameter, float value)
{
    return Stored(SetFloatCore(parameter, value), "float", parameter);
}

bool BlendNode::SetInt(const std::string& parameter, int value)
{
    return Stored(SetIntCore(parameter, value), "int", parameter);
}

bool BlendNode::SetBool(const std::string& parameter, bool value)
{
    return Stored(SetBoolCore(parameter, value), "bool", parameter);
}

bool BlendNode::SetString(const std::string& parameter, std::string value)
{
    return Stored(SetStringCore(parameter, std::move(value)), "string", parameter);
}

bool BlendNode::SetTexture(const std::string& filename, Ptr<TextureData> texture)
{
    // Goes to the core setter directly, so the flag is not raised for the name alone but once the
    // image has been taken too.
    SetStringCore("filename", filename);
    if (!SetTextureCore("filename", texture)) {
        PlixMessages::Error("cannot set texture " + FullPath() + " " + filename);
        return false;
    }
    SetCanceled(true);
    return true;
}

// Reached by node types that hold no image, as BitmapNode overrides it. The false makes SetTexture
// log its own error as well.
bool BlendNode::SetTextureCore(const std::string&, const Ptr<TextureData>&)
{
    PlixMessages::Error("DIE.....THIS SHOULD NOT BE CALLED");
    return false;
}

BlendNode* BlendNode::NodeForSetter(std::string_view fullpath, std::string_view setter)
{
    // The setter's name serves the message only. A null result has already been logged, so the
    // callers just return false.
    BlendNode* node = FindNodeByFullPath(fullpath);
    if (!node && setter == "SetString")
        PlixMessages::Error(fmt::format("cannot find blend node {}", fullpath));
    else if (!node)
        PlixMessages::Error(
            fmt::format("Vessa.Plix.{}: {}() cannot find blend node {}", ClassName(), setter, fullpath));
    return node;
}

bool BlendNode::SetColor(std::string_view fullpath, const std::string& parameter, Color value)
{
    // The path is written from the tree's root, though only this node's subtree is searched. False
    // means either that no node was found or that it refused the value; the other setters by path
    // work alike.
    BlendNode* node = NodeForSetter(fullpath, "SetColor");
    return node && node->SetColor(parameter, value);
}

bool BlendNode::SetVector2(std::string_view fullpath, const std::string& parameter, Vector2 value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetVector2");
    return node && node->SetVector2(parameter, value);
}

bool BlendNode::SetVector3(std::string_view fullpath, const std::string& parameter, Vector3 value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetVector3");
    return node && node->SetVector3(parameter, value);
}

bool BlendNode::SetVector4(std::string_view fullpath, const std::string& parameter, Vector4 value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetVector4");
    return node && node->SetVector4(parameter, value);
}

bool BlendNode::SetFloat(std::string_view fullpath, const std::string& parameter, float value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetFloat");
    return node && node->SetFloat(parameter, value);
}

bool BlendNode::SetInt(std::string_view fullpath, const std::string& parameter, int value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetInt");
    return node && node->SetInt(parameter, value);
}

bool BlendNode::SetBool(std::string_view fullpath, const std::string& parameter, bool value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetBool");
    return node && node->SetBool(parameter, value);
}

bool BlendNode::SetString(std::string_view fullpath, const std::string& parameter, std::string value)
{
    BlendNode* node = NodeForSetter(fullpath, "SetString");
    return node && node->SetString(parameter, std::move(value));
}

bool BlendNode::SetTexture(std::string_view fullpath, const std::string& filename, Ptr<TextureData> texture)
{
    BlendNode* node = NodeForSetter(fullpath, "SetTexture");
    return node && node->SetTexture(filename, std::move(texture));
}

void BlendNode::SetSharedCancelState(CancelState state)
{
    // An empty state is replaced by a new flag that is not raised, so the nodes are not left
    // without one.
    if (!state)
        state = std::make_shared<std::atomic<bool>>(false);
    // The nodes get the same flag, not copies, so whoever keeps the state can cancel the whole
    // subtree from outside.
    for (BlendNode* node : Subtree())
        node->_canceled = state;
}

std::string BlendNode::FloatToString(float value)
{
    // Rounds to seven significant digits first, which drops the noise of a float: 0.1f prints as
    // "0.1", and 1234567.875 as "1234568".
    const double sevenDigits = std::strtod(fmt::format("{:.6e}", value).c_str(), nullptr);
    // The zeros go before the point, in two trims. Trimming both characters at once would turn
    // "10.0000000" into "1" instead of "10".
    const std::string text = Strings::TrimEnd(Strings::TrimEnd(fmt::format("{:.7f}", sevenDigits), "0"), ".");
    // A tiny negative number such as -0.00000001 rounds to "-0.0000000" and is trimmed to "-0".
    return text == "-0" ? "0" : text;
}

std::string BlendNode::ColorToString(Color color)
{
    return JoinComponents(color.ToVector(), 4);
}

std::string BlendNode::Vector2ToString(Vector4 vector)
{
    return JoinComponents(vector, 2);
}

std::string BlendNode::Vector3ToString(Vector4 vector)
{
    return JoinComponents(vector, 3);
}

std::string BlendNode::Vector4ToString(Vector4 vector)
{
    return JoinComponents(vector, 4);
}

void BlendNode::CalculateOutputSize(int& width, int& height) const
{
    // A node without an image of its own passes the question down. Width and height grow
    // separately, so images of 256 by 64 and 128 by 128 give 256 by 128. Disabled children count
    // too.
    for (const auto& child : _children)
        child->CalculateOutputSize(width, height);
}

void BlendNode::UpdateOutputSize()
{
    // Works from the root, whichever node is asked, because the size belongs to the whole tree. A
    // tree without images comes out at 0 by 0.
    int width = 0, height = 0;
    Root().CalculateOutputSize(width, height);
    Root().SetOutputSize(width, height);
}

void BlendNode::SetOutputSize(int width, int height)
{
    // Each node keeps its own copy of the size, from which a bitmap node works out its clip
    // rectangle in pixels.
    for (BlendNode* node : Subtree()) {
        node->_outputWidth = width;
        node->_outputHeight = height;
    }
}

bool BlendNode::HasAlpha()
{
    const BlendNode& root = Root();
    const auto masks = [](const Ptr<BlendNode>& child) {
        return child->Enabled() && child->Type() == BlendNodeType::mask;
    };
    // The root's name decides which texture this is. The opacity variant has alpha in any case;
    // the plain diffuse one needs an enabled mask directly under the root and at least one more
    // child beside it.
    return root.Name == MaterialBlock::TextureNameDiffuseOpacity ||
           (root.Name == MaterialBlock::TextureNameDiffuse && root._children.size() > 1 &&
            std::ranges::any_of(root._children, masks));
}

bool BlendNode::CanProcess()
{
    // An enabled bitmap without its image holds up the whole tree, while a disabled one does not.
    // Only the node's own switch is asked, not its ancestors'. A tree with no bitmap nodes can be
    // processed.
    return std::ranges::none_of(Root().FindAllMatchedNodesByType(BlendNodeType::bitmap), [](BlendNode* node) {
        return node->Enabled() && !static_cast<BitmapNode*>(node)->BitmapData;
    });
}

void BlendNode::DestroyBitmapData()
{
    // Covers this node's subtree, not the whole tree. The cast holds because the search returns
    // only nodes of the bitmap type.
    for (BlendNode* node : FindAllMatchedNodesByType(BlendNodeType::bitmap)) {
        PlixMessages::Trace("deleting " + node->FullPath() + " bitmap data", "DebugMaterial");
        // Gives up this node's hold on the image. CanProcess is then false for an enabled node
        // until SetTexture brings an image again.
        static_cast<BitmapNode*>(node)->BitmapData = nullptr;
    }
}

} // namespace Vessa::Plix
