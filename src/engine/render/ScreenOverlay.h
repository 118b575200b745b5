#pragma once

#include "engine/math/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

/// Triangles laid over everything the cameras drew, for tools that build their own interface each frame, such as the
/// developer windows. Positions are in screen pixels from the top left; a colour is four bytes, red first. What was
/// handed over last is drawn with every frame, and in every screenshot, until it is replaced or cleared.
namespace ScreenOverlay {

struct Vertex {
    float X = 0;
    float Y = 0;
    float U = 0;
    float V = 0;
    std::uint32_t Color = 0xFFFFFFFF;
};

/// A run of indices drawn with one texture, cut to a rectangle of screen pixels from the top left.
struct Batch {
    unsigned Texture = 0;
    Rect Clip;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
};

struct Mesh {
    std::vector<Vertex> Vertices;
    std::vector<std::uint16_t> Indices;
    std::vector<Batch> Batches;
};

/// An RGBA texture of the overlay's own, 0 before the graphics context is open. Main thread only.
unsigned CreateTexture(int width, int height, std::span<const std::uint8_t> rgba);
void Submit(std::vector<Mesh> meshes);
void Clear();
bool IsEmpty();

/// For Graphics: draws the overlay on the screen's surface.
void Draw();

}
