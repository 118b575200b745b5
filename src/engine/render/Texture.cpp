/*
 * Checks a texture's size and applies its sampling settings when it is bound. Bind lets the
 * subclass bind its storage first, then sends the wrap, filter and anisotropy settings only if
 * they differ from those last applied.
 */
#include "engine/render/Texture.h"

#include "engine/render/gl/DrawStates.h"
#include "engine/render/gl/Gl.h"
#include "runtime/reflection/Describe.h"

#include <GLES2/gl2ext.h>
#include <SDL_video.h>
#include <bit>
#include <fmt/format.h>

namespace {

/// A software driver pays for it with several times the cost of a pixel.
bool CanFilterAnisotropically()
{
    // Asked once and remembered, so the first call needs a current graphics context.
    static const bool can =
        !Graphics::Info().IsSoftware && SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic");
    return can;
}

}

Texture::Texture(int width, int height)
{
    SetSize(width, height);
}

void Texture::SetSize(int width, int height)
{
    // Checked before anything is stored, so a refused size leaves the old one. 16384 itself is
    // allowed.
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw ArgumentError("A texture cannot be {} x {}", width, height);
    _width = width;
    _height = height;
}

void Texture::Bind(int unit)
{
    // The unit must be chosen first, since BindStorage binds to whichever is active.
    glActiveTexture(GL_TEXTURE0 + unit);
    BindStorage();
    // Comes before the early return below, so binds with unchanged sampling are noted too.
    if (DrawStates::IsRecording())
        DrawStates::NoteTexture(unit, fmt::format("{}:{}:{}:{}:{}:{}:{}", DriverFormat(), int(HasMips()),
                                                  int(std::has_single_bit(unsigned(Width()))),
                                                  int(std::has_single_bit(unsigned(Height()))), WrapMode, Filter,
                                                  AnisoLevel));
    // Packs the settings into one number: Clamp, Trilinear and a level of 4 give 1 + 8 + 64 = 73.
    const int sampling = int(WrapMode) | int(Filter) << 2 | AnisoLevel << 4;
    // GL keeps these parameters with the texture, so equal settings need not be sent again.
    // ForgetSampling stores -1 to force them out for a new driver texture.
    if (std::exchange(_appliedSampling, sampling) == sampling)
        return;

    const GLint wrap = WrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint enlarging = Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint amongMips = Filter == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
                            : Filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                             : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarging);
    // A filter among mip levels would make a texture without them incomplete, so it gets the plain
    // one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, HasMips() ? amongMips : enlarging);
    // GL refuses an anisotropy below 1.
    if (HasMips() && CanFilterAnisotropically())
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(AnisoLevel, 1));
}

DESCRIBE(Texture)
{
    Base<SceneThing>();
}
