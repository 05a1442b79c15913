/*
 * Checks that building a scene piece by piece gives the same result as building it in one call.
 * The same parsed document goes into two scenes of one runtime, one through buildScene and the
 * other through a SceneBuild stepped until it reports that it is done. The two are then compared
 * as text, which the describe functions write by walking from the roots down. The error lists must
 * match too, since one of the documents is faulty on purpose. A second test covers a build whose
 * file cannot be read.
 */
#include <sstream>

#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

using SceneBuildTest = SceneTest;

// What a build leaves: every object in scene order with its pose and its counters' fields.
std::string describe(const SceneObject& object) {
    std::ostringstream out;
    Vec3 p = object.transform().localPosition();
    out << object.path() << (object.activeSelf() ? "" : " (off)") << " layer " << object.layer() << " at "
        << p.x << "," << p.y << "," << p.z;
    for (int i = 0; i < object.componentCount(); ++i) {
        out << " [" << object.componentAt(i).typeName();
        // The casts print the fields that can hold references, as paths rather than pointers.
        // Paths match between the two scenes while addresses would not, and an empty reference
        // prints as "-".
        if (const auto* counter = dynamic_cast<const Counter*>(&object.componentAt(i)))
            out << " " << counter->tag << " " << counter->count << " "
                << (counter->buddy ? counter->buddy->path() : "-");
        if (const auto* everything = dynamic_cast<const Everything*>(&object.componentAt(i)))
            out << " " << (everything->target ? everything->target->path() : "-");
        out << "]";
    }
    out << "\n";
    for (int i = 0; i < object.childCount(); ++i) out << describe(object.child(i));
    return out.str();
}

// The scene's own name is left out, because the scenes compared are called "AtOnce" and "InPieces"
// and would otherwise differ.
std::string describe(const Scene& scene) {
    std::string all;
    for (int i = 0; i < scene.rootCount(); ++i) all += describe(scene.root(i));
    return all;
}

// Objects referring across the file, instances with overrides and added children, nested prefabs,
// and a scene with problems in more than one piece.
TEST_F(SceneBuildTest, APieceAtATimeEndsAsBuildingAtOnce) {
    struct Case {
        const char* name;
        const char* scene;
    };
    const Case cases[] = {
        {"references and instances", R"({"objects": [
            {"name": "Hall", "children": [{"name": "Desk", "layer": 2, "transform": {"position": [1, 0, 0]},
                "components": [{"type": "Counter", "fields": {"tag": "desk", "buddy": "Tall/Gate"}}]}]},
            {"prefab": "prefabs/Shelf", "name": "Tall", "overrides": {
                "Door": {"name": "Gate", "components": {"Counter": {"buddy": "Hall/Desk"}}}},
             "components": [{"type": "Everything", "fields": {"target": "Hall"}}],
             "children": [{"name": "Extra", "active": false, "children": [{"name": "Deep"}]}]},
            {"prefab": "prefabs/ShelfRow"},
            {"name": "Sky"}]})"},
        {"problems in several pieces", R"({"objects": [
            {"name": "A", "components": [{"type": "Counter", "fields": {"buddy": "Nowhere"}}],
             "children": [{"name": "B", "layer": 40}]},
            {"prefab": "prefabs/Shelf", "overrides": {"Window": {}}},
            {"name": "C", "components": [{"type": "Lens"}]}]})"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto document = parseJson(c.scene, "test.scene", error);
        ASSERT_TRUE(document) << error;
        Scene& atOnce = rt.createScene("AtOnce");
        Lines errorsAtOnce = buildScene(atOnce, *document, "test.scene");

        Scene& inPieces = rt.createScene("InPieces");
        SceneBuild build(inPieces, *document, "test.scene");
        // The deadline is the earliest time the clock can express, so it has passed before each
        // call starts. The loop therefore counts the calls that returned with work left. The final
        // call is not counted, so more than 3 pieces means at least five calls.
        int pieces = 0;
        while (!build.stepUntil(std::chrono::steady_clock::time_point::min())) ++pieces;
        EXPECT_GT(pieces, 3) << c.name;
        EXPECT_EQ(build.errors(), errorsAtOnce) << c.name;
        EXPECT_EQ(describe(inPieces), describe(atOnce)) << c.name;
        rt.destroyScene(atOnce);
        rt.destroyScene(inPieces);
    }
    // Neither scene was taken live, so no component callbacks should have been recorded.
    EXPECT_EQ(take(), Lines{});  // nothing lived
}

TEST_F(SceneBuildTest, AFileThatCannotBeReadIsDoneAndFailedAtOnce) {
    Scene& scene = rt.createScene("S");
    SceneBuild build(scene, "scenes/none");
    // No step has been made here; the constructor alone has to find the failure.
    EXPECT_TRUE(build.isDone());
    EXPECT_EQ(build.errors(), Lines{"missing resource \"scenes/none\""});
}

}  // namespace
