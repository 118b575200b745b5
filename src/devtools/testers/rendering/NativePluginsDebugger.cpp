/*
 * Runs the ETC1 and PVRTC encoders on TestTexture, reports how long they take and shows ETC1
 * results in up to three pictures. OnFirstFrame supplies a generated card when the scene gives no
 * texture, and Source depends on that. Scaling works on encoded blocks through HalfScaleETC1, so a
 * quarter picture is a half halved again. ExpectScaledSizes checks what an earlier test left in
 * the pictures, while ExpectWideAndTallHalved builds and destroys its own textures.
 */
#include "devtools/testers/rendering/NativePluginsDebugger.h"

#include "assets/codecs/ETC1Encoder.h"
#include "assets/codecs/PvrtcCompress.h"
#include "engine/Application.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/Picture.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Stopwatch.h"

#include <cmath>

namespace {
// This is a view into the image's own pixels, not a copy, so the image must outlive every use of
// the span.
std::span<const uint8_t> BytesOf(const Image& image)
{
    return {reinterpret_cast<const uint8_t*>(image.Pixels.data()), image.Pixels.size() * sizeof(Color32)};
}

/// A card of soft stripes and rings, so that every block of it differs.
Image TestCard(int width, int height)
{
    Image card(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            // ring stays within 0 to 1, which keeps red in 169 to 229, green in 81 to 201 and blue
            // in 127 to 227, so no cast wraps. At the centre ring is 0.5 and the colour is 214,
            // 141, 177.
            const float ring = 0.5f + 0.5f * std::sin(std::hypot(u - 0.5f, v - 0.5f) * 40);
            card.At(x, y) = {static_cast<uint8_t>(229 - 60 * ring * u), static_cast<uint8_t>(81 + 120 * v),
                             static_cast<uint8_t>(127 + 100 * ring), 255};
        }
    return card;
}

/// Each 4 x 4 block one flat colour that tells its column and row.
Color32 BlockColour(int column, int row)
{
    // Steps of 16 give 16 distinct columns and rows before the values wrap. That is enough for a
    // 64-pixel side, whose last block is number 15 and gets 240.
    return {static_cast<uint8_t>(column * 16 % 256), static_cast<uint8_t>(row * 16 % 256), 128, 255};
}

Image BlockCard(int width, int height)
{
    Image card(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            card.At(x, y) = BlockColour(x / 4, y / 4);
    return card;
}

// ETC1 packs each 4 x 4 block into 8 bytes, so 256 x 256 pixels take 64 x 64 x 8 = 32768 bytes.
// Pass false as the last argument when the pixels or raw data will be read again, as
// SearchAndReduce and CompressETC1 do.
Handle<Texture2D> Etc1Texture(int width, int height, std::span<const uint8_t> data, bool makeNoLongerReadable)
{
    const auto texture = NewThing<Texture2D>(width, height, TextureFormat::ETC_RGB4, false);
    texture->LoadRawTextureData(data);
    texture->Apply(makeNoLongerReadable);
    return texture;
}

bool Near(Color32 a, Color32 b)
{
    // ETC1 is lossy, so colours need not match exactly. The tolerance of 12 stays below the step
    // of 16 between neighbouring blocks, so a block taken from the next column or row is still
    // noticed. Alpha is not compared, as ETC1 stores none.
    return std::abs(a.R - b.R) <= 12 && std::abs(a.G - b.G) <= 12 && std::abs(a.B - b.B) <= 12;
}
}

void NativePluginsDebugger::OnFirstFrame()
{
    // A texture set in the scene is kept. The card is made before the base class's first-frame
    // work, so Source has a texture to dereference by then.
    if (!TestTexture) {
        TestTexture = NewThing<Texture2D>(256, 256, TextureFormat::RGBA32, true);
        TestTexture->SetName("TestCard");
        TestTexture->SetPixels(0, 0, TestCard(256, 256));
        TestTexture->Apply();
    }
    DevTester::OnFirstFrame();
}

Texture2D& NativePluginsDebugger::Source()
{
    return *TestTexture;
}

void NativePluginsDebugger::Show(const Handle<Ui::Picture>& target, const Handle<Texture2D>& texture)
{
    if (target)
        target->SetMainTexture(texture);
}

Handle<Texture2D> NativePluginsDebugger::Shown(const Handle<Ui::Picture>& target) const
{
    return target ? target->MainTexture().As<Texture2D>() : Handle<Texture2D>();
}

// The encoder is this game's own, so there is no library to load.
void NativePluginsDebugger::InitETC1()
{
    Log::Info("ETC1 encoder ready");
}

void NativePluginsDebugger::CompressETC1()
{
    InitETC1();
    if (!TestTexture)
        return;
    Texture2D& source = Source();
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const std::optional<std::vector<uint8_t>> levels = ETC1Encoder::EncodeBytes(TestTexture);
    if (!levels)
        return Found("the test texture cannot be read", true);
    watch.Stop();
    Found(fmt::format("Compressed size:{}:{}", levels->size(), watch.ElapsedMilliseconds()));
    watch.Restart();
    // Only the first EncodedSize bytes are taken, the full-size picture, because the texture built
    // from them has no smaller levels.
    const std::vector<uint8_t> copy(
        levels->begin(),
        levels->begin() + static_cast<std::ptrdiff_t>(ETC1Encoder::EncodedSize(source.Width(), source.Height())));
    Found(fmt::format("Done copy:{}", watch.ElapsedMilliseconds()));
    const auto etc = Etc1Texture(source.Width(), source.Height(), copy, false);
    watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    // These pixels are decoded from the ETC1 data, so the PNG written below shows the picture with
    // its compression loss.
    const Image decoded = etc->Pixels();
    Found(fmt::format("Color length:{}:{}", decoded.Pixels.size(), watch.ElapsedMilliseconds()));
    const auto plain = NewThing<Texture2D>(source.Width(), source.Height(), TextureFormat::RGBA32, false);
    plain->SetPixels(0, 0, decoded);
    plain->Apply();
    const std::string png = Path::Join(Application::Settings().DataFolder, "testpngWP.png");
    File::WriteAllBytes(png, plain->EncodeToPng());
    // The uncompressed copy serves only to write the PNG; etc is the texture that lives on in the
    // picture.
    DestroyNow(plain);
    Show(TargetMat, etc);
}

void NativePluginsDebugger::CompressPVRTC()
{
    Texture2D& source = Source();
    const Image pixels = source.Pixels();
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    PvrtcCompress::EncodeRgb4Bpp(BytesOf(pixels), pixels.Width, pixels.Height);
    Found(fmt::format("PVRTC compress:{}", watch.ElapsedMilliseconds()));
    // The second codec is the same encoder writing into a buffer of width x height / 2 bytes.
    watch.Restart();
    // Four bits per pixel make 256 x 256 / 2 = 32768 bytes. Both sides are widened before the
    // multiplication so that it is not done in int.
    std::vector<uint8_t> buffer(static_cast<size_t>(pixels.Width) * static_cast<size_t>(pixels.Height) / 2);
    const std::vector<uint8_t> encoded = PvrtcCompress::EncodeRgba4Bpp(BytesOf(pixels), pixels.Width, pixels.Height);
    // The smaller of the two sizes limits the copy, so neither vector is overrun.
    std::copy_n(encoded.begin(), std::min(encoded.size(), buffer.size()), buffer.begin());
    Found(fmt::format("Native compress:{}", watch.ElapsedMilliseconds()));
}

void NativePluginsDebugger::TestTextureEncoding()
{
    Source();
    Show(TargetMat, ETC1Encoder::Encode(TestTexture));
}

// Shows the full, half and quarter sizes in the order that ExpectScaledSizes checks.
// CheapETC1Scale puts the half first and the full size second, so that check does not fit after
// it.
void NativePluginsDebugger::NewETC1ScaleTestFunction()
{
    Texture2D& source = Source();
    const int w = source.Width(), h = source.Height();
    const Image pixels = source.Pixels();
    const std::vector<uint8_t> full = ETC1Encoder::EncodeETC1(BytesOf(pixels), w, h);
    // Each call is given the size of its input, not of its result. From 256 x 256 the data shrinks
    // from 32768 to 8192 and then 2048 bytes.
    const std::vector<uint8_t> half = HalfScaleETC1(full, w, h);
    const std::vector<uint8_t> quarter = HalfScaleETC1(half, w / 2, h / 2);
    Show(TargetMat, Etc1Texture(w, h, full, true));
    Show(TargetMat2, Etc1Texture(w / 2, h / 2, half, true));
    Show(TargetMat3, Etc1Texture(w / 4, h / 4, quarter, true));
}

void NativePluginsDebugger::CheapETC1Scale()
{
    try {
        InitETC1();
        Texture2D& source = Source();
        const int w = source.Width(), h = source.Height();
        const std::optional<std::vector<uint8_t>> data = ETC1Encoder::EncodeBytes(TestTexture);
        if (!data)
            throw StateError("The test texture cannot be read");
        const std::vector<uint8_t> half = HalfScaleETC1(*data, w, h);
        const auto full = Etc1Texture(w, h, *data, false);
        try {
            Show(TargetMat, Etc1Texture(w / 2, h / 2, half, false));
            Show(TargetMat2, full);
        } catch (const std::exception& error) {
            // As with the native library, a half that will not load is logged and the quarter still made.
            Log::Exception(error);
        }
        // The quarter is made from the half's bytes and not from its texture, so it does not
        // depend on the inner block having succeeded.
        Show(TargetMat3, Etc1Texture(w / 4, h / 4, HalfScaleETC1(half, w / 2, h / 2), true));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void NativePluginsDebugger::DestroyAllTextures()
{
    // Show replaces a picture's texture without destroying the old one, so this is what frees
    // them. The picture is emptied as well, so it does not keep a destroyed texture.
    for (const Handle<Ui::Picture>& target : {TargetMat, TargetMat2, TargetMat3})
        if (const Handle<Texture2D> shown = Shown(target)) {
            DestroyNow(shown);
            target->SetMainTexture({});
        }
}

// Keeps every second block of every second row without decoding, as ExpectWideAndTallHalved
// verifies. A 64 x 16 picture has 16 x 4 blocks, of which 8 x 2 remain, so 512 bytes become 128.
std::vector<uint8_t> NativePluginsDebugger::HalfScaleETC1(std::span<const uint8_t> blocks, int width, int height)
{
    return ETC1Encoder::HalfScaleETC1(blocks, width, height);
}

int NativePluginsDebugger::SearchAndReduce()
{
    int halved = 0;
    // Covers every ETC1 texture in the scene, not just this tester's, and changes each in place,
    // so a second call halves them again.
    for (const Handle<SceneThing>& thing : SceneThing::All()) {
        const Handle<Texture2D> texture = thing.As<Texture2D>();
        if (!texture || texture->Format() != TextureFormat::ETC_RGB4)
            continue;
        try {
            const int w = texture->Width(), h = texture->Height();
            // The halved data is computed before the texture is resized, so one that cannot be
            // read throws here and keeps its size.
            const std::vector<uint8_t> half = HalfScaleETC1(texture->GetRawTextureData(), w, h);
            texture->Reinitialize(w / 2, h / 2, TextureFormat::ETC_RGB4, false);
            texture->LoadRawTextureData(half);
            ++halved;
        } catch (const std::exception& error) {
            // One texture that cannot be read, such as one no longer readable, is passed over.
            Log::Info("Not halved: {}", error.what());
        }
    }
    return halved;
}

void NativePluginsDebugger::DoManyTimesStart()
{
    StartRoutine(DoTest());
}

std::optional<Routine> NativePluginsDebugger::RoutineOf(const std::string& command)
{
    if (command == "DoManyTimes")
        return DoTest();
    return std::nullopt;
}

Routine NativePluginsDebugger::DoTest()
{
    for (int i = 0; i < Times; ++i) {
        TestTextureEncoding();
        // Each result stays on show for half a second and is destroyed before the next is encoded,
        // so the textures do not pile up. Ten rounds take at least 5 s.
        co_yield WaitSeconds{0.5f};
        DestroyAllTextures();
        Log::Info("Done:{}", i);
    }
    Found(fmt::format("{} encodings, each destroyed again", Times));
}

// The scripted run

void NativePluginsDebugger::ExpectScaledSizes()
{
    const Texture2D& source = Source();
    const auto size = [&](const Handle<Ui::Picture>& target, int divisor) {
        const Handle<Texture2D> shown = Shown(target);
        return shown && shown->Width() == source.Width() / divisor && shown->Height() == source.Height() / divisor;
    };
    // The half is 128 x 128 pixels, that is 32 x 32 blocks of 8 bytes, or 8192 bytes.
    const bool sound =
        size(TargetMat, 1) && size(TargetMat2, 2) && size(TargetMat3, 4) &&
        HalfScaleETC1(ETC1Encoder::EncodeETC1(BytesOf(Image(256, 256)), 256, 256), 256, 256).size() == 8192;
    Found(sound ? "full, half and quarter pictures; a 256 x 256 picture halves to 8192 bytes"
                : "the scaled pictures have the wrong sizes",
          !sound);
}

void NativePluginsDebugger::ExpectWideAndTallHalved()
{
    struct Case {
        int Width, Height;
        Handle<Texture2D> Texture;
    };
    // The wide and the tall case have equal byte counts, so swapped sides would show up only in
    // the dimensions and block colours checked below.
    std::vector<Case> cases{{64, 16, {}}, {16, 64, {}}, {32, 32, {}}};
    for (Case& test : cases) {
        const Image card = BlockCard(test.Width, test.Height);
        test.Texture = Etc1Texture(test.Width, test.Height,
                                   ETC1Encoder::EncodeETC1(BytesOf(card), test.Width, test.Height), false);
    }
    // Other readable ETC1 textures in the scene are halved too, so the number reported at the end
    // can exceed three.
    const int halved = SearchAndReduce();
    for (const Case& test : cases) {
        bool sound = test.Texture->Width() == test.Width / 2 && test.Texture->Height() == test.Height / 2;
        const Image half = sound ? test.Texture->Pixels() : Image();
        // The half picture has Width / 8 by Height / 8 blocks, each sampled at one pixel inside
        // it. In the 16 x 64 case, block (1, 3) is read at (5, 13) and must match source block (2,
        // 6), coloured 32, 96, 128. A wrong size skips the loops, as half is then empty.
        for (int row = 0; sound && row < test.Height / 8; ++row)
            for (int column = 0; sound && column < test.Width / 8; ++column)
                sound = Near(half.At(column * 4 + 1, row * 4 + 1), BlockColour(column * 2, row * 2));
        Found(fmt::format("a {} x {} ETC1 texture halved to every second block of every second row{}", test.Width,
                          test.Height, sound ? "" : ": wrong blocks"),
              !sound);
        // Destroyed whether or not the check passed, so that a later SearchAndReduce does not find
        // them.
        DestroyNow(test.Texture);
    }
    Found(fmt::format("{} ETC1 textures halved", halved));
}

DESCRIBE(NativePluginsDebugger)
{
    Base<DevTester>();
    FIELDS(TestTexture, TargetMat, TargetMat2, TargetMat3, Times);
    // The listed methods take no arguments. The repeated encoding can be started here through
    // DoManyTimesStart or by the "DoManyTimes" command, and both run DoTest.
    METHODS(InitETC1, CompressETC1, CompressPVRTC, TestTextureEncoding, NewETC1ScaleTestFunction, CheapETC1Scale,
            DestroyAllTextures, SearchAndReduce, DoManyTimesStart, ExpectWideAndTallHalved, ExpectScaledSizes);
}
