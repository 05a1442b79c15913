/*
 * Checks ray casts against rows of boxes, and the matrix that says which layers collide. The ray
 * tests send one fixed ray along +z from the origin, mostly through a shared hit buffer, so a
 * later cast overwrites the start of what an earlier one left. The simulated layer tests put
 * bodies over a floor and read from their height whether it held them. GoogleTest builds a new
 * fixture for each test, so no Runtime, matrix or hit carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

constexpr int kReceiverLayer = 13;
// Bit 13 alone, 1 << 13 = 8192, so it has to change together with kReceiverLayer.
constexpr uint32_t kReceiverMask = 8192;

class PhysicsRaycastTest : public ::testing::Test {
  protected:
    // Unit boxes along +z two units apart, alternating the receiver layer and layer 0.
    // Made farthest first, so the far ones are not simply met first.
    void row(int count) {
        for (int i = count; i >= 1; --i) {
            SceneObject& o = rt.createObject("Box" + std::to_string(i));
            // Box i is centred at z = 2i with its near face at 2i - 0.5, which is where the
            // distances expected below come from.
            o.transform().setPosition({0, 0, static_cast<float>(i) * 2});
            o.setLayer(i % 2 ? kReceiverLayer : 0);
            o.addComponent<BoxCollider>();
        }
    }
    // The capacity must not exceed 8, the length of hits, and entries past the returned count may
    // be left from an earlier cast.
    int cast(float maxDistance, uint32_t mask, int capacity, bool triggers = true) {
        return world().raycast(forward, maxDistance, mask, hits, capacity, triggers);
    }
    PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }
    Runtime rt;
    Ray forward{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hits[8];
};

TEST_F(PhysicsRaycastTest, HitsComeNearestFirstAndExtrasAreLeftOut) {
    row(9);
    ASSERT_EQ(cast(100, kAllLayers, 5), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider->object().name(), "Box" + std::to_string(i + 1));
        EXPECT_NEAR(hits[i].distance, 2.0f * (i + 1) - 0.5f, 1e-3f);
    }
    EXPECT_NEAR(hits[0].point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-4f);
    // The slot is still null because this is the first cast on a new fixture.
    EXPECT_EQ(hits[5].collider, nullptr) << "the sixth slot stays untouched";
}

struct FilterCase {
    const char* name;
    float maxDistance;
    uint32_t mask;
    std::vector<int> expectedBoxes;
};

TEST_F(PhysicsRaycastTest, MaskAndMaximumDistanceFilter) {
    row(6);
    // Near faces lie at 1.5, 3.5, 5.5 and 7.5, so 6.5 reaches three boxes, 1.4 reaches none, and 5
    // stops short of Box3, the second receiver.
    const FilterCase cases[] = {
        {"receiver layer", 100, kReceiverMask, {1, 3, 5}}, {"other layers", 100, ~kReceiverMask, {2, 4, 6}},
        {"within 6.5", 6.5f, kAllLayers, {1, 2, 3}},       {"short of the first", 1.4f, kAllLayers, {}},
        {"receivers within 5", 5, kReceiverMask, {1}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        int n = cast(c.maxDistance, c.mask, 8);
        std::vector<int> got;
        // Reads one digit, so rows here must stay below ten boxes: Box10 would come out as 0.
        for (int i = 0; i < n; ++i) got.push_back(hits[i].collider->object().name().back() - '0');
        EXPECT_EQ(got, c.expectedBoxes);
    }
}

TEST_F(PhysicsRaycastTest, TriggersAreHitOnlyWhenAsked) {
    row(2);
    rt.activeScene()->findRoot("Box1")->getComponent<BoxCollider>()->isTrigger = true;
    rt.stepFrames(2);
    EXPECT_EQ(cast(100, kAllLayers, 8, true), 2);
    ASSERT_EQ(cast(100, kAllLayers, 8, false), 1);
    EXPECT_EQ(hits[0].collider->object().name(), "Box2");
}

TEST_F(PhysicsRaycastTest, CompoundChildrenAreFilteredByTheirOwnLayer) {
    SceneObject& cart = rt.createObject("Cart");
    cart.addComponent<RigidBody>().useGravity = false;
    SceneObject& front = cart.createChild("Front");
    front.transform().setLocalPosition({0, 0, 2});
    front.addComponent<BoxCollider>();
    SceneObject& back = cart.createChild("Back");
    back.transform().setLocalPosition({0, 0, 4});
    back.setLayer(kReceiverLayer);
    back.addComponent<SphereCollider>();
    ASSERT_EQ(cast(100, kReceiverMask, 8), 1);
    EXPECT_EQ(hits[0].collider->object().name(), "Back");
    // The sphere's centre is 4 away and its near side half a unit closer.
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_EQ(cast(100, kAllLayers, 8), 2);
}

TEST_F(PhysicsRaycastTest, CollidersAreFoundFromEnableToDisable) {
    row(1);
    SceneObject& box = *rt.activeScene()->findRoot("Box1");
    EXPECT_EQ(cast(100, kAllLayers, 8), 1) << "before any step";
    box.setActive(false);
    EXPECT_EQ(cast(100, kAllLayers, 8), 0);
    box.setActive(true);
    RaycastHit hit;
    EXPECT_TRUE(world().raycast(forward, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, box.getComponent<BoxCollider>());
}

// Boxes in one place are hit at one distance; the older comes first, not the one the tree meets first.
TEST_F(PhysicsRaycastTest, TiedHitsComeOldestFirst) {
    const char* names[] = {"A", "B", "C", "D"};
    for (const char* name : names) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition({0, 0, 4});
        o.addComponent<BoxCollider>();
    }
    // With room for fewer hits than there are ties, age must also decide which hits are dropped: a
    // capacity of 1 has to keep A.
    for (int capacity : {1, 3, 4}) {
        SCOPED_TRACE(capacity);
        ASSERT_EQ(cast(100, kAllLayers, capacity), capacity);
        for (int i = 0; i < capacity; ++i) EXPECT_EQ(hits[i].collider->object().name(), names[i]);
    }
}

class PhysicsLayersTest : public ::testing::Test {
  protected:
    SceneObject& floorOn(int layer) {
        SceneObject& o = rt.createObject("Floor");
        o.setLayer(layer);
        // The top face is at -0.5 + 1 / 2 = 0, so a unit box at rest has its centre at 0.5.
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().size = {20, 1, 20};
        return o;
    }
    SceneObject& boxOn(int layer, Vec3 at) {
        SceneObject& o = rt.createObject("Box");
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        o.addComponent<RigidBody>();
        return o;
    }
    PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }
    Runtime rt;
};

TEST_F(PhysicsLayersTest, MatrixIsSymmetricAndAllCollideByDefault) {
    EXPECT_TRUE(world().layersCollide(0, 31));
    world().setLayerCollision(3, 4, false);
    EXPECT_FALSE(world().layersCollide(3, 4));
    EXPECT_FALSE(world().layersCollide(4, 3));
    EXPECT_TRUE(world().layersCollide(3, 3));
    world().setLayerCollision(4, 3, true);
    EXPECT_TRUE(world().layersCollide(3, 4));
}

TEST_F(PhysicsLayersTest, OutOfRangeLayersAreRefusedWithoutChange) {
    world().setLayerCollision(-1, 40, false);
    // Walks all 32 * 32 pairs, so a refused write that landed in some other cell would show.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_TRUE(world().layersCollide(a, b));
    // A query out of range answers false, unlike the default of true for valid layers.
    EXPECT_FALSE(world().layersCollide(32, 0));
}

TEST_F(PhysicsLayersTest, BodiesFallThroughFloorsTheirLayerIgnores) {
    floorOn(4);
    world().setLayerCollision(3, 4, false);
    SceneObject& ghost = boxOn(3, {-2, 1, 0});
    SceneObject& solid = boxOn(5, {2, 1, 0});
    rt.stepSeconds(2);
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsLayersTest, ChangingTheMatrixOrALayerLetsARestingBodyThrough) {
    floorOn(4);
    SceneObject& a = boxOn(3, {-2, 0.5f, 0});
    SceneObject& b = boxOn(6, {2, 0.5f, 0});
    rt.stepSeconds(3);
    world().setLayerCollision(3, 4, false);
    rt.stepSeconds(1);
    // One second of free fall covers about 4.9 units, from 0.5 to about -4.4.
    EXPECT_LT(a.transform().position().y, -1.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    // Layer 3 already ignores the floor's layer, so the change of layer alone must release the
    // box.
    b.setLayer(3);
    rt.stepSeconds(1);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

TEST_F(PhysicsLayersTest, EachCompoundChildCollidesByItsOwnLayer) {
    floorOn(4);
    world().setLayerCollision(3, 4, false);
    // The lower foot ignores the floor; the body rests on the upper one.
    SceneObject& root = rt.createObject("Table");
    root.transform().setPosition({0, 5, 0});
    // The one foot that holds is off to the side, so the table would tip over if it could turn.
    root.addComponent<RigidBody>().freezeRotation = true;
    SceneObject& low = root.createChild("Low");
    low.setLayer(3);
    low.transform().setLocalPosition({-1, -1, 0});
    low.addComponent<BoxCollider>();
    SceneObject& high = root.createChild("High");
    high.transform().setLocalPosition({1, 0, 0});
    high.addComponent<BoxCollider>();
    rt.stepSeconds(4);
    // High sits level with the root, so its half height gives 0.5; had Low touched the floor, the
    // root would stand at 1.5.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);
}

}  // namespace
