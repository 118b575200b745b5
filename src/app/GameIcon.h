#pragma once

#include "engine/render/Image.h"

/// The game's icon, a white Q on a rounded rose tile, drawn at any size: the window's and the installed ones are the
/// same picture.
Image DrawGameIcon(int side);
