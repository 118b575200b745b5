#pragma once

#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFormat.h"

#include <GLES3/gl3.h>
#include <string>
#include <string_view>

/// The OpenGL context and the state that all drawing shares. Only engine/render includes this.
namespace Gl {

/// Where shaders find the channels of a vertex.
enum Attribute : unsigned { Position, Normal, Uv, Uv2, Tint, Bones, Weights };

/// Opens the context offscreen unless it is open.
void Require();
/// Null when offscreen.
SDL_Window* Window();
/// Whether there is a window and its own buffer has depths, so that a frame can be drawn straight into it.
bool WindowHasDepth();
/// The driver's name for a compressed format, or 0 when it has none.
unsigned CompressedFormat(TextureFormat format);

/// These skip what is set already.
void SetState(const Shader::State& state);
void SetMirrored(bool mirrored);
void SetAlphaToCoverage(bool enabled);
void SetScissor(const std::optional<Rect>& pixels);
void UseProgram(unsigned program);
void BindVertexArray(unsigned array);
/// What the setters above set last.
const Shader::State& CurrentState();
bool IsMirrored();
bool HasAlphaToCoverage();
bool IsScissored();
unsigned CurrentProgram();

/// Of the target that drawing is directed to; Surface keeps it.
bool& IsMultisampled();
void SetViewport(Rect pixels);
/// Within the scissor rectangle.
void Clear(std::optional<Color> color, bool depth);
/// Fills the first level of a texture with one colour in the driver, whatever target drawing is directed to.
void ClearTexture(unsigned texture, Color color);

/// A program of two stages written apart from the engine's shaders: each stage's source follows the version line and
/// `prelude`. Throws with the driver's message, naming `what`.
unsigned LinkProgram(std::string_view what, const std::string& prelude, const char* vertex, const char* fragment);

/// What has been drawn since it was last reset.
DrawStats& Counts();

}
