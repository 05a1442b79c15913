/*
 * Checks that a camera's projections undo one another on screens of several shapes, landscape and
 * portrait. The fixture swaps the global screen size in before each test and puts the old one back
 * after, while its runtime owns the cameras the tests build. One test sends points to the screen
 * and back, both as a ray and with their depth. Two others pin the projection itself: where the
 * corners of the view land, and how a lens shift moves its lower edge.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/platform/screen.h"

using namespace engine;

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name << " " << c.width << "x" << c.height;
}

const ScreenCase kScreens[] = {
    {"desktop 16:9", 1920, 1080},   {"phone landscape", 2400, 1080}, {"tablet 4:3", 2048, 1536},
    {"phone portrait", 1080, 2340}, {"tablet portrait", 1536, 2048},
};

class CameraRoundTripTest : public ::testing::TestWithParam<ScreenCase> {
  protected:
    void SetUp() override {
        saved = screen();
        screen().width = GetParam().width;
        screen().height = GetParam().height;
    }
    void TearDown() override { screen() = saved; }

    Camera& makeCamera(Vec3 position, Vec3 euler, float fov) {
        SceneObject& o = rt.createObject("Camera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        auto& cam = o.addComponent<Camera>();
        cam.fieldOfView = fov;
        return cam;
    }

    Screen saved;
    Runtime rt;
};

// The cross product's length is the distance to the ray's line only while the direction has length
// 1. The line runs both ways, so a point behind the origin would pass too; the caller checks the
// side on its own.
float distanceToRay(const Ray& ray, Vec3 p) {
    return cross(p - ray.origin, ray.direction).length();
}

TEST_P(CameraRoundTripTest, WorldToScreenToRayPassesThroughThePoint) {
    struct Pose {
        Vec3 position, euler;
        float fov;
        float lensShift = 0;
    };
    const Pose poses[] = {{{0, 0, -10}, {0, 0, 0}, 60},
                          {{3, 2, -8}, {15, 20, 0}, 40},
                          {{-1, 4, 5}, {30, 200, 10}, 75},
                          {{0, 3.9f, -17}, {2, 0, 0}, 35, -0.16f}};
    for (const Pose& pose : poses) {
        Camera& cam = makeCamera(pose.position, pose.euler, pose.fov);
        cam.lensShiftY = pose.lensShift;
        Transform& t = cam.transform();
        // Points spread over the view at several depths.
        for (Vec3 local : {Vec3{0, 0, 5}, Vec3{1.5f, -0.8f, 4}, Vec3{-3, 2, 12}, Vec3{0.2f, 0.1f, 40}}) {
            // No scale is applied, so local.z is the depth along the camera's forward axis, which
            // the screen point must carry in z.
            Vec3 world = t.position() + t.rotation() * local;
            Vec3 s = cam.worldToScreenPoint(world);
            EXPECT_NEAR(s.z, local.z, 1e-3f);
            Ray ray = cam.screenPointToRay({s.x, s.y});
            EXPECT_NEAR(distanceToRay(ray, world), 0, 1e-3f * local.z) << "fov " << pose.fov;
            EXPECT_GT(dot(world - ray.origin, ray.direction), 0);
            Vec3 back = cam.screenToWorldPoint(s);
            EXPECT_NEAR(distance(back, world), 0, 1e-3f * local.z);
        }
        cam.object().destroy();
        rt.stepFrames(1);
    }
}

// The vertical field of view spans the height whatever the orientation; the width follows the aspect.
TEST_P(CameraRoundTripTest, ViewCornerMapsToScreenCorner) {
    Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0}, 50);
    const float depth = 7;
    // Half of the 50 degree field, so at depth 7 the view reaches about 3.26 up, and on a 16:9
    // screen about 5.80 sideways.
    float halfHeight = depth * std::tan(25 * kDegToRad);
    float halfWidth = halfHeight * screen().aspect();
    Vec3 topRight = cam.worldToScreenPoint({halfWidth, halfHeight, depth});
    Vec3 bottomLeft = cam.worldToScreenPoint({-halfWidth, -halfHeight, depth});
    EXPECT_NEAR(topRight.x, screen().width, 0.5f);
    EXPECT_NEAR(topRight.y, screen().height, 0.5f);
    EXPECT_NEAR(bottomLeft.x, 0, 0.5f);
    EXPECT_NEAR(bottomLeft.y, 0, 0.5f);
}

// A shifted lens slides the view without turning it: the point that was at the lower edge of the
// wider view is at the lower edge of the narrower, shifted one.
TEST_P(CameraRoundTripTest, AShiftedLensSlidesTheViewWithoutTurningIt) {
    Camera& cam = makeCamera({0, 0, 0}, {0, 0, 0}, 45);
    const float depth = 9;
    const Vec3 lowerEdge{0, -depth * std::tan(22.5f * kDegToRad), depth};
    EXPECT_NEAR(cam.worldToViewportPoint(lowerEdge).y, 0, 1e-4f);
    cam.fieldOfView = 35;
    // At 35 degrees the old edge would fall at 0.5 * (1 - 0.4142 / 0.3153), about -0.157 of the
    // view height. A shift of that same amount brings it back to 0 and lifts the centre to about
    // 0.657.
    cam.lensShiftY = 0.5f * (1 - std::tan(22.5f * kDegToRad) / std::tan(17.5f * kDegToRad));
    EXPECT_NEAR(cam.worldToViewportPoint(lowerEdge).y, 0, 1e-4f);
    EXPECT_NEAR(distance(cam.viewportToWorldPoint({0.5f, 0, depth}), lowerEdge), 0, 1e-3f);
    const Vec3 ahead{0, 0, depth};
    EXPECT_GT(cam.worldToViewportPoint(ahead).y, 0.5f) << "the view looks lower, so what is ahead rises";
    EXPECT_NEAR(cam.transform().forward().z, 1, 1e-6f);
}

// gtest takes only letters, digits and underscores in a test name, so desktop 16:9 becomes
// desktop_16_9; the results must stay distinct. The cast matters because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Screens, CameraRoundTripTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
