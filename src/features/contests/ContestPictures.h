#pragma once

#include "runtime/Handle.h"

class Texture2D;

/// What a contest picture's frame shows when the picture cannot be had: no answer, an address that no longer
/// serves, or bytes that are no picture.
class ContestPictures {
public:
    /// The picture that says so. The resources own it: show it, never destroy it.
    static Handle<Texture2D> Unavailable();
    /// The texture itself, or the one that says it could not be had.
    static Handle<Texture2D> OrUnavailable(const Handle<Texture2D>& texture);
};
