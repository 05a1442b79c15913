/*
 * Runs particle systems inside a Runtime and checks the counts, positions, sizes and colours they
 * report. make() adds a system to a live object, where it starts playing without a call to play();
 * a test then sets its fields and steps time, since emission happens during the steps. Long
 * lifetimes are used wherever a count should mean everything emitted so far. Random values come
 * from one engine-wide generator, which is seeded before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/particle_system.h"

using namespace engine;

namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    // The generator outlives the fixture, so without a fixed seed the values drawn would depend on
    // the tests that ran before.
    void SetUp() override { engine::random().setSeed(1234); }

    // A system that only emits what the test asks for.
    ParticleSystem& make(float lifetime = 1, float duration = 5, bool looping = true) {
        auto& ps = rt.createObject("Sparkles").addComponent<ParticleSystem>();
        ps.emissionRate = 0;
        ps.startLifetime = lifetime;
        ps.duration = duration;
        ps.looping = looping;
        return ps;
    }
    Runtime rt;
};

TEST_F(ParticlesTest, BurstsFireOncePerCycleAtTheirTime) {
    auto& ps = make(/*lifetime*/ 10, /*duration*/ 1);
    // Each burst is a time within the cycle and a count. The clock stands near 0, 0.25, 0.75 and
    // 1.25 at the four checks, giving 5, still 5, 5 + 3 = 8, and 8 + 5 = 13 when the first burst
    // repeats.
    ps.bursts = {{0, 5}, {0.5f, 3}};
    rt.stepFrames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    rt.stepSeconds(0.25);
    EXPECT_EQ(ps.particleCount(), 5);
    rt.stepSeconds(0.5);
    EXPECT_EQ(ps.particleCount(), 8);
    rt.stepSeconds(0.5);  // into the second cycle
    EXPECT_EQ(ps.particleCount(), 13);
}

TEST_F(ParticlesTest, EmissionRateEmitsItsCountOverTime) {
    auto& ps = make(/*lifetime*/ 10);
    ps.emissionRate = 30;
    rt.stepSeconds(1.0);
    // One particle of slack allows for the last one falling just before or after the final frame.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST_F(ParticlesTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    auto& ps = make(/*lifetime*/ 0.5f);
    ps.bursts = {{0, 4}};
    rt.stepSeconds(0.4);
    EXPECT_EQ(ps.particleCount(), 4);
    rt.stepSeconds(0.2);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticlesTest, LoopingKeepsPlayingAndOnceStopsAfterItsParticles) {
    struct Case {
        bool looping;
        int countAfterThreeCycles;
        bool playingAfterThreeCycles;
    };
    for (Case c : {Case{true, 2, true}, Case{false, 0, false}}) {
        SCOPED_TRACE(c.looping ? "looping" : "once");
        auto& ps = make(/*lifetime*/ 0.3f, /*duration*/ 1, c.looping);
        ps.bursts = {{0, 2}};
        // When looping, bursts fire at 0, 1, 2 and 3 seconds, and with a lifetime of 0.3 only the
        // two from second 3 are alive at 3.05. The other system has fired once and its particles
        // are long gone, so it no longer counts as playing.
        rt.stepSeconds(3.05);
        EXPECT_EQ(ps.particleCount(), c.countAfterThreeCycles);
        EXPECT_EQ(ps.isPlaying(), c.playingAfterThreeCycles);
        ps.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(ParticlesTest, SwitchingOnAgainRestartsFromTheBeginning) {
    auto& ps = make(/*lifetime*/ 10, /*duration*/ 1, /*looping*/ false);
    ps.bursts = {{0, 6}};
    rt.stepSeconds(2);
    // Emission ends with the one-second cycle, although the particles live for ten.
    EXPECT_FALSE(ps.isEmitting());
    ps.setEnabled(false);
    // Disabling removes the live particles at once, so the six counted below can only come from a
    // fresh cycle.
    EXPECT_EQ(ps.particleCount(), 0);
    ps.setEnabled(true);
    rt.stepFrames(1);
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticlesTest, MaxParticlesCapsEmission) {
    auto& ps = make(/*lifetime*/ 10);
    ps.maxParticles = 7;
    ps.setEnabled(false);  // capacity is taken when playing starts
    ps.setEnabled(true);
    ps.bursts = {{0, 50}};
    rt.stepFrames(1);
    EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticlesTest, StopEndsEmissionButLetsParticlesLiveAndClearRemovesThem) {
    auto& ps = make(/*lifetime*/ 10);
    ps.emissionRate = 60;
    rt.stepSeconds(0.5);
    int before = ps.particleCount();
    ASSERT_GT(before, 0);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    rt.stepSeconds(0.5);
    // None can expire within this half second, so an equal count proves that nothing was emitted
    // after stop().
    EXPECT_EQ(ps.particleCount(), before);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
    ps.play();
    rt.stepSeconds(0.5);
    EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollow) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        auto& ps = make(/*lifetime*/ 10);
        ps.simulationSpace = space;
        // No speed and a box of no size put the particle exactly at the emitter's origin, so its x
        // is either 0 or the emitter's 5.
        ps.startSpeed = 0;
        ps.shape = EmitterShape::Box;
        ps.boxSize = {0, 0, 0};
        ps.bursts = {{0, 1}};
        rt.stepFrames(1);
        // Moved with no step in between, so the difference comes from how the position is worked
        // out when asked for.
        ps.transform().setPosition({5, 0, 0});
        Vec3 at = ps.particleWorldPosition(0);
        EXPECT_FLOAT_EQ(at.x, space == SimulationSpace::World ? 0.0f : 5.0f);
        ps.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(ParticlesTest, GravityPullsDownAndStartValuesStayInTheirRanges) {
    auto& ps = make(/*lifetime*/ 10);
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.startSize = {0.5f, 1.5f};
    ps.shape = EmitterShape::Sphere;
    ps.bursts = {{0, 20}};
    rt.stepFrames(1);
    for (int i = 0; i < ps.particleCount(); ++i) {
        EXPECT_GE(ps.particleSize(i), 0.5f);
        EXPECT_LE(ps.particleSize(i), 1.5f);
        EXPECT_LE(ps.particleWorldPosition(i).length(), 1.0f + 1e-4f);  // inside the unit sphere
    }
    float y = ps.particleWorldPosition(0).y;
    rt.stepSeconds(1);
    // A fall from rest covers about 9.81 / 2 = 4.9 units in one second, so 4 leaves room for
    // stepping error.
    EXPECT_LT(ps.particleWorldPosition(0).y, y - 4);  // about g/2 after one second
}

TEST_F(ParticlesTest, SizeAndColourChangeLinearlyOverLifetime) {
    auto& ps = make(/*lifetime*/ 1);
    ps.bursts = {{0, 1}};
    ps.sizeOverLifetime = true;
    ps.sizeAtStart = 1;
    ps.sizeAtEnd = 0;
    ps.colorOverLifetime = true;
    ps.startSize = 2;
    rt.stepFrames(1);  // born this frame: age 0
    rt.stepSeconds(0.5);
    // Halfway through life the size factor is 0.5, and 2 * 0.5 = 1. The colour end points are left
    // at their defaults, which fade alpha from 1 towards 0. The tolerance covers an age that is
    // off by a frame.
    EXPECT_NEAR(ps.particleSize(0), 1.0f, 0.05f);
    EXPECT_NEAR(ps.particleColor(0).a, 0.5f, 0.05f);
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](uint64_t seed) {
        engine::random().setSeed(seed);
        auto& ps = make(/*lifetime*/ 10);
        ps.shape = EmitterShape::Cone;
        ps.startSpeed = {1, 3};
        ps.bursts = {{0, 5}};
        rt.stepFrames(10);
        std::vector<float> xs;
        for (int i = 0; i < ps.particleCount(); ++i) xs.push_back(ps.particleWorldPosition(i).x);
        // The system must be gone before the next run, or it could draw from the same generator
        // and change the sequence.
        ps.object().destroy();
        rt.stepFrames(1);
        return xs;
    };
    auto first = run(99);
    EXPECT_EQ(first.size(), 5u);
    // Compared exactly: an equal seed must repeat the same floats, not merely close ones.
    EXPECT_EQ(run(99), first);
    EXPECT_NE(run(100), first);
}

}  // namespace
