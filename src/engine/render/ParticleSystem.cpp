/*
 * Simulates particles on the CPU and turns them into quads that face the camera. Each late frame
 * moves and ages the living ones before it emits, so what it adds keeps age zero until the next
 * frame. Stopping ends only the emission: the quads go on being built from the shared list until
 * the last particle has outlived its time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr int MostParticles = 1000;

/// `point` runs from 0 in the middle to 1 at the edge.
float Coverage(ParticleShape shape, Vector2 point)
{
    const float glow = Math::Clamp01(1 - point.Magnitude());
    switch (shape) {
    case ParticleShape::Glow: return glow * glow * (3 - 2 * glow);
    // A four-pointed star, solid where the two roots add up to less than 1, plus a soft glow. At
    // (0.25, 0.25) they add up to exactly 1, which leaves 0.3 and the squared glow. The roots need
    // coordinates of 0 or more, which PictureOf ensures with abs.
    case ParticleShape::Sparkle: return (1 - std::sqrt(point.X) - std::sqrt(point.Y)) * 8 + 0.3f + glow * glow;
    // A rectangle whose edge rises from 0 to 1 within 0.05, about 1.6 pixels of the 64.
    case ParticleShape::Confetti: return std::min(0.9f - point.X, 0.5f - point.Y) * 20;
    }
    return 0;
}

Handle<Texture> PictureOf(ParticleShape shape)
{
    constexpr int side = 64;
    // Drawn once for each shape and shared by all systems; the array needs a place for every value
    // of ParticleShape.
    static std::array<Handle<Texture>, 3> pictures;
    Handle<Texture>& picture = pictures.at(int(shape));
    if (picture)
        return picture;
    Image image(side, side);
    const auto fromMiddle = [](int pixel) { return std::abs((pixel + 0.5f) * 2 / side - 1); };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.At(x, y) = Color32::From(Color::White.WithAlpha(Coverage(shape, {fromMiddle(x), fromMiddle(y)})));
    picture = NewThing<Texture2D>(std::move(image), true);
    picture->WrapMode = TextureWrapMode::Clamp;
    return picture;
}

}

void ParticleSystem::Play()
{
    _emitting = true;
    _time = _owed = 0;
    Emit(Burst);
}

void ParticleSystem::OnEnable()
{
    BatchRenderer::OnEnable();
    if (PlayOnEnable)
        Play();
}

void ParticleSystem::OnDisable()
{
    BatchRenderer::OnDisable();
    Stop();
    ClearParticles();
}

void ParticleSystem::OnLateFrame()
{
    Advance(Time::Delta());
    if (!_emitting)
        return;
    // The fraction is carried over, so low rates still emit: at 30 a second and frames of 0.02 s,
    // 0.6 emits none, then 1.2 emits one and leaves 0.2.
    _owed += Rate * Time::Delta();
    Emit(Truncate(_owed));
    _owed -= std::floor(_owed);
    _time += Time::Delta();
    if (_time < Duration)
        return;
    _time = 0;
    Loop ? Emit(Burst) : Stop();
}

void ParticleSystem::Emit(int count)
{
    const auto within = [&](Vector2 range) { return _random.Range(range.X, range.Y); };
    const auto around = [&](float reach) { return _random.Range(-reach, reach); };
    for (; count > 0 && ParticleCount() < MostParticles; --count) {
        const Vector3 direction = Quaternion::Euler(0, Flat ? 0 : around(180), around(Spread)) * Vector3::Up;
        // Lifetime stays at 0.01 or more because Prepare divides by it. Without spin the picture
        // starts upright.
        _particles.push_back({
            .Position = Vector3{around(Area.X), around(Area.Y), around(Area.Z)} / 2,
            .Velocity = direction * within(Speed),
            .Tint = Colors.empty() ? Color::White : _random.Pick(Colors),
            .Size = within(Size),
            .Angle = Spin == 0 ? 0 : around(180),
            .Spin = around(Spin),
            .Lifetime = std::max(within(Lifetime), 0.01f),
        });
    }
}

void ParticleSystem::Advance(float seconds)
{
    // The exponential makes the loss independent of the frame rate: two steps of 0.1 s keep as
    // much speed as one of 0.2 s.
    const float keptSpeed = std::exp(-Drag * seconds);
    for (Particle& particle : _particles) {
        particle.Velocity = particle.Velocity * keptSpeed + Vector3::Down * Gravity * seconds;
        particle.Position += particle.Velocity * seconds;
        particle.Angle += particle.Spin * seconds;
        particle.Age += seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
}

void ParticleSystem::Prepare(const Camera& camera)
{
    Clear();
    if (_particles.empty())
        return;
    BeginBatch({.MainTexture = Picture ? Picture : PictureOf(Shape), .Queue = Queue});
    // Positions are in the object's space, so the camera's rotation is brought into it too.
    const Quaternion facing = GetTransform()->Rotation().Inverse() * camera.GetTransform()->Rotation();
    for (const Particle& particle : _particles) {
        const float progress = particle.Age / particle.Lifetime;
        // Grows from 0.3 of its size to all of it in the first 15% of its life; the tint below
        // fades over the last 40%.
        const float swell = Math::SmoothStep(0.3f, 1, progress / 0.15f);
        const Color32 tint =
            Color32::From(particle.Tint.WithAlpha(particle.Tint.A * Math::SmoothStep(0, 1, (1 - progress) / 0.4f)));
        const Quaternion turn = facing * Quaternion::AngleAxis(particle.Angle, Vector3::Forward);
        const auto corner = [&](Vector2 uv) {
            return BatchVertex{particle.Position + turn * Vector3::From(uv - Vector2::One / 2) * particle.Size * swell,
                               uv, tint};
        };
        AddQuads(std::array{corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})});
    }
}

DESCRIBE(ParticleSystem)
{
    Base<BatchRenderer>();
    FIELDS(PlayOnEnable, Loop, Duration, Burst, Rate, Lifetime, Speed, Size, Spin, Area, Spread, Flat, Gravity, Drag,
           Colors, Shape, Picture, Queue);
    METHODS(Play, Stop);
}
