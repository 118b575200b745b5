#pragma once

#include "assets/plix/BlockResource.h"
#include "assets/plix/TextureParameter.h"
#include "engine/math/Color.h"
#include "runtime/Ptr.h"

#include <atomic>
#include <limits>
#include <optional>

namespace Vessa::Plix {

// The members of these two are spelt as their text forms.
enum class BlendNodeType { generic = 1, bitmap, mask_blend, gradient, mask };
enum class BlendOperation {
    normal,
    multiply,
    screen,
    additive,
    subtractive,
    stamp,
    difference,
    negation,
    exclusion,
    darken,
    lighten,
    overlay,
    hard_light,
    soft_light,
    dodge,
    burn,
    quadratic,
    interpolation,
    average,
    hue,
    saturation,
    luminance,
    color,
};

/// The decoded image of a bitmap node, as whoever composes the tree keeps it.
class TextureData {
public:
    virtual ~TextureData() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

/// A node of the tree that says how a material's texture is composed of layers. The game reads only
/// the first bitmap's name; the rest is kept for a compositor. A parent owns its children.
/// Every change of a parameter raises the cancel flag that the whole tree shares, and that flag alone
/// may be used from another thread. Searches ignore letter case.
class BlendNode : public BlockResource {
public:
    ~BlendNode() override;
    BlendNode& operator=(const BlendNode&) = delete;

    /// Empty for an unknown type.
    static Ptr<BlendNode> CreateBlendNode(int type, std::string name);
    static Ptr<BlendNode> CreateBlendNode(std::string_view type, std::string name);
    static std::optional<BlendNodeType> StrToBlendNodeType(std::string_view text);
    static std::optional<BlendOperation> StrToBlendType(std::string_view text);

    virtual BlendNodeType Type() const = 0;
    /// A deep copy without a parent; images are shared.
    virtual Ptr<BlendNode> Clone() const = 0;

    // Parameters
    bool Enabled() const { return Get<bool>("enabled"); }
    uint8_t Opacity() const;
    BlendOperation Operation() const { return BlendOperation(Get<int>("blendType")); }
    UVTransform GetUVTransform() const;
    void SetUVTransform(const UVTransform& transform);

    /// T is Color, Vector4 (for every kind of vector), float, int, bool or std::string.
    template <class T> T Get(const std::string& parameter, T otherwise = {}) const
    {
        const auto& table = std::get<Table<T>>(_parameters);
        const auto found = table.find(parameter);
        return found == table.end() ? otherwise : found->second;
    }
    // Each setter stores through its core operation, which a kind of node may change, and raises the cancel flag.
    // What the core refuses, or a path that names no node, is reported and answers false.
    bool SetColor(const std::string& parameter, Color value);
    bool SetVector2(const std::string& parameter, Vector2 value);
    bool SetVector3(const std::string& parameter, Vector3 value);
    bool SetVector4(const std::string& parameter, Vector4 value);
    bool SetFloat(const std::string& parameter, float value);
    bool SetInt(const std::string& parameter, int value);
    bool SetBool(const std::string& parameter, bool value);
    bool SetString(const std::string& parameter, std::string value);
    /// Any node keeps the name; only a bitmap node takes the image.
    bool SetTexture(const std::string& filename, Ptr<TextureData> texture);
    // The same on the node of a full path, searched from this one.
    bool SetColor(std::string_view fullpath, const std::string& parameter, Color value);
    bool SetVector2(std::string_view fullpath, const std::string& parameter, Vector2 value);
    bool SetVector3(std::string_view fullpath, const std::string& parameter, Vector3 value);
    bool SetVector4(std::string_view fullpath, const std::string& parameter, Vector4 value);
    bool SetFloat(std::string_view fullpath, const std::string& parameter, float value);
    bool SetInt(std::string_view fullpath, const std::string& parameter, int value);
    bool SetBool(std::string_view fullpath, const std::string& parameter, bool value);
    bool SetString(std::string_view fullpath, const std::string& parameter, std::string value);
    bool SetTexture(std::string_view fullpath, const std::string& filename, Ptr<TextureData> texture);

    std::string GetColorAsString(const std::string& parameter) const
    {
        return ColorToString(Get(parameter, Color::White));
    }
    std::string GetVector2AsString(const std::string& parameter) const
    {
        return Vector2ToString(Get<Vector4>(parameter));
    }
    std::string GetVector3AsString(const std::string& parameter) const
    {
        return Vector3ToString(Get<Vector4>(parameter));
    }
    std::string GetVector4AsString(const std::string& parameter) const
    {
        return Vector4ToString(Get<Vector4>(parameter));
    }
    std::string GetFloatAsString(const std::string& parameter) const { return FloatToString(Get<float>(parameter)); }
    std::string GetIntAsString(const std::string& parameter) const { return std::to_string(Get<int>(parameter)); }
    std::string GetBoolAsString(const std::string& parameter) const { return Get<bool>(parameter) ? "True" : "False"; }
    std::string GetString(const std::string& parameter) const { return Get<std::string>(parameter); }
    static std::string ColorToString(Color color);
    static std::string Vector2ToString(Vector4 vector);
    static std::string Vector3ToString(Vector4 vector);
    static std::string Vector4ToString(Vector4 vector);
    static std::string FloatToString(float value);

    // Structure. A link that would make a node its own ancestor throws.
    BlendNode* Parent() const { return _parent; }
    BlendNode& Root();
    const std::vector<Ptr<BlendNode>>& Children() const { return _children; }
    std::vector<Ptr<BlendNode>> GetEnabledChildren() const;
    std::string FullPath() const;
    virtual std::string GetFullTreeTagName() const;
    std::string MaterialName() { return Root()._materialName; }
    void SetMaterialName(std::string name) { Root()._materialName = std::move(name); }
    void AddChild(Ptr<BlendNode> child) { Insert(std::move(child), _children.size()); }
    bool InsertChildAt(Ptr<BlendNode> child, const BlendNode& reference);
    bool InsertChildAfter(Ptr<BlendNode> child, const BlendNode& reference);
    bool RemoveChild(const BlendNode& child);

    // Searches, each in pre-order from this node. Null when nothing matches.
    BlendNode* FindNode(std::string_view name, int depth = std::numeric_limits<int>::max());
    BlendNode* FindNodeByFullPath(std::string_view path);
    /// Levels that do not match the path's first name are passed through.
    BlendNode* FindNodeByFirstMatch(std::string_view path);
    std::vector<BlendNode*> FindAllMatchedNodes(std::string_view path);
    BlendNode* FindNodeByFirstMatchType(BlendNodeType type);
    std::vector<BlendNode*> FindAllMatchedNodesByType(BlendNodeType type);

    // For a compositor
    int OutputWidth() const { return _outputWidth; }
    int OutputHeight() const { return _outputHeight; }
    /// Gives the whole tree the size of its largest images.
    void UpdateOutputSize();
    void SetOutputSize(int width, int height);
    bool HasAlpha();
    /// Whether every enabled bitmap of the tree has its image.
    bool CanProcess();
    void DestroyBitmapData();
    int OutputPixelCount() const { return _outputWidth * _outputHeight; }
    bool Canceled() const { return *_canceled; }
    void SetCanceled(bool canceled) { *_canceled = canceled; }
    using CancelState = std::shared_ptr<std::atomic<bool>>;
    const CancelState& SharedCancelState() const { return _canceled; }
    /// This node and all below it take the flag; none gives them a new one, lowered.
    void SetSharedCancelState(CancelState state);

protected:
    template <class T> using Table = std::map<std::string, T>;

    explicit BlendNode(std::string name);
    BlendNode(const BlendNode& other);

    void DeserializeCore(BlockReader& reader) final;
    virtual void DeserializeBlendNodeSpecific(BlockReader&) {}
    virtual void CalculateOutputSize(int& width, int& height) const;

    virtual bool SetTextureCore(const std::string& parameter, const Ptr<TextureData>& texture);
    virtual bool SetColorCore(const std::string& parameter, Color value) { return Store(parameter, value); }
    virtual bool SetVector2Core(const std::string& parameter, Vector2 value)
    {
        return Store(parameter, Vector4{value.X, value.Y});
    }
    virtual bool SetVector3Core(const std::string& parameter, Vector3 value)
    {
        return Store(parameter, Vector4::From(value, 0));
    }
    virtual bool SetVector4Core(const std::string& parameter, Vector4 value) { return Store(parameter, value); }
    virtual bool SetFloatCore(const std::string& parameter, float value) { return Store(parameter, value); }
    virtual bool SetIntCore(const std::string& parameter, int value) { return Store(parameter, value); }
    virtual bool SetBoolCore(const std::string& parameter, bool value) { return Store(parameter, value); }
    virtual bool SetStringCore(const std::string& parameter, std::string value)
    {
        return Store(parameter, std::move(value));
    }
    /// Stores without raising the flag.
    template <class T> bool Store(const std::string& parameter, T value)
    {
        std::get<Table<T>>(_parameters)[parameter] = std::move(value);
        return true;
    }

private:
    /// Raises the flag when the core stored the value, and reports it when not.
    bool Stored(bool stored, std::string_view kind, const std::string& parameter) const;
    /// Reports a path that names no node.
    BlendNode* NodeForSetter(std::string_view fullpath, std::string_view setter);
    void DeserializeParameters(BlockReader& reader);
    void Insert(Ptr<BlendNode> child, size_t position);
    std::optional<size_t> PositionOf(const BlendNode& child) const;
    std::vector<BlendNode*> Subtree();

    std::tuple<Table<Color>, Table<Vector4>, Table<float>, Table<int>, Table<bool>, Table<std::string>> _parameters;
    std::shared_ptr<std::atomic<bool>> _canceled = std::make_shared<std::atomic<bool>>(true);
    std::string _materialName;
    int _outputWidth = 0;
    int _outputHeight = 0;
    BlendNode* _parent = nullptr;
    std::vector<Ptr<BlendNode>> _children;
};

/// Gives a kind of node its type and its copy.
template <class Node, BlendNodeType NodeType> class BlendNodeOf : public BlendNode {
public:
    explicit BlendNodeOf(std::string name) : BlendNode(std::move(name)) {}

    BlendNodeType Type() const override { return NodeType; }
    /// A deep copy. A kind with parameters of its own sets them again on the copy, which raises the copy's flag.
    Ptr<BlendNode> Clone() const override
    {
        auto copy = New<Node>(static_cast<const Node&>(*this));
        if constexpr (NodeType == BlendNodeType::bitmap || NodeType == BlendNodeType::gradient ||
                      NodeType == BlendNodeType::mask_blend)
            copy->SetCanceled(true);
        return copy;
    }
};

} // namespace Vessa::Plix
