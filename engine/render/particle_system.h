#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"

namespace engine {

// A value picked at each particle's birth: constant when min == max, else uniform between.
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}  // NOLINT: a constant is a range
    FloatRange(float min_, float max_) : min(min_), max(max_) {}
    float pick(Random& random) const { return min == max ? min : random.range(min, max); }
};

struct ColorRange {
    Color min, max;
    ColorRange() = default;
    ColorRange(Color constant) : min(constant), max(constant) {}  // NOLINT: a constant is a range
    ColorRange(Color min_, Color max_) : min(min_), max(max_) {}
    Color pick(Random& random) const { return min == max ? min : lerp(min, max, random.value()); }
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 1;
};

enum class EmitterShape {
    Sphere,  // from inside a sphere of `shapeRadius`, outwards
    Cone,    // from a disc of `shapeRadius`, within `coneAngle` of the local up axis
    Box,     // from inside `boxSize`, along the local up axis
};

enum class SimulationSpace { Local, World };

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
};

// CPU particles drawn as camera-facing billboards. Particles are preallocated (maxParticles)
// when playing starts; emission beyond that is dropped.
class ParticleSystem : public Component {
    SUNNY_COMPONENT(ParticleSystem)
  public:
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    bool playOnEnable = true;  // restarts from the beginning each time it is switched on
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    ColorRange startColor{Color::white()};
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    float emissionRate = 10;    // particles per second
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 1;
    float coneAngle = 25;  // degrees
    Vec3 boxSize{1, 1, 1};
    // Over each particle's life, linear from start to end (multiplying its start values).
    bool sizeOverLifetime = false;
    float sizeAtStart = 1, sizeAtEnd = 0;
    bool colorOverLifetime = false;
    Color colorAtStart = Color::white(), colorAtEnd = Color::white().withAlpha(0);
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::shared_ptr<const Sprite> sprite;  // null draws plain squares
    int sortingOrder = 0;

    // Starts a cycle from the beginning unless already playing.
    void play();
    // Stops emitting; the living particles play out.
    void stop();
    void clear();
    // Emitting, or a finished single cycle whose particles still live; false after stop().
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return static_cast<int>(m_alive); }
    const Particle& particle(int index) const { return m_particles[index]; }
    Vec3 particleWorldPosition(int index) const;
    float particleSize(int index) const;
    Color particleColor(int index) const;
    // Advances the simulation; called every frame with the game delta.
    void simulate(float deltaSeconds);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override { simulate(runtime().time().deltaTime); }

  private:
    void emit(int count);
    void emitOne(Random& random);
    void fireBursts(float from, float to);
    void advanceParticles(float dt);

    std::vector<Particle> m_particles;
    size_t m_alive = 0;
    bool m_playing = false;
    bool m_emitting = false;
    float m_cycleTime = 0;
    float m_emitCarry = 0;
};

}  // namespace engine
