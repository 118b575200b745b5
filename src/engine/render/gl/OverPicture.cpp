/*
 * Keeps what a draw list shows on a transparent surface and blends that over the screen, drawing
 * the list again only when its key or the screen's size changes. While drawing, it marks the tiles
 * that the draws reach and joins them into rectangles, so that laying over touches only those. The
 * key must therefore change with anything that alters the picture, `pixels` included.
 */
#include "engine/render/gl/OverPicture.h"

#include "engine/render/Graphics.h"
#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/FullScreen.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Surface.h"
#include "engine/render/gl/Tiles.h"

// Defined here, where Surface is complete, as the unique_ptr needs that to destroy it.
OverPicture::OverPicture() = default;

OverPicture::~OverPicture() = default;

bool OverPicture::Suits(DrawList& list)
{
    return Graphics::Info().IsSoftware && list.BlendsOverOnly();
}

void OverPicture::DrawOver(Surface& screen, DrawList& list, std::uint64_t key, const Rect& pixels)
{
    const Rect area = screen.Area();
    if (!_picture || _picture->Area() != area) {
        _picture = std::make_unique<Surface>(int(area.Width), int(area.Height), true, true, 1);
        // The new surface holds no picture yet, so even an unchanged key must lead to a redraw.
        _key.reset();
    }
    if (_key != key) {
        _picture->BindForDrawing(false, false);
        Gl::SetViewport(pixels);
        Gl::SetScissor({});
        Gl::Clear(Color::Clear, true);
        list.Draw(std::nullopt);
        _key = key;
        const int columns = (int(area.Width) + TileSide - 1) / TileSide;
        const int rows = (int(area.Height) + TileSide - 1) / TileSide;
        _tiles.assign(std::size_t(columns) * rows, 0);
        for (const DrawnArea& draw : list.Draws(true))
            MarkTiles(_tiles, int(area.Width), int(area.Height), draw.Pixels, RasterReach);
        JoinTiles(_tiles, int(area.Width), int(area.Height), _areas);
    }
    // Laying the picture over is no draw of the scene, as a resolve is none.
    const DrawStats counted = Gl::Counts();
    screen.BindForDrawing(false, true);
    Gl::SetViewport(area);
    FullScreen::Over(_picture->ColorTexture(), _areas);
    Gl::Counts() = counted;
}
