/*
 * Turns a PNG stream into RGBA rows in two passes. Prepass walks the chunks, checks the header,
 * fills the palette and notes where the image data lies. Decompress then goes back to those
 * places, inflates them as one run and feeds RowAssembler, which passes finished rows on to be
 * converted. Prepass has to come first, because it sets the sizes, sample count and palette that
 * the second pass reads. Decode then scales and encodes the picture where asked, while DecodeInto
 * writes straight into the caller's buffer.
 */
#include "assets/imaging/PngDecoder.h"

#include "assets/codecs/ETC1Encoder.h"
#include "assets/codecs/TextureEncoder.h"
#include "assets/imaging/ImagingWrapper.h"
#include "assets/imaging/PngDefilter.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/formats/Inflater.h"
#include "runtime/io/Binary.h"

#include <cstring>

namespace Vessa::Imaging {
namespace {

constexpr int SignatureLength = 8;
constexpr int ChecksumLength = 4;
// At four bytes a pixel this holds the RGBA buffer of the source picture to 256 MiB.
constexpr int64_t MaxPixels = 8192 * 8192;

using ColorType = PngDecoder::ColorType;

struct ColorModel {
    ColorType Type;
    int Samples;
    std::vector<int> BitDepths;
};

// DecodeHeader refuses a pairing that is absent here, so each depth listed needs its branch in
// ConvertRow. Samples times depth gives the bits of a pixel: 4 samples of 16 bits make 8 bytes, a
// size that PngDefilter must also accept.
const ColorModel ColorModels[] = {
    {ColorType::Greyscale, 1, {8}},
    {ColorType::Truecolor, 3, {8}},
    {ColorType::IndexedColor, 1, {1, 2, 4, 8}},
    {ColorType::GreyscaleWithAlpha, 2, {8}},
    {ColorType::TruecolorWithAlpha, 4, {8, 16}},
};

// The claimed length is checked before the read, which bounds the buffer and keeps tRNS within the
// 256 palette entries.
Bytes ReadSmallChunk(Stream& stream, std::string_view type, int length, int maxLength)
{
    if (length > maxLength)
        throw FormatError("The {} chunk is too long", type);
    return stream.ReadBytes(length);
}

} // namespace

/// Cuts the inflated data into rows and undoes their filters.
class PngDecoder::RowAssembler {
public:
    using Sink = std::function<void(ByteSpan row, int y)>;

    // A row takes its bits rounded up to whole bytes, plus the margin: 10 pixels of 1 bit need 1 +
    // (10 + 7) / 8 = 3 bytes. `_previous` starts as a copy of the blank `_current`, so the first
    // row is filtered against zeros. The members must stay declared in this order, as each size
    // uses the one before.
    RowAssembler(int bitsPerPixel, int width, int height, Sink sink)
        : _margin(std::max(bitsPerPixel / 8, 1)), _height(height), _sink(std::move(sink)),
          _current(_margin + (size_t(bitsPerPixel) * width + 7) / 8), _previous(_current)
    {
    }

    bool IsDone() const { return _y >= _height; }

    // Runs may end anywhere, even between a filter byte and its row, so the state is kept in
    // `_filled` from call to call. Bytes after the last row are ignored.
    void Add(ByteSpan run)
    {
        while (!run.empty() && !IsDone()) {
            // Zero means that the next byte is a row's filter type. The margin is at least 1, so a
            // row under way never looks like a new one.
            if (_filled == 0) {
                _filter = run.front();
                run = run.subspan(1);
                _filled = _margin;
            }
            const size_t count = std::min(run.size(), _current.size() - _filled);
            std::memcpy(_current.data() + _filled, run.data(), count); // this copy is every byte of the picture
            run = run.subspan(count);
            if ((_filled += count) == _current.size())
                FinishRow();
        }
    }

private:
    void FinishRow()
    {
        // The filter needs the row above already restored, which is why rows are finished strictly
        // in order.
        PngDefilter::Defilter(_current, _previous, _margin, _filter);
        _sink(ByteSpan(_current).subspan(_margin), _y++);
        // Swapping saves a copy and makes this row the one above the next. It comes after the
        // sink, which is given a view into `_current`. The margins stay zero in both buffers,
        // since new data is written behind them.
        _current.swap(_previous);
        _filled = 0;
    }

    int _margin; // one pixel of zeros, left of the first
    int _height;
    Sink _sink;
    Bytes _current, _previous;
    size_t _filled = 0;
    int _filter = 0;
    int _y = 0;
};

void PngDecoder::Decode(Stream& stream, const OnHeaderReady& onHeaderReady)
{
    Prepass(stream, onHeaderReady);
    Bytes pixels(size_t(Width) * Height * 4);
    Decompress(stream, {pixels, 0, size_t(Width) * 4});
    // When the rows were halved on the way, Width and Height already hold the target size.
    // Otherwise the resize updates them, so it must come before the encoder reads them.
    if (NeedsScaling() && !HalvesRows())
        ResizeBilinear(pixels);
    CompressTexture(std::move(pixels));
}

void PngDecoder::DecodeInto(Stream& stream, Region atlas, const OnHeaderReady& onHeaderReady)
{
    Prepass(stream, onHeaderReady);
    if (NeedsScaling() && !HalvesRows())
        throw NotSupportedError("Not supporting load into atlas if scaling is needed");
    // The last row needs just its pixels, not a full stride: 8 x 3 pixels with a stride of 40 take
    // 2 * 40 + 32 = 112 bytes from the start.
    if (atlas.RowStride < size_t(Width) * 4 ||
        atlas.BufferStart + (Height - 1) * atlas.RowStride + Width * 4 > atlas.Pixels.size())
        throw ArgumentError("The image does not fit into the atlas");
    Decompress(stream, atlas);
}

void PngDecoder::Prepass(Stream& stream, const OnHeaderReady& onHeaderReady)
{
    Format = TextureFormat::RGBA32;
    stream.Seek(SignatureLength, SeekOrigin::Current);
    for (const int64_t end = stream.Length(); stream.Position() < end;) {
        const int32_t length = Binary::ReadBigEndian<int32_t>(stream);
        const std::string type(AsText(stream.ReadBytes(4)));
        // Taken after the length and type fields, so it marks the first byte of the chunk's data.
        const int64_t start = stream.Position();
        if (length < 0)
            throw FormatError("A chunk has a negative length");
        if (type == "IEND")
            break;
        if (type == "IHDR")
            DecodeHeader(stream, onHeaderReady);
        else if (type == "IDAT")
            _imageChunks.push_back({start, size_t(length)});
        else if (type == "PLTE")
            ReadPalette(ReadSmallChunk(stream, type, length, 768));
        else if (type == "tRNS")
            ReadTransparency(ReadSmallChunk(stream, type, length, 256));
        // Moves on by the stated length, however much the branch above has read, and skips the
        // checksum unchecked. A header chunk of 13 bytes at 16 leads to 16 + 13 + 4 = 33. Clamping
        // to the end lets a cut-off last chunk finish the loop.
        stream.SetPosition(std::min(start + length + ChecksumLength, end));
    }
    // DecodeHeader sets the sample count after its checks have passed, so zero stands for a
    // missing header.
    if (_samples == 0)
        throw FormatError("The image has no header");
    if (_colorType == ColorType::IndexedColor && !_palette)
        throw FormatError("The indexed image has no palette");
}

void PngDecoder::DecodeHeader(Stream& stream, const OnHeaderReady& onHeaderReady)
{
    SourceWidth = Binary::ReadBigEndian<int32_t>(stream);
    SourceHeight = Binary::ReadBigEndian<int32_t>(stream);
    _bitDepth = Binary::Read<uint8_t>(stream);
    _colorType = ColorType(Binary::Read<uint8_t>(stream));
    Binary::Read<uint16_t>(stream); // the one method of compression, and of filtering
    const bool isInterlaced = Binary::Read<bool>(stream);

    const auto model = std::ranges::find(ColorModels, _colorType, &ColorModel::Type);
    if (model == std::end(ColorModels))
        throw NotSupportedError("Not supported color model {}", int(_colorType));
    if (isInterlaced)
        throw NotSupportedError("Not supported interlace");
    if (!Contains(model->BitDepths, _bitDepth))
        throw NotSupportedError("Not supported bit depth {}", _bitDepth);
    if (std::min(SourceWidth, SourceHeight) <= 0 || std::max(SourceWidth, SourceHeight) > MaxSide ||
        int64_t(SourceWidth) * SourceHeight > MaxPixels)
        throw FormatError("An image cannot be {} x {}", SourceWidth, SourceHeight);
    _samples = model->Samples;

    // Picks half of the next power of two: 600 x 300 becomes 512 x 256, and 512 x 512 becomes 256
    // x 256. A side never falls below 1.
    if (OutputPowerOfTwo)
        SetTargetSize(std::max(NextPowerOfTwo(SourceWidth) / 2, 1), std::max(NextPowerOfTwo(SourceHeight) / 2, 1));
    // An indexed picture is reported as three channels of 8 bits, whatever the width of its
    // indices.
    if (onHeaderReady)
        onHeaderReady(TargetWidth(), TargetHeight(), 1,
                      _colorType == ColorType::IndexedColor ? std::vector(3, 8) : std::vector(_samples, _bitDepth));
    // Worked out after the callback, so that a target size set there still counts.
    Width = HalvesRows() ? TargetWidth() : SourceWidth;
    Height = HalvesRows() ? TargetHeight() : SourceHeight;
}

// Spreads packed RGB triples to RGBA. Output byte 6 is the blue of entry 1 and comes from 6 / 4 *
// 3 + 2 = 5. Entries past the end of the chunk become opaque black.
void PngDecoder::ReadPalette(ByteSpan colors)
{
    auto& palette = _palette.emplace();
    for (size_t i = 0; i < palette.size(); ++i) {
        const size_t source = i / 4 * 3 + i % 4;
        palette[i] = i % 4 == 3 ? 255 : source < colors.size() ? colors[source] : 0;
    }
}

// Replaces the alpha of the first entries and leaves the rest opaque. It needs the palette to be
// read already; without one the chunk has no effect.
void PngDecoder::ReadTransparency(ByteSpan alphas)
{
    for (size_t i = 0; _palette && i < alphas.size(); ++i)
        (*_palette)[i * 4 + 3] = alphas[i];
}

// Both sides must be exactly double the target, so an odd side rules this out.
bool PngDecoder::HalvesRows() const
{
    return ScanlineResizeIfPossible && TargetWidth() * 2 == SourceWidth && TargetHeight() * 2 == SourceHeight;
}

void PngDecoder::Decompress(Stream& stream, Region output)
{
    // Rows arrive top first and are stored bottom first: with a Height of 4, row 0 starts 3
    // strides in.
    const auto outputRow = [&](int y) {
        return output.Pixels.subspan(output.BufferStart + (Height - 1 - y) * output.RowStride, size_t(Width) * 4);
    };
    const bool halves = HalvesRows();
    // Even source rows wait in the first buffer, and each odd one completes a pair, so source rows
    // 6 and 7 make output row 3.
    std::vector<Bytes> pair(halves ? 2 : 0, Bytes(size_t(SourceWidth) * 4));
    RowAssembler rows(_samples * _bitDepth, SourceWidth, SourceHeight, [&](ByteSpan row, int y) {
        ConvertRow(row, halves ? pair[y % 2] : outputRow(y));
        if (halves && y % 2 == 1)
            ImagingWrapper::ResizeBilinearRGBA32CacheLine(pair[0], pair[1], outputRow(y / 2));
    });

    auto chunk = _imageChunks.begin();
    // Joins the image chunks into one run, because the compressed data may be split between them
    // at any byte. Empty chunks are skipped, since a count of 0 has to mean the end. Each read
    // shortens its chunk, so the next call goes on from there.
    const auto fill = [&](std::span<uint8_t> buffer) -> size_t {
        chunk = std::find_if(chunk, _imageChunks.end(), [](const Chunk& each) { return each.Length > 0; });
        if (chunk == _imageChunks.end())
            return 0;
        stream.SetPosition(chunk->Position);
        const size_t count = stream.Read(buffer.first(std::min(buffer.size(), chunk->Length)));
        *chunk = {chunk->Position + int64_t(count), chunk->Length - count};
        return count;
    };
    // Damaged data stops the inflater, or shows as a row of an unknown filter: either way the picture keeps the rows
    // before it. A read that fails, or a row of the wrong length, is no damage of the file, and is not hidden.
    try {
        Inflater inflater(Inflater::Wrapper::Zlib, fill, [&](ByteSpan run) { rows.Add(run); });
        // The rows are asked first, so nothing more is inflated once the picture is full.
        while (!rows.IsDone() && inflater.Step() > Inflater::Status::Done) {
        }
    } catch (const std::runtime_error& unknownFilter) {
        Log::Info("The image is damaged: {}", unknownFilter.what());
    }
    // Prepass appends to this list, and the fill above has used up its entries.
    _imageChunks.clear();
}

// Prepass has made sure that an indexed picture has a palette, so it is used here without a test.
// RGBA of 8 bits is already in the output's layout and is just copied.
void PngDecoder::ConvertRow(ByteSpan row, std::span<uint8_t> rgba) const
{
    switch (_colorType) {
    case ColorType::IndexedColor:
        if (_bitDepth < 8)
            return ImagingWrapper::TransformColor8_bpp_32(row, rgba, *_palette, _bitDepth);
        return ImagingWrapper::TransformColor8_32(row, rgba, *_palette);
    case ColorType::Greyscale: return ImagingWrapper::TransformGrey8_32(row, rgba);
    case ColorType::GreyscaleWithAlpha: return ImagingWrapper::TransformLA16_32(row, rgba);
    case ColorType::Truecolor: return ImagingWrapper::TransformColor24_32(row, rgba);
    case ColorType::TruecolorWithAlpha:
        if (_bitDepth == 16)
            return ImagingWrapper::TransformColor32_16bpp_32(row, rgba);
        std::memcpy(rgba.data(), row.data(), std::min(row.size(), rgba.size()));
    }
}

// The outer list is by surface, the inner by level. ETC1 has no alpha channel, so the alpha goes
// into a second surface of its own. If neither encoding applies, the RGBA pixels are moved in
// unchanged.
void PngDecoder::CompressTexture(Bytes pixels)
{
    RawDataList.assign(1, {});
    if (CanConvertToEtc1(Width, Height)) {
        Log::Info("Convert To ETC1");
        RawDataList = {{ETC1Encoder::EncodeETC1(pixels, Width, Height)},
                       {ETC1Encoder::EncodeETC1Alpha(pixels, Width, Height)}};
        Format = TextureFormat::ETC_RGB4;
        MipMap = false;
    } else if (CanConvertToPvrtc(Width, Height)) {
        Log::Info("Convert To PVRTC");
        RawDataList[0].push_back(PVRTCEncoder::EncodeToPVRTC(pixels, Width, Height));
        Format = TextureFormat::PVRTC_RGBA4;
    } else {
        RawDataList[0].push_back(std::move(pixels));
    }
}

} // namespace Vessa::Imaging
