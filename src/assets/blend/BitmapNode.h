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

    /// Without its extension.
    std::string FileName() const { return Get<std::string>("filename"); }
    AlphaOutMode AlphaOut() const { return AlphaOutMode(Get<int>("alphaOutMode")); }
    RgbOutMode RgbOut() const { return RgbOutMode(Get<int>("rgbOutMode")); }
    AlphaSourceMode AlphaSource() const { return AlphaSourceMode(Get<int>("alphaSrcMode")); }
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
