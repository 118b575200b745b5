/*
 * Sorts the failures of reading a block file into types under one base, which carries the message.
 * A caller can catch them all through the base or pick one out. A handler for a derived type must
 * stand before one for the base, or the base handler takes the exception first.
 */
#pragma once

#include "assets/plix/PlixFormat.h"
#include "runtime/Error.h"

#include <string>

namespace Vessa::Plix {

/// A block file cannot be read. Nothing else leaves PlixLoader::Parse.
class PlixLoaderException : public Error {
public:
    explicit PlixLoaderException(const std::string& message, std::string cause = {})
        : Error(message), Cause(std::move(cause))
    {
    }

    std::string Cause; ///< For "Deserialize error": what went wrong underneath.
};

struct NotEnoughDataException : PlixLoaderException {
    NotEnoughDataException() : PlixLoaderException("The block file ends too early") {}
};

struct JunkAreaException : PlixLoaderException {
    JunkAreaException() : PlixLoaderException("Bytes follow the last block") {}
};

struct MissingTopLevelBlockException : PlixLoaderException {
    MissingTopLevelBlockException() : PlixLoaderException("The block file has neither a hierarchy nor an animation") {}
};

// Inherits the base's constructors, so whoever throws it supplies the message and may add a cause.
struct MissingLinkReferenceException : PlixLoaderException {
    using PlixLoaderException::PlixLoaderException;
};

struct StreamNotProceedException : PlixLoaderException {
    StreamNotProceedException(size_t position, std::string_view className);
};

struct DuplicateBlockException : PlixLoaderException {
    explicit DuplicateBlockException(int blockId);
};

struct UnknownBlockTypeException : PlixLoaderException {
    explicit UnknownBlockTypeException(const BlockHeader& block);
};

// Keeps copies of both headers beside the text, so a handler can read the ids and types without
// parsing the message.
struct UnknownSubBlockTypeException : PlixLoaderException {
    UnknownSubBlockTypeException(const BlockHeader& block, const BlockHeader& subBlock);

    BlockHeader Block;
    BlockHeader SubBlock;
};

} // namespace Vessa::Plix
