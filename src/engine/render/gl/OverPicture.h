#pragma once

#include "engine/math/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DrawList;
class Surface;

/// What a camera draws over the screen's picture, such as the widgets, kept on a clear picture of its own and laid
/// over the screen's each frame: while the world beneath moves and the widgets stand still, they are not drawn again.
class OverPicture {
public:
    OverPicture();
    ~OverPicture();

    /// Whether drawing `list` this way gives the pixels that drawing it straight onto the picture beneath would, but
    /// for rounding, and for less: on a software driver, with draws that all blend over what lies beneath.
    static bool Suits(DrawList& list);
    /// Lays the picture of `list`, drawn in `pixels` under `key`, over the picture that `screen` holds; draws it first
    /// unless it was last drawn under the same key.
    void DrawOver(Surface& screen, DrawList& list, std::uint64_t key, const Rect& pixels);

private:
    std::unique_ptr<Surface> _picture;
    std::optional<std::uint64_t> _key;
    /// The squares that its draws reach, and the rectangles made of them.
    std::vector<unsigned char> _tiles;
    std::vector<Rect> _areas;
};
