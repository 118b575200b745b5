/*
 * Turns the bytes of a block file into block objects that can be found by id. Parse reads blocks
 * until the first hierarchy or animation; ReadBlock decodes one and ProcessBlock files it. The
 * version and skin binding of earlier blocks affect later ones, so file order matters. Blocks are
 * owned through _blocks and _duplicates, while the lists by kind hold plain pointers to them.
 */
#include "assets/plix/PlixLoader.h"

#include "assets/plix/AnimationBlock.h"
#include "assets/plix/HierarchyBlock.h"
#include "assets/plix/MaterialBlock.h"
#include "assets/plix/MeshBlock.h"
#include "assets/plix/MorphChannelBlock.h"
#include "assets/plix/PlixLoaderException.h"
#include "assets/plix/SkinBindingBlock.h"
#include "runtime/io/Stream.h"

#include <algorithm>
#include <stdexcept>

namespace Vessa::Plix {
namespace {

std::shared_ptr<BlockResource> CreateBlockResource(const BlockHeader& header, const PlixOptions& options)
{
    switch (DataBlockType(header.BlockType)) {
    case DataBlockType::Mesh: return std::make_shared<MeshBlock>();
    case DataBlockType::Hierarchy: return std::make_shared<HierarchyBlock>();
    case DataBlockType::Animation: return std::make_shared<AnimationBlock>();
    case DataBlockType::Material: return std::make_shared<MaterialBlock>();
    case DataBlockType::SkinBinding: return std::make_shared<SkinBindingBlock>();
    case DataBlockType::VisualObject: return std::make_shared<VisualObjectBlock>();
    case DataBlockType::TransformObject: return std::make_shared<TransformObjectBlock>();
    case DataBlockType::MorphChannel: return std::make_shared<MorphChannelBlock>();
    case DataBlockType::MorphChannelReference: return std::make_shared<MorphChannelReferenceBlock>();
    case DataBlockType::Version: return std::make_shared<VersionBlock>();
    // These two known kinds become a NullBlock whatever the options say; an unknown kind does so
    // only with SkipUnknownBlockType.
    case DataBlockType::ActorSkeleton:
    case DataBlockType::ReferenceBindTransform: return std::make_shared<NullBlock>();
    default:
        if (!options.SkipUnknownBlockType)
            throw UnknownBlockTypeException(header);
        return std::make_shared<NullBlock>();
    }
}

} // namespace

void PlixLoader::Parse(Stream& stream)
{
    Parse(stream.ReadToEnd());
}

void PlixLoader::Parse(ByteSpan data)
{
    BlockReader::Source source{data, Options, 0, {}};
    BlockReader file(source, data.size());
    try {
        while (file.HasNextBlock() && !_hierarchy && !_animation)
            ReadBlock(source, file);
        // Whether the loop ended at a top-level block or for want of another header, the bytes
        // left over count as junk.
        if (file.Remaining() > 0 && !Options.SkipJunkArea)
            throw JunkAreaException();
        // Links can be resolved only now, when the blocks in front of the hierarchy have all been
        // filed.
        if (_hierarchy)
            Precalculate();
        else if (!_animation && !Options.SkipCheckTopLevelBlock)
            throw MissingTopLevelBlockException();
    } catch (const PlixLoaderException&) {
        // Loader exceptions keep their type. Others, such as std::out_of_range from a bad index in
        // a block, are wrapped below.
        throw;
    } catch (const std::exception& cause) {
        throw PlixLoaderException("Deserialize error", cause.what());
    }
    if (_animation && SmoothAnimationTangents)
        _animation->SmoothTangents();
}

void PlixLoader::ReadBlock(BlockReader::Source& source, BlockReader& file)
{
    const BlockHeader header = source.Block = file.ReadHeader();
    // BlockSize leaves out the header, which has just been read. With 100 bytes announced and 60
    // left, this throws before a block is created.
    if (file.Remaining() < header.BlockSize)
        throw NotEnoughDataException();
    auto block = CreateBlockResource(header, Options);
    block->BlockId = header.BlockId;

    const size_t start = source.Position;
    BlockReader body = file.Window(header.BlockSize);
    block->Deserialize(body, _version);
    // The body reader advances source.Position, so an unchanged value means that the block
    // consumed nothing.
    if (source.Position == start)
        throw StreamNotProceedException(start, block->ClassName());
    ProcessBlock(std::move(block));
}

void PlixLoader::ProcessBlock(std::shared_ptr<BlockResource> owned)
{
    BlockResource* block = owned.get();
    // try_emplace copies the pointer, so owned can still be moved to _duplicates, and block stays
    // valid either way.
    if (!_blocks.try_emplace(block->ResourceId(), owned).second) {
        if (!Options.SkipDuplicateBlock)
            throw DuplicateBlockException(block->BlockId);
        // The first keeps the id; the later one is still filed by its kind, and fails there when its kind has one.
        _duplicates.push_back(std::move(owned));
    }
    // Stays above the highest id seen: 7 followed by 3 leaves 8.
    _nextBlockId = std::max(_nextBlockId, block->BlockId + 1);

    const auto fileByKind = [&](std::string_view kind) {
        if (!_filedByKind.emplace(std::string(kind), block->ResourceId()).second)
            throw std::runtime_error(fmt::format("A second {} has the id {}", kind, block->ResourceId()));
    };
    if (auto* mesh = dynamic_cast<MeshBlock*>(block)) {
        // A version 1 mesh takes the latest skin binding read before it, which replaces an id that
        // the mesh itself gave.
        if (_version == 1)
            mesh->SkinBindId = _skinBindId;
        fileByKind(mesh->ClassName());
    } else if (dynamic_cast<SkinBindingBlock*>(block)) {
        _skinBindId = block->BlockId;
        fileByKind(block->ClassName());
    } else if (dynamic_cast<VersionBlock*>(block)) {
        // Takes effect from the next block on, as ReadBlock hands _version to Deserialize.
        _version = block->Version;
    } else if (auto* material = dynamic_cast<MaterialBlock*>(block)) {
        fileByKind(material->ClassName());
        MaterialBlocks.push_back(material);
    } else if (auto* visualObject = dynamic_cast<VisualObjectBlock*>(block)) {
        fileByKind(visualObject->ClassName());
        VisualObjectBlocks.push_back(visualObject);
    } else if (auto* transformObject = dynamic_cast<TransformObjectBlock*>(block)) {
        fileByKind(transformObject->ClassName());
        TransformObjectBlocks.push_back(transformObject);
    }
    // Both become null for other kinds of block. The assignment loses nothing, because Parse stops
    // reading as soon as one of them is set.
    _hierarchy = dynamic_cast<HierarchyBlock*>(block);
    _animation = dynamic_cast<AnimationBlock*>(block);
}

// Finds the first block filed under an id; later duplicates stay alive but cannot be reached this
// way.
BlockResource* PlixLoader::BlockAt(int resourceId) const
{
    const auto found = _blocks.find(resourceId);
    return found == _blocks.end() ? nullptr : found->second.get();
}

} // namespace Vessa::Plix
