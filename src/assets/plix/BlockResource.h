#pragma once

#include "assets/plix/BlockReader.h"

namespace Vessa::Plix {

/// The base of every block of a file and of every node of a blend tree.
class BlockResource {
public:
    virtual ~BlockResource() = default;

    int Version = 1; ///< Of the file format, when this block was read.
    uint16_t BlockId = 0;
    std::string Name;

    int ResourceId() const { return BlockId == NoBlockId ? -1 : BlockId; }
    virtual std::string_view ClassName() const = 0;
    void Deserialize(BlockReader& reader, int version);

protected:
    virtual void DeserializeCore(BlockReader& reader) = 0;
};

/// Stands for a block that the game has no use for.
class NullBlock : public BlockResource {
public:
    std::string_view ClassName() const override { return "NullBlock"; }

protected:
    void DeserializeCore(BlockReader& reader) override { reader.Skip(reader.Length()); }
};

/// Holds a text such as "v_2", whose number governs how the blocks after it are read.
class VersionBlock : public BlockResource {
public:
    std::string_view ClassName() const override { return "VersionBlock"; }

protected:
    void DeserializeCore(BlockReader& reader) override;
};

/// A block that becomes a scene object.
class ObjectBlock : public BlockResource {
public:
    LocalTransform Local;

protected:
    void DeserializeCore(BlockReader& reader) override;
};

/// A bone or a plain node.
class TransformObjectBlock : public ObjectBlock {
public:
    std::string_view ClassName() const override { return "TransformObjectBlock"; }
};

/// Something drawn; its children in the hierarchy are its mesh, morph channels and material.
class VisualObjectBlock : public ObjectBlock {
public:
    std::string_view ClassName() const override { return "VisualObjectBlock"; }
};

} // namespace Vessa::Plix
