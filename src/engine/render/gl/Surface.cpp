#include "engine/render/gl/Surface.h"

#include "engine/render/gl/FullScreen.h"
#include "engine/render/gl/Gl.h"

#include <algorithm>
#include <stdexcept>

namespace {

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
    if (smooth && keepPicture && !_pictureIsInSmooth)
        FullScreen::Copy(_color.Get());
    _pictureIsInSmooth = smooth;
}

void Surface::Resolve()
{
    if (!std::exchange(_pictureIsInSmooth, false))
        return;
    if (!_filteredColor.Exists())
        return Copy(_smooth.Frame.Get(), _plain.Frame.Get(), GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, _plain.Frame.Get());
    Gl::SetScissor({});
    Gl::SetViewport(Area());
    Gl::IsMultisampled() = false;
    // Like the resolve of samples, this is no draw of the scene.
    const DrawStats counted = Gl::Counts();
    FullScreen::Smooth(_filteredColor.Get(), _hasDepth);
    Gl::Counts() = counted;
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
