/*
 * Builds one tumbling pile in two Runtime instances, one after the other, and requires the final
 * poses to match bit for bit. Each run fills a Snapshot in creation order, so entry i belongs to
 * the same piece in both. The start values derive from the loop index alone, with no clock or
 * random source.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

struct Snapshot {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
};

// A tumbling pile: boxes, balls and capsules dropped at angles onto a floor and each other.
Snapshot runPile() {
    Runtime rt;
    SceneObject& floor = rt.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 24; ++i) {
        SceneObject& o = rt.createObject("Piece" + std::to_string(i));
        // The last piece, i = 23, starts at y = 1 + 23 * 0.6 = 14.8, so ending below 5 shows it
        // has fallen.
        o.transform().setPosition({(i % 4) * 0.45f - 0.7f, 1.0f + i * 0.6f, (i % 3) * 0.3f});
        o.transform().setEulerAngles({i * 17.0f, i * 29.0f, i * 7.0f});
        if (i % 3 == 0)
            o.addComponent<BoxCollider>().size = {0.6f, 0.4f, 0.8f};
        else if (i % 3 == 1)
            o.addComponent<SphereCollider>().radius = 0.3f;
        else
            o.addComponent<CapsuleCollider>().direction = i % 2 ? 0 : 2;
        auto& body = o.addComponent<RigidBody>();
        body.mass = 1.0f + (i % 5) * 0.5f;
        if (i == 5) body.addForce({30, 0, 0}, ForceMode::Impulse);
        pieces.push_back(&o);
    }
    rt.stepSeconds(3);
    Snapshot s;
    for (SceneObject* o : pieces) {
        s.positions.push_back(o->transform().position());
        s.rotations.push_back(o->transform().rotation());
    }
    return s;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesBitIdenticalPoses) {
    Snapshot first = runPile();
    Snapshot second = runPile();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    const size_t count = first.positions.size();
    // Bytes are compared, not values, so 0.0 and -0.0 would count as different though == calls
    // them equal.
    EXPECT_EQ(std::memcmp(first.positions.data(), second.positions.data(), count * sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(first.rotations.data(), second.rotations.data(), count * sizeof(Quat)), 0);
    // The pile really moved, so the comparison means something.
    EXPECT_LT(first.positions.back().y, 5.0f);
}

}  // namespace
