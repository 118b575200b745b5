#include "engine/render/gl/Surface.h"

#include "engine/render/gl/FullScreen.h"
#include "engine/render/gl/Gl.h"

#include "engine/render/Fingerprint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

/// The softening reads up to four pixels along an edge and one across it, so a change reaches this far.
constexpr float SofteningReach = 6;
/// Changes are gathered in squares of this many pixels, so that a frame softens a few rectangles, not many.
constexpr int TileSide = 32;

void CheckComplete()
{
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("The graphics driver refused a render target");
}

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
}

void Surface::Attach(GlRenderbuffer& buffer, unsigned attachment, unsigned format, int samples)
{
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Get());
}

void Surface::BindForDrawing(bool multisampled, bool keepPicture)
{
    const bool smooth = multisampled && _smooth.Frame.Exists();
    if (!smooth && keepPicture)
        Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, (smooth ? _smooth : _plain).Frame.Get());
    Gl::SetScissor({});
    Gl::SetViewport(Area());
    Gl::IsMultisampled() = smooth && !_filteredColor.Exists();
    if (smooth && keepPicture && !_pictureIsInSmooth) {
        FullScreen::Copy(_color.Get());
        // What the plain set held is none of the draws that the cameras note, so nothing of the last softened
        // picture can stand.
        NoteDrawn(Fingerprint::NewSerial(), {});
    }
    _pictureIsInSmooth = smooth;
}

void Surface::Resolve()
{
    if (!std::exchange(_pictureIsInSmooth, false))
        return;
    if (!_filteredColor.Exists())
        return Copy(_smooth.Frame.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
    // Like the resolve of samples, this is no draw of the scene.
    const DrawStats counted = Gl::Counts();
    SoftenEdges();
    Gl::Counts() = counted;
}

void Surface::NoteDrawn(std::uint64_t base, std::span<const DrawnArea> draws)
{
    Fingerprint bases;
    bases.Add(_noted ? _base : 0);
    bases.Add(base);
    _base = bases.Value();
    _noted = true;
    _drawn.insert(_drawn.end(), draws.begin(), draws.end());
}

void Surface::SoftenEdges()
{
    // Where the world stands still, so do its softened edges: while what the draws rest on stays the same, only the
    // pixels around draws that changed are softened again, and the rest comes from the last softened picture.
    const bool sameBase = std::exchange(_noted, false) && _base == _lastBase;
    if (sameBase && _softenedIsLast)
        FindChanges();
    const bool partly = sameBase && _softenedIsLast;
    _lastBase = std::exchange(_base, 0);
    std::swap(_drawn, _lastDrawn);
    _drawn.clear();
    std::ranges::sort(_lastDrawn, {}, &DrawnArea::Key);
    Gl::IsMultisampled() = false;
    Gl::SetViewport(Area());
    if (!partly) {
        glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
        Gl::SetScissor({});
        FullScreen::Smooth(_filteredColor.Get(), _hasDepth);
        // A picture that will not be built on next time costs no copy: while the camera moves, say.
        _softenedIsLast = sameBase;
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
    glBindFramebuffer(GL_FRAMEBUFFER, _softened.Get());
    for (const Rect& change : _changes) {
        Gl::SetScissor(change);
        FullScreen::Smooth(_filteredColor.Get(), _hasDepth);
    }
    Copy(_softened.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    // The depths leave cleared, as from the softening of the whole picture.
    Gl::SetScissor({});
    if (_hasDepth)
        Gl::Clear({}, true);
}

void Surface::FindChanges()
{
    const int columns = (_width + TileSide - 1) / TileSide;
    const int rows = (_height + TileSide - 1) / TileSide;
    _changedTiles.assign(std::size_t(columns) * rows, 0);
    _changes.clear();
    // Both lists sorted by key: a draw found in one and not in the other changed its pixels, where it is now or
    // where it was.
    std::ranges::sort(_drawn, {}, &DrawnArea::Key);
    auto now = _drawn.begin();
    auto before = _lastDrawn.begin();
    while (now != _drawn.end() || before != _lastDrawn.end()) {
        if (now != _drawn.end() && before != _lastDrawn.end() && now->Key == before->Key)
            ++now, ++before;
        else if (before == _lastDrawn.end() || (now != _drawn.end() && now->Key < before->Key))
            MarkChanged(now++->Pixels);
        else
            MarkChanged(before++->Pixels);
    }
    // Runs of changed squares along each row, joined with the same run of the row below.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns;) {
            if (!_changedTiles[std::size_t(row) * columns + column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && _changedTiles[std::size_t(row) * columns + column])
                ++column;
            const Rect run = Rect{float(first * TileSide), float(row * TileSide), float((column - first) * TileSide),
                                  float(TileSide)}
                                 .Intersection(Area());
            const auto below = std::ranges::find_if(_changes, [&](const Rect& change) {
                return change.X == run.X && change.Width == run.Width && change.YMax() == run.Y;
            });
            if (below != _changes.end())
                below->Height += run.Height;
            else
                _changes.push_back(run);
        }
}

void Surface::MarkChanged(Rect pixels)
{
    const Rect reach =
        Rect::FromMinMax(pixels.Min() - Vector2::One * SofteningReach, pixels.Max() + Vector2::One * SofteningReach)
            .Intersection(Area());
    if (reach.IsEmpty())
        return;
    const int columns = (_width + TileSide - 1) / TileSide;
    const int lastColumn = std::min(columns - 1, int(std::ceil(reach.XMax() / TileSide)) - 1);
    const int lastRow = std::min((_height + TileSide - 1) / TileSide - 1, int(std::ceil(reach.YMax() / TileSide)) - 1);
    for (int row = int(reach.Y) / TileSide; row <= lastRow; ++row)
        for (int column = int(reach.X) / TileSide; column <= lastColumn; ++column)
            _changedTiles[std::size_t(row) * columns + column] = 1;
}

Image Surface::Read(int x, int y, int width, int height)
{
    Resolve();
    Image image(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    if (!image.Pixels.empty())
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    return image;
}

void Surface::CopyToWindow()
{
    Resolve();
    Copy(_plain.Frame.Get(), 0, GL_COLOR_BUFFER_BIT);
}

bool Surface::CanKeep() const
{
    return _hasDepth && !Gl::IsMultisampled() && Graphics::Info().IsSoftware;
}

bool Surface::Restore(std::uint64_t key)
{
    if (!CanKeep() || !_kept.Frame.Exists() || key != _keptKey)
        return false;
    const unsigned drawn = (_pictureIsInSmooth ? _smooth : _plain).Frame.Get();
    Copy(_kept.Frame.Get(), drawn, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    return true;
}

void Surface::Keep(std::uint64_t key)
{
    if (!CanKeep() || std::exchange(_offeredKey, key) != key)
        return;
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
}

void Surface::Copy(unsigned from, unsigned to, unsigned buffers)
{
    Gl::SetScissor({});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, buffers, GL_NEAREST);
}
