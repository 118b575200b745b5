#pragma once

#include "engine/math/Color.h"

class Material;
class Texture;

/// Draws that cover the viewport of whatever drawing is directed to.
namespace FullScreen {

/// Without a material the source is copied, alpha and all.
void Draw(Texture* source, const Material* material);
/// Pixel for pixel, from a texture of the driver.
void Copy(unsigned texture);
/// Pixel for pixel as Copy, but with the stairs along the edges of shapes blended away.
void Smooth(unsigned texture);
void Gradient(Color bottom, Color top);

}
