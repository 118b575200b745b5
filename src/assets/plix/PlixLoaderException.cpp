/*
 * Formats the details of a failure into the message when the exception is made, so the text no
 * longer depends on the reader or the block it describes.
 */
#include "assets/plix/PlixLoaderException.h"

#include <fmt/core.h>

namespace Vessa::Plix {

// Both numbers are the one position passed in: 40 gives "curPos=40 <= startPos=40".
StreamNotProceedException::StreamNotProceedException(size_t position, std::string_view className)
    : PlixLoaderException(
          fmt::format("Stream not proceed curPos={0} <= startPos={0}, block resource was {1}", position, className))
{
}

DuplicateBlockException::DuplicateBlockException(int blockId) : PlixLoaderException(fmt::format("blockId={}", blockId))
{
}

UnknownBlockTypeException::UnknownBlockTypeException(const BlockHeader& block)
    : PlixLoaderException(fmt::format("blockId={}, blockType={}", block.BlockId, block.BlockType))
{
}

// The base gets its text first; the two headers are then copied for handlers to inspect.
UnknownSubBlockTypeException::UnknownSubBlockTypeException(const BlockHeader& block, const BlockHeader& subBlock)
    : PlixLoaderException(fmt::format("blockId={}, blockType={}, subBlockId={}, subBlockType={}", block.BlockId,
                                      block.BlockType, subBlock.BlockId, subBlock.BlockType)),
      Block(block), SubBlock(subBlock)
{
}

} // namespace Vessa::Plix
