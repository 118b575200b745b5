#pragma once

#include "engine/render/BatchRenderer.h"
#include "runtime/Random.h"

enum class ParticleShape { Glow, Sparkle, Confetti };
DESCRIBE_ENUM(ParticleShape, Glow, Sparkle, Confetti)

/// Sparkles, glows and confetti. Particles live in the object's space, so an effect follows its parent and takes
/// its units: metres in the world, points in a panel. Each range is "least, most".
class ParticleSystem : public BatchRenderer {
public:
    bool PlayOnEnable = true;
    bool Loop = false;
    /// For how long it emits, and how often a loop bursts.
    float Duration = 1;
    int Burst = 20;
    /// Particles a second, beside the burst.
    float Rate = 0;
    Vector2 Lifetime{0.6f, 1};
    Vector2 Speed{1, 2};
    Vector2 Size{0.1f, 0.2f};
    /// Degrees a second, either way.
    float Spin = 90;
    /// The box that particles start in.
    Vector3 Area;
    /// How many degrees from +y they may leave; 180 is all round.
    float Spread = 180;
    /// Keeps them in the xy plane, for panels.
    bool Flat = false;
    float Gravity = 0;
    /// The share of its speed that a particle loses in a second, as a rate.
    float Drag = 1.5f;
    /// Each particle takes one at random.
    std::vector<Color> Colors;
    /// Used unless `Picture` is set.
    ParticleShape Shape = ParticleShape::Sparkle;
    Handle<Texture> Picture;
    /// -1 is the material's own.
    int Queue = -1;

    /// Starts emitting from the beginning.
    void Play();
    /// Stops emitting; what is in the air lives on.
    void Stop() { _emitting = false; }
    void ClearParticles() { _particles.clear(); }
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return int(_particles.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Prepare(const Camera& camera) override;

private:
    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        Color Tint;
        float Size;
        float Angle;
        float Spin;
        float Lifetime;
        float Age = 0;
    };

    void OnLateFrame() override;
    void Emit(int count);
    void Advance(float seconds);

    std::vector<Particle> _particles;
    /// Its own, with a fixed seed, so that effects never change what the game draws by lot.
    Random _random{InstanceId()};
    bool _emitting = false;
    float _time = 0;
    float _owed = 0;
};
