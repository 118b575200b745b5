/*
 * Checks textures from pixels to files, to the driver and back, mostly by drawing them on the
 * fixture's small screen or into a temporary target and comparing what is read back. Image rows
 * count from the bottom, so positions here are x to the right and y upwards. Exact comparisons are
 * used where nothing may be lost, and Looks where lossy storage, filtering or blending may shift a
 * value. Much depends on when a texture is first drawn: its pixels may wait in memory or in a file
 * until then, and afterwards may be held by the driver alone. The last test needs no screen and
 * covers the mesh file format.
 */
#include "RenderTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "runtime/Bytes.h"
#include "runtime/io/File.h"
#include "support/Folders.h"

#include <algorithm>
#include <filesystem>
#include <png.h>

using TextureTest = RenderTest;

TEST_F(TextureTest, RowsRunBottomUpThroughFilesBlitsAndReadBacks)
{
    // The compressed format given here must not outlive the load: the opaque PNG turns it into
    // RGB24. The second argument of LoadImage gives up the readable pixels, which is why Pixels
    // then throws.
    const auto loaded = NewThing<Texture2D>(2, 2, TextureFormat::ASTC_4x4);
    ASSERT_TRUE(loaded->LoadImage(FourColours()->EncodeToPng(), true));
    EXPECT_EQ(loaded->Format(), TextureFormat::RGB24);
    EXPECT_THROW(loaded->Pixels(), StateError);
    loaded->Filter = FilterMode::Point;

    const auto first = RenderTexture::GetTemporary(8, 8);
    // Another format and sample count than the first target, so the second blit also has to
    // convert and resolve.
    const auto second = RenderTexture::GetTemporary(8, 8, 24, RenderTextureFormat::RGB565, 8);
    Graphics::Blit(loaded, first);
    Graphics::Blit(first, second);
    const ActiveTargetScope scope(second);
    const auto result = NewThing<Texture2D>(8, 8);
    result->ReadPixels({0, 0, 8, 8});
    // Each of the 2 x 2 texels covers 4 x 4 pixels here, so (1, 1) lies in the bottom left one and
    // (1, 6) in the top left one. A flip at one of the steps would swap red and blue.
    EXPECT_EQ(result->GetPixel(1, 1), Color::Red);
    EXPECT_EQ(result->GetPixel(1, 6), Color::Blue);
    // The rectangle is cut to the 8 x 8 target: columns 4 to 7 and rows 6 to 7 remain, 4 x 2 = 8
    // pixels.
    EXPECT_EQ(Graphics::ReadPixels({4.5f, 6, 10, 10}).Pixels.size(), 8);

    const auto copy = NewThing<Texture2D>(1, 1);
    // The copy takes on the source's size, 2 x 2 in place of 1 x 1, and can be read although the
    // source can't.
    copy->CopyFrom(*loaded);
    EXPECT_EQ(copy->GetPixel(1, 0), Color::Green);
    RenderTexture::ReleaseTemporary(first);
    // A released target is handed out again for a request of the same kind. The second one is
    // still in use and differs in format.
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8), first);
}

TEST_F(TextureTest, AShotIsWrittenAsThePngOfTheScreenAndAFailedOneLeavesNoDraft)
{
    // Set off centre towards the top right, so that a picture upside down could not pass for the
    // right one.
    AddShape(Color::Red, {0.5f, 0.5f, 0});
    const TemporaryFolder folder;
    const std::string shot = folder / "shot.png";
    Graphics::SaveScreenshot(shot);
    const Image screen = Graphics::CaptureScreen();
    const auto file = File::ReadAllBytes(shot);
    EXPECT_TRUE(std::ranges::equal(file, screen.EncodePng())) << "the same bytes as the PNG encoded in memory";
    const auto read = Image::Decode(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Pixels, screen.Pixels);
    // Pixel 48 is world 0.5, the middle of the shape. With the rows reversed, this would be row 15
    // of the screen, which is black.
    EXPECT_EQ(read->At(48, 48), (Color32{255, 0, 0, 255})) << "the bottom row first, as the screen";
    // Taller than a band of rows, the last band short: the same again.
    Screen::SetSize(64, 150);
    Graphics::SaveScreenshot(shot);
    EXPECT_TRUE(std::ranges::equal(File::ReadAllBytes(shot), Graphics::CaptureScreen().EncodePng()));

    // Into a folder that is not there the shot fails, and leaves nothing beside the first.
    EXPECT_THROW(Image(4, 4).SavePng(folder / "missing/shot.png"), std::exception);
    EXPECT_THROW(Graphics::SaveScreenshot(folder / "missing/shot.png"), std::exception);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(TextureTest, AJpegComesBackUprightAndDamagedFilesAreRefused)
{
    Image image(32, 32, {255, 0, 0, 255});
    // The patch is larger than the image and starts left of it. Paste cuts it to columns 0 to 31
    // and rows 16 to 31, so the upper half turns blue.
    image.Paste(Image(40, 40, {0, 0, 255, 255}), -4, 16);
    const Bytes jpeg = image.EncodeJpeg(95);
    // JPEG is lossy, so the colour is only compared roughly, and well away from the border at row
    // 16.
    EXPECT_TRUE(Looks(Image::Decode(jpeg)->At(16, 30), Color::Blue));

    const Bytes png = image.EncodePng();
    const auto texture = FourColours();
    // A JPEG cut within its first bytes, half a PNG, plain text and no bytes at all: LoadImage
    // returns false for them and does not throw.
    for (const ByteSpan damaged :
         {ByteSpan(jpeg).first(30), ByteSpan(png).first(png.size() / 2), AsBytes("not a picture"), {}})
        EXPECT_FALSE(texture->LoadImage(damaged));
    // A refused load leaves the earlier pixels in place and readable.
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Red);
}

TEST_F(TextureTest, RawFormatsReadBackAsTheirColour)
{
    using enum TextureFormat;
    // The RGB24 row has one byte more than its pixel needs, so surplus data must be accepted.
    // ETC_RGB4 and DXT1 store blocks of 4 x 4 pixels, so even a 1 x 1 texture takes a whole block
    // of 8 bytes.
    const std::tuple<TextureFormat, Bytes, Color> cases[] = {
        {RGB24, {255, 0, 255, 9}, Color::Magenta},
        {ARGB32, {51, 255, 0, 0}, Color::Red.WithAlpha(0.2f)},
        {RGB565, {0xE0, 0x07}, Color::Green},
        {RGBA4444, {0xF3, 0x00}, Color::Blue.WithAlpha(0.2f)},
        {ETC_RGB4, {0xFF, 0, 0, 0, 0, 0, 0, 0}, Color::Red},
        {DXT1, {0x1F, 0, 0, 0, 0, 0, 0, 0}, Color::Blue},
    };
    for (const auto& [format, data, color] : cases) {
        const auto texture = NewThing<Texture2D>(1, 1, format, true);
        texture->LoadRawTextureData(data);
        EXPECT_TRUE(Looks(texture->Pixels().At(0, 0), color)) << EnumName(format);
        // One byte is too little for each of these formats, the smallest of which needs two.
        EXPECT_ANY_THROW(texture->LoadRawTextureData(ByteSpan(data).first(1)));
    }
    EXPECT_FALSE(TextureFormats::IsSupported(TextureFormat(999)));
    EXPECT_FALSE(TextureFormats::IsSupported(PVRTC_RGB2));
}

TEST_F(TextureTest, ChangesShowAfterATextureHasBeenDrawn)
{
    const auto texture = FourColours();
    AddShape(Color::White)->SharedMaterial()->SetMainTexture(texture);
    // This first look has the texture drawn, so the changes below must reach a copy the driver
    // already has.
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::White));
    // Channels are brought into range: 2 becomes 1 and NaN becomes 0, which makes the white texel
    // magenta.
    texture->SetPixel(1, 1, {2, NAN, 1});
    texture->Filter = FilterMode::Trilinear;
    // The pixel's centre lies at about 0.766 of the quad, not at the texel's centre of 0.75, so
    // smooth filtering mixes in a little of the neighbours. Hence the wider tolerance.
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::Magenta, 16));
}

TEST_F(TextureTest, PatchesPastedWithoutACopyShowBeforeAndAfterTheFirstDraw)
{
    const auto sheet = NewThing<Texture2D>(2, 2);
    sheet->Filter = FilterMode::Point;
    AddShape(Color::White)->SharedMaterial()->SetMainTexture(sheet);
    // Pasted before the driver has the texture, so the patch must be kept until the first draw.
    sheet->Paste(1, 1, Image(1, 1, {0, 255, 0, 255}));
    // Pasting gives up the readable copy, as no pixels of the whole sheet are kept in memory.
    EXPECT_FALSE(sheet->IsReadable());
    EXPECT_THROW(sheet->Pixels(), StateError);
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::Green));
    // A texel that was never pasted must come out dark, not as leftover memory.
    EXPECT_LT(At(-0.25f, -0.25f).G, 10);

    // This patch goes into a texture already drawn, and must leave the green one beside it
    // untouched.
    sheet->Paste(0, 0, Image(1, 1, {0, 0, 255, 255}));
    EXPECT_TRUE(Looks(At(-0.25f, -0.25f), Color::Blue));
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::Green));
    // Two pixels from column 1 would reach past the sheet's width of 2. Unlike the Paste of an
    // Image, this one throws and does not cut the patch.
    EXPECT_THROW(sheet->Paste(1, 0, Image(2, 1)), ArgumentError);
}

// Making the sheet on the driver includes clearing it, in the midst of the draw that first needs
// it. That must not disturb the blending set up for this draw.
TEST_F(TextureTest, ASheetClearedAsItIsFirstDrawnKeepsThatDrawBlended)
{
    const auto sheet = NewThing<Texture2D>(2, 2);
    sheet->Filter = FilterMode::Point;
    sheet->Paste(1, 1, Image(1, 1, {0, 255, 0, 255}));
    AddShape(Color::White, {}, "Unlit/Transparent")->SharedMaterial()->SetMainTexture(sheet);
    // One draw, the one that makes the sheet.
    View->SetEnabled(false);
    // A colour other than black, so that an unblended clear texel would stand out against it.
    View->BackgroundColor = Color::Blue;
    View->TargetTexture = RenderTexture::GetTemporary(64, 64);
    View->Render();
    const ActiveTargetScope scope(View->TargetTexture);
    // Both points are taken from one reading of the target. Rendering again would hide the fault
    // looked for, as the sheet would exist by then.
    const Image image = Graphics::ReadPixels({0, 0, 64, 64});
    EXPECT_TRUE(Looks(image.At(40, 40), Color::Green));
    // The clear part of the sheet shows what is behind it, not a square of its own.
    EXPECT_TRUE(Looks(image.At(24, 24), Color::Blue));
}

TEST_F(TextureTest, APictureFromAFileReadsBackWhenOnlyTheDriverHoldsIt)
{
    // Odd sides without mips and square ones with, clear and half-clear pixels among them.
    for (const auto [width, height] : {std::pair{5, 3}, std::pair{4, 4}}) {
        Image picture(width, height);
        // The counter is raised in the last of the four values. Braces evaluate from left to
        // right, so the four share one i. Red wraps at 256: for i = 7, 280 becomes 24.
        for (int i = 0; Color32 & pixel : picture.Pixels)
            pixel = {std::uint8_t(40 * i), std::uint8_t(255 - 17 * i), std::uint8_t(i % 3 * 100),
                     std::uint8_t(i++ % 4 * 85)};
        AddResource(fmt::format("Pictures/Odd{}.png", width), AsText(picture.EncodePng()));
        const auto texture = Resources::Load<Texture2D>(fmt::format("Pictures/Odd{}", width));
        ASSERT_TRUE(texture);
        const auto target = RenderTexture::GetTemporary(width, height);
        // The blit is what hands the picture to the driver; its result isn't looked at.
        Graphics::Blit(texture, target);

        EXPECT_TRUE(texture->IsReadable());
        // Exact even where alpha is 0: the first pixel is {0, 255, 0, 0} and must keep its green,
        // so colours may not be multiplied by alpha on the way.
        EXPECT_EQ(texture->Pixels().Pixels, picture.Pixels) << width;
        // A change after the read back must join the other pixels, and both must survive another
        // draw.
        texture->SetPixel(1, 1, Color::Red);
        Graphics::Blit(texture, target);
        RenderTexture::ReleaseTemporary(target);
        picture.At(1, 1) = {255, 0, 0, 255};
        EXPECT_EQ(texture->Pixels().Pixels, picture.Pixels) << width;
    }
}

namespace {

/// Red and green running across and up, the alpha in steps unless the picture is opaque.
Image Gradient(int width, int height, bool opaque)
{
    // Values wrap at 256, as red does from x = 37 on. Alpha takes the steps 0, 85, 170 and 255: at
    // x = 12, y = 3 it is (2 + 3) % 4 * 85 = 85.
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = {std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t((x + y) % 256),
                                std::uint8_t(opaque ? 255 : (x / 5 + y) % 4 * 85)};
    return picture;
}

/// A PNG of three channels, as the simplified writer of the engine never makes one.
std::vector<std::uint8_t> EncodedAsRgb(const Image& picture)
{
    std::vector<std::uint8_t> rgb;
    // PNG stores the top row first and Image the bottom one, so the rows are taken in reverse.
    for (int y = picture.Height - 1; y >= 0; --y)
        for (int x = 0; x < picture.Width; ++x)
            rgb.insert(rgb.end(), {picture.At(x, y).R, picture.At(x, y).G, picture.At(x, y).B});
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = picture.Width;
    png.height = picture.Height;
    png.format = PNG_FORMAT_RGB;
    // This is an upper bound for the file. The write puts the true length into size, and the
    // buffer is then cut to it.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, file.data(), &size, 0, rgb.data(), 0, nullptr));
    file.resize(size);
    return file;
}

/// The picture put together from its bands, and how many bands came.
std::pair<std::optional<bool>, int> ReadInBands(std::span<const std::uint8_t> file, int band, Image& whole)
{
    int bands = 0;
    // The result has three states: true for a complete read, false for a damaged PNG, and none for
    // a file that can't be read in bands. The first callback must come before the bands, since it
    // makes the image they are pasted into.
    const auto read = Image::DecodePngInBands(
        file, band, [&](int width, int height) { whole = Image(width, height); },
        [&](int above, const Image& rows) {
            // Bands come from the top down, while y counts from the bottom. With 130 rows in bands
            // of 64, they land at y = 66, 2 and 0, the last only 2 rows high.
            whole.Paste(rows, 0, whole.Height - above - rows.Height);
            ++bands;
        });
    return {read, bands};
}

}

TEST_F(TextureTest, APlainPngReadInBandsIsTheSameAsReadWhole)
{
    for (const bool opaque : {false, true}) {
        const Image picture = Gradient(37, 130, opaque);
        const std::vector<std::uint8_t> file = opaque ? EncodedAsRgb(picture) : picture.EncodePng();
        ASSERT_EQ(Image::Decode(file)->Pixels, picture.Pixels);
        for (const int band : {1, 64, 200}) {
            Image whole;
            // The band count is the height divided by the band and rounded up: 130 for bands of 1,
            // 3 for 64, and 1 for 200, which exceeds the whole picture.
            EXPECT_EQ(ReadInBands(file, band, whole), std::pair(std::optional(true), (130 + band - 1) / band));
            EXPECT_EQ(whole.Pixels, picture.Pixels) << opaque << " " << band;
        }
        Image whole;
        EXPECT_EQ(ReadInBands(std::span(file).first(file.size() / 2), 16, whole).first, false) << "cut short";
    }
    Image whole;
    EXPECT_EQ(ReadInBands(Gradient(8, 8, true).EncodeJpeg(), 4, whole).first, std::nullopt) << "a JPEG is read whole";
}

TEST_F(TextureTest, ALargePictureWaitsAsItsFileThenGoesStraightIntoTheDriverAndReadsBackTheSame)
{
    // Over two million pixels, and an odd height, so that the last band is short.
    for (const bool opaque : {false, true}) {
        const Image picture = Gradient(2048, 1029, opaque);
        const std::string name = opaque ? "Pictures/LargeOpaque" : "Pictures/Large";
        AddResource(name + ".png", AsText(opaque ? EncodedAsRgb(picture) : picture.EncodePng()));
        const auto texture = Resources::Load<Texture2D>(name);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->HoldsPixels()) << "never held whole here";
        EXPECT_EQ(texture->IsOpaque(), opaque);
        EXPECT_EQ(texture->Format(), opaque ? TextureFormat::RGB24 : TextureFormat::RGBA32);
        // Encoding works before the first draw, without the texture holding its pixels.
        EXPECT_EQ(Image::Decode(texture->EncodeToPng())->Pixels, picture.Pixels) << "read from its file";
        // Drawn, it is in the driver, and is read back from there.
        const auto target = RenderTexture::GetTemporary(64, 64);
        // A small target is enough: to be sampled at all, the whole picture has to reach the
        // driver.
        Graphics::Blit(texture, target);
        RenderTexture::ReleaseTemporary(target);
        EXPECT_EQ(Image::Decode(texture->EncodeToPng())->Pixels, picture.Pixels);
        EXPECT_FALSE(texture->HoldsPixels()) << "nor kept after a file was made of it";
        EXPECT_TRUE(texture->Pixels().Pixels == picture.Pixels);
    }
}

TEST_F(TextureTest, APictureDecodedAheadLoadsAsItsFileIsNow)
{
    Image clear(4, 4, {10, 20, 30, 128});
    clear.At(3, 0) = {200, 0, 0, 255};
    Image opaque(5, 3, {0, 90, 0, 255});
    AddResource("Pictures/Clear.png", AsText(clear.EncodePng()));
    // The same size as its replacement below, so only the pixels can tell an outdated decode from
    // the current file.
    AddResource("Pictures/Opaque.png", AsText(Image(5, 3, {9, 9, 9, 255}).EncodePng()));
    // The missing name must do no harm here, and its load below simply yields nothing.
    Texture2D::DecodeAhead({"Pictures/Clear.png", "Pictures/Opaque.png", "Pictures/Missing.png"});
    const auto first = Resources::Load<Texture2D>("Pictures/Clear");
    // Changed after it was most likely read ahead: what loads is the file as it is now.
    AddResource("Pictures/Opaque.png", AsText(opaque.EncodePng()));
    const auto second = Resources::Load<Texture2D>("Pictures/Opaque");
    EXPECT_FALSE(Resources::Load<Texture2D>("Pictures/Missing"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Format(), TextureFormat::RGBA32);
    // The two pictures differ in their sides as well: the 4 x 4 one is expected to repeat and have
    // mips, the 5 x 3 one to clamp.
    EXPECT_EQ(first->WrapMode, TextureWrapMode::Repeat);
    EXPECT_GT(first->MipCount(), 1);
    EXPECT_EQ(second->Format(), TextureFormat::RGB24);
    EXPECT_EQ(second->WrapMode, TextureWrapMode::Clamp);
    EXPECT_EQ(first->Pixels().Pixels, clear.Pixels);
    EXPECT_EQ(second->Pixels().Pixels, opaque.Pixels);

    // Once drawn, only the driver holds them, and they still read back.
    const auto target = RenderTexture::GetTemporary(5, 3);
    Graphics::Blit(second, target);
    RenderTexture::ReleaseTemporary(target);
    EXPECT_EQ(second->Pixels().Pixels, opaque.Pixels);
}

namespace {

std::array<int, 4> Channels(Color32 pixel)
{
    // Widened to int, so that sums don't overflow a byte and differences can be negative.
    return {pixel.R, pixel.G, pixel.B, pixel.A};
}

}

TEST_F(TextureTest, AMippedPictureDrawnSmallerShowsTheAverageOfEachSquareOfItsPixels)
{
    // Square and long sides, clear and opaque pixels: each level is the one above it halved, two pixels by two, or
    // two by one once a side is down to one. Drawn at a level's size, the sampling blends it with the level above,
    // which shows the same means.
    for (const auto [width, height] : {std::pair{64, 64}, std::pair{32, 4}}) {
        Image picture(width, height);
        unsigned seed = 7;
        for (Color32& pixel : picture.Pixels) {
            // A fixed seed gives the same noise on each run, and unsigned overflow wraps by
            // definition. Bit 4 decides whether a pixel is opaque or takes its alpha from higher
            // bits.
            seed = seed * 1103515245 + 12345;
            pixel = {std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8),
                     std::uint8_t(seed >> 4 & 1 ? 255 : seed >> 12)};
        }
        const auto texture = NewThing<Texture2D>(picture, true);
        texture->Filter = FilterMode::Trilinear;
        Image level = picture;
        for (int halvings = 1; level.Width > 1 || level.Height > 1; ++halvings) {
            Image half(std::max(level.Width / 2, 1), std::max(level.Height / 2, 1));
            // Each is 2, or 1 along a side already down to one pixel: from 8 x 1 to 4 x 1, across
            // is 2 and down is 1.
            const int across = level.Width / half.Width, down = level.Height / half.Height;
            for (int y = 0; y < half.Height; ++y)
                for (int x = 0; x < half.Width; ++x) {
                    std::array<int, 4> sum{};
                    for (int dy = 0; dy < down; ++dy)
                        for (int dx = 0; dx < across; ++dx)
                            for (int channel = 0; const int value : Channels(level.At(x * across + dx, y * down + dy)))
                                sum[channel++] += value;
                    const auto mean = [&](int channel) {
                        // Adding half the count rounds to the nearest: a sum of 10 over 4 pixels
                        // gives (10 + 2) / 4 = 3.
                        return std::uint8_t((sum[channel] + across * down / 2) / (across * down));
                    };
                    half.At(x, y) = {mean(0), mean(1), mean(2), mean(3)};
                }
            // The rounded level becomes the source of the next, and its size is that of the target
            // drawn below.
            level = std::move(half);
            const auto target = RenderTexture::GetTemporary(level.Width, level.Height);
            Graphics::Blit(texture, target);
            Image drawn;
            {
                // The inner block ends this scope before the target is released, so that a
                // released target is not left active.
                const ActiveTargetScope scope(target);
                drawn = Graphics::ReadPixels({0, 0, float(level.Width), float(level.Height)});
            }
            RenderTexture::ReleaseTemporary(target);
            int worst = 0;
            for (std::size_t i = 0; i < drawn.Pixels.size(); ++i)
                for (int channel = 0; channel < 4; ++channel)
                    worst = std::max(worst,
                                     std::abs(Channels(drawn.Pixels[i])[channel] - Channels(level.Pixels[i])[channel]));
            // Two steps of 255 leave room for rounding, which adds up from level to level.
            EXPECT_LE(worst, 2) << width << " x " << height << ", halved " << halvings << " times";
        }
    }
}

TEST_F(TextureTest, SharedPixelsAreCopiedBeforeAChangeAndLetGoOnceDrawn)
{
    auto pixels = std::make_shared<const Image>(FourColours()->Pixels());
    // Watches the image without keeping it alive, so the test can tell when the last owner lets
    // go.
    const std::weak_ptr<const Image> owned = pixels;
    const auto changed = NewThing<Texture2D>(pixels, true);
    changed->SetPixel(1, 1, Color::Black);
    EXPECT_EQ(changed->GetPixel(0, 0), Color::Red);
    // The change went into a copy of the texture's own; the shared image still has its white
    // pixel.
    EXPECT_EQ(pixels->At(1, 1), (Color32{255, 255, 255, 255}));

    // The exchange gives away the test's own reference. As the changed texture has its own copy by
    // now, this one is the last owner.
    const auto drawn = NewThing<Texture2D>(std::exchange(pixels, nullptr), true);
    drawn->Filter = FilterMode::Point;
    drawn->Apply(true);
    // Apply alone may not free the pixels, since nothing has been drawn and the driver doesn't
    // have them yet.
    EXPECT_FALSE(owned.expired());
    AddShape(Color::White)->SharedMaterial()->SetMainTexture(drawn);
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), Color::White));
    EXPECT_TRUE(Looks(At(-0.25f, -0.25f), Color::Red));
    EXPECT_TRUE(owned.expired());
}

TEST_F(TextureTest, ACameraOnDemandKeepsAClearBackgroundClear)
{
    AddShape(Color::Red.WithAlpha(0.5f), {}, "Unlit/Transparent");
    View->SetEnabled(false);
    View->BackgroundColor = Color::Clear;
    // Four samples, so the alpha must also survive the resolve into the texture that is read.
    View->TargetTexture = RenderTexture::GetTemporary(16, 16, 24, RenderTextureFormat::ARGB32, 4);
    View->Render();
    const ActiveTargetScope scope(View->TargetTexture);
    const Image image = Graphics::ReadPixels({0, 0, 16, 16});
    EXPECT_TRUE(Looks(image.At(0, 0), Color::Clear));
    // Red is 1 * 0.5 over nothing. Alpha must be 0.5 too, not 0.5 * 0.5 = 0.25, as it would be if
    // it were weighted by itself like the colour.
    EXPECT_TRUE(Looks(image.At(8, 8), {0.5f, 0, 0, 0.5f}));
}

TEST(MeshDataTest, AFileComesBackWholeOrIsRefused)
{
    MeshData cube = MeshData::Cube();
    Bytes file = cube.Encode();
    EXPECT_EQ(MeshData::Decode(file).Encode(), file);
    // Cuts at every seventh length, from the empty file on, must be refused with a FormatError and
    // not read past the end.
    for (std::size_t size = 0; size < file.size(); size += 7)
        EXPECT_THROW(MeshData::Decode(ByteSpan(file).first(size)), FormatError);
    // The length is right this time, so the content itself has to be checked.
    file.back() = 1;
    EXPECT_THROW(MeshData::Decode(file), FormatError);

    // Kept aside because the recalculation overwrites them. The comparison is exact.
    const std::vector<Vector3> normals = cube.Normals;
    cube.RecalculateNormals();
    EXPECT_EQ(cube.Normals, normals);
}
