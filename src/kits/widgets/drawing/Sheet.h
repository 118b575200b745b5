#pragma once

#include "engine/math/Rect.h"
#include "kits/widgets/drawing/Bitmap.h"
#include "runtime/Handle.h"

#include <unordered_map>

class Texture2D;

namespace Ui {

/// The one texture that holds every glyph, icon, drawing and rounded corner at the size in which it is on the screen,
/// so that nearly all widgets share a draw call. When it is full it starts afresh with what is on the screen, and grows
/// only when that alone does not fit: it starts at 2048 x 1024, 8 MB in the driver, since the cells of screens long
/// closed would otherwise keep a larger one filled.
class Sheet {
public:
    /// What a picture is of, and numbers that tell its variants apart.
    struct Key {
        const void* Source = nullptr;
        std::array<int, 4> Variant{};
        bool operator==(const Key&) const = default;
    };

    struct Cell {
        Rect Uv;
        /// In pixels; for a glyph, from the pen.
        Rect Box;
        /// Whether it has only greys, and so takes a tint.
        bool IsGrey = true;
    };

    static Sheet& Get();

    /// An empty cell when there is no room.
    template <class Draw> Cell Find(const Key& key, const Draw& draw)
    {
        const auto found = _cells.find(key);
        return found != _cells.end() ? found->second : Add(key, draw());
    }

    Handle<Texture2D> GetTexture();
    /// The texture's size, in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// For the log: how many shelves, and the share of their area that cells fill.
    std::string Usage() const;
    bool HasOverflowed() const { return _overflowed; }
    void Clear(bool grow);
    /// Back to the first size with no cells, as at the first use; Generation still moves on.
    void Reset();
    /// Differs after Clear: whatever was drawn with earlier cells must be drawn again.
    int Generation() const { return _generation; }

    static constexpr int FirstWidth = 2048;
    static constexpr int FirstHeight = 1024;

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Shelf {
        int Bottom;
        int Height;
        int Used;
    };

    Cell Add(const Key& key, const Bitmap& bitmap);
    Shelf* ShelfFor(int width, int height);

    Handle<Texture2D> _texture;
    std::unordered_map<Key, Cell, KeyHash> _cells;
    std::vector<Shelf> _shelves;
    /// What found no room since the sheet last started afresh. The next start places it first, highest first, so that
    /// a few large cells that came late do not find the sheet's height taken by shelves of small ones.
    std::vector<std::pair<Key, Bitmap>> _homeless;
    int _width = FirstWidth;
    int _height = FirstHeight;
    int _generation = 0;
    bool _overflowed = false;
};

} // namespace Ui
