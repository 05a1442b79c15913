// Values that read well as JSON but that the game cannot run: each is refused at load, naming
// the file, the line and the object, so `--check` and the game agree.
#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

using SceneLimits = SceneTest;

// The limits apply to values that are well-formed and of the right kind, which is why the messages
// give a range rather than a type. For example, 1e39 parses as a double but exceeds the largest
// float, about 3.4e38. Some bounds include zero and some do not: a drag or a collider size of 0
// passes its field check, while a mass of 0 is refused.
TEST_F(SceneLimits, ValuesTheGameCannotRunNameFileLineAndObject) {
    // Line numbers count from the opening brace of the raw string, so the line breaks inside each
    // text are part of the expectation. Balloon shows that checking goes on after a first problem:
    // its mass and its drag are both reported, in the order written. The bad burst count is
    // reported under its field, "bursts". Jar has no scale of its own and is refused for the 0 on
    // Shelf, because collider size depends on the scales above it as well.
    expectRefused({
        {"a position beyond float range",
         R"({"objects": [{"name": "Far",
             "transform": {"position": [0, 1e39, 0]}}]})",
         {"test.scene:2: Far: \"position\" of the transform: expected a number from -3.4e38 to 3.4e38"}},
        {"a float field beyond float range",
         R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "fields": {
             "radius": -1e39}}]}]})",
         {"test.scene:2: Ball: \"radius\" on SphereCollider: expected a number from -3.4e38 to 3.4e38"}},
        {"particles that would fill memory",
         R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
             "maxParticles": 2147483647, "emissionRate": 1e9,
             "bursts": [{"time": 0, "count": -1}]}}]}]})",
         {"test.scene:2: Fx: \"maxParticles\" on ParticleSystem: expected a number from 0 to 10000",
          "test.scene:2: Fx: \"emissionRate\" on ParticleSystem: expected a number from 0 to 10000",
          "test.scene:3: Fx: \"bursts\" on ParticleSystem: expected a number from 0 to 10000"}},
        {"masses of zero and below",
         R"({"objects": [
             {"name": "Feather", "components": [{"type": "RigidBody", "fields": {"mass": 0}}]},
             {"name": "Balloon", "components": [{"type": "RigidBody", "fields": {"mass": -2, "drag": -1}}]}]})",
         {"test.scene:2: Feather: \"mass\" on RigidBody: expected a number above 0",
          "test.scene:3: Balloon: \"mass\" on RigidBody: expected a number above 0",
          "test.scene:3: Balloon: \"drag\" on RigidBody: expected a number of at least 0"}},
        {"negative collider sizes",
         R"({"objects": [{"name": "Crate", "components": [
             {"type": "BoxCollider", "fields": {"size": [1, -1, 1]}},
             {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": -2}}]}]})",
         {"test.scene:2: Crate: \"size\" on BoxCollider: expected a number of at least 0",
          "test.scene:3: Crate: \"height\" on CapsuleCollider: expected a number of at least 0"}},
        {"a collider flattened by a zero scale above it",
         R"({"objects": [{"name": "Shelf", "transform": {"scale": [1, 0, 1]}, "children": [
             {"name": "Jar", "components": [{"type": "RigidBody"},
                                            {"type": "BoxCollider"}]}]}]})",
         {"test.scene:3: Shelf/Jar: BoxCollider: no size: a scale of 0 on the object or above it, or a size "
          "of 0"}},
        {"a slash in a name, written or overridden",
         R"({"objects": [{"name": "Left/Right"},
             {"prefab": "prefabs/Shelf", "overrides": {"Lamp": {"name": "Up/Down"}}}]})",
         {"test.scene:1: ?: \"name\": expected a name without \"/\", which joins the names of a path",
          "test.scene:2: Shelf/Lamp: \"name\": expected a name without \"/\", which joins the names of a "
          "path"}},
    });
}

// The counterpart to the refusals: values close to the limits that must still load, so that a
// stricter check does not reject usable scenes.
TEST_F(SceneLimits, ScalesThatLeaveCollidersWholeAreFine) {
    // Mirrored colliders keep their size; a zero scale is fine where nothing collides.
    Scene& scene = rt.createScene("S");
    // Mirror's scale of -1 flips the box without shrinking it. Hidden is flattened on all three
    // axes but carries no collider, and Light's mass of 0.001 is still above the excluded 0.
    EXPECT_EQ(build(scene, R"({"objects": [
        {"name": "Mirror", "transform": {"scale": [-1, 1, 1]},
         "components": [{"type": "BoxCollider"}, {"type": "SphereCollider"}]},
        {"name": "Hidden", "transform": {"scale": [0, 0, 0]}},
        {"name": "Light", "components": [{"type": "RigidBody", "fields": {"mass": 0.001}}]}]})"),
              Lines{});
    // An empty error list alone would not show that the objects were kept, so the three roots are
    // counted too.
    EXPECT_EQ(scene.rootCount(), 3);
}

}  // namespace
