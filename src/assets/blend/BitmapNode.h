#pragma once

#include "assets/blend/BlendNode.h"

namespace Vessa::Plix {

enum class RgbOutMode { ImageRGB, AlphaSrc };
enum class AlphaOutMode { ImageRGBAvg, AlphaSrc };
enum class AlphaSourceMode { ImageAlpha, ImageRGBAvg, One };

/// The leaf of a blend tree that names an image, and says which part of it is used and how.
class BitmapNode : public BlendNodeOf<BitmapNode, BlendNodeType::bitmap> {
public:
    explicit BitmapNode(std::string name);
    std::string_view ClassName() const override { return "BitmapNode"; }

    Ptr<TextureData> BitmapData;

    // These are kept for a compositor; each change raises the tree's cancel flag.
    /// Without its extension.
    std::string FileName() const { return Get<std::string>("filename"); }
    void SetFileName(std::string name) { SetString("filename", std::move(name)); }
    AlphaOutMode AlphaOut() const { return AlphaOutMode(Get<int>("alphaOutMode")); }
    void SetAlphaOut(AlphaOutMode mode) { SetInt("alphaOutMode", int(mode)); }
    RgbOutMode RgbOut() const { return RgbOutMode(Get<int>("rgbOutMode")); }
    void SetRgbOut(RgbOutMode mode) { SetInt("rgbOutMode", int(mode)); }
    AlphaSourceMode AlphaSource() const { return AlphaSourceMode(Get<int>("alphaSrcMode")); }
    void SetAlphaSource(AlphaSourceMode mode) { SetInt("alphaSrcMode", int(mode)); }
    Vector2 PixelOffset() const { return Get<Vector4>("pixelOffset").XYZ().XY(); }
    void SetPixelOffset(Vector2 offset) { SetVector2("pixelOffset", offset); }
    bool UsePixelOffset() const { return Get<bool>("usePixelOffset"); }
    void SetUsePixelOffset(bool use) { SetBool("usePixelOffset", use); }
    bool Premultiplied() const { return Get<bool>("preMultiply"); }
    void SetPremultiplied(bool premultiplied) { SetBool("preMultiply", premultiplied); }
    TextureParameter::Filtering FilterMode() const { return TextureParameter::Filtering(Get<int>("filterMode")); }
    void SetFilterMode(TextureParameter::Filtering mode) { SetInt("filterMode", int(mode)); }
    int ImageWidth() const { return BitmapData ? BitmapData->Width() : -1; }
    int ImageHeight() const { return BitmapData ? BitmapData->Height() : -1; }

    /// The part of the output that the image covers, in fractions of its size: x, y, width and height.
    Vector4 ClipRectangle() const { return Get<Vector4>("clipRect"); }
    /// Raises no flag.
    void SetClipRectangle(Vector4 rectangle) { Store("clipRect", rectangle); }
    /// The clip rectangle in pixels of the output.
    int ClipX() const { return ClipPixels(0, OutputWidth()); }
    int ClipY() const { return ClipPixels(1, OutputHeight()); }
    int ClipWidth() const { return ClipPixels(2, OutputWidth()); }
    int ClipHeight() const { return ClipPixels(3, OutputHeight()); }

    std::string GetFullTreeTagName() const override { return "[" + Name + ":" + FileName() + "]"; }

    /// Resamples an image, bilinearly when `filter` is set; gives nothing once the tree is cancelled.
    std::optional<std::vector<Color>> Resize(const std::vector<Color>& source, int inWidth, int inHeight, int outWidth,
                                             int outHeight, bool filter) const;

protected:
    /// Takes the image, whatever the parameter.
    bool SetTextureCore(const std::string& parameter, const Ptr<TextureData>& texture) override;
    void DeserializeBlendNodeSpecific(BlockReader& reader) override;
    void CalculateOutputSize(int& width, int& height) const override;

private:
    int ClipPixels(int component, int size) const;
};

} // namespace Vessa::Plix
