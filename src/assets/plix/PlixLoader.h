#pragma once

#include "assets/plix/BlockResource.h"

#include <memory>
#include <set>

class Stream;

namespace Vessa::Plix {

class AnimationBlock;
class HierarchyBlock;
class MaterialBlock;
class MeshBlock;
struct HierarchyNode;

/// Reads one block file: a model (it ends in a hierarchy) or an animation. A loader parses once, on
/// any thread, owns the blocks and is only read afterwards. Skinned geometry comes out in bind space.
class PlixLoader {
public:
    std::string Filename;
    bool SmoothAnimationTangents = false;
    PlixOptions Options;

    /// In file order.
    std::vector<const MaterialBlock*> MaterialBlocks;
    std::vector<const TransformObjectBlock*> TransformObjectBlocks;
    std::vector<const VisualObjectBlock*> VisualObjectBlocks;

    /// Throws a PlixLoaderException for a damaged file; discard the loader then.
    void Parse(Stream& stream);
    void Parse(ByteSpan data);

    const HierarchyBlock* RootHierarchy() const { return _hierarchy; }
    const AnimationBlock* AnimBlock() const { return _animation; }
    bool IsAnimation() const { return _animation != nullptr; }
    int Version() const { return _version; }
    /// One above the highest block id read; -1 before any. A block without an id counts as 65535.
    int NextBlockId() const { return _nextBlockId; }

    /// Null when there is no block of that id and kind.
    template <class Block = BlockResource> const Block* Find(int resourceId) const
    {
        return dynamic_cast<const Block*>(BlockAt(resourceId));
    }

private:
    using MorphReferences = std::map<std::string, std::shared_ptr<std::vector<Vector3>>>;

    void ReadBlock(BlockReader::Source& source, BlockReader& file);
    void ProcessBlock(std::shared_ptr<BlockResource> block);
    BlockResource* BlockAt(int resourceId) const;

    void Precalculate();
    void PrecalculateVisualObject(const HierarchyNode& node, MorphReferences& references);
    Matrix4 PrecalculateMesh(MeshBlock& mesh);
    BlockResource* LinkedBlock(int resourceId) const;

    std::map<int, std::shared_ptr<BlockResource>> _blocks;
    /// Blocks whose id an earlier one took, kept where `SkipDuplicateBlock` lets them be read.
    std::vector<std::shared_ptr<BlockResource>> _duplicates;
    /// The ids filed for each kind that is looked up by id.
    std::set<std::pair<std::string, int>> _filedByKind;
    int _nextBlockId = -1;
    HierarchyBlock* _hierarchy = nullptr;
    AnimationBlock* _animation = nullptr;
    uint16_t _skinBindId = NoBlockId;
    int _version = 1;
};

} // namespace Vessa::Plix
