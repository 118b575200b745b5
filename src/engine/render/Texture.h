#pragma once

#include "engine/render/Fingerprint.h"
#include "engine/scene/SceneThing.h"
#include "runtime/Enum.h"

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
DESCRIBE_ENUM(TextureWrapMode, Repeat, Clamp)
DESCRIBE_ENUM(FilterMode, Point, Bilinear, Trilinear)

/// What a material can sample: a Texture2D or a RenderTexture. Rows run bottom-up, so (0, 0) is the lower left.
class Texture : public SceneThing {
public:
    TextureWrapMode WrapMode = TextureWrapMode::Repeat;
    FilterMode Filter = FilterMode::Bilinear;
    /// Honoured for textures with mip levels, on a hardware driver.
    int AnisoLevel = 1;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Whether every pixel is known to have full alpha, which lets a draw skip blending.
    virtual bool IsOpaque() const = 0;
    /// Changes whenever the pixels may have, so that a picture made with them can tell whether it is still right.
    virtual std::uint64_t ContentSerial() const { return _contentSerial; }

    /// For the renderer: brings the driver's copy up to date and binds it to a texture unit.
    void Bind(int unit);

protected:
    Texture(int width, int height);
    /// Binds the driver's texture to the active unit, making or updating it first.
    virtual void BindStorage() = 0;
    virtual bool HasMips() const { return false; }
    /// The format that the driver's copy has, by the name that DrawStates gives it.
    virtual std::string DriverFormat() const = 0;
    void SetSize(int width, int height);
    /// To be called when the driver's texture was made anew.
    void ForgetSampling() { _appliedSampling = -1; }
    void MarkChanged() { _contentSerial = Fingerprint::NewSerial(); }

private:
    int _width = 0;
    int _height = 0;
    int _appliedSampling = -1;
    std::uint64_t _contentSerial = Fingerprint::NewSerial();
};
