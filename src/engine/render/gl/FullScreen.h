#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <span>

class Material;
class Texture;

/// Draws that cover the viewport of whatever drawing is directed to.
namespace FullScreen {

/// Without a material the source is copied, alpha and all.
void Draw(Texture* source, const Material* material);
/// Pixel for pixel, from a texture of the driver.
void Copy(unsigned texture);
/// Pixel for pixel as Copy, but with the stairs along the edges of shapes blended away. With `depths`, when drawing is
/// directed to a target that has them, they help to skip what has no edge: whatever they held where pixels are drawn
/// is lost, and they must be cleared before anything else tests them. With `areas`, which must not overlap, only their
/// pixels are drawn, whatever the scissor.
void Smooth(unsigned texture, bool depths, std::span<const Rect> areas = {});
/// A picture whose colours are multiplied by its alpha, from a texture of the driver, laid pixel for pixel over what
/// is there by that alpha, only within `areas`, which must not overlap, whatever the scissor.
void Lay(unsigned texture, std::span<const Rect> areas);
void Gradient(Color bottom, Color top);

}
