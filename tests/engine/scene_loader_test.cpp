/*
 * Builds scenes and prefabs from text or resource files and checks the resulting objects, their
 * references and the problems reported. A build returns a list of error lines, empty on success,
 * and leaves its objects without hooks until the scene goes live. The Counter component writes its
 * hooks to a shared log, which take() reads and empties, so each check sees just what happened
 * since the last one. Instantiating a prefab at run time differs: the new objects run their create
 * and enable hooks before the call returns.
 */
#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

using SceneLoader = SceneTest;

// Poses pass through float and quaternion arithmetic, so they are compared by distance rather than
// for equality.
bool near(Vec3 a, Vec3 b) {
    return distance(a, b) < 1e-4f;
}

// One scene covers the plain object keys together: layer, pose, nesting, an inactive child, and
// two components of the same type on one object.
TEST_F(SceneLoader, BuildsObjectsWithTheirPoseAndComponents) {
    Scene& scene = rt.createScene("S");
    Lines errors = build(scene, R"({"objects": [
        {"name": "Street", "layer": 5, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [
            {"name": "Shop", "active": false},
            {"name": "Shop", "components": [{"type": "Counter", "enabled": false, "fields": {"count": 1}},
                                            {"type": "Counter", "fields": {"count": 2}}]}]},
        {"name": "Sky"}]})");
    // The checks below index straight into the scene, so they stop here if the build reported a
    // problem.
    ASSERT_EQ(errors, Lines{});
    ASSERT_EQ(scene.rootCount(), 2);
    SceneObject& street = scene.root(0);
    EXPECT_EQ(street.layer(), 5);
    EXPECT_TRUE(near(street.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(street.transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(near(street.transform().localScale(), {2, 2, 2}));
    ASSERT_EQ(street.childCount(), 2);
    EXPECT_FALSE(street.child(0).activeSelf());
    // Two siblings may share a name; a path takes the first.
    EXPECT_EQ(scene.findByPath("Street/Shop"), &street.child(0));
    // The second Shop can be reached only by index here, since the path lookup stops at the first.
    SceneObject& shop = street.child(1);
    ASSERT_EQ(shop.componentCount(), 2);
    EXPECT_FALSE(shop.componentAt(0).enabled());
    // Components keep their order in the file, so index 1 is the Counter whose count is 2.
    EXPECT_EQ(static_cast<Counter&>(shop.componentAt(1)).count, 2);
    EXPECT_EQ(scene.root(1).name(), "Sky");
    EXPECT_EQ(take(), Lines{});  // built, not live: no hooks yet
}

// Every problem comes back as FILE:LINE: OBJECT-PATH: what, and nothing of the scene stays.
TEST_F(SceneLoader, ProblemsNameFileLineAndObject) {
    expectRefused({
        {"unknown component type",
         R"({"objects": [
            {"name": "Root", "children": [
                {"name": "Camera", "components": [{"type": "Lens"}]}]}]})",
         {"test.scene:3: Root/Camera: unknown component type \"Lens\""}},
        {"unknown field",
         R"({"objects": [
            {"name": "Root", "children": [
                {"name": "Camera", "components": [{"type": "Counter", "fields": {
                    "fov": 60}}]}]}]})",
         {"test.scene:4: Root/Camera: unknown field \"fov\" on Counter"}},
        {"wrong kind",
         R"({"objects": [{"name": "Root", "components": [{"type": "Counter", "fields": {
            "count": "three"}}]}]})",
         {"test.scene:2: Root: \"count\" on Counter: expected a whole number, got a string"}},
        {"layer out of range",
         R"({"objects": [
            {"name": "Root", "layer": 32}]})",
         {"test.scene:2: Root: \"layer\": expected a whole number from 0 to 31"}},
        {"bad active and transform",
         R"({"objects": [
            {"name": "Root", "active": "yes",
             "transform": {"position": [1, 2], "spin": [0, 0, 0]}}]})",
         {"test.scene:2: Root: \"active\": expected true or false, got a string",
          "test.scene:3: Root: \"position\" of the transform: expected a list of 3 numbers",
          "test.scene:3: Root: \"spin\" of the transform: unknown key (position, rotation or scale)"}},
        {"reference to nowhere",
         R"({"objects": [
            {"name": "Root", "components": [{"type": "Counter", "fields": {"buddy": "Root/Ghost"}}]}]})",
         {"test.scene:2: Root: \"buddy\" on Counter: no object at \"Root/Ghost\""}},
        {"reference without the component",
         R"({"objects": [{"name": "Root"},
            {"name": "Shop", "components": [{"type": "Everything", "fields": {"counter": "Root"}}]}]})",
         {"test.scene:2: Shop: \"counter\" on Everything: object \"Root\" has no Counter"}},
        {"missing prefab",
         R"({"objects": [{"name": "Root", "children": [
            {"prefab": "prefabs/Nothing"}]}]})",
         {"test.scene:2: Root/prefabs/Nothing: missing resource \"prefabs/Nothing\""}},
        {"prefab that includes itself",
         R"({"objects": [
            {"prefab": "prefabs/Loop", "name": "L"}]})",
         {"tests/data/scenes/prefabs/Loop.prefab:3: L/prefabs/Loop: prefab \"prefabs/Loop\" includes "
          "itself"}},
        {"malformed prefab",
         R"({"objects": [
            {"prefab": "prefabs/Broken"}]})",
         {"test.scene:2: prefabs/Broken: tests/data/scenes/prefabs/Broken.prefab:3: expected , or } in the "
          "object"}},
        {"override of a missing object",
         R"({"objects": [
            {"prefab": "prefabs/Shelf", "overrides": {
                "Window": {"active": false}}}]})",
         {"test.scene:3: Shelf: override: no object at \"Window\" in the prefab"}},
        {"override of a missing component",
         R"({"objects": [
            {"prefab": "prefabs/Shelf", "overrides": {"Lamp": {"components": {
                "Counter": {"count": 1}}}}}]})",
         {"test.scene:3: Shelf/Lamp: override: no Counter on this object"}},
        {"unknown keys",
         R"({"objects": [
            {"name": "Root", "colour": 1,
             "components": [{"type": "Counter", "field": {}}]}], "lights": []})",
         {"test.scene:3: unknown key \"lights\" in a scene",
          "test.scene:2: Root: unknown key \"colour\" on an object",
          "test.scene:3: Root: unknown key \"field\" on component Counter"}},
        {"missing name and bad children",
         R"({"objects": [
            {"children": 3}, 7]})",
         {"test.scene:2: ?: expected a \"name\"", "test.scene:2: \"children\": expected a list of objects",
          "test.scene:2: expected an object, got a number"}},
        {"not a scene", R"([])", {"test.scene:1: expected a scene as {\"objects\": [...]}"}},
        {"malformed JSON",
         "{\"objects\": [\n  {\"name\": \"A\",}]}",
         {"test.scene:2: expected a quoted key"}},
    });
    // Several of the refused texts hold a well-formed Counter beside the mistake, and none of
    // those ran a hook.
    EXPECT_EQ(take(), Lines{});
}

// The second build goes into a scene that already holds an object, so cleaning up must remove only
// what that build added.
TEST_F(SceneLoader, AFailedBuildKeepsWhatTheSceneHeldAndRunsNoHooks) {
    Scene& scene = rt.createScene("S");
    ASSERT_EQ(build(scene, R"({"objects": [{"name": "Kept", "components": [{"type": "Counter"}]}]})"),
              Lines{});
    // A and its nested prefab are valid, and the one mistake is in B, the last object. Refusing
    // the whole text therefore means A must go as well.
    Lines errors = build(scene, R"({"objects": [
        {"name": "A", "components": [{"type": "Counter", "fields": {"tag": "a"}}],
         "children": [{"prefab": "prefabs/Shelf"}]},
        {"name": "B", "components": [{"type": "Counter", "fields": {"count": true}}]}]})");
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(scene.rootCount(), 1);
    EXPECT_EQ(scene.root(0).name(), "Kept");
    // Going live and stepping two frames gives leftovers of the failed build the chance to show up
    // in the hook log.
    scene.goLive();
    rt.stepFrames(2);
    EXPECT_EQ(take(), (Lines{":create", ":enable", ":start"}));  // only the kept Counter ever lived
}

// An instance changes its prefab in three ways: keys on the instance itself apply to the prefab's
// root, "overrides" reaches objects inside, and "components" and "children" add new ones.
TEST_F(SceneLoader, PrefabInstancesTakeOverrides) {
    Scene& scene = rt.createScene("S");
    // Override keys are paths inside the prefab, with "." for its root, and they use the prefab's
    // names: "Door" finds the object even though the same entry renames it to "Gate". The added
    // Everything refers to "Tall/Gate", the path after renaming.
    Lines errors = build(scene, R"({"objects": [
        {"name": "Hall"},
        {"prefab": "prefabs/Shelf", "name": "Tall", "layer": 3, "transform": {"position": [0, 1, 0]},
         "overrides": {
            ".": {"components": {"Counter": {"count": 9, "tag": "tall"}}},
            "Door": {"name": "Gate", "active": false, "components": {"Counter": {"buddy": "Hall"}}},
            "Lamp": {"active": true}},
         "components": [{"type": "Everything", "fields": {"target": "Tall/Gate"}}],
         "children": [{"name": "Extra"}]}]})");
    ASSERT_EQ(errors, Lines{});
    SceneObject* tall = scene.findRoot("Tall");
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->layer(), 3);
    EXPECT_TRUE(near(tall->transform().localPosition(), {0, 1, 0}));
    // The root still has the prefab's own Counter, changed in place by the "." override.
    Counter* own = tall->getComponent<Counter>();
    EXPECT_EQ(own->count, 9);
    EXPECT_EQ(own->tag, "tall");
    SceneObject* gate = tall->findChild("Gate");
    ASSERT_NE(gate, nullptr);
    // The rename leaves no object behind under the old name.
    EXPECT_EQ(tall->findChild("Door"), nullptr);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(tall->findChild("Lamp")->activeSelf());
    EXPECT_EQ(own->buddy.get(), gate);  // the prefab's own reference follows the rename
    // An override replaces just the fields it lists: buddy was changed, and the tag stays as the
    // prefab set it.
    EXPECT_EQ(gate->getComponent<Counter>()->tag, "door");
    EXPECT_EQ(gate->getComponent<Counter>()->buddy.get(),
              scene.findRoot("Hall"));  // override resolves in the scene
    // References are looked up once the names are final, so the new path finds the renamed door.
    EXPECT_EQ(tall->getComponent<Everything>()->target.get(), gate);
    // Children added by the instance come after those of the prefab.
    EXPECT_EQ(tall->child(tall->childCount() - 1).name(), "Extra");
}

// ShelfRow holds two shelves, so a reference such as a shelf's buddy must lead to the door of its
// own shelf and not to the first door found.
TEST_F(SceneLoader, NestedPrefabsKeepReferencesInsideEachInstance) {
    Scene& scene = rt.createScene("S");
    // Override paths can go down through a nested prefab, and they use the name an object has
    // there: "Right/BackDoor", not "Right/Door".
    Lines errors = build(scene, R"({"objects": [
        {"prefab": "prefabs/ShelfRow", "overrides": {"Left/Door": {"components": {"Counter": {"count": 7}}},
                                                     "Right/BackDoor": {"active": false}}}]})");
    ASSERT_EQ(errors, Lines{});
    // The instance gives no name, so the root keeps the one from the prefab, which is not the
    // resource name.
    SceneObject* row = scene.findRoot("Row");
    ASSERT_NE(row, nullptr);
    SceneObject* left = row->findChild("Left");
    SceneObject* right = row->findChild("Right");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(near(right->transform().localPosition(), {2, 0, 0}));
    SceneObject* leftDoor = left->findChild("Door");
    SceneObject* rightDoor = right->findChild("BackDoor");
    ASSERT_TRUE(leftDoor && rightDoor);
    EXPECT_EQ(left->getComponent<Counter>()->buddy.get(), leftDoor);
    EXPECT_EQ(right->getComponent<Counter>()->buddy.get(), rightDoor);
    EXPECT_EQ(leftDoor->getComponent<Counter>()->count, 7);
    // The count of 7 was aimed at the left door alone. The right one keeps its 5 from the prefab
    // files.
    EXPECT_EQ(rightDoor->getComponent<Counter>()->count, 5);
    EXPECT_FALSE(rightDoor->activeSelf());
}

// Unlike the other tests, this one reads whole scene files, and the caller gives a resource path
// without root folder or extension.
TEST_F(SceneLoader, SceneFilesLoadByResourcePath) {
    Scene& scene = rt.createScene("S");
    EXPECT_EQ(loadSceneResource(scene, "scenes/shop"), Lines{});
    EXPECT_NE(scene.findByPath("Shop/Till"), nullptr);
    Scene& other = rt.createScene("T");
    // The first "scenes" in the reported path is the resource root and the second belongs to the
    // resource path itself.
    EXPECT_EQ(loadSceneResource(other, "scenes/broken"),
              Lines{"tests/data/scenes/scenes/broken.scene:4: Bad: \"tag\" on Counter: expected a string, "
                    "got a number"});
    // With no file there is no line to report, so the message names the resource alone.
    EXPECT_EQ(loadSceneResource(other, "scenes/none"), Lines{"missing resource \"scenes/none\""});
    // Two failed loads into the same scene have left it empty.
    EXPECT_EQ(other.rootCount(), 0);
}

// The runtime is already running its scene here, so the instance has to be live and attached when
// the call returns.
TEST_F(SceneLoader, InstantiatesAPrefabAtRunTime) {
    SceneObject& parent = rt.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    SceneObject* shelf = instantiatePrefab("prefabs/Shelf", &parent.transform());
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->parent(), &parent);
    EXPECT_TRUE(near(shelf->transform().position(), {10, 0, 0}));  // prefab pose stays local
    EXPECT_TRUE(shelf->activeInHierarchy());
    // Create and enable run in pairs, parent before child. Start is absent because it waits for
    // the next frame.
    EXPECT_EQ(take(), (Lines{"shelf:create", "shelf:enable", "door:create", "door:enable"}));
    EXPECT_EQ(shelf->getComponent<Counter>()->buddy.get(), shelf->findChild("Door"));

    // Without a parent the instance becomes a root of the active scene.
    SceneObject* loose = instantiatePrefab("prefabs/Shelf", nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->scene(), rt.activeScene());
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(rt.activeScene()->rootCount(), 2);  // Parent and the shelf; the holder is gone
    EXPECT_EQ(rt.sceneCount(), 1);                // and so is the staging scene
    rt.stepFrames(1);
    // The log was emptied after the first shelf, so the creates and enables are those of the loose
    // shelf, while the four starts belong to both shelves.
    EXPECT_EQ(take(), (Lines{"shelf:create", "shelf:enable", "door:create", "door:enable", "shelf:start",
                             "door:start", "shelf:start", "door:start"}));
}

// With no error list to return, a failed instantiate gives back null and reports through the log,
// which ErrorLog captures while it is in scope.
TEST_F(SceneLoader, AFailedInstantiateLogsAndLeavesNothing) {
    SceneObject& parent = rt.createObject("Parent");
    ErrorLog log;
    EXPECT_EQ(instantiatePrefab("prefabs/Loop", &parent.transform()), nullptr);
    EXPECT_EQ(instantiatePrefab("prefabs/Nothing", nullptr), nullptr);
    // The path begins with "Loop", the root's own name, because no instance name replaces it here.
    EXPECT_EQ(log.lines, (Lines{"tests/data/scenes/prefabs/Loop.prefab:3: Loop/prefabs/Loop: prefab "
                                "\"prefabs/Loop\" includes itself",
                                "missing resource \"prefabs/Nothing\""}));
    // Neither failure may leave anything behind: no half-built child under Parent, no extra scene,
    // and no root beside Parent.
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(rt.sceneCount(), 1);
    EXPECT_EQ(rt.activeScene()->rootCount(), 1);
}

}  // namespace
