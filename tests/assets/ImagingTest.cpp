/*
 * Checks picture decoding, block-texture codecs and the textures made from them by comparing
 * bytes. Small files are built in memory, sometimes patched or cut at known offsets, run through a
 * decoder, and compared with a second reader or with values worked out by hand. The plain suites
 * stay with bytes, streams and files, while the fixture-based ones also create engine textures and
 * read back what was drawn. Decoded rows are expected from the bottom of the picture up, so the
 * first bytes of a result belong to its lowest row.
 */
#include "artbuild/package/PvrWriter.h"
#include "assets/TestPictures.h"
#include "assets/codecs/ETC1Encoder.h"
#include "assets/codecs/ETCTranscoder.h"
#include "assets/codecs/PvrtcCompress.h"
#include "assets/codecs/TextureEncoder.h"
#include "assets/imaging/ImagingWrapper.h"
#include "assets/imaging/JpegDecoder.h"
#include "assets/imaging/PngDecoder.h"
#include "assets/imaging/Texture2DExtensions.h"
#include "assets/imaging/VantorTextureDecoder.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/render/BlockDecoders.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/Binary.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/TemporaryDirectory.h"
#include "support/engine/EngineTest.h"

using namespace Vessa::Imaging;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// The decoder is taken by rvalue so that a test can set its options first and then hand it over;
// without one, a default decoder is made for the call. An error from decoding passes through to
// the caller, which the refusal tests rely on.
Bytes DecodePng(Bytes file, PngDecoder&& decoder = {})
{
    MemoryStream stream(std::move(file));
    decoder.Decode(stream);
    return decoder.GetTextureData(0, 0);
}

// Builds a PVR version 3 file: four signature bytes, twelve little words of header, three bytes of
// metadata, then the data. Height comes before width in the header, the reverse of the parameter
// order. Sizes are signed here so that a test can pass a negative one, which is stored as its
// unsigned bit pattern.
Bytes PvrFile(uint32_t format, int32_t width, int32_t height, uint32_t surfaces, uint32_t levels, size_t dataSize,
              uint32_t depth = 1, uint32_t faces = 1)
{
    MemoryStream file;
    file.WriteText("PVR\x03");
    for (uint32_t word :
         {0u, format, 0u, 0u, 0u, uint32_t(height), uint32_t(width), depth, surfaces, faces, levels, 3u})
        Binary::Write(file, word);
    // The counter starts three below zero and wraps, so the metadata bytes are 253, 254 and 255
    // and the data then begins at 0. Data byte n therefore holds n modulo 256, and a test can tell
    // from a value which offset was read. A reader that forgot to skip the metadata would be off
    // by three.
    for (size_t i = 0; i < 3 + dataSize; ++i)
        file.WriteByte(uint8_t(i - 3));
    return file.Take();
}

Image ToImage(const Bytes& rgba, int side)
{
    return *TextureFormats::Unpack(TextureFormat::RGBA32, rgba, side, side);
}

// Draws the texture into a target of its own size and reads that back as RGBA. This changes the
// texture's filter and leaves the new target active. Drawing can also make a texture give up its
// pixels in memory, which the tests of held pixels depend on.
Bytes AsDrawnByTheDriver(Handle<Texture2D> texture)
{
    const auto target = NewThing<RenderTexture>(texture->Width(), texture->Height());
    // With point sampling and equal sizes each target pixel takes one texel unblended, so the
    // result can be compared for exact equality.
    texture->Filter = FilterMode::Point;
    Graphics::Blit(texture, target);
    // ReadPixels takes no target of its own, so the one just drawn must be the active one before
    // it is called.
    RenderTexture::SetActive(target);
    return TextureFormats::Pack(TextureFormat::RGBA32,
                                Graphics::ReadPixels({0, 0, float(texture->Width()), float(texture->Height())}));
}

class Textures : public EngineTest {};

} // namespace

TEST(Png, AgreesWithLibpngOnEveryColourTypeAndFilter)
{
    // Pairs of PNG colour type and bit depth. Sixteen bits appear only with type 6 here; type 2 at
    // that depth is among the refused files further down.
    const std::pair<int, int> kinds[] = {{0, 8}, {2, 8}, {3, 1}, {3, 2}, {3, 4}, {3, 8}, {4, 8}, {6, 8}, {6, 16}};
    for (const auto [colorType, bitDepth] : kinds) {
        for (int filter :
             {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH, PNG_ALL_FILTERS}) {
            // The odd width leaves a part-filled last byte in rows of less than eight bits: 101
            // one-bit pixels take 13 bytes and leave three bits over. The photograph serves only
            // as a supply of raw bytes; the largest case needs 101 * 67 * 8 = 54136 of its 65536.
            const Bytes file = WritePng(Photograph(128), 101, 67, colorType, bitDepth, filter);
            EXPECT_TRUE(DecodePng(file) == ReadPng(file))
                << "type " << colorType << ", depth " << bitDepth << ", filter " << filter;
        }
    }
}

TEST(Png, PaletteRowsUnpackFromTheHighBits)
{
    std::array<uint8_t, 1024> palette;
    // Entry n has n in all four of its channels, so the first byte of an unpacked pixel is the
    // palette index that was read.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint8_t(i / 4);
    const auto unpack = [&](Bytes row, int pixels, int bitDepth) {
        // The filler 0xEE shows which pixels were never written. It would be mistaken for an index
        // only if a row held index 238, and none here does.
        Bytes rgba(pixels * 4, 0xEE);
        ImagingWrapper::TransformColor8_bpp_32(row, rgba, palette, bitDepth);
        Bytes indices;
        for (size_t i = 0; i < rgba.size(); i += 4)
            indices.push_back(rgba[i]);
        return indices;
    };
    // Ten pixels need a second byte, of which only the top two bits, 0 and 1, are used; the six
    // ones after them must not show up.
    EXPECT_EQ(unpack({0b10110010, 0b01111111}, 10, 1), (Bytes{1, 0, 1, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(unpack({0x2F}, 2, 4), (Bytes{2, 15}));
    // A depth of 16 is no palette depth: nothing is written and the filler stays.
    EXPECT_EQ(unpack({0x2F, 0x2F}, 1, 16), (Bytes{0xEE}));
    // Three bits: two indices to a byte, in its six lowest bits.
    EXPECT_EQ(unpack({0b10101111, 0b01100001}, 4, 3), (Bytes{5, 7, 4, 1}));
    // A row that ends before its pixels writes what it holds.
    EXPECT_EQ(unpack({0xF0}, 4, 4), (Bytes{15, 0, 0xEE, 0xEE}));
}

TEST(Png, RefusesWhatWouldOverrunOrHang)
{
    // In this file the signature takes bytes 0 to 7 and the header chunk bytes 8 to 32: its type
    // is at 12, width at 16, height at 20, bit depth at 24, colour type at 25 and interlace at 28.
    // The next chunk starts at 33. The patches below are placed by these offsets.
    const Bytes sound = WritePng(Photograph(16), 4, 4, 2, 8);
    const auto patched = [&](size_t offset, std::string_view hex) {
        Bytes file = sound;
        std::ranges::copy(Hex::Decode(hex), file.begin() + offset);
        return file;
    };
    // The checksum is left as it was after a patch, because the decoder does not read it and so
    // the patched field itself is what gets refused. The length fffffff4 is -12 when read as
    // signed; added to the 12 bytes around a chunk's data it gives a step of 0, and a loop over
    // chunks would never move on.
    const std::pair<Bytes, std::string> cases[] = {
        {patched(24, "1002"), "bit depth 16"},
        {patched(24, "0400"), "bit depth 4"},
        {patched(25, "05"), "Not supported color model 5"},
        {patched(28, "01"), "Not supported interlace"},
        {patched(25, "03"), "no palette"},
        {patched(16, "4000000040000000"), "cannot be"},
        {patched(33, "fffffff4"), "negative length"},
        {patched(12, "58"), "no header"},
    };
    for (const auto& each : cases)
        EXPECT_THAT([&] { DecodePng(each.first); }, ThrowsMessage<Error>(HasSubstr(each.second)));
}

TEST(Png, ImageDataCutOverSeveralChunksReadsAsOne)
{
    const Bytes file = WritePng(Photograph(64), 64, 64, 6, 8);
    // PNG stores its numbers with the highest byte first, so the length is put together by hand.
    const auto word = [](ByteSpan bytes, size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const auto chunk = [](Bytes& out, std::string_view type, ByteSpan data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(data.size() >> shift));
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), 4, 0); // the checksum, which is not read
    };
    // Every image-data chunk cut into three.
    Bytes cut(file.begin(), file.begin() + 8);
    int pieces = 0;
    for (size_t at = 8; at < file.size();) {
        const size_t length = word(file, at);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const ByteSpan data = ByteSpan(file).subspan(at + 8, length);
        if (type == "IDAT") {
            const size_t third = length / 3;
            for (const size_t from : {size_t(0), third, 2 * third}) {
                // The last piece takes what the division leaves over: 100 bytes are cut into 33,
                // 33 and 34.
                chunk(cut, type, data.subspan(from, from == 2 * third ? length - from : third));
                ++pieces;
            }
        } else {
            chunk(cut, type, data);
        }
        // A chunk is its data plus 12 bytes: four of length, four of type and four of checksum.
        at += 12 + length;
    }
    // Guards against an empty proof: if no image-data chunk had been found and cut, the comparison
    // below would pass without testing anything.
    ASSERT_GE(pieces, 3);
    EXPECT_TRUE(DecodePng(cut) == ReadPng(file));
}

TEST(Png, ALaterHeaderTakesThePlaceOfAnEarlierOne)
{
    const Bytes tall = WritePng(Photograph(16), 2, 16, 2, 8);
    Bytes file = WritePng(Photograph(16), 4, 4, 2, 8);
    // A header chunk is 25 bytes long, from 8 up to 33, so the second one lands directly behind
    // the first.
    file.insert(file.begin() + 33, tall.begin() + 8, tall.begin() + 33); // the second image's header chunk
    // The size alone is compared. The image data still belongs to the 4 by 4 picture: 4 rows of 13
    // bytes make 52, while 16 rows of 7 would need 112, so the rows run out early.
    EXPECT_EQ(DecodePng(file).size(), 2u * 16 * 4);
}

TEST(Png, KeepsTheRowsBeforeTheDamage)
{
    Bytes file = WritePng(Photograph(128), 128, 128, 6, 8);
    const Bytes whole = ReadPng(file);
    file.resize(file.size() / 2);
    const Bytes part = DecodePng(file);
    // The last 512 bytes are one row of 128 RGBA pixels, and since rows are stored from the bottom
    // up they are the top row, the first one in the file.
    EXPECT_TRUE(std::equal(whole.end() - 512, whole.end(), part.end() - 512));
    // Byte 3 is the alpha of the first pixel in the bottom row, which the cut file never reached,
    // so it stays zero.
    EXPECT_EQ(part.at(3), 0);
}

TEST(Png, ScalesAndFillsAtlases)
{
    // Four by two grey pixels, top row first. Halving averages blocks of two by two: 0, 10, 20 and
    // 30 give 15, and 100, 100, 200 and 200 give 150. Sides that are already powers of two are
    // halved as well, and both ways of scaling must give the same bytes.
    const Bytes file = WritePng({0, 10, 100, 100, 20, 30, 200, 200}, 4, 2, 0, 8);
    for (bool byRows : {true, false}) {
        PngDecoder decoder;
        decoder.OutputPowerOfTwo = true;
        decoder.ScanlineResizeIfPossible = byRows;
        EXPECT_EQ(DecodePng(file, std::move(decoder)), (Bytes{15, 15, 15, 255, 150, 150, 150, 255}));
    }
    Bytes atlas(8 * 4 * 4);
    MemoryStream stream(file);
    // The target is a buffer, a byte offset and a row stride. In an atlas 8 pixels wide a row is
    // 32 bytes, so this starts at row 1, pixel 1. The bottom row begins there with 20, the top row
    // goes one stride higher, and the byte just before the start must remain untouched.
    PngDecoder().DecodeInto(stream, {atlas, 32 + 4, 32});
    EXPECT_EQ(atlas.at(32 + 4), 20);
    EXPECT_EQ(atlas.at(64 + 8), 10);
    EXPECT_EQ(atlas.at(32 + 3), 0);

    // Halving goes row by row into the atlas's own place; any other scaling would write the source's rows there and
    // is refused, wherever the picture was to start.
    PngDecoder halving;
    halving.OutputPowerOfTwo = halving.ScanlineResizeIfPossible = true;
    // The earlier decoding has used up the stream, so it goes back to the start before it is read
    // again.
    stream.SetPosition(0);
    halving.DecodeInto(stream, {atlas, 0, 32});
    EXPECT_EQ(Bytes(atlas.begin(), atlas.begin() + 8), (Bytes{15, 15, 15, 255, 150, 150, 150, 255}));
    // An odd side is not halved by rows: the picture is resized once it is read.
    PngDecoder resizing;
    resizing.OutputPowerOfTwo = resizing.ScanlineResizeIfPossible = true;
    EXPECT_EQ(DecodePng(WritePng({0, 10, 100, 20, 30, 200}, 3, 2, 0, 8), std::move(resizing)).size(), 2U * 1 * 4);
    MemoryStream odd(WritePng({0, 10, 100, 20, 30, 200}, 3, 2, 0, 8));
    PngDecoder scaling;
    scaling.OutputPowerOfTwo = scaling.ScanlineResizeIfPossible = true;
    EXPECT_THAT([&] { scaling.DecodeInto(odd, {atlas, 0, 32}); },
                ThrowsMessage<Error>(HasSubstr("Not supporting load into atlas if scaling is needed")));
}

TEST(Jpeg, ConvertsAndHalvesWhatTheDecompressorGives)
{
    MemoryStream file(Bytes(5000, 7));
    // With no backend set, decoding does not fail: one texture is still counted, but it has no
    // data.
    JpegDecoder nothing;
    nothing.Decode(file);
    EXPECT_EQ(nothing.TextureCount(), 1);
    EXPECT_TRUE(nothing.GetTextureData(0, 0).empty());

    const auto decode = [&](int samples, std::vector<Bytes> rows, bool powerOfTwo) {
        JpegDecoder decoder;
        decoder.OutputPowerOfTwo = powerOfTwo;
        size_t read = 0;
        // Stands in for the decompressor and drives the decoder through its callbacks: it pulls
        // file bytes with fill, announces the size and samples per pixel with header, then hands
        // over rows from the top down. The header has to come before the rows.
        decoder.Backend = [&](const auto& fill, size_t bufferSize, const auto& write, const auto& header) {
            // The buffer is twice as large as asked for and the file holds 5000 bytes, so the
            // check on the count below shows that one fill stops at BufferSize and not at the end
            // of the buffer.
            Bytes buffer(bufferSize * 2);
            read = fill(buffer);
            header(4, int(rows.size()), 1, samples);
            for (const Bytes& row : rows)
                write(row);
        };
        file.SetPosition(0);
        decoder.Decode(file);
        EXPECT_EQ(read, JpegDecoder::BufferSize);
        EXPECT_EQ(decoder.Format, TextureFormat::RGB24);
        return std::tuple(decoder.Width, decoder.Height, decoder.GetTextureData(0, 0));
    };
    // One sample per pixel is spread over three channels, and the four by two picture is halved:
    // 10, 20, 50 and 60 average to 35, and 30, 40, 70 and 80 to 55.
    EXPECT_EQ(decode(1, {{10, 20, 30, 40}, {50, 60, 70, 80}}, true), std::tuple(2, 1, Bytes{35, 35, 35, 55, 55, 55}));
    const Bytes top{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, bottom(12, 99);
    auto [width, height, pixels] = decode(3, {top, bottom}, false);
    EXPECT_EQ(width * height, 8);
    // A row is 12 bytes, so the top row being found at offset 12 shows that it was stored above
    // the bottom one.
    EXPECT_TRUE(std::equal(top.begin(), top.end(), pixels.begin() + 12));
    // Two samples per pixel is a layout that is not converted: the picture keeps its 4 * 2 * 3 =
    // 24 bytes, all zero, and no error is thrown.
    EXPECT_EQ(std::get<2>(decode(2, {Bytes(8, 1), Bytes(8, 1)}, false)), Bytes(24));
}

// Into an atlas the rows go as RGBA from its bottom up, at its position; a picture that would have to be scaled is
// refused, since the atlas has room only for the size that it was given.
TEST(Jpeg, FillsAtlasesButDoesNotScaleIntoThem)
{
    const auto decoder = [](bool powerOfTwo) {
        auto jpeg = std::make_unique<JpegDecoder>();
        jpeg->OutputPowerOfTwo = powerOfTwo;
        jpeg->Backend = [](const auto&, size_t, const auto& write, const auto& header) {
            header(3, 2, 1, 1);
            write(Bytes{10, 20, 30});
            write(Bytes{40, 50, 60});
        };
        return jpeg;
    };
    MemoryStream file(Bytes(16, 7));
    Bytes atlas(4 * 4 * 4);
    // Starts at row 1, pixel 1 of an atlas whose rows are 16 bytes. The bottom row lies at 20 and
    // the top row at 36, so 10 is found at 36, the second pixel's alpha at 43, and 60, the third
    // pixel of the bottom row, at 28.
    decoder(false)->DecodeInto(file, {atlas, 16 + 4, 16});
    EXPECT_EQ(atlas.at(32 + 4), 10);
    EXPECT_EQ(atlas.at(32 + 4 + 7), 255);
    EXPECT_EQ(atlas.at(16 + 4 + 8), 60);
    EXPECT_EQ(atlas.at(16), 0);
    EXPECT_THAT([&] { decoder(true)->DecodeInto(file, {atlas, 0, 16}); },
                ThrowsMessage<Error>(HasSubstr("Not supporting load into atlas if scaling is needed")));
}

TEST(Pvr, RoundsLevelsUpToWholeBlocks)
{
    // Level 0 is 8 by 2 pixels, which rounds up to two blocks of 8 bytes; level 1 is 4 by 1 and
    // still takes a whole block. Two surfaces of 24 bytes make the 48. The data runs level by
    // level and, within a level, surface by surface: surface 1 starts at 16 in level 0 and at 40
    // in level 1.
    const auto etc = TextureDecoder::FromBytes(PvrFile(6, 8, 2, 2, 2, 48));
    ASSERT_EQ(etc->TextureCount(), 2);
    EXPECT_EQ(etc->GetTextureData(0, 0).size(), 16);
    EXPECT_EQ(etc->GetTextureData(1, 0).front(), 16);
    EXPECT_EQ(etc->GetTextureData(1, 1), (Bytes{40, 41, 42, 43, 44, 45, 46, 47}));
    // PVRTC counts at least two blocks along each side, so a height of 4 is stored as 8: 8 * 2
    // blocks of 8 bytes are 128.
    EXPECT_EQ(TextureDecoder::FromBytes(PvrFile(3, 32, 4, 1, 1, 128))->GetTextureData(0, 0).size(), 128);

    const TemporaryDirectory folder;
    File::WriteAllBytes(folder / "a.pvr", PvrFile(6, 8, 2, 2, 2, 48));
    const auto streamed = TextureDecoder::Create(folder / "a.pvr", true);
    streamed->Decode();
    // When streaming, Decode holds no textures, so the count is 0, yet a surface and level asked
    // for by number still give the same bytes.
    EXPECT_EQ(streamed->TextureCount(), 0);
    EXPECT_EQ(streamed->GetTextureData(1, 1), etc->GetTextureData(1, 1));
}

TEST(Pvr, RefusesBadFilesBeforeAllocating)
{
    // The sizes have to be checked against the file's length before memory is reserved: 16384 by
    // 16384 pixels would ask for 128 MiB from a file with 8 bytes of data. The huge surface count
    // comes with no data at all, because 0 divides evenly by any count and so gets past the check
    // that 17 bytes for two surfaces fails.
    const std::pair<Bytes, std::string> cases[] = {
        {PvrFile(5, 4, 4, 1, 1, 8), "pixelFormat=5"},
        {PvrFile(6, 4, 4, 1, 1, 8, 2), "depth=2"},
        {PvrFile(6, 4, 4, 1, 1, 8, 1, 6), "numFace=6"},
        {PvrFile(6, 4, 4, 2, 1, 17), "dataSize=17 numSurface=2"},
        {PvrFile(6, -4, 4, 1, 1, 8), "cannot be"},
        {PvrFile(6, 4, 4, 1, 0xFFFFFFFF, 8), "cannot be"},
        {PvrFile(6, 16384, 16384, 1, 1, 8), "ends before"},
        {PvrFile(6, 4, 4, 0xFFFFFFFF, 1, 0), "ends before"},
        {Hex::Decode("13aba15c00000000"), "astc format"},
        {ToBytes("GIF89a.."), "Not supported format"},
        {Bytes(7), "length < 8"},
    };
    for (const auto& each : cases)
        EXPECT_THAT([&] { TextureDecoder::FromBytes(each.first); }, ThrowsMessage<Error>(HasSubstr(each.second)));

    // The choice reads from where the stream stands and leaves it there; a stream that cannot seek is refused.
    EXPECT_THAT([] { TextureDecoder::Create(New<Stream>()); },
                ThrowsMessage<Error>(testing::StrEq("Stream is nonseekable")));
    Bytes shifted = PvrFile(6, 4, 4, 1, 1, 8);
    shifted.insert(shifted.begin(), 3, uint8_t(0));
    const auto file = New<MemoryStream>(std::move(shifted));
    file->SetPosition(3);
    TextureDecoder::Create(file);
    EXPECT_EQ(file->Position(), 3);
}

TEST(Codecs, APhotographComesBackAbove30Decibels)
{
    const Bytes picture = Photograph(256);
    const double etc = Psnr(picture, DecodeEtc1(ETC1Encoder::EncodeETC1(picture, 256, 256), 256, 256));
    const double pvrtc = Psnr(picture, DecodePvrtc4(PvrtcCompress::EncodeRgba4Bpp(picture, 256, 256), 256, 256));
    // The lower of the two ratios is tested, so both codecs must pass the limit.
    EXPECT_GT(std::min(etc, pvrtc), 30);
    RecordProperty("decibels", fmt::format("ETC1 {:.1f}, PVRTC {:.1f}", etc, pvrtc));
}

TEST(Codecs, BlocksHaveTheirPublishedLayout)
{
    std::array<uint8_t, 16> alpha;
    // The block is written at offset 2 of 12 bytes, and the filler on both sides must survive.
    Bytes eac(12, 0xAA);
    alpha.fill(200);
    ETCTranscoder::EncodeA8_R11_Inline(alpha, eac, 2);
    // The block reads as base 200, multiplier 1 and table 13, followed by index 4 sixteen times.
    // That index adds 0 in this table, so a uniform alpha comes back exactly.
    EXPECT_EQ(Hex::Encode(eac), "aaaac81d924924924924aaaa");
    alpha.fill(251);
    ETCTranscoder::EncodeA8_R11_Inline(alpha, eac, 2);
    // An alpha of 251 is stored as fully opaque: base 255 with a multiplier of 0.
    EXPECT_EQ(Hex::Encode(eac), "aaaaff00000000000000aaaa");
    // Table 0 adds 2 for index 4, so 128 becomes 130.
    EXPECT_EQ(ETCTranscoder::DecodeEAC({128, 0x10, 0x92, 0x49, 0x24, 0x92, 0x49, 0x24}).at(7), 130);
    // Fifteen bytes hold no whole 16-byte block, so nothing is split and the alpha half, 15 / 2 =
    // 7 bytes, stays zero.
    EXPECT_EQ(ETCTranscoder::TranscodeSplit(Bytes(15, 1)).Alpha, Bytes(7));
    const Bytes colour = {1, 2, 3, 4, 5, 6, 7, 8};
    // In a combined block the eight alpha bytes come before the eight colour bytes. The two inputs
    // must be equally long, or the call throws.
    const Bytes joined = ETCTranscoder::TranscodeCombine(colour, Bytes(8));
    EXPECT_EQ(Bytes(joined.begin() + 8, joined.end()), colour);
    EXPECT_EQ(Bytes(joined.begin(), joined.begin() + 8), Bytes(8));
    EXPECT_THROW(ETCTranscoder::TranscodeCombine(colour, Bytes(7)), std::invalid_argument);
    // Clear on the left and opaque on the right, with uniform indices.
    ETCTranscoder::Block halfClear = {0x0F, 0x0F, 0x0F};
    ETCTranscoder::ETCTranscodeBlockETC1_R11EAC_Inline(halfClear, 0);
    EXPECT_GT(ETCTranscoder::DecodeEAC(halfClear).at(3), 240);

    Bytes red;
    for (int i = 0; i < 16; ++i)
        red.insert(red.end(), {255, 0, 0, 255});
    // The modulation word is zero and both block colours are 0xFC00, opaque red, stored low byte
    // first.
    EXPECT_EQ(Hex::Encode(PvrtcCompress::EncodeRgba4Bpp(red, 4, 4)), "0000000000fc00fc");
    // Blocks are not stored row by row but with the bits of their two coordinates interleaved, the
    // first coordinate taking the higher bit of a pair.
    EXPECT_EQ(PvrtcBlockIndex(1, 0, 2, 2), 2);

    // Two by four blocks, where block n starts with the byte 8 * n. Halving keeps every second
    // block along both sides without decoding, which leaves block 0 and block 4, whose first byte
    // is 0x20.
    const Bytes blocks = TextureDecoder::FromBytes(PvrFile(6, 8, 16, 1, 1, 64))->GetTextureData(0, 0);
    EXPECT_EQ(Hex::Encode(ETC1Encoder::HalfScaleETC1(blocks, 8, 16)), "00010203040506072021222324252627");
    // A wide picture: block rows are 8 blocks long, so the second row kept starts at block 16, not at block 8.
    Bytes wide;
    for (int block = 0; block < 32; ++block)
        wide.insert(wide.end(), 8, static_cast<uint8_t>(block));
    Bytes kept;
    for (const int block : {0, 2, 4, 6, 16, 18, 20, 22})
        kept.insert(kept.end(), 8, static_cast<uint8_t>(block));
    EXPECT_EQ(ETC1Encoder::HalfScaleETC1(wide, 32, 16), kept);
}

TEST(CodecsThreads, TranscodersShareNoUnguardedState)
{
    // A jthread joins when it is destroyed, so the end of the test waits for the four threads.
    // They start the same conversion at nearly the same time, which gives any tables set up on
    // first use a chance to collide.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            ETCTranscoder::Block opaque = ETCTranscoder::R11_OpaqueBlock;
            ETCTranscoder::ETCTranscodeBlockR11EAC_Etc1_Inline(opaque, 0);
            EXPECT_EQ(opaque, ETCTranscoder::CreateETC1SolidBlock({255, 255, 255, 255}));
        });
}

TEST_F(Textures, TheDriverDecodesEtcAsWeDo)
{
    Bytes picture = Photograph(64);
    for (size_t i = 3; i < picture.size(); i += 4)
        picture[i] = uint8_t(i / 4 % 64 * 4);
    const auto decoder = TextureDecoder::FromBytes(Art::PvrWriter::WriteEtc1(ToImage(picture, 64)));
    Bytes expected = DecodeEtc1(decoder->GetTextureData(0, 0), 64, 64);
    EXPECT_TRUE(AsDrawnByTheDriver(decoder->CreateTexture()) == expected);

    decoder->CombineAlphaIfPossible();
    const Bytes combined = decoder->GetTextureData(0, 0);
    // The picture has 16 by 16 blocks. The index turns block and pixel k into a place in the
    // image: block 17 with k = 6 is row 4 + 1 and column 4 + 2, pixel 5 * 64 + 6 = 326, whose
    // alpha is byte 1307.
    for (size_t block = 0; block < 256; ++block) {
        ETCTranscoder::Block eac;
        std::copy_n(&combined.at(block * 16), 8, eac.begin());
        for (size_t k = 0; k < 16; ++k)
            expected.at(((block / 16 * 4 + k / 4) * 64 + block % 16 * 4 + k % 4) * 4 + 3) =
                ETCTranscoder::DecodeEAC(eac)[k];
    }
    EXPECT_TRUE(AsDrawnByTheDriver(decoder->CreateTexture()) == expected);
    EXPECT_NEAR(expected.at(32 * 4 + 3), 128, 6);
    decoder->SplitAlphaIfPossible();
    // After the split the alpha is a second texture with plain ETC1 colours, so it is read from
    // the green channel. Having been encoded twice, it is allowed a little more error.
    EXPECT_NEAR(DecodeEtc1(decoder->GetTextureData(1, 0), 64, 64).at(32 * 4 + 1), 128, 8);
}

TEST_F(Textures, TheLevelStopsAtTheSmallestSizeAllowed)
{
    const auto decoder =
        TextureDecoder::FromBytes(Art::PvrWriter::WriteEtc1(ToImage(Photograph(64), 64), Art::PvrWriter::Levels::All));
    // The fourth argument is the level wanted and the fifth the smallest side allowed. Level 2 of
    // 64 is 16; a limit of 32 stops one level sooner, and a level past the end gives the last one,
    // a single pixel.
    EXPECT_EQ(decoder->CreateTexture(false, false, 0, 2, 0)->Width(), 16);
    EXPECT_EQ(decoder->CreateTexture(false, false, 0, 2, 32)->Width(), 32);
    EXPECT_EQ(decoder->CreateTexture(false, false, 0, 99, 0)->Width(), 1);
}

// The level whose width a target fits, counted from 0: a 64-wide picture for a 16-wide target is level 2.
TEST_F(Textures, TheMipLevelForATargetWidthCountsFromNought)
{
    const auto decoder =
        TextureDecoder::FromBytes(Art::PvrWriter::WriteEtc1(ToImage(Photograph(64), 64), Art::PvrWriter::Levels::All));
    EXPECT_EQ(decoder->GetMipLevel(64), 0);
    EXPECT_EQ(decoder->GetMipLevel(16), 0) << "without a target size of its own nothing is halved";
    // These levels are the first whose width is no more than twice the target: for 32, the full 64
    // still fits, while for 31 the limit is 62 and level 1 is needed. For a target of 1 the width
    // must come down to 2, which is level 5.
    for (const auto& [target, level] : {std::pair{64, 0}, {40, 0}, {32, 0}, {31, 1}, {16, 1}, {15, 2}, {1, 5}}) {
        decoder->SetTargetSize(target, target);
        EXPECT_EQ(decoder->GetMipLevel(target), level) << target;
    }
}

TEST_F(Textures, APictureFileGivesTexturesThatKeepTheirPixelsOnlyWhenAskedTo)
{
    const Bytes picture = Photograph(16);
    const auto decoder = TextureDecoder::FromBytes(ToImage(picture, 16).EncodePng());
    const auto readable = decoder->CreateTexture(false, false);
    EXPECT_EQ(TextureFormats::Pack(TextureFormat::RGBA32, readable->Pixels()), picture);
    const auto drawnOnly = decoder->CreateTexture(false, true);
    EXPECT_FALSE(drawnOnly->IsReadable());
    // The pixels of this texture cannot be read from memory, so it has to be drawn to be compared.
    EXPECT_TRUE(AsDrawnByTheDriver(drawnOnly) == picture);
}

TEST_F(Textures, APictureDrawnSmallLetsGoOfItsFullSizeUntilATextureWantsIt)
{
    const Bytes picture = Photograph(256);
    const auto decoder = TextureDecoder::FromBytes(ToImage(picture, 256).EncodePng());
    const auto small = decoder->CreateTexture(false, false, 0, 2, 0);
    ASSERT_EQ(small->Width(), 64);
    const Bytes quarter = TextureFormats::Pack(TextureFormat::RGBA32, small->Pixels());
    // The full size comes back from the file, the same pixels, and the smaller levels stay as they were.
    EXPECT_EQ(TextureFormats::Pack(TextureFormat::RGBA32, decoder->CreateTexture(false, false)->Pixels()), picture);
    // Asking for the small level again after the full size was decoded anew must give the same
    // bytes as before.
    EXPECT_EQ(TextureFormats::Pack(TextureFormat::RGBA32, decoder->CreateTexture(false, false, 0, 2, 0)->Pixels()),
              quarter);
    const auto half = decoder->CreateTexture(false, false, 0, 1, 0);
    EXPECT_EQ(half->Width(), 128);
    EXPECT_EQ(TextureFormats::Pack(TextureFormat::RGBA32, decoder->CreateTexture(false, false)->Pixels()), picture);
}

TEST_F(Textures, AFullSizeIsHeldByItsTexturesUntilDrawnThenDecodedAgainFromTheFile)
{
    const Bytes picture = Photograph(256);
    const auto decoder = TextureDecoder::FromBytes(ToImage(picture, 256).EncodePng());
    // Borrowed from the decoder, only to ask how many bytes it keeps; the decoder must outlive it.
    const auto* const kept = dynamic_cast<const VantorTextureDecoder*>(decoder.get());
    ASSERT_TRUE(kept);
    const auto first = decoder->CreateTexture(false, true);
    const auto second = decoder->CreateTexture(false, true);
    EXPECT_EQ(kept->KeptBytes(), 0u) << "the textures hold the full size until they are drawn";
    EXPECT_TRUE(first->HoldsPixels() && second->HoldsPixels());
    // Drawing is what makes a texture drop its pixels, so the check that both still hold them has
    // to come before this.
    EXPECT_TRUE(AsDrawnByTheDriver(first) == picture);
    EXPECT_TRUE(AsDrawnByTheDriver(second) == picture);
    EXPECT_FALSE(first->HoldsPixels() || second->HoldsPixels());
    // Nobody holds it now: the next close-up decodes the file again, and a smaller level made from it is kept alone.
    EXPECT_TRUE(AsDrawnByTheDriver(decoder->CreateTexture(false, true)) == picture);
    EXPECT_EQ(decoder->CreateTexture(false, true, 0, 2, 0)->Width(), 64);
    EXPECT_EQ(kept->KeptBytes(), 64u * 64 * 4);
    EXPECT_TRUE(AsDrawnByTheDriver(decoder->CreateTexture(false, true)) == picture);
}

// A PNG's decoder knows no size of its own, so the texture's size decides: a tiled picture must repeat.
TEST_F(Textures, APackagePictureRepeatsWhereItsSidesArePowersOfTwoAndIsClampedElsewhere)
{
    const auto root = SceneObject::Create("package")->AddComponent<VornRootComponent>();
    DecodedTextures images;
    // The sides need to be powers of two but not equal, so 64 by 32 repeats, while a width of 100
    // is enough to clamp the other picture although its height is 64.
    images["square"] = TextureDecoder::FromBytes(Image(64, 32).EncodePng());
    images["wide"] = TextureDecoder::FromBytes(Image(100, 64).EncodePng());
    EXPECT_EQ(root->CreateTexture("square", &images, TextureWrapMode::Repeat)->WrapMode, TextureWrapMode::Repeat);
    EXPECT_EQ(root->CreateTexture("wide", &images, TextureWrapMode::Repeat)->WrapMode, TextureWrapMode::Clamp);
    // The name differs only in case and still finds the texture made above.
    EXPECT_EQ(root->CreateTexture("SQUARE", &images)->WrapMode, TextureWrapMode::Repeat) << "made once, by name";
}

TEST_F(Textures, RotateAndCompress)
{
    const auto texture = NewThing<Texture2D>(2, 2);
    texture->SetPixels(std::vector<Color32>{{'a'}, {'b'}, {'c'}, {'d'}});
    Texture2DExtensions::Rotate(texture, Texture2DExtensions::Rotation::Right);
    // Taken with the lowest row first, a b lies under c d. A quarter turn clockwise puts the right
    // column, b d, at the bottom and the left one, a c, on top.
    EXPECT_EQ(texture->Pixels().Pixels, (std::vector<Color32>{{'b'}, {'d'}, {'a'}, {'c'}}));

    const auto photograph = NewThing<Texture2D>(ToImage(Photograph(16), 16));
    photograph->SetName("skin");
    const auto compressed = TextureEncoder::Compress(photograph);
    EXPECT_EQ(compressed->Name(), "skin_ETC1_RT");
    EXPECT_EQ(std::tuple(compressed->Format(), compressed->Width(), compressed->Height()),
              std::tuple(TextureFormat::ETC_RGB4, 16, 16));
    EXPECT_EQ(TextureEncoder::Compress(photograph, TextureEncoder::CompFormat::PVRTC)->Name(), "skin_PVRTC_RT");
    // Nothing to compress, a texture that is already compressed and an unknown format give an
    // empty handle, not an error.
    EXPECT_FALSE(TextureEncoder::Compress(nullptr));
    EXPECT_EQ(ETC1Encoder::EncodeETC1(Bytes(4 * 4 * 4, 9), 4, 4).size(), 8u);
    EXPECT_FALSE(TextureEncoder::Compress(compressed));
    EXPECT_FALSE(TextureEncoder::Compress(photograph, TextureEncoder::CompFormat(3))) << "a format of no name";
}
