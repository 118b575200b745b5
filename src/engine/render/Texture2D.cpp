/*
 * Keeps a picture in the form it came in (own pixels, shared pixels, a PNG file or compressed
 * blocks) and turns it into an OpenGL texture only when BindStorage runs. Replacing the picture
 * goes through Reinitialize, which drops every earlier form; smaller changes are noted as a range
 * of rows or a list of patches for the next bind. Reading goes through Snapshot, which tries the
 * forms held here before it asks the driver. The rest loads picture files as textures and sprites,
 * first taking up what DecodeAhead had a worker decode.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/Gl.h"
#include "engine/resources/AssetSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/Tasks.h"

#include <algorithm>
#include <bit>
#include <map>

namespace {

// Counts the levels down to 1 x 1, led by the longer side: 256 x 64 gives bit_width(256) = 9, and
// 300 x 200 gives 9 as well.
int FullMipCount(int width, int height)
{
    return std::bit_width(unsigned(std::max(width, height)));
}

// The shorter side reaches one first and stays there: 8 x 2 at level 2 is 2 x 1, not 2 x 0.
int SideAt(int side, int level)
{
    return std::max(side >> level, 1);
}

int Wrapped(int coordinate, int size, TextureWrapMode mode)
{
    // The remainder of a negative number is negative in C++, hence the added size: -1 in a row of
    // 4 gives (-1 + 4) % 4 = 3. Each mode other than Clamp repeats. The size must not be 0.
    return mode == TextureWrapMode::Clamp ? std::clamp(coordinate, 0, size - 1) : (coordinate % size + size) % size;
}

void MakeOpaque(Image& image)
{
    for (Color32& pixel : image.Pixels)
        pixel.A = 255;
}

/// Sides that are powers of two mark a texture for models; the others are pictures for the screen.
bool IsForModels(int width, int height)
{
    return std::has_single_bit(unsigned(width)) && std::has_single_bit(unsigned(height));
}

/// The pixels that a PNG's header gives it, 0 for any other file.
std::size_t PixelsOfPng(std::span<const std::uint8_t> file)
{
    constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature takes 8 bytes and the first chunk's length and type another 8, so the width
    // starts at byte 16 and the height at byte 20; 24 bytes hold both.
    if (file.size() < 24 || !std::equal(std::begin(signature), std::end(signature), file.begin()))
        return 0;
    // PNG stores its numbers with the highest byte first, whatever the order of the machine.
    const auto side = [&](std::size_t at) {
        return std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 | std::size_t(file[at + 2]) << 8 |
               file[at + 3];
    };
    return side(16) * side(20);
}

/// The largest picture whose mip levels are made here rather than by the driver: halving it costs well under a
/// millisecond, while the driver draws each level and waits for it.
constexpr int MostPixelsHalvedHere = 512 * 512;
/// A shipped picture this large, such as a video's sheet of frames, keeps its file until it is first drawn and then
/// goes straight into the driver: held whole, it would cost its size while nothing draws it, and twice that as it is
/// first drawn.
constexpr std::size_t MostPixelsDecodedWhole = 2 << 20;
/// The rows decoded at a time into such a picture.
constexpr int BandOfRows = 64;

/// The next mip level of a picture whose sides are powers of two: each pixel the rounded mean of two by two pixels,
/// or two by one once a side is down to one, as the driver would make it.
Image Halved(const Image& image)
{
    Image half(std::max(image.Width / 2, 1), std::max(image.Height / 2, 1));
    // Two while the side still shrinks, one once it is down to one: a 4 x 1 picture gives across
    // 2, down 1 and a count of 2. With an odd side such as 5 the last column would be left out, so
    // callers must keep to powers of two.
    const int across = image.Width / half.Width;
    const int down = image.Height / half.Height;
    const int count = across * down;
    for (int y = 0; y < half.Height; ++y)
        for (int x = 0; x < half.Width; ++x) {
            int sums[4] = {};
            for (int dy = 0; dy < down; ++dy)
                for (int dx = 0; dx < across; ++dx) {
                    const Color32 pixel = image.At(x * across + dx, y * down + dy);
                    sums[0] += pixel.R;
                    sums[1] += pixel.G;
                    sums[2] += pixel.B;
                    sums[3] += pixel.A;
                }
            // Adding half the count rounds to the nearest: 255 and 0 give (255 + 1) / 2 = 128.
            const auto mean = [&](int sum) { return std::uint8_t((sum + count / 2) / count); };
            half.At(x, y) = {mean(sums[0]), mean(sums[1]), mean(sums[2]), mean(sums[3])};
        }
    return half;
}

}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mips) : Texture(width, height)
{
    Reinitialize(width, height, format, mips);
}

Texture2D::Texture2D(Image image, bool mips)
    : Texture(image.Width, image.Height), _format(TextureFormat::RGBA32), _mips(mips)
{
    // The format must still be RGBA32 here, since SetImage hands it to Reinitialize, which calls a
    // format without alpha opaque. Only so does `_opaque` tell what the pixels themselves are.
    SetImage(std::move(image));
    if (_opaque)
        _format = TextureFormat::RGB24;
}

Texture2D::Texture2D(std::shared_ptr<const Image> image, bool opaque, bool mips)
    : Texture(image->Width, image->Height), _format(opaque ? TextureFormat::RGB24 : TextureFormat::RGBA32), _mips(mips)
{
    // Comes before the pixels are taken over, for it clears `_shared`. The opacity follows from
    // the format chosen above, so the image is not searched.
    Reinitialize(image->Width, image->Height, _format, mips);
    _shared = std::move(image);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mips)
{
    SetSize(width, height);
    _format = format;
    _mips = mips;
    // Readability comes back with new contents, so a caller that wants it off must call Apply
    // afterwards. `_pixelsInTheDriverOnly` is left alone and outlives a change of picture.
    _readable = true;
    _opaque = !TextureFormats::HasAlpha(format);
    _image = {};
    _shared = nullptr;
    _patches.clear();
    _compressed = {};
    _file = {};
    // Storage made by glTexStorage2D cannot change its size or level count, so the old texture is
    // let go and the next bind starts a new one with a full upload.
    _storage = {};
    MarkChanged();
}

void Texture2D::SetImage(Image image)
{
    // Clears `_image` and sets `_opaque` from the format, so both are filled in after it. An
    // RGBA32 picture without a transparent pixel still ends up opaque.
    Reinitialize(image.Width, image.Height, _format, _mips);
    _opaque = _opaque || image.IsOpaque();
    _image = std::move(image);
}

int Texture2D::MipCount() const
{
    // Compressed levels cannot be made here, so only those that came with the data count; other
    // pictures get the full chain.
    return !_mips ? 1 : _compressed.empty() ? FullMipCount(Width(), Height()) : _compressedLevels;
}

bool Texture2D::IsOpaque() const
{
    return _opaque;
}

void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> data)
{
    if (!TextureFormats::IsSupported(_format))
        throw NotSupportedError("Textures of the format {} are not supported", _format);
    // Unpack throws on too few bytes before anything here has changed. It gives no image for
    // blocks that have no decoder; those stay only as blocks, and reading them back later goes
    // through the driver.
    if (std::optional<Image> image = TextureFormats::Unpack(_format, data, Width(), Height()))
        SetImage(std::move(*image));
    else
        Reinitialize(Width(), Height(), _format, _mips);
    if (!TextureFormats::IsCompressed(_format))
        return;

    std::size_t size = 0;
    // Takes whole levels for as long as the data lasts. DXT1 at 8 x 8 needs 32 bytes, then 8 for
    // each smaller level: 56 bytes give four levels, 40 give two. Unpack has checked the first
    // level, so the count is at least one.
    for (_compressedLevels = 0; _compressedLevels < (_mips ? FullMipCount(Width(), Height()) : 1);
         ++_compressedLevels) {
        const std::size_t level =
            TextureFormats::ByteSize(_format, SideAt(Width(), _compressedLevels), SideAt(Height(), _compressedLevels));
        if (size + level > data.size())
            break;
        size += level;
    }
    // Stored last, since both SetImage and Reinitialize empty `_compressed`.
    _compressed.assign(data.begin(), data.begin() + size);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> file, bool markNonReadable)
{
    std::optional<Image> image = Image::Decode(file);
    if (!image)
        return false;
    // Nothing is touched until the file has decoded. The format is set before SetImage, which
    // builds on it, and Apply follows because SetImage makes the texture readable again.
    _format = image->IsOpaque() ? TextureFormat::RGB24 : TextureFormat::RGBA32;
    SetImage(std::move(*image));
    Apply(markNonReadable);
    return true;
}

Handle<Texture2D> Texture2D::FromPlainPng(std::span<const std::uint8_t> file)
{
    // Read through once, a band at a time, to know that it is sound and whether it is opaque.
    int width = 0, height = 0;
    bool opaque = true;
    const std::optional<bool> read = Image::DecodePngInBands(
        file, BandOfRows,
        [&](int fileWidth, int fileHeight) {
            width = fileWidth;
            height = fileHeight;
        },
        [&](int, const Image& rows) { opaque = opaque && rows.IsOpaque(); });
    // The result is an optional, so this turns away an empty one as well as false.
    if (read != true)
        return {};
    const auto texture = NewThing<Texture2D>(width, height, opaque ? TextureFormat::RGB24 : TextureFormat::RGBA32,
                                             IsForModels(width, height));
    // Must follow the constructor, whose Reinitialize empties `_file`. From here the first bind
    // decodes the file, or an earlier read does so through Snapshot.
    texture->_file.assign(file.begin(), file.end());
    texture->KeepPixelsInTheDriverOnly();
    return texture;
}

void Texture2D::DecodeFileIntoStorage()
{
    // Works on the texture that is bound, so BindStorage binds it first. All levels are allocated
    // at once, as the bands only fill parts of level 0.
    glTexStorage2D(GL_TEXTURE_2D, MipCount(), GL_RGBA8, Width(), Height());
    const std::optional<bool> read = Image::DecodePngInBands(
        std::exchange(_file, {}), BandOfRows, [](int, int) {},
        [&](int above, const Image& rows) {
            // Bands come from the top while row 0 of the texture is the bottom one. At a height of
            // 200, a band of 64 rows with none above goes to row 136, and one of 8 rows with 192
            // above goes to row 0.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, Height() - above - rows.Height, rows.Width, rows.Height, GL_RGBA,
                            GL_UNSIGNED_BYTE, rows.Pixels.data());
        });
    if (read != true)
        Log::Error("The picture \"{}\" could not be read again as it was first drawn", Name());
    // Waits for the last band, since the smaller levels are drawn from the whole of level 0.
    if (HasMips())
        glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture2D::CheckReadable() const
{
    if (!_readable)
        throw StateError("The texture \"{}\" is not readable", Name());
}

Image& Texture2D::ReadableImage()
{
    CheckReadable();
    // Brings the pixels into `_image`, which then stands for the picture: the shared pixels and
    // the file are dropped so that a change made here is not passed over for them. The driver's
    // storage stays, and later changes upload only their rows.
    if (_image.Pixels.empty()) {
        _image = Snapshot();
        _shared = nullptr;
        _file = {};
    }
    return _image;
}

Image Texture2D::Snapshot()
{
    // The order matters: `_image` holds the newest changes, and the driver is asked last because
    // that means drawing the texture and waiting for the result.
    if (!_image.Pixels.empty())
        return _image;
    if (_shared)
        return *_shared;
    if (!_file.empty())
        if (std::optional<Image> decoded = Image::Decode(_file))
            return std::move(*decoded);
    // With neither blocks nor storage nothing was ever put in, so the blank picture is made up:
    // black, and opaque or clear as `_opaque` says.
    if (_compressed.empty() && !_storage.Exists())
        return Image(Width(), Height(), {0, 0, 0, std::uint8_t(_opaque ? 255 : 0)});
    const Handle<RenderTexture> target = NewThing<RenderTexture>(Width(), Height(), 0);
    // Declared before the scope so that it runs after it: the target stops being the active one
    // before it is destroyed.
    const ScopeExit release([&] { DestroyNow(target); });
    const ActiveTargetScope scope(target);
    Graphics::Blit(this, target);
    return Graphics::ReadPixels({0, 0, float(Width()), float(Height())});
}

const Image& Texture2D::Pixels()
{
    return ReadableImage();
}

std::vector<std::uint8_t> Texture2D::EncodeToPng()
{
    CheckReadable();
    // Pixels would leave a copy behind in `_image` until the next bind. Where only the driver or
    // the file has the picture, and it is meant to stay so, a passing Snapshot is encoded instead.
    return HoldsPixels() || !_pixelsInTheDriverOnly ? Pixels().EncodePng() : Snapshot().EncodePng();
}

std::vector<std::uint8_t> Texture2D::EncodeToJpeg(int quality)
{
    CheckReadable();
    return HoldsPixels() || !_pixelsInTheDriverOnly ? Pixels().EncodeJpeg(quality) : Snapshot().EncodeJpeg(quality);
}

Color Texture2D::GetPixel(int x, int y)
{
    return Pixels().At(Wrapped(x, Width(), WrapMode), Wrapped(y, Height(), WrapMode)).ToColor();
}

std::vector<std::uint8_t> Texture2D::GetRawTextureData()
{
    CheckReadable();
    if (!TextureFormats::IsCompressed(_format))
        return TextureFormats::Pack(_format, Pixels());
    // Blocks go back just as they were loaded, smaller levels included. A compressed texture that
    // was never given data yields zero bytes for its largest level.
    return _compressed.empty() ? Bytes(TextureFormats::ByteSize(_format, Width(), Height())) : _compressed;
}

void Texture2D::SetPixel(int x, int y, Color color)
{
    SetPixels(Wrapped(x, Width(), WrapMode), Wrapped(y, Height(), WrapMode), Image(1, 1, Color32::From(color)));
}

void Texture2D::SetPixels(std::span<const Color32> pixels)
{
    Image image(Width(), Height());
    // Too few pixels throw before the texture changes; any beyond width times height are ignored.
    if (pixels.size() < image.Pixels.size())
        throw ArgumentError("{} pixels do not fill a texture of {} x {}", pixels.size(), Width(), Height());
    std::copy_n(pixels.begin(), image.Pixels.size(), image.Pixels.begin());
    SetPixels(0, 0, std::move(image));
}

void Texture2D::SetPixels(int x, int y, Image patch)
{
    CheckReadable();
    if (TextureFormats::IsCompressed(_format))
        throw NotSupportedError("The pixels of the compressed texture \"{}\" cannot be set", Name());
    if (!TextureFormats::HasAlpha(_format))
        MakeOpaque(patch);
    // A patch over the whole texture replaces the picture, which saves reading the old one back
    // from the driver only to cover it.
    if (x == 0 && y == 0 && patch.Width == Width() && patch.Height == Height())
        return SetImage(std::move(patch));

    ReadableImage().Paste(patch, x, y);
    // Can only go from opaque to not: covering the last clear pixel does not make the texture
    // opaque again, as that would take a search of the whole picture.
    _opaque = _opaque && patch.IsOpaque();
    // An empty range means that nothing waits for upload. Otherwise the range grows to span both
    // patches: rows 10 to 15 and then 40 to 50 become 10 to 50, with the rows between sent again.
    // A patch of 5 rows at y = -3 marks rows 0 to 2.
    const bool first = _changedFrom >= _changedTo;
    _changedFrom = std::max(first ? y : std::min(_changedFrom, y), 0);
    _changedTo = std::min(std::max(first ? 0 : _changedTo, y + patch.Height), Height());
    MarkChanged();
}

void Texture2D::Paste(int x, int y, Image patch)
{
    if (TextureFormats::IsCompressed(_format))
        throw NotSupportedError("The pixels of the compressed texture \"{}\" cannot be set", Name());
    // The patch goes to the driver as it is, and glTexSubImage2D refuses a rectangle that reaches
    // outside the texture.
    if (x < 0 || y < 0 || x + patch.Width > Width() || y + patch.Height > Height())
        throw ArgumentError("A patch of {} x {} at ({}, {}) leaves the texture of {} x {}", patch.Width, patch.Height,
                            x, y, Width(), Height());
    if (!TextureFormats::HasAlpha(_format))
        MakeOpaque(patch);
    // The patch is not put into `_image`, which would no longer show the true picture. Since
    // SetPixels throws from here on, waiting patches are newer than the pixels held here and may
    // be laid over them.
    _readable = false;
    _opaque = _opaque && patch.IsOpaque();
    _patches.push_back({x, y, std::move(patch)});
    MarkChanged();
}

void Texture2D::ReadPixels(Rect source, int x, int y)
{
    SetPixels(x, y, Graphics::ReadPixels(source));
}

void Texture2D::Apply(bool makeNoLongerReadable)
{
    // Can only take readability away; Reinitialize gives it back. The pixels themselves are freed
    // in BindStorage, after their upload.
    _readable = _readable && !makeNoLongerReadable;
}

void Texture2D::CopyFrom(Texture2D& source)
{
    _format = source._format;
    _mips = source._mips;
    if (source._compressed.empty())
        return SetImage(source.Snapshot());
    // LoadRawTextureData measures the data by the texture's own size, so the size is set first.
    SetSize(source.Width(), source.Height());
    // Passes a copy because loading empties `_compressed`, which would pull the bytes away if the
    // source were this texture.
    LoadRawTextureData(Bytes(source._compressed));
}

std::string Texture2D::DriverFormat() const
{
    return !_compressed.empty() && Gl::CompressedFormat(_format) != 0 ? EnumName(_format) : "RGBA8";
}

void Texture2D::BindStorage()
{
    // Noted before the storage is bound, since the steps below differ for a first upload and a
    // later one.
    const bool isNew = !_storage.Exists();
    const bool asBlocks = !_compressed.empty() && Gl::CompressedFormat(_format) != 0;
    // A blank texture that is only pasted into, such as a sheet of widgets, is cleared in the driver: its pixels
    // are never kept here, and filling and uploading a large blank picture would hold up the first frame.
    const bool fromFile = isNew && !_file.empty();
    const bool blank = isNew && !asBlocks && _image.Pixels.empty() && !_shared && !fromFile;
    const bool clearedInTheDriver = blank && !_readable;
    // Must run while there is no storage: Snapshot then makes a blank picture, where it would
    // otherwise draw this very texture to read it back.
    if (blank && !clearedInTheDriver)
        _image = Snapshot();
    glBindTexture(GL_TEXTURE_2D, _storage.Get());
    if (isNew)
        ForgetSampling();

    // Blocks go up only once, for they cannot change without Reinitialize, which drops the
    // storage. UploadImage is called on later binds too and returns at once if no row has changed.
    if (fromFile)
        DecodeFileIntoStorage();
    else if (clearedInTheDriver)
        AllocateBlank();
    else if (asBlocks && isNew)
        UploadCompressed();
    else if (!asBlocks)
        UploadImage(isNew);
    // Only after the upload may the pixels go. Shared pixels are merely let go of here; their
    // other owner keeps them.
    if (!_readable || _pixelsInTheDriverOnly) {
        _image = {};
        _shared = nullptr;
    }
    // In the order they were pasted, so that the later of two overlapping patches shows. They
    // reach level 0 only, and the driver makes the other levels because the pixels may no longer
    // be here.
    for (const Patch& patch : _patches)
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.X, patch.Y, patch.Pixels.Width, patch.Pixels.Height, GL_RGBA,
                        GL_UNSIGNED_BYTE, patch.Pixels.Pixels.data());
    if (!_patches.empty() && HasMips())
        glGenerateMipmap(GL_TEXTURE_2D);
    _patches.clear();
}

void Texture2D::AllocateBlank()
{
    _changedFrom = _changedTo = 0;
    glTexStorage2D(GL_TEXTURE_2D, MipCount(), GL_RGBA8, Width(), Height());
    Gl::ClearTexture(_storage.Get(), {0, 0, 0, _opaque ? 1.0f : 0.0f});
    // Skipped while patches wait, as BindStorage makes the levels once they are in.
    if (HasMips() && _patches.empty())
        glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture2D::UploadCompressed()
{
    const std::uint8_t* data = _compressed.data();
    for (int level = 0; level < _compressedLevels; ++level) {
        const int width = SideAt(Width(), level);
        const int height = SideAt(Height(), level);
        // The same measure by which LoadRawTextureData counted the levels, so the pointer stays
        // within `_compressed`.
        const std::size_t size = TextureFormats::ByteSize(_format, width, height);
        glCompressedTexImage2D(GL_TEXTURE_2D, level, Gl::CompressedFormat(_format), width, height, 0, size, data);
        data += size;
    }
    // The data may stop short of 1 x 1. Without this limit OpenGL would expect the missing levels
    // and treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, _compressedLevels - 1);
}

void Texture2D::UploadImage(bool isNew)
{
    // A new texture takes every row, whatever range was noted. The range is emptied before the
    // return below, so that the next change starts a fresh one.
    const int from = isNew ? 0 : _changedFrom;
    const int to = isNew ? Height() : _changedTo;
    _changedFrom = _changedTo = 0;
    if (from >= to)
        return;
    if (isNew)
        glTexStorage2D(GL_TEXTURE_2D, MipCount(), GL_RGBA8, Width(), Height());
    // Starts at the first changed row: in a picture 128 wide, row 10 begins at pixel 1280. The
    // rows lie one after another, so a single call sends them all.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, Width(), to - from, GL_RGBA, GL_UNSIGNED_BYTE,
                    &ShownImage().Pixels.at(std::size_t(from) * Width()));
    if (HasMips())
        UploadMips();
}

void Texture2D::UploadMips()
{
    // A shopper's face is made anew for each one who comes in, inside a frame: the driver's levels would hold that
    // frame up for several milliseconds.
    const bool halvedHere = std::has_single_bit(unsigned(Width())) && std::has_single_bit(unsigned(Height())) &&
                            Width() * Height() <= MostPixelsHalvedHere;
    if (!halvedHere)
        return glGenerateMipmap(GL_TEXTURE_2D);
    // Each level is made from the one before, and all of them anew even if few rows changed. 1024
    // x 256 has just as many pixels as 512 x 512 and is still halved here. The last step halves 1
    // x 1 into itself, which does no harm.
    Image level = Halved(ShownImage());
    for (int index = 1; index < MipCount(); ++index, level = Halved(level))
        glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, level.Width, level.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                        level.Pixels.data());
}

namespace {

// The result of one worker. The file's bytes stay with the picture so that the loader can tell
// whether it was made from the same file.
struct DecodedAhead {
    Bytes File;
    /// Empty for a damaged file.
    std::shared_ptr<const Image> Picture;
    bool Opaque = false;
};

using AheadWork = Ptr<WorkResult<std::shared_ptr<DecodedAhead>>>;

/// By file name. Main thread only: the workers share nothing but their results.
std::map<std::string, AheadWork, std::less<>>& PicturesAhead()
{
    // Made with new and never deleted, so no destructor runs on it while the process tears down
    // its statics.
    static std::map<std::string, AheadWork, std::less<>>& pictures = *new std::map<std::string, AheadWork, std::less<>>;
    return pictures;
}

const FrameHook forgetAhead(FramePhase::End, [] { PicturesAhead().clear(); });
// For a run that shuts down before a frame has ended. A worker still decoding is not left without
// its data, as its task holds a share of it.
const FrameHook forgetAheadAtShutdown(FramePhase::Shutdown, [] { PicturesAhead().clear(); });

/// The picture if a worker has decoded that very file; none to decode it here.
std::shared_ptr<const DecodedAhead> TakeDecodedAhead(const AssetFile& file)
{
    const auto entry = PicturesAhead().find(file.Path);
    if (entry == PicturesAhead().end())
        return nullptr;
    // Taken out of the map before the wait, so that an entry is used once and is gone even if
    // Result throws.
    const AheadWork work = std::move(entry->second);
    PicturesAhead().erase(entry);
    try {
        std::shared_ptr<DecodedAhead> decoded = work->Result();
        // The same path can lead to other bytes by now, so the contents decide. A damaged file has
        // no picture and goes the usual way, which reports it.
        if (decoded->Picture && decoded->File == file.Data)
            return decoded;
    } catch (const std::exception& error) {
        // Decoded again from the file, whose faults are reported as any other's.
        Log::Info("A picture decoded ahead is dropped and decoded again: {}", FullText(error));
    }
    return nullptr;
}

Handle<Texture2D> LoadTexture(const AssetFile& file)
{
    Handle<Texture2D> texture;
    if (const std::shared_ptr<const DecodedAhead> decoded = TakeDecodedAhead(file)) {
        const Image& picture = *decoded->Picture;
        // Shares the worker's pixels rather than copying them, and its finding on opacity spares
        // another search.
        texture = NewThing<Texture2D>(decoded->Picture, decoded->Opaque, IsForModels(picture.Width, picture.Height));
    } else if (PixelsOfPng(file.Data) >= MostPixelsDecodedWhole) {
        // The limit is 2,097,152 pixels, so a PNG of 2048 x 1024 just comes this way. If it gives
        // no texture, the file is decoded whole below.
        texture = Texture2D::FromPlainPng(file.Data);
    }
    if (!texture) {
        std::optional<Image> image = Image::Decode(file.Data);
        if (!image)
            throw FormatError("{} is not a PNG or JPEG picture", file.Path);
        // Asked before the image is moved from in the next line.
        const bool forModels = IsForModels(image->Width, image->Height);
        texture = NewThing<Texture2D>(std::move(*image), forModels);
    }
    // Measured on the texture, as it may have come by any of the three ways above.
    const bool forModels = IsForModels(texture->Width(), texture->Height());
    texture->WrapMode = forModels ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
    texture->AnisoLevel = 4;
    // Hardly any shipped picture is ever read back, and the driver holds a copy of each once it has been drawn.
    texture->KeepPixelsInTheDriverOnly();
    return texture;
}

Handle<SceneThing> LoadAsTexture(const AssetFile& file)
{
    // Asks for the same path as a Texture2D, so that the choices made in LoadTexture hold here
    // too.
    return file.Source.Require<Texture2D>(file.Path);
}

Handle<SceneThing> LoadSprite(const AssetFile& file)
{
    return NewThing<Sprite>(file.Source.Require<Texture2D>(file.Path));
}

// Must stand above the loaders: statics within one file are set up in order, and the table reads
// this list.
const std::vector<std::string> pictureExtensions = {".png", ".jpg", ".jpeg"};
const AssetLoader loaders[] = {
    AssetLoader::For<Texture2D>(pictureExtensions, &LoadTexture),
    AssetLoader::For<Texture>(pictureExtensions, &LoadAsTexture),
    AssetLoader::For<Sprite>(pictureExtensions, &LoadSprite),
};

}

void Texture2D::DecodeAhead(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        // Read here, so that the worker needs nothing of the game's: a process that ends at once, as when it has no
        // window, must not leave it among statics that are being torn down.
        auto decoded = std::make_shared<DecodedAhead>();
        try {
            decoded->File = Resources::ReadFile(file);
        } catch (const std::exception& error) {
            // Its load tells what is wrong.
            Log::Info("A picture is not decoded ahead, for its file does not read: {}", FullText(error));
            continue;
        }
        // A name given twice keeps the later work. The task shares `decoded` with its result, and
        // the main thread looks at the picture only after Result, when the worker is done writing.
        PicturesAhead().insert_or_assign(file, Tasks::Run([decoded] {
                                             if (std::optional<Image> picture = Image::Decode(decoded->File)) {
                                                 decoded->Opaque = picture->IsOpaque();
                                                 decoded->Picture = std::make_shared<const Image>(std::move(*picture));
                                             }
                                             return decoded;
                                         }));
    }
}

DESCRIBE(Texture2D)
{
    Base<Texture>();
}
