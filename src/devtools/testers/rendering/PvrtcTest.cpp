/*
 * Paints two test pictures where none are set, encodes one without alpha and one with it, and
 * sends the same encoded bytes two ways: into a PVRTC texture and through `DecodePvrtc4` into a
 * plain one. The first frame does all the making. Later frames only hand the results to the
 * pictures, so a repeated encode shows up by itself on the next frame.
 */
#include "devtools/testers/rendering/PvrtcTest.h"

#include "assets/codecs/PvrtcCompress.h"
#include "engine/render/BlockDecoders.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/Picture.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <cmath>

namespace {
constexpr int Side = 128;

std::span<const uint8_t> BytesOf(const Image& image)
{
    // The span borrows the image's pixels, so the image must outlive it; callers keep the image in
    // a local for that reason.
    return {reinterpret_cast<const uint8_t*>(image.Pixels.data()), image.Pixels.size() * sizeof(Color32)};
}

Handle<Texture2D> Painted(const std::string& name, const std::function<Color32(float, float)>& paint)
{
    Image image(Side, Side);
    // Samples are taken at pixel centres and mapped to -1..1: x = 0 gives 0.5 / 128 * 2 - 1, about
    // -0.996, and x = 127 gives +0.996.
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            image.At(x, y) =
                paint((static_cast<float>(x) + 0.5f) / Side * 2 - 1, (static_cast<float>(y) + 0.5f) / Side * 2 - 1);
    const auto texture = NewThing<Texture2D>(image);
    texture->SetName(name);
    texture->Apply();
    return texture;
}

uint8_t Channel(float value)
{
    // The clamp comes first because converting an out-of-range float to a byte is undefined. The
    // fraction is cut off: 0.5 gives 127.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}

/// A lit sphere of sea and land on a pale sky.
Color32 Globe(float u, float v)
{
    const float r = std::hypot(u, v);
    if (r > 0.92f)
        return {232, 218, 242, 255};
    // Height of the sphere above the pixel, 1 at the centre and 0 at the rim; the `max` keeps a
    // rounding error at the rim from reaching the square root. At the centre the light is 0.35 +
    // 0.65 * 0.75, about 0.84.
    const float z = std::sqrt(std::max(0.0f, 0.92f * 0.92f - r * r)) / 0.92f;
    const float light = 0.35f + 0.65f * std::max(0.0f, -0.4f * u + 0.5f * v + 0.75f * z);
    const bool land = std::sin(u * 7 + std::cos(v * 5)) * std::cos(v * 6 - u * 2) > 0.25f;
    const Color base = land ? Color{0.42f, 0.72f, 0.45f} : Color{0.18f, 0.55f, 0.78f};
    return {Channel(base.R * light), Channel(base.G * light), Channel(base.B * light), 255};
}

/// A rose flower of five petals whose edges fade out.
Color32 Flower(float u, float v)
{
    const float r = std::hypot(u, v);
    // The outline swings between radius 0.2 and 0.9, so the heart of 0.18 fits inside even the
    // deepest notch. Alpha falls from 1 to 0 over the last sixth of a unit before the outline.
    const float petals = 0.55f + 0.35f * std::cos(5 * std::atan2(v, u));
    const float alpha = std::clamp((petals - r) * 6, 0.0f, 1.0f);
    const bool heart = r < 0.18f;
    return heart ? Color32{242, 178, 51, 255} : Color32{229, 81, 127, Channel(alpha)};
}

Handle<Texture2D> Pvrtc(const Texture2D& source, TextureFormat format, const std::vector<uint8_t>& data)
{
    const auto texture = NewThing<Texture2D>(source.Width(), source.Height(), format, false);
    texture->LoadRawTextureData(data);
    texture->Apply();
    return texture;
}

Handle<Texture2D> Decoded(const std::vector<uint8_t>& data, int width, bool opaque)
{
    // The width serves for both sides, so only square pictures decode properly.
    std::vector<uint8_t> rgba = DecodePvrtc4(data, width, width);
    if (opaque)
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
    Image image(width, width);
    // Copies the smaller of the two sizes, so neither buffer is overrun if the decoder returns
    // another amount.
    std::memcpy(image.Pixels.data(), rgba.data(), std::min(rgba.size(), image.Pixels.size() * sizeof(Color32)));
    const auto texture = NewThing<Texture2D>(image);
    texture->Apply();
    return texture;
}
}

void PvrtcTest::OnFirstFrame()
{
    if (!globeTexture)
        globeTexture = Painted("Globe", Globe);
    if (!alphaTexture)
        alphaTexture = Painted("Flower", Flower);
    // Hidden until `OnFrame` has a texture to give them.
    for (const Handle<Ui::Picture>& picture : Pictures)
        if (picture)
            picture->GetObject()->SetActive(false);
    CreatePvrtcAndUncompressedTextures();
}

void PvrtcTest::CreatePvrtcAndUncompressedTextures()
{
    const Image globe = globeTexture->Pixels();
    const std::vector<uint8_t> data1 = PvrtcCompress::EncodeRgb4Bpp(BytesOf(globe), globe.Width, globe.Height);
    pvrtcGlobeTexture = Pvrtc(*globeTexture, TextureFormat::PVRTC_RGB4, data1);
    const Image alpha = alphaTexture->Pixels();
    const std::vector<uint8_t> data2 = PvrtcCompress::EncodeRgba4Bpp(BytesOf(alpha), alpha.Width, alpha.Height);
    pvrtcAlphaTexture = Pvrtc(*alphaTexture, TextureFormat::PVRTC_RGBA4, data2);
    decompressedGlobeTexture = Decoded(data1, globe.Width, true);
    decompressedAlphaTexture = Decoded(data2, alpha.Width, false);
    Log::Info("PVRTC: {} and {} bytes", data1.size(), data2.size());
}

void PvrtcTest::OnFrame()
{
    const std::vector<Handle<Texture2D>> shown{globeTexture, pvrtcGlobeTexture, decompressedGlobeTexture,
                                               alphaTexture, pvrtcAlphaTexture, decompressedAlphaTexture};
    if (!pvrtcGlobeTexture || !pvrtcAlphaTexture || !decompressedGlobeTexture || !decompressedAlphaTexture)
        return;
    // The comparison limits the work to changed textures. Surplus pictures stay hidden.
    for (size_t i = 0; i < Pictures.size() && i < shown.size(); ++i)
        if (Pictures[i] && Pictures[i]->MainTexture() != shown[i]) {
            Pictures[i]->SetMainTexture(shown[i]);
            Pictures[i]->GetObject()->SetActive(true);
        }
}

DESCRIBE(PvrtcTest)
{
    Base<Component>();
    FIELDS(globeTexture, alphaTexture, Pictures);
}
