#include "engine/render/gl/Surface.h"

#include "engine/render/gl/FullScreen.h"
#include "engine/render/gl/Gl.h"

#include "engine/render/Fingerprint.h"
#include "engine/scene/FrameTimes.h"

#include <GLES2/gl2ext.h>
#include <SDL.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

/// The softening reads up to four pixels along an edge and one across it, so a change reaches this far.
constexpr float SofteningReach = 6;
constexpr float RasterReach = Surface::RasterReach;
/// Changes are gathered in squares of this many pixels, so that a frame copies and draws over a few rectangles, not
/// many.
constexpr int TileSide = Surface::SquareSide;
/// The softening of what changed works in squares of this many pixels: its one pass costs by the pixel, and the
/// rectangles that it covers go to the driver as the quads of one draw.
constexpr int SofteningSide = 8;
/// A picture of widgets laid over a frame in motion is laid in squares of this many pixels that they reach: the blend
/// costs by the pixel, and the widgets leave much of their boxes bare.
constexpr int LaidSide = 8;
/// The pictures kept so, one a camera, as the widgets of one screen need.
constexpr std::size_t LaidAtMost = 3;
/// The pictures read back at rest are compared with the last frame's this many pixels at a time, where they agree.
constexpr int CompareBlock = 8;

/// Whether the blocks of CompareBlock pixels there hold the same pixels, in a few of the processor's wide steps.
bool Agree(const std::uint32_t* one, const std::uint32_t* other)
{
    std::uint32_t differ = 0;
    for (int pixel = 0; pixel < CompareBlock; ++pixel)
        differ |= one[pixel] ^ other[pixel];
    return differ == 0;
}

/// Calls `touched` with the place of each square of `side` pixels of a picture of `width` x `height` that `pixels`,
/// widened by `reach`, touches.
template <class F> void ForTiles(int width, int height, Rect pixels, float reach, F&& touched, int side = TileSide)
{
    const Rect reached = Rect::FromMinMax(pixels.Min() - Vector2::One * reach, pixels.Max() + Vector2::One * reach)
                             .Intersection({0, 0, float(width), float(height)});
    if (reached.IsEmpty())
        return;
    const int columns = (width + side - 1) / side;
    const int lastColumn = std::min(columns - 1, int(std::ceil(reached.XMax() / float(side))) - 1);
    const int lastRow = std::min((height + side - 1) / side - 1, int(std::ceil(reached.YMax() / float(side))) - 1);
    for (int row = int(reached.Y) / side; row <= lastRow; ++row)
        for (int column = int(reached.X) / side; column <= lastColumn; ++column)
            touched(std::size_t(row) * columns + column);
}

/// Marks the squares of a picture of `width` x `height` that `pixels`, widened by `reach`, touches.
void MarkTiles(std::vector<unsigned char>& tiles, int width, int height, Rect pixels, float reach, int side = TileSide)
{
    ForTiles(width, height, pixels, reach, [&](std::size_t tile) { tiles[tile] = 1; }, side);
}

/// The same for a draw, of the squares that the quad of its corners, if it has them, widened by `reach` touches: of
/// those that its box so widened touches, each that no side of the quad, nor of the square so widened, keeps apart
/// from it. A square away from a side by a rounding counts as touched.
void MarkTiles(std::vector<unsigned char>& tiles, int width, int height, const DrawnArea& draw, float reach,
               int side = TileSide)
{
    if (!draw.Corners)
        return MarkTiles(tiles, width, height, draw.Pixels, reach, side);
    const std::array<Vector2, 4>& corners = *draw.Corners;
    // Twice the area, whose sign tells which way round the corners go; a quad seen edge on is taken by its box.
    float turn = 0;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const Vector2 from = corners[corner];
        const Vector2 to = corners[(corner + 1) % 4];
        turn += from.X * to.Y - to.X * from.Y;
    }
    if (std::abs(turn) < 1)
        return MarkTiles(tiles, width, height, draw.Pixels, reach, side);
    // Each side, from a corner, and outwards from it the way round that the corners go, with the slack of a rounding.
    struct Side {
        Vector2 From;
        Vector2 Out;
        float Slack;
    };
    std::array<Side, 4> sides{};
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const Vector2 from = corners[corner];
        const Vector2 to = corners[(corner + 1) % 4];
        const Vector2 out = turn >= 0 ? Vector2{to.Y - from.Y, from.X - to.X} : Vector2{from.Y - to.Y, to.X - from.X};
        sides[corner] = {from, out, std::sqrt(Vector2::Dot(out, out)) / 64};
    }
    const int columns = (width + side - 1) / side;
    ForTiles(
        width, height, draw.Pixels, reach,
        [&](std::size_t tile) {
            const float left = float(int(tile % std::size_t(columns)) * side) - reach;
            const float bottom = float(int(tile / std::size_t(columns)) * side) - reach;
            const float right = left + float(side) + 2 * reach;
            const float top = bottom + float(side) + 2 * reach;
            for (const Side& edge : sides) {
                // The square's corner furthest inwards; a side of no length keeps nothing apart.
                const Vector2 inmost{edge.Out.X > 0 ? left : right, edge.Out.Y > 0 ? bottom : top};
                if (Vector2::Dot(inmost - edge.From, edge.Out) > edge.Slack && edge.Slack > 0)
                    return;
            }
            tiles[tile] = 1;
        },
        side);
}

std::size_t SquareCount(int width, int height, int side)
{
    return std::size_t((width + side - 1) / side) * std::size_t((height + side - 1) / side);
}

std::size_t TileCount(int width, int height)
{
    return SquareCount(width, height, TileSide);
}

/// One to one in `key` for each `into`, as a step of Fingerprint is: the order of the keys mixed counts.
std::uint64_t Mixed(std::uint64_t into, std::uint64_t key)
{
    into = (into ^ key) * 0x9e3779b97f4a7c15;
    return into ^ (into >> 32);
}

/// The marked squares of `side` pixels as runs along each row, each joined with the same run of the row below.
void JoinTiles(const std::vector<unsigned char>& tiles, int width, int height, std::vector<Rect>& rects,
               int side = TileSide)
{
    const int columns = (width + side - 1) / side;
    const int rows = (height + side - 1) / side;
    const Rect area{0, 0, float(width), float(height)};
    rects.clear();
    // As many as there are squares, once: a frame that reaches more rectangles than the last allocates nothing.
    rects.reserve(std::size_t(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns;) {
            if (!tiles[std::size_t(row) * columns + column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && tiles[std::size_t(row) * columns + column])
                ++column;
            const Rect run =
                Rect{float(first * side), float(row * side), float((column - first) * side), float(side)}.Intersection(
                    area);
            const auto below = std::ranges::find_if(rects, [&](const Rect& change) {
                return change.X == run.X && change.Width == run.Width && change.YMax() == run.Y;
            });
            if (below != rects.end())
                below->Height += run.Height;
            else
                rects.push_back(run);
        }
}

void CheckComplete()
{
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("The graphics driver refused a render target");
}

}

void TileKeys::Reset(int width, int height)
{
    _width = width;
    _height = height;
    _keys.assign(TileCount(width, height), 0);
}

void TileKeys::AddEverywhere(std::uint64_t key)
{
    for (std::uint64_t& tile : _keys)
        tile = Mixed(tile, key);
}

void TileKeys::Add(const Rect& pixels, std::uint64_t key)
{
    ForTiles(_width, _height, pixels, RasterReach, [&](std::size_t tile) { _keys[tile] = Mixed(_keys[tile], key); });
}

Surface::Surface(int width, int height, bool alpha, bool depth, int samples)
    : _width(width), _height(height), _hasDepth(depth)
{
    const GLenum format = _colorFormat = alpha ? GL_RGBA8 : GL_RGB8;
    glBindTexture(GL_TEXTURE_2D, _color.Get());
    glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.Get(), 0);
    if (depth)
        Attach(_plain.Depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, 0);
    CheckComplete();
    Gl::SetScissor({});
    Gl::Clear(Color::Clear, true);

    samples = std::min(samples, Graphics::Info().MaxSamples);
    if (samples <= 1)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, _smooth.Frame.Get());
    if (Graphics::Info().IsSoftware) {
        // A software driver does the work of every sample on the processor, which more than doubles the cost of a
        // frame and keeps four pictures and four depths in memory. It draws one picture here instead, whose edges
        // the resolve then softens.
        glBindTexture(GL_TEXTURE_2D, _filteredColor.Get());
        glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _filteredColor.Get(), 0);
        // One sample each, so the two sets can share their depths: every camera that moves between them clears them.
        if (depth)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _plain.Depth.Get());
    } else {
        Attach(_smoothColor, GL_COLOR_ATTACHMENT0, format, samples);
        if (depth)
            Attach(_smooth.Depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, samples);
    }
    CheckComplete();
    Gl::Clear(Color::Clear, true);
    if (!_filteredColor.Exists())
        return;
    // A softening that clears only a few squares of the plain picture clears them through another path of the
    // driver, which the driver builds at its first use: built now, it makes no frame wait.
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    Gl::SetScissor(Rect{0, 0, 1, 1});
    Gl::Clear(Color::Clear, false);
    Gl::SetScissor({});
}

void Surface::Attach(GlRenderbuffer& buffer, unsigned attachment, unsigned format, int samples)
{
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Get());
}

void Surface::BindForDrawing(bool multisampled, bool keepPicture, std::optional<std::uint64_t> base, bool clearsDepths)
{
    ++_binds;
    if (!_noted)
        _motionAtStart = {_lastBase, _lastFirstBase, _baseHeld, _lastNoted, _baseMoved, _movedLast, _movedAt};
    // Depths that the caller clears at once need no clear of their own before.
    const auto intoWindow = [&] {
        if (clearsDepths)
            _windowDepthsToClear = false;
        BindWindow();
    };
    // While what the picture rests on changes from frame to frame, its edges are left sharp (see SoftenEdges), and a
    // camera that starts the picture draws it straight into the plain set, which spares copying it there; in a window
    // that allows it, straight into the window's buffer, which spares the copy into the window as well.
    const bool sharp = multisampled && _filteredColor.Exists() && _baseMoved && !keepPicture && !_pictureIsInSmooth;
    if (sharp && _windowAllowed && base && StaysSharp(*base)) {
        // The caller clears the depths with the rest.
        _windowDepthsToClear = false;
        _pictureIsSharp = true;
        return BindWindow();
    }
    // Such a picture will be left sharp: until it is resolved, what is drawn over it with multisampling goes there too,
    // with the depths drawn so far, as it would in the smooth set.
    if (multisampled && keepPicture && _pictureIsInWindow && _pictureIsSharp)
        return intoWindow();
    const bool smooth = multisampled && _smooth.Frame.Exists() && !sharp;
    if (!smooth && !sharp && (keepPicture || _pictureIsSharp))
        Resolve();
    if (_pictureIsInWindow) {
        // What follows the picture in the window without multisampling goes over it there. A camera that would take
        // it into the smooth set needs its depths, which stay in the window: Graphics allows no such frame.
        if (!multisampled && (keepPicture || _windowAllowed))
            return intoWindow();
        if (keepPicture)
            BringFromWindow();
        _pictureIsInWindow = false;
    }
    _plainIsBehind = false;
    // Drawing on the plain set uses its depths; so does the smooth set while it shares them, or takes them along.
    const bool sharedDepths = smooth && !_smooth.Depth.Exists();
    if (!smooth && clearsDepths)
        _plainDepthsToClear = false;
    else if (!smooth || (keepPicture && !_pictureIsInSmooth && !sharedDepths))
        ClearPlainDepths();
    if (!smooth) {
        CatchUpSoftened();
        _plainIsSoftened = false;
        _plainRestsOn.reset();
        if (!_overPlanned)
            ForgetOver();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, (smooth ? _smooth : _plain).Frame.Get());
    Gl::SetScissor({});
    Gl::SetViewport(Area());
    // Cleared through the set that shares them, the depths are cleared along with the camera's own clear of that set,
    // which then costs the driver nothing more.
    if (sharedDepths && std::exchange(_plainDepthsToClear, false) && (keepPicture || !clearsDepths))
        Gl::Clear({}, true);
    Gl::IsMultisampled() = smooth && !_filteredColor.Exists();
    if (smooth)
        ++_smoothBinds;
    if (smooth && keepPicture && !_pictureIsInSmooth) {
        FullScreen::Copy(_color.Get());
        // The depths follow the picture as they would if the two sets shared them.
        if (_smooth.Depth.Exists() && _filteredColor.Exists()) {
            Copy(_plain.Frame.Get(), _smooth.Frame.Get(), GL_DEPTH_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, _smooth.Frame.Get());
        }
        // What the plain set held is none of the draws that the cameras note, so nothing of the last softened
        // picture can stand, and none of the picture rests on a clear. A picture drawn sharp there is just what its
        // cameras noted.
        if (!_pictureIsSharp) {
            NoteDrawn(Fingerprint::NewSerial(), {});
            _clearedTo.reset();
        }
    }
    _pictureIsInSmooth = smooth;
    _pictureIsSharp = sharp || (_pictureIsSharp && !smooth);
}

void Surface::LeftDepthsUncleared()
{
    (_pictureIsInWindow ? _windowDepthsToClear : _plainDepthsToClear) = _hasDepth;
}

void Surface::HoldMotion(bool held)
{
    // Decided once for the frame, so that the picture drawn into the window is the one left sharp.
    _stillHeld = held && _baseMoved && (_movedLast || std::chrono::steady_clock::now() - _movedAt < HeldStill);
}

bool Surface::StaysSharp(std::uint64_t base) const
{
    // Where the first base of the picture differs from the last one's, so do the whole bases.
    return _baseMoved && !_noted && (base != _lastFirstBase || _stillHeld);
}

void Surface::BindWindow()
{
    ForgetOver();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Gl::SetScissor({});
    Gl::SetViewport(Area());
    if (std::exchange(_windowDepthsToClear, false))
        Gl::Clear({}, true);
    Gl::IsMultisampled() = false;
    _pictureIsInWindow = true;
    _pictureIsInSmooth = false;
}

void Surface::BringFromWindow()
{
    if (!std::exchange(_pictureIsInWindow, false))
        return;
    Copy(0, _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    _plainIsSoftened = false;
    _plainRestsOn.reset();
    _plainIsBehind = false;
    ForgetOver();
}

void Surface::Resolve()
{
    const bool sharp = std::exchange(_pictureIsSharp, false);
    if (!std::exchange(_pictureIsInSmooth, false) && !sharp)
        return;
    ++_resolves;
    _changedKnown = false;
    if (!_filteredColor.Exists()) {
        _plainRestsOn.reset();
        ForgetOver();
        return Copy(_smooth.Frame.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
    }
    // Like the resolve of samples, this is no draw of the scene.
    const DrawStats counted = Gl::Counts();
    // Timed on its own: what was asked before it is finished first.
    if (FrameTimes::On())
        glFinish();
    const FrameTimes::Part part([] { return "6s of the cameras: softening the edges"; });
    SoftenEdges(sharp);
    if (FrameTimes::On())
        glFinish();
    const DrawStats softened = Gl::Counts();
    Gl::Counts() = counted;
    Gl::Counts().SquaresSoftened = softened.SquaresSoftened;
    Gl::Counts().SquaresHeldSoft = softened.SquaresHeldSoft;
    Gl::Counts().SoftenedWhole = softened.SoftenedWhole;
}

void Surface::NoteDrawn(std::uint64_t base, std::span<const DrawnArea> draws)
{
    if (!_noted)
        _firstBase = base;
    Fingerprint bases;
    bases.Add(_noted ? _base : 0);
    bases.Add(base);
    _base = bases.Value();
    _noted = true;
    _drawn.insert(_drawn.end(), draws.begin(), draws.end());
}

void Surface::NoteReached(std::optional<Color> clear, std::optional<Rect> filled, std::span<const DrawnArea> draws)
{
    if (!_pictureIsInSmooth || !_filteredColor.Exists()) {
        _clearedTo.reset();
        return;
    }
    if (clear) {
        _clearedTo = clear;
        const int columns = (_width + TileSide - 1) / TileSide;
        const int rows = (_height + TileSide - 1) / TileSide;
        _reachedTiles.assign(std::size_t(columns) * rows, 0);
    } else if (!_clearedTo || _reachedAt + 1 != _smoothBinds) {
        // Drawing was directed here without a note: what it reached is not known.
        _clearedTo.reset();
        return;
    }
    _reachedAt = _smoothBinds;
    // A pixel is softened from its neighbours, so one beside what was reached may change too.
    if (filled)
        MarkTiles(_reachedTiles, _width, _height, *filled, SofteningReach);
    for (const DrawnArea& draw : draws)
        MarkTiles(_reachedTiles, _width, _height, draw.Pixels, SofteningReach);
}

void Surface::SoftenWhole(std::optional<Color> clearedTo)
{
    if (!clearedTo || _reachedAt != _smoothBinds ||
        std::ranges::all_of(_reachedTiles, [](unsigned char reached) { return reached != 0; })) {
        _plainRestsOn.reset();
        // Its marks in the depths, which the two sets share, are everywhere.
        if (_hasDepth)
            _smoothRestsOn.reset();
        return FullScreen::Smooth(_filteredColor.Get(), _hasDepth);
    }
    // Away from all that the draws reached, the picture is the clear colour and has no edge to soften: a clear gives
    // the same pixels there for far less than a pass of the softening.
    JoinTiles(_reachedTiles, _width, _height, _reached);
    if (_reached.empty())
        Gl::Clear(*clearedTo, _hasDepth);
    else {
        ClearPlainAround(*clearedTo);
        FullScreen::Smooth(_filteredColor.Get(), _hasDepth, _reached);
        // Its marks in the depths lie in the squares that it softened.
        if (_hasDepth && _smoothDrawnTiles.size() == _reachedTiles.size())
            for (std::size_t tile = 0; tile < _reachedTiles.size(); ++tile)
                _smoothDrawnTiles[tile] |= _reachedTiles[tile];
        else if (_hasDepth)
            _smoothRestsOn.reset();
    }
    _plainRestsOn = clearedTo;
    _plainDrawnTiles = _reachedTiles;
}

void Surface::ClearPlainAround(Color color)
{
    if (_plainRestsOn != color || _plainDrawnTiles.size() != _reachedTiles.size())
        return Gl::Clear(color, false);
    // While the world moves a little from frame to frame, the picture of the last frame already holds the clear
    // colour nearly everywhere that this one does: only the squares that it drew and this one does not are cleared,
    // where a clear of the whole picture would fill the screen again.
    _tilesToClear.resize(_reachedTiles.size());
    for (std::size_t tile = 0; tile < _reachedTiles.size(); ++tile)
        _tilesToClear[tile] = _plainDrawnTiles[tile] && !_reachedTiles[tile];
    JoinTiles(_tilesToClear, _width, _height, _toClear);
    for (const Rect& pixels : _toClear) {
        Gl::SetScissor(pixels);
        Gl::Clear(color, false);
    }
    Gl::SetScissor({});
}

void Surface::SoftenEdges(bool sharp)
{
    // Where the world stands still, so do its softened edges: while what the draws rest on stays the same, only the
    // pixels around draws that changed are softened again, and the rest comes from the last softened picture.
    if (_overPlanned)
        _overFound = true;
    else
        ForgetOver();
    const bool noted = std::exchange(_noted, false);
    const bool sameBase = noted && _base == _lastBase;
    const bool baseHeld = std::exchange(_baseHeld, sameBase);
    // A base that changes for the second frame running, as while the camera is dragged, is likely to change again
    // before the eye can tell a sharp edge from a soft one in it. Such a frame is left sharp, drawn straight into the
    // plain set from the next one on; the first frame that stands still again, but for a pause of a motion still held
    // (see HoldMotion), is softened whole.
    const bool lastNoted = std::exchange(_lastNoted, noted);
    const bool moved = noted && lastNoted && !sameBase;
    if (moved)
        _movedAt = std::chrono::steady_clock::now();
    _movedLast = moved;
    // A frame of a motion that the player still holds, in which the camera stood still, moves on with the rest.
    const bool held = noted && sameBase && std::exchange(_stillHeld, false);
    const bool moving = std::exchange(_baseMoved, moved || held) && (moved || held);
    _leftSharp = moving;
    Gl::IsMultisampled() = false;
    Gl::SetViewport(Area());
    if (sharp && !moving) {
        // It came to rest: the picture drawn sharp in the plain set, or in the window, is softened after all, from the
        // smooth set as ever.
        glBindFramebuffer(GL_FRAMEBUFFER, _smooth.Frame.Get());
        Gl::SetScissor({});
        _smoothRestsOn.reset();
        if (std::exchange(_pictureIsInWindow, false))
            Copy(0, _smooth.Frame.Get(), GL_COLOR_BUFFER_BIT);
        else
            FullScreen::Copy(_color.Get());
    }
    // A frame that moves is drawn whole, though its base may have stood still while the motion was held.
    const bool partly = sameBase && _softenedIsLast && !moving && _softensInParts;
    if (partly)
        FindChanges();
    else
        // Drawn whole, or in motion: the picture read back no longer follows it.
        _sharpSeenHeld = false;
    _changedKnown = partly;
    const std::optional<Color> clearedTo = std::exchange(_clearedTo, std::nullopt);
    _lastBase = std::exchange(_base, 0);
    _lastFirstBase = std::exchange(_firstBase, 0);
    std::swap(_drawn, _lastDrawn);
    _drawn.clear();
    std::ranges::sort(_lastDrawn, {}, &DrawnArea::Key);
    if (!partly && moving && _pictureIsInWindow) {
        // The picture stays in the window for what follows it there, and goes no further. Nothing is built on it: the
        // next frame either moves again or softens all it draws.
        _plainRestsOn.reset();
        _softenedLags = false;
        _softenedIsLast = _plainIsSoftened = false;
        _windowDepthsToClear = _hasDepth;
        return;
    }
    if (!partly) {
        glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
        Gl::SetScissor({});
        if (moving) {
            _plainRestsOn.reset();
            if (!sharp) {
                Copy(_smooth.Frame.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
                glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
            }
        } else {
            SoftenWhole(clearedTo);
            ++Gl::Counts().SoftenedWhole;
            Gl::Counts().SquaresSoftened += int(SquareCount(_width, _height, SofteningSide));
        }
        // The softening leaves its marks in the depths, and the copy the world's: whatever is drawn next over the
        // plain picture finds them cleared, either way.
        _plainDepthsToClear = _hasDepth;
        _softenedLags = false;
        // A picture that will not be built on next time costs no copy: while the camera moves, say. A base that has
        // just changed after one that held, as when a figure stops or starts walking in a world that stands still, is
        // likely to hold in turn, and the copy spares the next frame softening the whole picture again.
        _softenedIsLast = !moving && (sameBase || baseHeld);
        _plainIsSoftened = _softenedIsLast;
        if (!_softenedIsLast)
            return;
        if (!_softened.Exists()) {
            glBindFramebuffer(GL_FRAMEBUFFER, _softened.Get());
            Attach(_softenedColor, GL_COLOR_ATTACHMENT0, _colorFormat, 0);
            if (_hasDepth)
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _plain.Depth.Get());
            CheckComplete();
        }
        Copy(_plain.Frame.Get(), _softened.Get(), GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
        return;
    }
    // While the plain picture still holds the last softened one, the squares are softened again right there: a copy
    // from another picture would wait for the driver to finish softening them, and copy them again. The last softened
    // picture catches up on them only if something is to be drawn over the plain one. Anything drawn on it since,
    // such as widgets, must go: the squares are softened into the last softened picture, and it is copied whole.
    if (!_plainPicture.Exists()) {
        glBindFramebuffer(GL_FRAMEBUFFER, _plainPicture.Get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.Get(), 0);
        CheckComplete();
        glBindFramebuffer(GL_FRAMEBUFFER, _softenedPicture.Get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _softenedColor.Get());
        CheckComplete();
    }
    // The squares are softened into the plain picture, or copied into it below.
    _plainRestsOn.reset();
    FindPartsOver();
    glBindFramebuffer(GL_FRAMEBUFFER, (_plainIsSoftened ? _plainPicture : _softenedPicture).Get());
    if (_plainIsSoftened && !_changes.empty() && !std::exchange(_softenedLags, true)) {
        const int columns = (_width + TileSide - 1) / TileSide;
        const int rows = (_height + TileSide - 1) / TileSide;
        _laggingTiles.assign(std::size_t(columns) * rows, 0);
    }
    // The squares soften in one pass, with no depths to test: marking their edges first, which spares the pass the
    // rest of a whole picture, would cost a pass more here for the same pixels.
    if (!_changes.empty())
        FullScreen::Smooth(_filteredColor.Get(), false, _changes);
    Gl::Counts().SquaresSoftened += int(std::ranges::count(_changedPixels, 1));
    if (_plainIsSoftened)
        for (const Rect& change : _changes)
            MarkTiles(_laggingTiles, _width, _height, change, 0);
    if (PartsOver()) {
        // The plain picture holds the last frame, widgets and all: only where it or they changed is the softened
        // picture brought back, for the widgets to draw there again.
        for (const Rect& pixels : _overRects)
            Copy(_softened.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT, pixels);
    } else if (!std::exchange(_plainIsSoftened, true))
        Copy(_softened.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    // The depths leave as from the softening of the whole picture, cleared once something is to use them.
    Gl::SetScissor({});
    _plainDepthsToClear = _hasDepth;
}

void Surface::ClearForDraws(Color color, std::span<const DrawnArea> draws)
{
    // Only on a software driver does the smooth set share the plain set's depths, and the softening mark them.
    const bool inSmooth = _pictureIsInSmooth && _filteredColor.Exists();
    const std::size_t tiles = TileCount(_width, _height);
    // Drawn on by nothing since its last clear but the draws noted with it, and the softening that followed.
    const bool held = _clearsInSquares && inSmooth && _smoothRestsOn == color && _smoothClearedAt + 1 == _binds &&
                      _smoothDrawnTiles.size() == tiles;
    Gl::SetScissor({});
    if (held) {
        JoinTiles(_smoothDrawnTiles, _width, _height, _smoothToClear);
        for (const Rect& pixels : _smoothToClear) {
            Gl::SetScissor(pixels);
            Gl::Clear(color, true);
        }
        Gl::SetScissor({});
        Gl::Counts().SquaresCleared += int(std::ranges::count(_smoothDrawnTiles, 1));
    } else {
        Gl::Clear(color, true);
        Gl::Counts().SquaresCleared += int(tiles);
    }
    if (!inSmooth) {
        _smoothRestsOn.reset();
        return;
    }
    // What this drawing leaves outside the squares that its draws reach is the clear.
    _smoothRestsOn = color;
    _smoothClearedAt = _binds;
    _smoothDrawnTiles.assign(tiles, 0);
    for (const DrawnArea& draw : draws)
        MarkTiles(_smoothDrawnTiles, _width, _height, draw, RasterReach);
}

void Surface::FollowMotion(const Surface& drawn)
{
    const Motion& motion = drawn._motionAtStart;
    _lastBase = motion.LastBase;
    _lastFirstBase = motion.LastFirstBase;
    _baseHeld = motion.BaseHeld;
    _lastNoted = motion.LastNoted;
    _baseMoved = motion.BaseMoved;
    _movedLast = motion.MovedLast;
    _movedAt = motion.MovedAt;
}

void Surface::ClearPlainDepths()
{
    if (!std::exchange(_plainDepthsToClear, false))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    Gl::SetScissor({});
    Gl::Clear({}, true);
}

void Surface::CatchUpSoftened()
{
    if (!std::exchange(_softenedLags, false) || !_plainIsSoftened)
        return;
    JoinTiles(_laggingTiles, _width, _height, _lagging);
    for (const Rect& pixels : _lagging)
        Copy(_plain.Frame.Get(), _softened.Get(), GL_COLOR_BUFFER_BIT, pixels);
}

unsigned Surface::ColorTexture()
{
    BringFromWindow();
    // Whoever takes the texture may write on it, in the midst of drawing elsewhere, so nothing is copied now: where
    // the last softened picture lags behind the plain one, the next resolve softens the whole picture afresh.
    if (std::exchange(_softenedLags, false))
        _softenedIsLast = false;
    _plainIsSoftened = false;
    _plainRestsOn.reset();
    ForgetOver();
    return _color.Get();
}

void Surface::FindChanges()
{
    _changedTiles.assign(TileCount(_width, _height), 0);
    const int columns = (_width + SofteningSide - 1) / SofteningSide;
    const int rows = (_height + SofteningSide - 1) / SofteningSide;
    _changedPixels.assign(std::size_t(columns) * rows, 0);
    // Both lists sorted by key: a draw found in one and not in the other changed its pixels, where it is now or
    // where it was. A softened pixel depends on none further than the softening's reach, so only those that far
    // from such a draw are softened again; the squares around them are what changed for what is drawn over.
    std::ranges::sort(_drawn, {}, &DrawnArea::Key);
    auto now = _drawn.begin();
    auto before = _lastDrawn.begin();
    const auto changed = [&](const DrawnArea& draw) {
        MarkTiles(_changedTiles, _width, _height, draw, SofteningReach);
        MarkTiles(_changedPixels, _width, _height, draw, SofteningReach, SofteningSide);
    };
    while (now != _drawn.end() || before != _lastDrawn.end()) {
        if (now != _drawn.end() && before != _lastDrawn.end() && now->Key == before->Key)
            ++now, ++before;
        else if (before == _lastDrawn.end() || (now != _drawn.end() && now->Key < before->Key))
            changed(*now++);
        else
            changed(*before++);
    }
    JoinTiles(_changedPixels, _width, _height, _changes, SofteningSide);
    KeepChangedPixels();
}

void Surface::KeepChangedPixels()
{
    // A draw's box holds more than its pixels: a figure's, much of which shows what stands still behind it, or one
    // hidden behind what stands nearer. Outside the squares found, the picture as drawn is the last frame's, and a
    // softened pixel depends on none further than the softening's reach; so only the squares within that reach of a
    // pixel that differs from the last frame's, within those found, are softened again. The driver reads back the
    // squares found, a copy of memory, once it has drawn them.
    glBindFramebuffer(GL_FRAMEBUFFER, _smooth.Frame.Get());
    const std::size_t pixels = std::size_t(_width) * std::size_t(_height);
    if (!std::exchange(_sharpSeenHeld, true) || _sharpSeen.size() != pixels) {
        _sharpSeen.resize(pixels);
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _sharpSeen.data());
        return;
    }
    const int columns = (_width + SofteningSide - 1) / SofteningSide;
    const int rows = (_height + SofteningSide - 1) / SofteningSide;
    _sharpChanged.assign(std::size_t(columns) * rows, 0);
    const int reach = int(SofteningReach);
    for (const Rect& change : _changes) {
        const int left = int(change.X);
        const int bottom = int(change.Y);
        const int width = int(change.Width);
        const int height = int(change.Height);
        _sharpRead.resize(std::size_t(width) * std::size_t(height));
        glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, _sharpRead.data());
        for (int row = 0; row < height; ++row) {
            const int y = bottom + row;
            const std::uint32_t* read = _sharpRead.data() + std::size_t(row) * width;
            std::uint32_t* seen = _sharpSeen.data() + std::size_t(y) * _width + left;
            // The squares whose pixels lie within the reach of this row, and of a run of pixels that changed in it.
            const int firstRow = std::max(0, (y - reach) / SofteningSide);
            const int lastRow = std::min(rows - 1, (y + reach) / SofteningSide);
            // Most rows, and most runs of a row, hold what they held: those are passed over a block at a time.
            if (std::memcmp(read, seen, std::size_t(width) * sizeof *read) == 0)
                continue;
            for (int column = 0; column < width;) {
                if (column + CompareBlock <= width && Agree(read + column, seen + column)) {
                    column += CompareBlock;
                    continue;
                }
                if (read[column] == seen[column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < width && read[column] != seen[column]) {
                    seen[column] = read[column];
                    ++column;
                }
                const int firstColumn = std::max(0, (left + first - reach) / SofteningSide);
                const int lastColumn = std::min(columns - 1, (left + column - 1 + reach) / SofteningSide);
                for (int square = firstRow; square <= lastRow; ++square)
                    std::fill_n(_sharpChanged.begin() + std::ptrdiff_t(square) * columns + firstColumn,
                                lastColumn - firstColumn + 1, 1);
            }
        }
    }
    // Squares outside those found hold pixels that did not change, and stay as they were.
    const int tileColumns = (_width + TileSide - 1) / TileSide;
    constexpr int PerTile = TileSide / SofteningSide;
    _changedTiles.assign(TileCount(_width, _height), 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const std::size_t square = std::size_t(row) * columns + column;
            Gl::Counts().SquaresHeldSoft += _changedPixels[square] && !_sharpChanged[square];
            _changedPixels[square] &= _sharpChanged[square];
            if (_changedPixels[square])
                _changedTiles[std::size_t(row / PerTile) * tileColumns + column / PerTile] = 1;
        }
    JoinTiles(_changedPixels, _width, _height, _changes, SofteningSide);
}

TileKeys& Surface::StartOver()
{
    _overKeys.Reset(_width, _height);
    return _overKeys;
}

void Surface::PlanOver(bool keyed, bool inParts, bool onClear)
{
    _overPlanned = true;
    _overKeyed = keyed;
    _overInParts = inParts;
    _overOnClear = onClear;
    _overFound = _overParts = false;
    // No resolve precedes cameras that start the picture: what they rest on is known now.
    if (onClear) {
        _overFound = true;
        FindPartsOver();
    }
}

std::optional<std::span<const Rect>> Surface::PartsOver() const
{
    if (!_overPlanned || !_overParts)
        return std::nullopt;
    return _overRects;
}

void Surface::FindPartsOver()
{
    _overParts = false;
    if (!_overPlanned || !_overKeyed || !_overInParts || !_overHeld || _overHeldOnClear != _overOnClear ||
        _lastOverKeys.Keys().size() != _overKeys.Keys().size())
        return;
    if (_overOnClear)
        // The clear under them is the same in every frame: only where their draws changed.
        _overTiles.assign(_overKeys.Keys().size(), 0);
    else if (_plainIsSoftened || _changedTiles.size() != _overKeys.Keys().size())
        return;
    else
        // Where the softened picture changed, and where the widgets' draws did.
        _overTiles = _changedTiles;
    for (std::size_t tile = 0; tile < _overTiles.size(); ++tile)
        _overTiles[tile] |= _overKeys.Keys()[tile] != _lastOverKeys.Keys()[tile];
    JoinTiles(_overTiles, _width, _height, _overRects);
    _overParts = true;
}

void Surface::EndOver(bool drawn)
{
    if (!std::exchange(_overPlanned, false)) {
        _squaresOver.reset();
        return;
    }
    if (_overParts) {
        _squaresOver = int(std::ranges::count(_overTiles, 1));
        if (_changedSinceShown.size() != _overTiles.size())
            _changedSinceShown.assign(_overTiles.size(), 0);
        for (std::size_t tile = 0; tile < _overTiles.size(); ++tile)
            _changedSinceShown[tile] |= _overTiles[tile];
    } else {
        _squaresOver.reset();
        _changedSinceShownWhole = true;
    }
    // Their depths are left cleared only in the parts that they drew.
    if (_overParts)
        _plainDepthsToClear = _hasDepth;
    // The plain picture is then the last softened one with the widgets drawn over it, as their keys tell.
    _overHeld = drawn && _overKeyed && _overFound && (_overOnClear || _softenedIsLast);
    _overHeldOnClear = _overOnClear;
    std::swap(_overKeys, _lastOverKeys);
}

void Surface::ForgetOver()
{
    _overHeld = false;
    _changedSinceShownWhole = true;
}

Image Surface::Read(int x, int y, int width, int height)
{
    Resolve();
    BringFromWindow();
    Image image(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    if (!image.Pixels.empty())
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    return image;
}

void Surface::CopyToWindow()
{
    Resolve();
    // What changed since the last copy, which is all that need be read and turned again, in a few rectangles.
    const bool whole = std::exchange(_changedSinceShownWhole, false) || !_turnedHeld ||
                       _changedSinceShown.size() != TileCount(_width, _height);
    if (!whole)
        JoinTiles(_changedSinceShown, _width, _height, _toTurn);
    _changedSinceShown.assign(TileCount(_width, _height), 0);
    _turnedHeld = false;
    // Once swapped, what the window's buffer held is gone.
    _plainIsBehind = std::exchange(_pictureIsInWindow, false);
    if (_plainIsBehind)
        return;
    // The window's buffer keeps its rows the other way up from the sets, and its channels blue first. A software
    // driver draws a copy that turns the rows over pixel by pixel, through the whole of its pipeline, at 3 to 5 ms a
    // frame; a picture already turned, in the window's order, it copies as memory. So the processor reads the picture,
    // turns it over in the same pass that swaps its channels, and hands it back so.
    static const bool canTurn =
        Graphics::Info().IsSoftware && SDL_GL_ExtensionSupported("GL_EXT_texture_format_BGRA8888");
    if (!canTurn || _colorFormat != GL_RGBA8)
        return Copy(_plain.Frame.Get(), 0, GL_COLOR_BUFFER_BIT);
    // Each pixel as read is red in its lowest byte and alpha in its highest; red and blue change places.
    static_assert(std::endian::native == std::endian::little);
    const auto swapped = [](std::uint32_t pixel) {
        return (pixel & 0xff00ff00u) | ((pixel & 0xffu) << 16) | ((pixel >> 16) & 0xffu);
    };
    _turnedRows.resize(std::size_t(_width) * _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    if (whole) {
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _turnedRows.data());
        for (int low = 0, high = _height - 1; low <= high; ++low, --high) {
            std::uint32_t* up = _turnedRows.data() + std::size_t(low) * _width;
            std::uint32_t* down = _turnedRows.data() + std::size_t(high) * _width;
            for (int column = 0; column < _width; ++column) {
                const std::uint32_t was = up[column];
                up[column] = swapped(down[column]);
                down[column] = low == high ? up[column] : swapped(was);
            }
        }
    } else
        for (const Rect& pixels : _toTurn) {
            // The rectangle read goes to its place in the turned picture, which holds the rest as last copied.
            const int left = int(pixels.X);
            const int bottom = int(pixels.Y);
            const int width = int(pixels.Width);
            const int height = int(pixels.Height);
            _readRows.resize(std::size_t(width) * height);
            glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, _readRows.data());
            for (int row = 0; row < height; ++row) {
                const std::uint32_t* read = _readRows.data() + std::size_t(row) * width;
                std::uint32_t* turned = _turnedRows.data() + std::size_t(_height - 1 - bottom - row) * _width + left;
                for (int column = 0; column < width; ++column)
                    turned[column] = swapped(read[column]);
            }
        }
    const bool made = _turned.Exists();
    glBindTexture(GL_TEXTURE_2D, _turnedColor.Get());
    if (!made) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, _width, _height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, _turned.Get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _turnedColor.Get(), 0);
        CheckComplete();
    }
    if (whole || !made)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, _turnedRows.data());
    else {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, _width);
        for (const Rect& pixels : _toTurn) {
            const int top = _height - int(pixels.YMax());
            glTexSubImage2D(GL_TEXTURE_2D, 0, int(pixels.X), top, int(pixels.Width), int(pixels.Height), GL_BGRA_EXT,
                            GL_UNSIGNED_BYTE, _turnedRows.data() + std::size_t(top) * _width + std::size_t(pixels.X));
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    _turnedHeld = true;
    // Its rows now run as the window's do in memory: in the interface's terms, a copy that turns them over. The
    // window's buffer keeps nothing from one swap to the next, so the whole picture goes there.
    Gl::SetScissor({});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _turned.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, _height, _width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

namespace {

bool keeping = true;

}

void Surface::SetKeeping(bool on)
{
    keeping = on;
}

bool Surface::IsKeeping()
{
    return keeping;
}

bool Surface::CanKeep() const
{
    return keeping && _hasDepth && !Gl::IsMultisampled() && Graphics::Info().IsSoftware;
}

bool Surface::Restore(std::uint64_t key)
{
    ++_binds;
    // The window's depths take none from the kept picture.
    if (!CanKeep() || !_kept.Frame.Exists() || key != _keptKey || _pictureIsInWindow) {
        _keptInSmoothAt.reset();
        return false;
    }
    // A picture kept from the plain set, as from a frame left sharp, is brought back into the smooth one with depths
    // of its own there, as one kept from it is: the softening that follows leaves them as brought back and drawn over,
    // and the next frame brings back only what it drew over.
    const bool ownDepths = !_pictureIsInSmooth || _smooth.Depth.Exists();
    if (!ownDepths)
        SeparateSmoothDepths();
    const unsigned drawn = (_pictureIsInSmooth ? _smooth : _plain).Frame.Get();
    if (!_pictureIsInSmooth)
        _plainRestsOn.reset();
    // Only the drawing that brought the kept picture back, or kept it, has been directed here since; so the pixels
    // that it drew over are all that differ from the kept ones.
    const bool partly =
        _pictureIsInSmooth && _overKeptNoted && _keptInSmoothAt && *_keptInSmoothAt + 1 == _smoothBinds && ownDepths;
    if (partly) {
        JoinTiles(_overKeptTiles, _width, _height, _overKept);
        for (const Rect& pixels : _overKept)
            Copy(_kept.Frame.Get(), drawn, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, pixels);
        Gl::Counts().SquaresRestored += int(std::ranges::count(_overKeptTiles, 1));
    } else {
        Copy(_kept.Frame.Get(), drawn, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Gl::Counts().SquaresRestored += int(TileCount(_width, _height));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    StartOverKept();
    // Brought back, the key was in effect offered again.
    _offeredKey = key;
    _offeredAgain = true;
    return true;
}

bool Surface::WillKeep(std::uint64_t key) const
{
    // A key that follows a run of offers of one key, as when a figure stops or starts walking in a world that stands
    // still, is likely to be offered again: kept at once, it spares the next frame drawing all that stands still.
    // Nor is a picture in the window, whose depths cannot be copied.
    return CanKeep() && (_offeredAgain || _offeredKey == key) && !_pictureIsInWindow;
}

void Surface::KeepUnder(std::uint64_t key)
{
    if (!WillKeep(key))
        return;
    const unsigned drawn = (_pictureIsInSmooth ? _smooth : _plain).Frame.Get();
    if (!_keptUnder.Exists()) {
        glBindFramebuffer(GL_FRAMEBUFFER, _keptUnder.Get());
        Attach(_keptUnderColor, GL_COLOR_ATTACHMENT0, _colorFormat, 0);
        CheckComplete();
    }
    Copy(drawn, _keptUnder.Get(), GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    _keptUnderKey = key;
}

void Surface::RestoreUnder(std::span<const Rect> pixels)
{
    ++_binds;
    if (pixels.empty())
        return;
    const unsigned drawn = (_pictureIsInSmooth ? _smooth : _plain).Frame.Get();
    for (const Rect& part : pixels)
        Copy(_keptUnder.Get(), drawn, GL_COLOR_BUFFER_BIT, part);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
}

void Surface::Keep(std::uint64_t key)
{
    ++_binds;
    const bool keeps = WillKeep(key);
    if (!CanKeep()) {
        _keptInSmoothAt.reset();
        return;
    }
    // The offer counts for the next, whether kept or not.
    _offeredAgain = std::exchange(_offeredKey, key) == key;
    if (!keeps) {
        _keptInSmoothAt.reset();
        return;
    }
    if (_pictureIsInSmooth)
        SeparateSmoothDepths();
    const unsigned drawn = (_pictureIsInSmooth ? _smooth : _plain).Frame.Get();
    if (!_kept.Frame.Exists()) {
        glBindFramebuffer(GL_FRAMEBUFFER, _kept.Frame.Get());
        Attach(_keptColor, GL_COLOR_ATTACHMENT0, _colorFormat, 0);
        Attach(_kept.Depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, 0);
        CheckComplete();
    }
    Copy(drawn, _kept.Frame.Get(), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    _keptKey = key;
    StartOverKept();
}

void Surface::DrewOverKept(std::span<const DrawnArea> draws, std::span<const Rect> under)
{
    if (!_pictureIsInSmooth || !_keptInSmoothAt || *_keptInSmoothAt != _smoothBinds) {
        _keptInSmoothAt.reset();
        return;
    }
    for (const DrawnArea& draw : draws)
        MarkTiles(_overKeptTiles, _width, _height, draw, RasterReach);
    for (const Rect& pixels : under)
        MarkTiles(_overKeptTiles, _width, _height, pixels, 0);
    _overKeptNoted = true;
}

void Surface::JoinReached(std::span<const Rect> pixels, int width, int height, std::vector<unsigned char>& squares,
                          std::vector<Rect>& into)
{
    squares.assign(TileCount(width, height), 0);
    for (const Rect& reached : pixels)
        MarkTiles(squares, width, height, reached, RasterReach);
    JoinTiles(squares, width, height, into);
}

TileKeys& Surface::StartLaying(int owner)
{
    auto found = std::ranges::find(_laid, owner, &Laid::Owner);
    if (found == _laid.end()) {
        // The cameras of a screen that is gone leave their pictures to those of the next.
        if (_laid.size() >= LaidAtMost)
            _laid.erase(std::ranges::min_element(_laid, {}, &Laid::Used));
        found = _laid.insert(_laid.end(), Laid{.Owner = owner});
    }
    found->Used = ++_laidUses;
    _laying = &*found;
    _laying->Now.Reset(_width, _height);
    return _laying->Now;
}

bool Surface::KeepsLaid(std::span<const Rect> reach)
{
    Laid& laid = *_laying;
    const std::vector<std::uint64_t>& now = laid.Now.Keys();
    // The squares that the draws reach, and of them those where the picture, or the last frame, differs.
    _laidTiles.assign(now.size(), 0);
    for (const Rect& pixels : reach)
        MarkTiles(_laidTiles, _width, _height, pixels, RasterReach);
    int reached = 0;
    int differ = 0;
    int moved = 0;
    const bool hadLast = laid.Last.Keys().size() == now.size();
    for (std::size_t tile = 0; tile < now.size(); ++tile) {
        if (!_laidTiles[tile])
            continue;
        ++reached;
        differ += !laid.Held || now[tile] != laid.Keys.Keys()[tile];
        moved += !hadLast || now[tile] != laid.Last.Keys()[tile];
    }
    std::swap(laid.Now, laid.Last);
    // A picture that still holds most of its squares is laid; draws that change every frame, as the marks over the
    // walkers do, are drawn straight, and cost no picture.
    if (differ * 4 <= reached)
        return false;
    if (moved * 4 > reached) {
        laid.Held = false;
        return false;
    }
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_laidBack);
    if (!laid.Frame.Exists()) {
        glBindTexture(GL_TEXTURE_2D, laid.Color.Get());
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _width, _height);
        glBindFramebuffer(GL_FRAMEBUFFER, laid.Frame.Get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, laid.Color.Get(), 0);
        CheckComplete();
    }
    laid.Squares.assign(SquareCount(_width, _height, LaidSide), 0);
    for (const Rect& pixels : reach)
        MarkTiles(laid.Squares, _width, _height, pixels, RasterReach, LaidSide);
    laid.Keys = laid.Last;
    laid.Held = true;
    glBindFramebuffer(GL_FRAMEBUFFER, laid.Frame.Get());
    Gl::SetScissor({});
    Gl::Clear(Color::Clear, false);
    return true;
}

void Surface::EndKeepingLaid()
{
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_laidBack));
}

std::optional<std::span<const Rect>> Surface::LayKept()
{
    Laid& laid = *std::exchange(_laying, nullptr);
    if (!laid.Held)
        return std::nullopt;
    // This frame's keys, since KeepsLaid.
    const std::vector<std::uint64_t>& now = laid.Last.Keys();
    const std::vector<std::uint64_t>& held = laid.Keys.Keys();
    for (std::size_t tile = 0; tile < now.size(); ++tile)
        _laidTiles[tile] = now[tile] != held[tile];
    JoinTiles(_laidTiles, _width, _height, _laidStraight);
    // The small squares of the picture that lie in a square whose key still holds.
    const int columns = (_width + LaidSide - 1) / LaidSide;
    const int tileColumns = (_width + TileSide - 1) / TileSide;
    _laidSquares = laid.Squares;
    for (std::size_t square = 0; square < _laidSquares.size(); ++square) {
        const std::size_t row = square / columns * LaidSide / TileSide;
        const std::size_t column = square % columns * LaidSide / TileSide;
        if (_laidTiles[row * tileColumns + column])
            _laidSquares[square] = 0;
    }
    JoinTiles(_laidSquares, _width, _height, _laidAreas, LaidSide);
    Gl::Counts().SquaresLaid += int(std::ranges::count(_laidSquares, 1));
    Gl::Counts().SquaresDrawnStraight += int(std::ranges::count(_laidTiles, 1));
    FullScreen::Lay(laid.Color.Get(), _laidAreas);
    return std::span<const Rect>(_laidStraight);
}

void Surface::PrepareLaying()
{
    // As a camera's picture is made in KeepsLaid: its format, its one level and its sampling.
    GlTexture clear;
    glBindTexture(GL_TEXTURE_2D, clear.Get());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, LaidSide, LaidSide);
    const std::vector<std::uint32_t> nothing(std::size_t(LaidSide * LaidSide), 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, LaidSide, LaidSide, GL_RGBA, GL_UNSIGNED_BYTE, nothing.data());
    BindWindow();
    const Rect square{0, 0, float(LaidSide), float(LaidSide)};
    FullScreen::Lay(clear.Get(), std::span(&square, 1));
}

void Surface::StartOverKept()
{
    _overKeptNoted = false;
    if (!_pictureIsInSmooth) {
        _keptInSmoothAt.reset();
        return;
    }
    _keptInSmoothAt = _smoothBinds;
    const int columns = (_width + TileSide - 1) / TileSide;
    const int rows = (_height + TileSide - 1) / TileSide;
    _overKeptTiles.assign(std::size_t(columns) * rows, 0);
}

void Surface::SeparateSmoothDepths()
{
    ++_binds;
    if (_smooth.Depth.Exists() || !_filteredColor.Exists() || !_hasDepth)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, _smooth.Frame.Get());
    Attach(_smooth.Depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, 0);
    CheckComplete();
    Copy(_plain.Frame.Get(), _smooth.Frame.Get(), GL_DEPTH_BUFFER_BIT);
}

void Surface::Copy(unsigned from, unsigned to, unsigned buffers)
{
    Copy(from, to, buffers, Area());
}

void Surface::Copy(unsigned from, unsigned to, unsigned buffers, const Rect& pixels)
{
    Gl::SetScissor({});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const int left = int(pixels.X);
    const int bottom = int(pixels.Y);
    const int right = int(pixels.XMax());
    const int top = int(pixels.YMax());
    glBlitFramebuffer(left, bottom, right, top, left, bottom, right, top, buffers, GL_NEAREST);
}
