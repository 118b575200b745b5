#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

class Surface;

enum class RenderTextureFormat { ARGB32, RGB565, Default };

/// A texture that cameras and blits draw into. What is drawn can be sampled or read back at once.
class RenderTexture : public Texture {
public:
    /// `depthBits` is 0 for no depth buffer. `samples` is cut to what the driver allows.
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::Default,
                  int samples = 1);
    ~RenderTexture() override;

    /// A pooled target with undefined contents, to be given back with ReleaseTemporary.
    static Handle<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                              RenderTextureFormat format = RenderTextureFormat::Default,
                                              int samples = 1);
    static void ReleaseTemporary(Handle<RenderTexture> target);

    /// What Graphics::Clear and read-backs work on; none is the screen. See also ActiveTargetScope.
    static Handle<RenderTexture> Active();
    static void SetActive(Handle<RenderTexture> target);

    RenderTextureFormat Format() const { return _format; }
    /// About what its pictures and depths take in the driver, four bytes a pixel each.
    std::size_t HeldBytes() const
    {
        return std::size_t(Width()) * Height() * 4 * (1 + (_depthBits > 0 ? 1 : 0) + (_samples > 1 ? 1 : 0));
    }
    bool IsOpaque() const override { return _format == RenderTextureFormat::RGB565; }
    /// Changes with every drawing into it, but for a camera that covers it with the same drawing again.
    std::uint64_t ContentSerial() const override { return _serial; }

    /// Lets go of the pictures and depths until something draws into it or samples it again, when they come back
    /// blank. The target stays the same to whoever holds it.
    void ReleaseStorage();
    bool HoldsStorage() const { return _surface != nullptr; }
    /// What the render textures that hold their pictures hold between them, as HeldBytes counts it.
    static std::size_t StoredBytes();

    /// For the renderer.
    Surface& GetSurface();
    /// For the renderer, before anything is drawn into it: what a camera that covers it draws, as its DrawingKey
    /// tells it, and none for any other drawing. Says whether its pixels stay as they are, as when the same camera
    /// draws the same again; else they count as changed.
    bool NoteDrawing(std::optional<std::uint64_t> key);
    /// For the renderer: what a camera that covers it is about to draw into it, so that the draws that show it can be
    /// told apart before it is drawn.
    void ExpectDrawing(std::uint64_t key) { _serial = key; }
    /// For the renderer, once a camera that drew into it has resolved its picture; `covered` when the camera covered
    /// it.
    void NoteResolved(bool covered);
    /// A serial for each square of Surface::SquareSide pixels of its picture, by rows from the lowest: while a
    /// square's stays the same, so do its pixels. None while they are not known, as after any drawing into it but a
    /// camera's that covered it and whose softening found where it changed the picture.
    std::optional<std::span<const std::uint64_t>> SquareSerials() const;
    /// While on, as for a frame drawn a second time whole to be compared with the first: drawing into it and sampling
    /// it go to a picture of its own, cleared and softened whole whenever it is drawn, and what is noted of drawing
    /// into it is kept apart too. Off, the texture is its own picture again, as the drawing before left it. The
    /// picture aside is kept for the next time, as the other is from frame to frame, so that the two follow the same
    /// drawings.
    void DrawAside(bool on);

protected:
    void BindStorage() override;
    std::string DriverFormat() const override { return _format == RenderTextureFormat::RGB565 ? "RGB8" : "RGBA8"; }

private:
    void MakeStorage();
    /// What DrawAside puts aside.
    struct Noted {
        std::unique_ptr<Surface> Drawn;
        std::uint64_t Serial = Fingerprint::NewSerial();
        std::optional<std::uint64_t> DrawnKey;
        std::vector<std::uint64_t> SquareSerials;
        std::uint64_t SquaresOf = 0;
        std::optional<unsigned> SquaresAt;
    };
    void Swap(Noted& other);

    int _depthBits;
    RenderTextureFormat _format;
    int _samples;
    std::unique_ptr<Surface> _surface;
    std::uint64_t _serial = Fingerprint::NewSerial();
    std::optional<std::uint64_t> _drawnKey;
    /// See SquareSerials: the serial of each square, the picture's that they stand for, and the surface's count of
    /// resolves when they were noted.
    std::vector<std::uint64_t> _squareSerials;
    std::uint64_t _squaresOf = 0;
    std::optional<unsigned> _squaresAt;
    bool _drawsAside = false;
    std::unique_ptr<Noted> _aside;
};

/// Makes a target active, and the previous one again when the scope ends.
class ActiveTargetScope {
public:
    explicit ActiveTargetScope(Handle<RenderTexture> target) : _previous(RenderTexture::Active())
    {
        RenderTexture::SetActive(target);
    }
    ActiveTargetScope(const ActiveTargetScope&) = delete;
    ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;
    ~ActiveTargetScope() { RenderTexture::SetActive(_previous); }

private:
    Handle<RenderTexture> _previous;
};
