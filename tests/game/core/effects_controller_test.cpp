/*
 * Checks the controller that shows tap, dust and success effects at a point on the screen.
 * CalculateWorldPosition turns the point into a place in the world, and each Show call moves the
 * next entry of its pool there and restarts it, going back to the first after the last. The
 * fixture builds one camera and three pools whose particle counts are predictable, so a restart
 * can be seen as a drop from 3 particles to 0. One test builds a second runtime of its own to try
 * a pool with an unusable entry.
 */
#include "game/core/effects_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Listens to the log from construction to destruction, so a test collects only what is logged
// while the object is in scope.
class ErrorCapture : public log::Sink {
  public:
    ErrorCapture() { log::addSink(*this); }
    ~ErrorCapture() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        // The text is copied into a string, since a view need not stay valid after the call.
        if (level == log::Level::Error) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// The controller is made before its pools, as a scene switches on its owner before the
// pools below or beside it.
class EffectsTest : public ::testing::Test {
  protected:
    EffectsTest() {
        SceneObject& cameraObject = rt.createObject("Camera");
        // The camera is neither at the origin nor facing straight ahead, so a calculation that
        // left out its position or rotation would fail.
        cameraObject.transform().setPosition({1, 2, -3});
        cameraObject.transform().setEulerAngles({10, 30, 0});
        camera = &cameraObject.addComponent<Camera>();
        camera->isMain = true;
        effects = &rt.createObject("Effects").addComponent<EffectsController>();
        // The sizes 5, 3 and 2 are repeated in the PoolCase values below and must be kept equal to
        // them.
        effects->TapParticles = &makePool("Taps", 5);
        effects->DustParticles = &makePool("Dust", 3);
        effects->SuccessParticles = &makePool("Successes", 2);
        rt.stepFrames(1);
    }

    SceneObject& makePool(const std::string& name, int entries) {
        SceneObject& pool = effects->object().createChild(name);
        for (int i = 0; i < entries; ++i) {
            auto& sparkle = pool.createChild(name + std::to_string(i)).addComponent<ParticleSystem>();
            // No steady emission, one burst of 3 at the start and a life of 10 s: an entry that
            // has played for a frame or two holds exactly 3 particles, and a freshly cleared one
            // holds 0.
            sparkle.emissionRate = 0;
            sparkle.bursts = {{0, 3}};
            sparkle.startLifetime = 10;
            sparkle.startSpeed = 0;
        }
        return pool;
    }

    static ParticleSystem& entry(const Weak<SceneObject>& pool, int index) {
        return *pool->child(index).getComponent<ParticleSystem>();
    }

    Vec3 centre() const { return {screen().width / 2.0f, screen().height / 2.0f, 0}; }

    Runtime rt;
    Camera* camera = nullptr;
    EffectsController* effects = nullptr;
};

TEST_F(EffectsTest, AtTheScreensCentreAnEffectIsTwelveUnitsAlongTheCameraAxis) {
    const Vec3 expected = camera->transform().position() + camera->transform().forward() * 12;
    const Vec3 placed = effects->CalculateWorldPosition(centre());
    EXPECT_NEAR(distance(placed, expected), 0, 1e-3f);
}

TEST_F(EffectsTest, AnywhereOnScreenTheEffectSitsTwelveUnitsAwayUnderThePoint) {
    // The z values 0, 7 and -4 differ on purpose: the distance checked below is 12 for all of
    // them, so the z of the screen point has no effect.
    const Vec3 points[] = {{0, 0, 0}, {200, 900, 7}, {static_cast<float>(screen().width), 10, -4}};
    for (Vec3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const Vec3 placed = effects->CalculateWorldPosition(p);
        // The 12 units are measured in a straight line from the camera, not as depth, so a point
        // at the screen's edge lies at less depth than one at the centre.
        EXPECT_NEAR(distance(placed, camera->transform().position()), 12, 1e-3f);
        // Projecting the place back has to give the same pixel, which shows that the effect is
        // under the point and not just at the right distance.
        const Vec3 back = camera->worldToScreenPoint(placed);
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
    }
}

struct PoolCase {
    const char* name;
    void (*show)(EffectsController&, Vec3);
    // A pointer to member, so one test body can reach a different pool of the fixture's controller
    // in each case.
    Weak<SceneObject> EffectsController::*pool;
    int entries;
};

// GoogleTest finds this by its name and the argument's type, and uses it to print the case instead
// of its raw bytes.
void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.name;
}

class PoolTest : public EffectsTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolTest, EntriesAreUsedInTurnAndTheFirstIsRestartedAfterTheLast) {
    const PoolCase c = GetParam();
    const Weak<SceneObject>& pool = effects->*c.pool;
    rt.stepFrames(2);
    // The entry must already be full here; otherwise the fall to 0 further down would prove
    // nothing.
    ASSERT_EQ(entry(pool, 0).particleCount(), 3);

    // All in one frame: each call takes the next entry.
    for (int i = 0; i < c.entries; ++i) {
        const Vec3 at{100.0f * i, 50, 0};
        c.show(*effects, at);
        // Compared before any frame is stepped, so the entry has to be moved within the call
        // itself.
        EXPECT_NEAR(distance(pool->child(i).transform().position(), effects->CalculateWorldPosition(at)), 0,
                    1e-4f);
    }
    rt.stepFrames(2);
    EXPECT_EQ(entry(pool, 0).particleCount(), 3);

    // One call more than the pool has entries. For "Success" that is the third call on 2 entries,
    // which lands on child 0 again.
    c.show(*effects, centre());
    // No frame has passed since the call, so the old particles must be cleared at once; the new
    // burst appears with the next step.
    EXPECT_EQ(entry(pool, 0).particleCount(), 0) << "the first entry's previous run is cut short";
    EXPECT_TRUE(entry(pool, 0).isPlaying());
    EXPECT_NEAR(distance(pool->child(0).transform().position(), effects->CalculateWorldPosition(centre())), 0,
                1e-4f);
    EXPECT_EQ(entry(pool, 1).particleCount(), 3) << "the others play on";
    rt.stepFrames(1);
    EXPECT_EQ(entry(pool, 0).particleCount(), 3) << "and it starts again";
}

INSTANTIATE_TEST_SUITE_P(
    Pools, PoolTest,
    ::testing::Values(PoolCase{"Tap", [](EffectsController& e, Vec3 p) { e.ShowTapParticles(p); },
                               &EffectsController::TapParticles, 5},
                      PoolCase{"Smoke", [](EffectsController& e, Vec3 p) { e.ShowSmokeParticles(p); },
                               &EffectsController::DustParticles, 3},
                      PoolCase{"Success", [](EffectsController& e, Vec3 p) { e.ShowSuccessParticles(p); },
                               &EffectsController::SuccessParticles, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, ADustEntryWithoutAParticleSystemIsReportedAndSkipped) {
    Runtime other;
    // Needed even in this small world, because without a camera the Show calls do nothing and no
    // error would be logged.
    other.createObject("Camera").addComponent<Camera>();
    auto& controller = other.createObject("Effects").addComponent<EffectsController>();
    SceneObject& dust = controller.object().createChild("Dust");
    dust.createChild("Puff").addComponent<ParticleSystem>();
    dust.createChild("Hidden").addComponent<ParticleSystem>();
    // The second entry does have a ParticleSystem, but its object is inactive, and the controller
    // reports it just like an entry without one.
    dust.child(1).setActive(false);
    controller.DustParticles = &dust;
    other.stepFrames(1);

    // Made after the first step, so only errors from the Show calls are counted.
    ErrorCapture errors;
    controller.ShowSmokeParticles({10, 10, 0});
    controller.ShowSmokeParticles({20, 20, 0});
    // The first call uses "Puff" without complaint; the second comes to "Hidden" and gives the
    // single error, which names the pool's path.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Effects/Dust"), std::string::npos) << errors.lines[0];
    EXPECT_FALSE(dust.child(1).activeSelf());

    // The skipped entry still used up its turn: the third call has index 2, and 2 modulo 2
    // children is 0, so "Puff" is next.
    controller.ShowSmokeParticles({30, 30, 0});
    EXPECT_NEAR(
        distance(dust.child(0).transform().position(), controller.CalculateWorldPosition({30, 30, 0})), 0,
        1e-4f)
        << "the count wraps by the pool's children";
}

TEST_F(EffectsTest, WithoutACameraNothingIsShown) {
    camera->object().setActive(false);
    const Vec3 before = effects->TapParticles->child(0).transform().position();
    effects->ShowTapParticles(centre());
    effects->ShowSmokeParticles(centre());
    EXPECT_EQ(effects->TapParticles->child(0).transform().position(), before);
    // A restart would have left 0 particles before the next frame, so 3 shows that the entry was
    // not touched.
    EXPECT_EQ(entry(effects->DustParticles, 0).particleCount(), 3);
}

}  // namespace
