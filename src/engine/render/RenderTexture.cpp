#include "engine/render/RenderTexture.h"

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Surface.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

constexpr std::size_t PoolSize = 8;
/// What the targets that wait in the pool may hold between them: the small ones that figures are composed in every
/// frame stay, and a picture's large target goes as soon as it is given back.
constexpr std::size_t PoolBytes = 4 << 20;

Handle<RenderTexture> active;
/// The targets that were given back, the longest unused first.
std::vector<Handle<RenderTexture>> pool;
std::size_t storedBytes = 0;

}

// RGB565 is stored at eight bits a channel: a desktop has the memory, and skin shows every band.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format, int samples)
    : Texture(width, height), _depthBits(depthBits), _format(format), _samples(samples)
{
    WrapMode = TextureWrapMode::Clamp;
    MakeStorage();
}

RenderTexture::~RenderTexture()
{
    ReleaseStorage();
}

void RenderTexture::MakeStorage()
{
    _surface =
        std::make_unique<Surface>(Width(), Height(), _format != RenderTextureFormat::RGB565, _depthBits > 0, _samples);
    if (_drawsAside) {
        _surface->ClearAlwaysWhole();
        _surface->SoftenAlwaysWhole();
    } else
        storedBytes += HeldBytes();
}

void RenderTexture::ReleaseStorage()
{
    if (!_surface)
        return;
    _surface.reset();
    if (!_drawsAside)
        storedBytes -= HeldBytes();
    // A new texture in the driver has none of the old one's sampling, and what it shows is no longer what was drawn.
    ForgetSampling();
    _drawnKey.reset();
    _serial = Fingerprint::NewSerial();
    _squaresAt.reset();
}

std::size_t RenderTexture::StoredBytes()
{
    return storedBytes;
}

Surface& RenderTexture::GetSurface()
{
    if (!_surface)
        MakeStorage();
    return *_surface;
}

Handle<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format,
                                                  int samples)
{
    const auto match = std::ranges::find_if(pool, [&](const Handle<RenderTexture>& target) {
        return target && !target->IsDoomed() && target->Width() == width && target->Height() == height &&
               target->_depthBits == depthBits && target->_format == format && target->_samples == samples;
    });
    if (match == pool.end())
        return NewThing<RenderTexture>(width, height, depthBits, format, samples);
    const Handle<RenderTexture> target = *match;
    pool.erase(match);
    return target;
}

void RenderTexture::ReleaseTemporary(Handle<RenderTexture> target)
{
    if (!target || std::ranges::find(pool, target) != pool.end())
        return;
    if (active == target)
        active = nullptr;
    pool.push_back(target);
    const auto held = [] {
        std::size_t bytes = 0;
        for (const Handle<RenderTexture>& each : pool)
            bytes += each ? each->HeldBytes() : 0;
        return bytes;
    };
    while (pool.size() > PoolSize || held() > PoolBytes) {
        DestroyNow(pool.front());
        pool.erase(pool.begin());
    }
}

Handle<RenderTexture> RenderTexture::Active()
{
    return active.Get();
}

void RenderTexture::SetActive(Handle<RenderTexture> target)
{
    active = target;
}

bool RenderTexture::NoteDrawing(std::optional<std::uint64_t> key)
{
    const bool same = key && key == _drawnKey;
    _drawnKey = key;
    if (!same)
        _serial = key ? *key : Fingerprint::NewSerial();
    return same;
}

void RenderTexture::NoteResolved(bool covered)
{
    const Surface& surface = GetSurface();
    const std::optional<std::span<const unsigned char>> changed = surface.ChangedSquares();
    // Only the squares that this drawing changed from the picture of the one before it take its serial, and only
    // when the serials stand for that picture.
    const bool follows = covered && changed && _squaresAt && *_squaresAt + 1 == surface.Resolves() &&
                         changed->size() == _squareSerials.size();
    if (follows) {
        for (std::size_t square = 0; square < changed->size(); ++square)
            if ((*changed)[square])
                _squareSerials[square] = _serial;
    } else {
        const auto squares = [](int pixels) {
            return std::size_t((pixels + Surface::SquareSide - 1) / Surface::SquareSide);
        };
        _squareSerials.assign(squares(Width()) * squares(Height()), _serial);
    }
    _squaresOf = _serial;
    _squaresAt = surface.Resolves();
}

std::optional<std::span<const std::uint64_t>> RenderTexture::SquareSerials() const
{
    if (!_surface || !_squaresAt || _squaresOf != _serial)
        return std::nullopt;
    return std::span<const std::uint64_t>(_squareSerials);
}

void RenderTexture::DrawAside(bool on)
{
    if (std::exchange(_drawsAside, on) == on)
        return;
    if (!_aside)
        _aside = std::make_unique<Noted>();
    Swap(*_aside);
    // Another texture of the driver, with none of the other's sampling.
    ForgetSampling();
    // Where its own picture was drawn in motion, left sharp, so is the one aside.
    if (on && _aside->Drawn)
        GetSurface().FollowMotion(*_aside->Drawn);
}

void RenderTexture::Swap(Noted& other)
{
    std::swap(_surface, other.Drawn);
    std::swap(_serial, other.Serial);
    std::swap(_drawnKey, other.DrawnKey);
    std::swap(_squareSerials, other.SquareSerials);
    std::swap(_squaresOf, other.SquaresOf);
    std::swap(_squaresAt, other.SquaresAt);
}

void RenderTexture::BindStorage()
{
    glBindTexture(GL_TEXTURE_2D, GetSurface().ColorTexture());
}

DESCRIBE(RenderTexture)
{
    Base<Texture>();
}
