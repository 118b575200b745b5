#pragma once

#include "engine/math/Rect.h"

#include <vector>

// Pixels of a picture gathered in squares, so that a pass over some of it covers a few rectangles, not many.

/// Changes are gathered in squares of this many pixels, so that a frame softens or copies a few rectangles, not many.
inline constexpr int TileSide = 32;
/// A draw lands within the box of its corners but for the rounding of its edges to pixels.
inline constexpr float RasterReach = 2;

/// Marks the squares of a picture of `width` x `height` that `pixels`, widened by `reach`, touches.
void MarkTiles(std::vector<unsigned char>& tiles, int width, int height, Rect pixels, float reach);
/// The marked squares as runs along each row, each joined with the same run of the row below.
void JoinTiles(const std::vector<unsigned char>& tiles, int width, int height, std::vector<Rect>& rects);
