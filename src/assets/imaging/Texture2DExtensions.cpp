/*
 * Puts decoded levels into engine textures and turns textures in place. LoadImageRaw catches what
 * the decoder or the texture throws, so its callers test the answer instead of handling
 * exceptions.
 */
#include "assets/imaging/Texture2DExtensions.h"

#include "assets/imaging/TextureDecoder.h"
#include "engine/render/Texture2D.h"
#include "runtime/Log.h"

namespace Texture2DExtensions {

bool LoadImageRaw(Handle<Texture2D> texture, const Vessa::Imaging::TextureDecoder& decoder, int index,
                  bool markNonReadable, int mipLevel)
{
    if (texture->Name().empty())
        texture->SetName("LoadImageRaw");
    try {
        texture->LoadRawTextureData(decoder.GetTextureData(index, mipLevel));
        texture->Apply(markNonReadable);
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        texture->Reinitialize(2, 2, TextureFormat::RGBA32, false);
        texture->Apply(true);
        return false;
    }
}

void Rotate(Handle<Texture2D> texture, Rotation rotation)
{
    const Image& image = texture->Pixels();
    std::vector<Color32> pixels;
    if (rotation == Rotation::HalfCircle)
        pixels = image.Pixels;
    else
        for (int x = 0; x < image.Width; ++x)
            for (int y = image.Height - 1; y >= 0; --y)
                pixels.push_back(image.At(x, y));
    // Reversing the whole list is a half turn, so applied to the left turn it yields the right
    // one.
    if (rotation == Rotation::HalfCircle || rotation == Rotation::Right)
        std::ranges::reverse(pixels);
    texture->SetPixels(pixels);
    texture->Apply();
}

} // namespace Texture2DExtensions
