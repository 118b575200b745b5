/*
 * Implements the image leaf of a blend tree. It sets the default parameters, reads the stored ones
 * from a block, adds its image's size to the tree's output size, turns the clip fractions into
 * pixels and resamples colours. The resampling watches the tree's cancel flag and gives up without
 * a result once it is raised.
 */
#include "assets/blend/BitmapNode.h"

#include "assets/plix/FileNames.h"
#include "assets/plix/PlixMessages.h"
#include "runtime/Numbers.h"

#include <algorithm>
#include <fmt/core.h>

namespace Vessa::Plix {

BitmapNode::BitmapNode(std::string name) : BlendNodeOf(std::move(name))
{
    // The parameters that the header's getters read are all given a value here, so a new node can
    // be asked for any of them.
    SetFileName("");
    SetAlphaOut(AlphaOutMode::AlphaSrc);
    SetRgbOut(RgbOutMode::ImageRGB);
    SetAlphaSource(AlphaSourceMode::ImageAlpha);
    SetPixelOffset({});
    SetUsePixelOffset(false);
    SetPremultiplied(false);
    SetFilterMode(TextureParameter::Filtering::Bilinear);
    SetClipRectangle({0, 0, 1, 1});
}

void BitmapNode::DeserializeBlendNodeSpecific(BlockReader& reader)
{
    // The reads follow the block's layout: the name, then one byte each for alpha out, RGB out and
    // alpha source. Changing their order would swap the modes.
    SetFileName(FileNames::GetPathWithoutImageExtension(reader.ReadString()));
    SetAlphaOut(AlphaOutMode(reader.Read<uint8_t>()));
    SetRgbOut(RgbOutMode(reader.Read<uint8_t>()));
    SetAlphaSource(AlphaSourceMode(reader.Read<uint8_t>()));
}

bool BitmapNode::SetTextureCore(const std::string&, const Ptr<TextureData>& texture)
{
    BitmapData = texture;
    return true;
}

void BitmapNode::CalculateOutputSize(int& width, int& height) const
{
    // The size only grows, so the largest image decides. Without an image both sides are -1 and
    // change nothing.
    width = std::max(width, ImageWidth());
    height = std::max(height, ImageHeight());
}

int BitmapNode::ClipPixels(int component, int size) const
{
    // A clip width of 0.25 on an output 256 wide gives 64.
    return RoundToEven(Get<Vector4>("clipRect")[component] * static_cast<float>(size));
}

std::optional<std::vector<Color>> BitmapNode::Resize(const std::vector<Color>& source, int inWidth, int inHeight,
                                                     int outWidth, int outHeight, bool filter) const
{
    // Tested before the shortcut for equal sizes, so a cancelled tree gets nothing even when a
    // plain copy would do.
    if (Canceled())
        return std::nullopt;
    if (outWidth == inWidth && outHeight == inHeight)
        return source;
    PlixMessages::Trace(fmt::format("DY In Resize : out size : {} : {}", outWidth, outHeight), "BlendTree");
    // Filtering asks for the column and row after the current one, so both are held to the last;
    // at the edge a pixel is blended with itself.
    const auto at = [&](int column, int row) {
        return source.at(size_t(std::min(row, inHeight - 1)) * inWidth + std::min(column, inWidth - 1));
    };
    std::vector<Color> output;
    output.reserve(size_t(std::max(outWidth, 0)) * std::max(outHeight, 0));
    // The coordinates step as the image is swept, so the samples fall where the stepping puts them.
    const float xStep = float(inWidth) / float(outWidth), yStep = float(inHeight) / float(outHeight);
    float y = 0;
    for (int i = 0; i < outHeight; ++i, y += yStep) {
        float x = 0;
        for (int j = 0; j < outWidth; ++j, x += xStep) {
            if (Canceled())
                return std::nullopt;
            // Widening 2 pixels to 4 steps x by 0.5. At x = 0.5 the column is 0 and the result
            // lies halfway between both pixels; at 1.5 the next column is held to 1, which gives
            // the last pixel itself.
            const int column = Truncate(x), row = Truncate(y);
            const auto along = [&](int line) {
                return Color::Lerp(at(column, line), at(column + 1, line), x - column);
            };
            output.push_back(filter ? Color::Lerp(along(row), along(row + 1), y - row) : at(column, row));
        }
    }
    return output;
}

} // namespace Vessa::Plix
