#pragma once

#include "runtime/Error.h"

/// A mind was asked for something that makes no sense in its state.
class CharacterAIException : public Error {
public:
    CharacterAIException(std::string_view caller, std::string_view message) : Error("{}: {}", caller, message) {}
};
