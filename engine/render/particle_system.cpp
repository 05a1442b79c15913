/*
 * Simulates particles on the CPU in an array sized by play(), where the first m_alive entries are
 * the living ones and the rest are free slots. Each simulate() first ages and moves the living,
 * then walks the emission cycle, so newborns stay at age 0 and at their birth position until the
 * next call. Emission adds at the end of the living range and death fills the gap from that end,
 * so no allocation happens while playing. The tables at the bottom register the component's fields
 * and their limits.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/render/renderer.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// A uniform height z with a uniform angle spreads directions evenly over the sphere, without
// crowding at the poles. The max() keeps rounding from passing a negative number to sqrt.
Vec3 randomUnitVector(Random& random) {
    float z = random.range(-1.0f, 1.0f);
    float phi = random.range(0.0f, 2 * kPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

// The array is resized only here, so a maxParticles changed during emission waits for the next
// start. Particles still alive from an earlier run are kept, up to the new capacity.
void ParticleSystem::play() {
    if (m_emitting) return;
    size_t capacity = static_cast<size_t>(std::max(0, maxParticles));
    if (m_particles.size() != capacity) {
        m_particles.resize(capacity);
        m_alive = std::min(m_alive, capacity);
    }
    m_cycleTime = 0;
    m_emitCarry = 0;
    m_emitting = true;
    m_playing = true;
}

void ParticleSystem::stop() {
    m_emitting = false;
    m_playing = false;
}

void ParticleSystem::clear() {
    m_alive = 0;
}

void ParticleSystem::onEnable() {
    runtime().service<Renderer>().add(*this);
    if (playOnEnable) {
        // play() returns at once while emitting, so stop() has to come first for a true restart.
        stop();
        clear();
        play();
    }
}

void ParticleSystem::onDisable() {
    runtime().service<Renderer>().remove(*this);
    stop();
    clear();
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    advanceParticles(dt);
    if (m_emitting) {
        float from = m_cycleTime, to = m_cycleTime + dt;
        // Splits the frame at each cycle end. With duration 5, cycle time 4.9 and a step of 0.3,
        // it covers 4.9 to 5, then 0 to 0.2, and a burst at 0 fires in the second part.
        while (true) {
            float end = std::min(to, duration);
            fireBursts(from, end);
            // Carries fractions between frames: at 10 per second and 0.016 s steps, the seventh
            // frame reaches 1.12, emits one and keeps 0.12. The max() covers a duration lowered
            // below the current cycle time.
            m_emitCarry += emissionRate * std::max(0.0f, end - from);
            int due = static_cast<int>(m_emitCarry);
            m_emitCarry -= static_cast<float>(due);
            emit(due);
            if (to < duration) {
                m_cycleTime = to;
                break;
            }
            // A duration of zero must end here even when looping, since subtracting it would never
            // shrink `to` and the loop would not finish.
            if (!looping || duration <= 0) {
                m_cycleTime = std::max(0.0f, duration);
                m_emitting = false;
                break;
            }
            from = 0;
            to -= duration;
        }
    }
    if (!m_emitting && m_alive == 0) m_playing = false;
}

// The caller caps `to` at duration, so a burst timed at or after the cycle's end does not fire.
void ParticleSystem::fireBursts(float from, float to) {
    // Half-open [from, to) so a burst at 0 fires on the first frame of every cycle, once.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) emit(b.count);
}

// Particles that find the array full are dropped for good; simulate() has already taken them off
// the carry.
void ParticleSystem::emit(int count) {
    Random& rng = random();
    for (int i = 0; i < count && m_alive < m_particles.size(); ++i) emitOne(rng);
}

// The caller must have checked that a free slot remains.
void ParticleSystem::emitOne(Random& rng) {
    Vec3 position, direction{0, 1, 0};
    switch (shape) {
        case EmitterShape::Sphere:
            direction = randomUnitVector(rng);
            // The cube root fills the volume evenly: half of all particles must lie beyond 0.794
            // of the radius, because that inner ball holds half the volume.
            position = direction * (shapeRadius * std::cbrt(rng.value()));
            break;
        case EmitterShape::Cone: {
            // Particles nearer the rim lean out further, so the spray opens like a cone.
            float radial = std::sqrt(rng.value());
            float phi = rng.range(0.0f, 2 * kPi);
            // With coneAngle 25, a particle halfway to the rim tilts 12.5 degrees. At radius 0 all
            // start at one point, so the tilt takes its own random number.
            float tilt = coneAngle * kDegToRad * (shapeRadius > 0 ? radial : rng.value());
            position = Vec3{std::cos(phi), 0, std::sin(phi)} * (shapeRadius * radial);
            direction = {std::sin(tilt) * std::cos(phi), std::cos(tilt), std::sin(tilt) * std::sin(phi)};
            break;
        }
        case EmitterShape::Box:
            position = {rng.range(-0.5f, 0.5f) * boxSize.x, rng.range(-0.5f, 0.5f) * boxSize.y,
                        rng.range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    Particle& p = m_particles[m_alive++];
    Vec3 velocity = direction * startSpeed.pick(rng);
    // World particles are converted once, at birth, so moving the emitter later leaves them where
    // they are.
    if (simulationSpace == SimulationSpace::World) {
        position = transform().transformPoint(position);
        velocity = transform().transformDirection(velocity);
    }
    p.position = position;
    p.velocity = velocity;
    p.age = 0;
    // The lower bound keeps age / lifetime finite in particleSize() and particleColor().
    p.lifetime = std::max(1e-4f, startLifetime.pick(rng));
    p.startSize = startSize.pick(rng);
    p.startColor = startColor.pick(rng);
}

void ParticleSystem::advanceParticles(float dt) {
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    // Local particles store velocity in the emitter's axes, so world-down is turned into those
    // axes to keep them falling downwards when the emitter is rotated.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
        gravity = transform().inverseTransformDirection(gravity);
    for (size_t i = 0; i < m_alive;) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap and `i` stays put, so that one is aged next
            // rather than skipped. This changes the order of the particles.
            p = m_particles[--m_alive];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

Vec3 ParticleSystem::particleWorldPosition(int index) const {
    const Vec3& p = m_particles[index].position;
    return simulationSpace == SimulationSpace::World ? p : transform().transformPoint(p);
}

float ParticleSystem::particleSize(int index) const {
    const Particle& p = m_particles[index];
    if (!sizeOverLifetime) return p.startSize;
    // Start size 2, scaled from 1 to 0, gives 2 * (1 - 0.25) = 1.5 at a quarter of the life.
    return p.startSize * (sizeAtStart + (sizeAtEnd - sizeAtStart) * (p.age / p.lifetime));
}

Color ParticleSystem::particleColor(int index) const {
    const Particle& p = m_particles[index];
    if (!colorOverLifetime) return p.startColor;
    return p.startColor * lerp(colorAtStart, colorAtEnd, p.age / p.lifetime);
}

}  // namespace engine

namespace engine {
namespace {
// Particles are preallocated; a few thousand already fill a phone's screen.
constexpr double kMaxParticleCount = 10000;
// These constants exist for their initialisers, which do the registering during static
// initialisation.
const bool kParticleEnums =
    registerEnum<EmitterShape>(
        {{"Sphere", EmitterShape::Sphere}, {"Cone", EmitterShape::Cone}, {"Box", EmitterShape::Box}}) &&
    registerEnum<SimulationSpace>({{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
const auto kFloatRange =
    registerStruct<FloatRange>("FloatRange").field("min", &FloatRange::min).field("max", &FloatRange::max);
const auto kColorRange =
    registerStruct<ColorRange>("ColorRange").field("min", &ColorRange::min).field("max", &ColorRange::max);
const auto kBurst = registerStruct<ParticleBurst>("ParticleBurst")
                        .field("time", &ParticleBurst::time)
                        .field("count", &ParticleBurst::count, FieldLimit::between(0, kMaxParticleCount));
const auto kParticleSystemFields =
    registerComponent<ParticleSystem>()
        .field("duration", &ParticleSystem::duration, FieldLimit::atLeast(0))
        .field("looping", &ParticleSystem::looping)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("emissionRate", &ParticleSystem::emissionRate, FieldLimit::between(0, kMaxParticleCount))
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("sizeAtStart", &ParticleSystem::sizeAtStart)
        .field("sizeAtEnd", &ParticleSystem::sizeAtEnd)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("colorAtStart", &ParticleSystem::colorAtStart)
        .field("colorAtEnd", &ParticleSystem::colorAtEnd)
        .field("maxParticles", &ParticleSystem::maxParticles, FieldLimit::between(0, kMaxParticleCount))
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("sprite", &ParticleSystem::sprite)
        .field("sortingOrder", &ParticleSystem::sortingOrder);
}  // namespace
}  // namespace engine
