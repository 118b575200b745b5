#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFormat.h"
#include "engine/render/gl/GlName.h"

#include <memory>

/// A picture that can be drawn. It starts transparent. Changes show from the next draw on, with or without Apply;
/// nothing reaches the driver before then, so a texture that is never drawn needs no OpenGL.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mips = false);
    /// RGB24 when the image is opaque, else RGBA32.
    explicit Texture2D(Image image, bool mips = false);
    /// Draws pixels that others keep as well, such as a decoder's, and copies them only to be read or changed here.
    /// `opaque` says what the image is, so that it need not be looked through again.
    Texture2D(std::shared_ptr<const Image> image, bool opaque, bool mips = false);

    /// A plain PNG that keeps its file, not its pixels, until it is first drawn, and is then decoded straight into
    /// the driver a band at a time: its pixels are never held here whole. None for another kind of file or a damaged
    /// one. It is readable, as a picture whose pixels only the driver holds.
    static Handle<Texture2D> FromPlainPng(std::span<const std::uint8_t> file);
    /// Starts decoding shipped pictures, by their exact file names ("Icons/coin.png"), on a worker, so that loading
    /// one later waits only for what is left of that. Meant for what the first frame shows: the end of a frame lets go
    /// of those that nothing loaded by then. A file that differs from the one read ahead is decoded afresh.
    static void DecodeAhead(const std::vector<std::string>& files);

    TextureFormat Format() const { return _format; }
    int MipCount() const;
    bool IsReadable() const { return _readable; }
    bool IsOpaque() const override;

    /// Takes the largest level first; surplus bytes are accepted. Too few, or an unsupported format, throw.
    void LoadRawTextureData(std::span<const std::uint8_t> data);
    /// Decodes a PNG or JPEG file, taking its size and format. On failure the texture stays as it was.
    [[nodiscard]] bool LoadImage(std::span<const std::uint8_t> file, bool markNonReadable = false);
    /// Clears the texture to another size and format.
    void Reinitialize(int width, int height, TextureFormat format, bool mips);

    /// Everything from here to ReadPixels throws on a texture that is not readable.
    const Image& Pixels();
    /// Coordinates outside follow the wrap mode.
    Color GetPixel(int x, int y);
    std::vector<std::uint8_t> GetRawTextureData();
    /// A picture that only the driver holds is read from there for the file alone, and not kept here after.
    std::vector<std::uint8_t> EncodeToPng();
    std::vector<std::uint8_t> EncodeToJpeg(int quality = 75);
    void SetPixel(int x, int y, Color color);
    /// The whole picture.
    void SetPixels(std::span<const Color32> pixels);
    /// Pastes a patch at (x, y); only the rows it touches are uploaded again.
    void SetPixels(int x, int y, Image patch);
    /// For a picture that is only ever added to, such as a sheet of glyphs: pastes a patch inside the texture without
    /// keeping its pixels here, which the driver holds anyway. The texture is no longer readable.
    void Paste(int x, int y, Image patch);
    /// Pastes a rectangle of the active render target, or of the screen, at (x, y).
    void ReadPixels(Rect source, int x = 0, int y = 0);

    /// A texture that is no longer readable frees its pixels once the driver has them.
    void Apply(bool makeNoLongerReadable = false);
    /// For a picture that is seldom or never read, such as one from a file: it stays readable, but its pixels are
    /// freed once the driver has them, and reading or changing them asks the driver for them again.
    void KeepPixelsInTheDriverOnly() { _pixelsInTheDriverOnly = true; }
    /// Whether pixels are held here, its own or shared, beside the driver's copy.
    bool HoldsPixels() const { return !_image.Pixels.empty() || _shared; }
    /// Takes the size, format and pixels of another texture, readable or not.
    void CopyFrom(Texture2D& source);

protected:
    void BindStorage() override;
    bool HasMips() const override { return MipCount() > 1; }
    std::string DriverFormat() const override;

private:
    Image& ReadableImage();
    Image Snapshot();
    void SetImage(Image image);
    void CheckReadable() const;
    void AllocateBlank();
    void UploadCompressed();
    void UploadImage(bool isNew);
    void UploadMips();
    void DecodeFileIntoStorage();
    /// The pixels that are shown: its own or those shared.
    const Image& ShownImage() const { return _image.Pixels.empty() && _shared ? *_shared : _image; }

    TextureFormat _format;
    bool _mips;
    bool _readable = true;
    bool _pixelsInTheDriverOnly = false;
    bool _opaque = false;
    Image _image;
    /// Pixels shared with another owner, shown while `_image` is empty.
    std::shared_ptr<const Image> _shared;
    std::vector<std::uint8_t> _compressed;
    /// The PNG that a picture from FromPlainPng is decoded from as it is first drawn, until then.
    std::vector<std::uint8_t> _file;
    int _compressedLevels = 0;
    GlTexture _storage;
    struct Patch {
        int X;
        int Y;
        Image Pixels;
    };
    /// Pasted and not yet uploaded.
    std::vector<Patch> _patches;
    int _changedFrom = 0;
    int _changedTo = 0;
};
