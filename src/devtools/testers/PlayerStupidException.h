#pragma once

#include "runtime/Error.h"

/// A test exception, named for whoever raised it.
class PlayerStupidException : public Error {
public:
    PlayerStupidException(const std::string& caller, const std::string& message) : Error("{}: {}", caller, message) {}
};
