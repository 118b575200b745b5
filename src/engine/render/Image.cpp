/*
 * Turns PNG and JPEG bytes into bottom-up RGBA pixels and back, whole or a band of rows at a time,
 * and copies and resizes pixels in memory. Both formats keep the top row first, so the codecs flip
 * the rows, by a negative stride or by counting rows down. Decoded sizes must pass IsSensibleSize
 * before pixels are allocated. The JPEG and banded PNG code leaves library errors by longjmp,
 * while the whole-picture PNG calls return zero. Decoding tells of a bad file in its result;
 * encoding throws.
 */
#include "engine/render/Image.h"

#include "runtime/Numbers.h"
#include "runtime/io/File.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <png.h>
#include <stdexcept>

namespace {

constexpr unsigned LongestSide = 16384;
// At 4 bytes a pixel this caps the pixels at 256 MiB. It binds before LongestSide on large
// squares: 16384 x 4096 and 8192 x 8192 just fit, 16384 x 16384 does not.
constexpr std::size_t MostPixels = 64 << 20;

// A negative int becomes a huge unsigned value on the way in and fails the side check, so callers
// need no test of their own. Zero passes and means an image without pixels.
bool IsSensibleSize(unsigned width, unsigned height)
{
    return width <= LongestSide && height <= LongestSide && std::size_t(width) * height <= MostPixels;
}

png_image NewPng()
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    return png;
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> file)
{
    png_image png = NewPng();
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size()))
        return std::nullopt;
    if (!IsSensibleSize(png.width, png.height)) {
        // The library lets go of its state itself when the beginning fails and when the finish
        // returns, so only leaving between the two needs this call.
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    // Without this flag, 16-bit samples that carry no colour information would be taken as linear
    // light and converted, instead of being read as sRGB.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Image image(png.width, png.height);
    // The stride counts components, four to a pixel, and its minus sign makes the library put the
    // top row last in the buffer: an image 3 wide passes -12. The encoders pass the same stride.
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), -image.Width * 4, nullptr))
        return std::nullopt;
    return image;
}

/// The file that a PNG is read from a band at a time, and where its errors jump to.
struct PngReading {
    std::span<const std::uint8_t> File;
    // Never passes File.size(), which the read callback relies on when it subtracts.
    std::size_t At = 0;
    std::jmp_buf Escape;
};

/// The read structures, let go of however the reading ends.
struct PngRead {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    // The call accepts a null Png, as when creation failed. Info can only be freed together with
    // the Png it was made from.
    ~PngRead() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
};

/// Where a PNG is written a band at a time, and where its errors jump to with their words.
struct PngWriting {
    std::jmp_buf Escape;
    std::string Message;
};

/// The write structures, let go of however the writing ends.
struct PngWrite {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
};

/// The library reports errors by jumping, so the functions that set `Escape` hold nothing with a destructor.
struct JpegErrors : jpeg_error_mgr {
    std::jmp_buf Escape;

    JpegErrors()
    {
        // This fills in every handler, so it must come before the two replacements. The stock
        // error_exit ends the process, and the stock output_message prints to stderr.
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<JpegErrors*>(codec->err)->Escape, 1); };
        output_message = [](j_common_ptr) {};
    }
};

// Fills the caller's `image`, since a jump would skip the destructor of one held here, and leaves
// `codec` for the caller to destroy on every path. False means a library error or a refused size.
bool ReadJpeg(jpeg_decompress_struct& codec, JpegErrors& errors, std::span<const std::uint8_t> file, Image& image)
{
    if (setjmp(errors.Escape))
        return false;
    // Creation clears the structure but keeps `err`, which must already be set because creation
    // itself can fail.
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, file.data(), file.size());
    jpeg_read_header(&codec, TRUE);
    if (!IsSensibleSize(codec.image_width, codec.image_height))
        return false;
    // Gives four bytes a pixel with alpha 255, so scanlines land straight in Pixels. It must stand
    // after the header is read, which resets this field to a default, and before decompression
    // starts.
    codec.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&codec);
    image = Image(codec.output_width, codec.output_height);
    // The top row comes first: in an image 3 high the scanlines go to rows 2, 1 and 0.
    for (int y = image.Height - 1; y >= 0; --y) {
        JSAMPROW row = &image.At(0, y).R;
        jpeg_read_scanlines(&codec, &row, 1);
    }
    return true;
}

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> file)
{
    JpegErrors errors;
    // Zeroed so that destroying it does nothing if creation fails before the codec has its memory
    // manager.
    jpeg_decompress_struct codec{};
    codec.err = &errors;
    Image image;
    const bool read = ReadJpeg(codec, errors, file, image);
    jpeg_destroy_decompress(&codec);
    return read ? std::optional(std::move(image)) : std::nullopt;
}

bool WriteJpeg(jpeg_compress_struct& codec, JpegErrors& errors, const Image& image, int quality, unsigned char*& data,
               unsigned long& size)
{
    if (setjmp(errors.Escape))
        return false;
    jpeg_create_compress(&codec);
    jpeg_mem_dest(&codec, &data, &size);
    codec.image_width = image.Width;
    codec.image_height = image.Height;
    codec.input_components = 4;
    codec.in_color_space = JCS_EXT_RGBA;
    // The defaults follow from in_color_space, so that is set first, and they include a quality,
    // so the caller's quality comes after. The alpha of the input is ignored, as JPEG has none.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    for (int y = image.Height - 1; y >= 0; --y) {
        auto row = const_cast<JSAMPROW>(&image.Pixels[std::size_t(y) * image.Width].R);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    return true;
}

}

// Either side may be zero, which leaves Pixels empty. A negative side throws like one that is too
// large, because the check sees it as unsigned.
Image::Image(int width, int height, Color32 fill) : Width(width), Height(height)
{
    if (!IsSensibleSize(width, height))
        throw std::invalid_argument("An image cannot be " + std::to_string(width) + " x " + std::to_string(height));
    Pixels.assign(std::size_t(width) * height, fill);
}

// False still makes the optional hold a value, so a caller must look at the inner bool to notice a
// damaged file. The callbacks run from this function's own loop, not from inside the library, so
// an exception of theirs unwinds normally and PngRead frees the structures.
std::optional<bool> Image::DecodePngInBands(std::span<const std::uint8_t> file, int band,
                                            const std::function<void(int width, int height)>& begin,
                                            const std::function<void(int above, const Image& rows)>& each)
{
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
        return std::nullopt;
    PngReading reading{file};
    PngRead read;
    read.Png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &reading,
        [](png_structp png, png_const_charp) {
            std::longjmp(static_cast<PngReading*>(png_get_error_ptr(png))->Escape, 1);
        },
        [](png_structp, png_const_charp) {});
    if (!read.Png || !(read.Info = png_create_info_struct(read.Png)))
        return false;
    // The errors jump back here past the library's own frames only; what this one holds is let go of as it returns.
    Image rows;
    if (setjmp(reading.Escape))
        return false;
    png_set_read_fn(read.Png, &reading, [](png_structp png, png_bytep data, png_size_t length) {
        PngReading& from = *static_cast<PngReading*>(png_get_io_ptr(png));
        // Comparing with what is left avoids a sum that could overflow. With 100 bytes in the file
        // and At at 96, a request for 8 fails because only 4 remain. png_error does not return, so
        // the copy is not reached.
        if (length > from.File.size() - from.At)
            png_error(png, "The file ends early");
        std::memcpy(data, from.File.data() + from.At, length);
        from.At += length;
    });
    png_read_info(read.Png, read.Info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(read.Png, read.Info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    // The colours stand as they are written only in sRGB, said or left unsaid, as Decode reads them too.
    const bool sRgb = png_get_valid(read.Png, read.Info, PNG_INFO_sRGB) ||
                      !png_get_valid(read.Png, read.Info, PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP);
    // Anything that needs more conversion than an added alpha is turned away: palettes, greys,
    // 16-bit samples, a transparent key colour. This happens before `begin` is called, so the
    // caller can turn to Decode with nothing to undo.
    const bool plain = depth == 8 && (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA) &&
                       interlace == PNG_INTERLACE_NONE && sRgb && !png_get_valid(read.Png, read.Info, PNG_INFO_tRNS);
    if (!plain || !IsSensibleSize(width, height) || band < 1)
        return std::nullopt;
    // RGB rows get a fourth byte of 255 after each pixel to match Color32. This has to precede
    // png_read_update_info, which settles the row layout; without it the rows would be three bytes
    // a pixel.
    if (colour == PNG_COLOR_TYPE_RGB)
        png_set_filler(read.Png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(read.Png, read.Info);
    begin(int(width), int(height));
    for (int above = 0; above < int(height);) {
        const int count = std::min(band, int(height) - above);
        // The buffer is reused while the band height stays the same: 10 rows in bands of 4 come as
        // 4, 4 and 2, so it is made for the first and the last. The next band overwrites it, so
        // `each` must copy whatever it wants to keep.
        if (rows.Height != count)
            rows = Image(int(width), count);
        for (int row = count - 1; row >= 0; --row)
            png_read_row(read.Png, &rows.Pixels[std::size_t(row) * width].R, nullptr);
        each(above, rows);
        above += count;
    }
    // Reads on to the end marker, so a file cut off after its last row gives false although all
    // its bands were delivered.
    png_read_end(read.Png, nullptr);
    return true;
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> file)
{
    if (file.size() < 8)
        return std::nullopt;
    // FF D8 is the marker that starts a JPEG. Anything else goes to the PNG reader, which refuses
    // what is not a PNG.
    return file[0] == 0xFF && file[1] == 0xD8 ? DecodeJpeg(file) : DecodePng(file);
}

std::vector<std::uint8_t> Image::EncodePng() const
{
    png_image png = NewPng();
    png.width = Width;
    png.height = Height;
    png.format = PNG_FORMAT_RGBA;
    // The buffer is as large as the file could ever be, a little more than the pixels. Left uninitialised, it takes
    // from the system only the pages that the file fills, so a screenshot holds its file once and its pixels, not a
    // second copy of them in zeros.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    const auto file = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    // `size` goes in as the capacity of the buffer and comes back as the number of bytes written,
    // which sets the length of the result.
    if (!png_image_write_to_memory(&png, file.get(), &size, 0, Pixels.data(), -Width * 4, nullptr))
        throw std::runtime_error(std::string("Cannot encode a PNG: ") + png.message);
    return {file.get(), file.get() + size};
}

void Image::SavePng(const std::string& path) const
{
    File::WriteByDraft(path, [this](const std::string& draft) {
        png_image png = NewPng();
        png.width = Width;
        png.height = Height;
        png.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&png, draft.c_str(), 0, Pixels.data(), -Width * 4, nullptr))
            throw std::runtime_error("Cannot write a PNG to " + draft + ": " + png.message);
    });
}

void Image::SavePngInBands(const std::string& path, int width, int height, int band,
                           const std::function<Image(int above, int count)>& rows)
{
    if (width < 1 || height < 1 || band < 1)
        throw std::invalid_argument("A PNG needs pixels and bands of rows");
    File::WriteByDraft(path, [&](const std::string& draft) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(draft.c_str(), "wb"), &std::fclose);
        if (!file)
            throw std::runtime_error("Cannot write a PNG to " + draft);
        PngWriting writing;
        PngWrite write;
        write.Png = png_create_write_struct(
            PNG_LIBPNG_VER_STRING, &writing,
            [](png_structp png, png_const_charp message) {
                auto& to = *static_cast<PngWriting*>(png_get_error_ptr(png));
                // The text is copied before the jump because the exception is only built after it,
                // back at the setjmp.
                to.Message = message;
                std::longjmp(to.Escape, 1);
            },
            [](png_structp, png_const_charp) {});
        if (!write.Png || !(write.Info = png_create_info_struct(write.Png)))
            throw std::runtime_error("Cannot write a PNG to " + draft);
        // The errors jump back here past the library's own frames only, as in reading. The settings are those of
        // the whole picture's writer, so that the file is the same.
        if (setjmp(writing.Escape))
            throw std::runtime_error("Cannot write a PNG to " + draft + ": " + writing.Message);
        png_init_io(write.Png, file.get());
        png_set_IHDR(write.Png, write.Info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_sRGB(write.Png, write.Info, PNG_sRGB_INTENT_PERCEPTUAL);
        png_write_info(write.Png, write.Info);
        for (int above = 0; above < height;) {
            const int count = std::min(band, height - above);
            const Image part = rows(above, count);
            // The rows below are found from `width` and `count`, so a band of another size would
            // be read at the wrong places or past its end.
            if (part.Width != width || part.Height != count)
                throw std::invalid_argument("A band of a PNG has another size");
            for (int row = count - 1; row >= 0; --row)
                png_write_row(write.Png, &part.Pixels[std::size_t(row) * width].R);
            above += count;
        }
        png_write_end(write.Png, write.Info);
        // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
        // Releasing the pointer keeps its deleter from closing the file a second time.
        if (std::fclose(file.release()) != 0)
            throw std::runtime_error("Cannot write a PNG to " + draft);
    });
}

std::vector<std::uint8_t> Image::EncodeJpeg(int quality) const
{
    JpegErrors errors;
    jpeg_compress_struct codec{};
    codec.err = &errors;
    // Null and zero make jpeg_mem_dest allocate and grow a buffer itself with malloc, which is why
    // std::free releases it.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool written = WriteJpeg(codec, errors, *this, quality, data, size);
    jpeg_destroy_compress(&codec);
    std::vector<std::uint8_t> file(data, data + (written ? size : 0));
    std::free(data);
    if (!written)
        throw std::runtime_error("Cannot encode a JPEG");
    return file;
}

// Stops at the first pixel that is not fully opaque; an image without pixels counts as opaque.
bool Image::IsOpaque() const
{
    for (const Color32 *pixel = Pixels.data(), *end = pixel + Pixels.size(); pixel != end; ++pixel)
        if (pixel->A != 255)
            return false;
    return true;
}

void Image::Paste(const Image& source, int x, int y)
{
    const int left = std::max(x, 0);
    // Clips the columns to this image. A source 4 wide pasted at x = -1 into a width of 10 gives
    // left 0 and count 3, and copying starts at its column 1.
    const int count = std::min(x + source.Width, Width) - left;
    if (count <= 0)
        return;
    for (int row = std::max(y, 0); row < std::min(y + source.Height, Height); ++row)
        std::copy_n(&source.Pixels[source.IndexOf(left - x, row - y)], count, &At(left, row));
}

namespace {

/// For each pixel along one side of the result, the two pixels of the source it lies between and the weight of the
/// second in 256ths.
struct Tap {
    int First;
    int Second;
    // Runs from 0 to 256 inclusive, since rounding can reach the top.
    int Weight;
};

// `start` and `extent` are fractions of the source side. Halving 4 pixels to 2 over the full
// extent puts the centres at 0.5 and 2.5, so the taps are {0, 1, 128} and {2, 3, 128}. At equal
// sizes each centre falls on a pixel and the weight is 0. A negative extent walks backwards and so
// mirrors the picture.
std::vector<Tap> Taps(float start, float extent, int count, int sourceCount)
{
    std::vector<Tap> taps(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Pixel centres lie at halves, in the source as in the result.
        const float at = (start + (float(i) + 0.5f) / float(count) * extent) * float(sourceCount) - 0.5f;
        const int below = RoundDown(at);
        // Beyond the outermost centres both indices clamp to the same edge pixel, so the weight
        // stops mattering.
        taps[std::size_t(i)] = {std::clamp(below, 0, sourceCount - 1), std::clamp(below + 1, 0, sourceCount - 1),
                                RoundAway((at - float(below)) * 256)};
    }
    return taps;
}

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, int weight)
{
    // Adding 128 rounds to nearest: 10 and 20 at weight 128 give 3968 >> 8 = 15. Two equal values
    // come back unchanged at any weight, and 255 cannot overflow the byte.
    return std::uint8_t((a * (256 - weight) + b * weight + 128) >> 8);
}

Color32 Mix(Color32 a, Color32 b, int weight)
{
    return {Mix(a.R, b.R, weight), Mix(a.G, b.G, weight), Mix(a.B, b.B, weight), Mix(a.A, b.A, weight)};
}

}

// Only two pixels along each axis are blended, so strong shrinking skips some: from 8 to 2 it
// reads pixels 1, 2, 5 and 6.
Image Image::Resampled(Rect uv, int width, int height) const
{
    Image result(std::max(width, 0), std::max(height, 0));
    // Taps clamps to sourceCount - 1, which has no valid range for an empty source.
    if (Pixels.empty() || result.Pixels.empty())
        return result;
    const std::vector<Tap> columns = Taps(uv.X, uv.Width, width, Width);
    const std::vector<Tap> rows = Taps(uv.Y, uv.Height, height, Height);
    Color32* out = result.Pixels.data();
    for (const Tap& row : rows) {
        const Color32* below = &Pixels[std::size_t(row.First) * Width];
        const Color32* above = &Pixels[std::size_t(row.Second) * Width];
        for (const Tap& column : columns)
            *out++ = Mix(Mix(below[column.First], below[column.Second], column.Weight),
                         Mix(above[column.First], above[column.Second], column.Weight), row.Weight);
    }
    return result;
}

// The bounds are checked on both axes, because an x past the right edge would otherwise land
// silently in the next row.
std::size_t Image::IndexOf(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        throw std::out_of_range("The pixel lies outside the image");
    return std::size_t(y) * Width + x;
}
