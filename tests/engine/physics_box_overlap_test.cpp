// Box triggers take a separating-axis shortcut; it must agree with the general convex test.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/physics_state.h"

using namespace engine;

namespace {

// The same box as a hull, which the shortcut does not recognise.
btConvexHullShape hullOf(const btVector3& half) {
    btConvexHullShape hull;
    for (int corner = 0; corner < 8; ++corner)
        hull.addPoint(btVector3(corner & 1 ? half.x() : -half.x(), corner & 2 ? half.y() : -half.y(),
                                corner & 4 ? half.z() : -half.z()));
    hull.setMargin(0);
    return hull;
}

btTransform randomPose(Random& random, float spread) {
    btQuaternion turn(
        btVector3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)),
        random.range(0.0f, 6.3f));
    if (turn.length2() < 1e-6f) turn = btQuaternion::getIdentity();
    return btTransform(turn.normalized(),
                       btVector3(random.range(-spread, spread), random.range(-spread, spread),
                                 random.range(-spread, spread)));
}

TEST(BoxOverlap, AgreesWithTheGeneralTestOverManyTurnedPairs) {
    Random random;
    random.setSeed(11);
    int overlapping = 0, compared = 0;
    for (int i = 0; i < 3000; ++i) {
        btVector3 halfA(random.range(0.1f, 1.0f), random.range(0.1f, 1.0f), random.range(0.1f, 1.0f));
        btVector3 halfB(random.range(0.1f, 1.0f), random.range(0.1f, 1.0f), random.range(0.1f, 1.0f));
        btTransform ta = randomPose(random, 0.2f), tb = randomPose(random, 1.6f);
        btBoxShape boxA(halfA), boxB(halfB);
        btConvexHullShape hullA = hullOf(halfA), hullB = hullOf(halfB);
        // Pairs within a hair of touching are left out: the two tests round differently there.
        btConvexHullShape smallerB = hullOf(halfB * 0.97f), largerB = hullOf(halfB * 1.03f);
        bool general = convexOverlap(hullA, ta, hullB, tb);
        if (convexOverlap(hullA, ta, smallerB, tb) != convexOverlap(hullA, ta, largerB, tb)) continue;
        ++compared;
        overlapping += general;
        ASSERT_EQ(convexOverlap(boxA, ta, boxB, tb), general) << "pair " << i;
    }
    // Both answers must have been exercised for the comparison to mean anything.
    EXPECT_GT(overlapping, compared / 10);
    EXPECT_LT(overlapping, compared * 9 / 10);
}

TEST(BoxOverlap, DiagonalNeighboursWhoseBoundsMeetAreApart) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btQuaternion turned(btVector3(0, 0, 1), SIMD_PI / 4);
    btTransform a(turned, btVector3(0, 0, 0)), b(turned, btVector3(1, 1, 0));
    EXPECT_FALSE(convexOverlap(box, a, box, b));
    b.setOrigin(btVector3(0.6f, 0.6f, 0));
    EXPECT_TRUE(convexOverlap(box, a, box, b));
}

}  // namespace
