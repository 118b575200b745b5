#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlName.h"

#include <cstdint>

class RenderTexture;

/// The buffers behind the screen or a render texture. A multisampled surface has two sets, so that widgets can be
/// drawn cheaply over a smooth world; the picture follows from one set to the other, the depths do not. On a software
/// driver the smooth set has one sample and shares the plain set's depths, and the picture's edges are softened on its
/// way to the plain set.
class Surface {
public:
    Surface(int width, int height, bool alpha, bool depth, int samples);

    /// That of the target, or the screen's for null.
    static Surface& ToDrawOn(RenderTexture* target);

    Rect Area() const { return {0, 0, float(_width), float(_height)}; }

    /// Directs drawing here. `keepPicture` is false when the caller is about to cover all of it.
    void BindForDrawing(bool multisampled, bool keepPicture);
    /// Brings the picture into ColorTexture. This changes what drawing is directed to.
    void Resolve();
    unsigned ColorTexture() { return _color.Get(); }
    Image Read(int x, int y, int width, int height);
    void CopyToWindow();

    /// Whether the set that drawing is directed to can be kept and brought back: it has depths and one sample, and
    /// the driver is one that pays more for drawing pixels again than for copying them.
    bool CanKeep() const;
    /// Brings back the picture and depths that Keep kept under this key; false, changing nothing, when there are none.
    bool Restore(std::uint64_t key);
    /// Offers the picture and depths that drawing has left as those that `key` stands for. They are kept when the
    /// same key was offered last, so that a picture that changes every frame costs no copy and no memory.
    void Keep(std::uint64_t key);

private:
    struct Buffers {
        GlFramebuffer Frame;
        GlRenderbuffer Depth;
    };

    void Attach(GlRenderbuffer& buffer, unsigned attachment, unsigned format, int samples);
    void Copy(unsigned from, unsigned to, unsigned buffers);

    int _width;
    int _height;
    GlTexture _color;
    Buffers _plain;
    GlRenderbuffer _smoothColor;
    GlTexture _filteredColor;
    Buffers _smooth;
    bool _pictureIsInSmooth = false;
    bool _hasDepth;
    unsigned _colorFormat = 0;
    GlRenderbuffer _keptColor;
    Buffers _kept;
    std::uint64_t _keptKey = 0;
    std::uint64_t _offeredKey = 0;
};
