/*
 * Holds what the scene tests share: the registration of the test types with the names their fields
 * have in files, the list behind calls(), and the helpers that build a scene from text.
 * Registration happens in the initialisers of constants, so the types are known before a test
 * starts. The helpers use "test.scene" as the file name, which is why expected messages begin with
 * it.
 */
#include "scene_fixture.h"

namespace scenetest {

using namespace engine;

// The list is created on first use, so it is ready even if called while other files are still
// initialising. Callers get a reference to the one list, and what they add stays until it is
// removed.
Lines& calls() {
    static Lines lines;
    return lines;
}

namespace {
// The constants in this namespace are not read again; they exist so that their initialisers run.
// Within this file these run from top to bottom, so the enum is registered before the types that
// have a Phase field.
const bool kPhases =
    registerEnum<Phase>({{"Intro", Phase::Intro}, {"Play", Phase::Play}, {"Outro", Phase::Outro}});
const auto kPlaneSeat =
    registerStruct<PlaneSeat>("PlaneSeat").field("plane", &PlaneSeat::plane).field("seat", &PlaneSeat::seat);
const auto kTune = registerDataAsset<Tune>("Tune")
                       .field("title", &Tune::title)
                       .field("tempo", &Tune::tempo)
                       .field("phase", &Tune::phase)
                       .field("notes", &Tune::notes);
const auto kCounter = registerComponent<Counter>()
                          .field("tag", &Counter::tag)
                          .field("count", &Counter::count)
                          .field("buddy", &Counter::buddy);
// A member that is not listed here cannot be set from a file: its name would be reported as an
// unknown field.
const auto kEverything = registerComponent<Everything>()
                             .field("flag", &Everything::flag)
                             .field("whole", &Everything::whole)
                             .field("speed", &Everything::speed)
                             .field("precise", &Everything::precise)
                             .field("label", &Everything::label)
                             .field("phase", &Everything::phase)
                             .field("size", &Everything::size)
                             .field("offset", &Everything::offset)
                             .field("turn", &Everything::turn)
                             .field("tint", &Everything::tint)
                             .field("mask", &Everything::mask)
                             .field("weights", &Everything::weights)
                             .field("seats", &Everything::seats)
                             .field("target", &Everything::target)
                             .field("counter", &Everything::counter)
                             .field("text", &Everything::text)
                             .field("tune", &Everything::tune);
}  // namespace

// Text that does not parse gives a single line and leaves the scene untouched. Otherwise the lines
// are those of buildScene, and an empty list means success. The scene is not taken live here.
Lines SceneTest::build(Scene& scene, std::string_view text) {
    std::string error;
    auto document = parseJson(text, "test.scene", error);
    if (!document) return {error};
    return buildScene(scene, *document, "test.scene");
}

// Each case must give exactly its listed errors, in order, and leave no root behind. The checks do
// not stop the loop, so one run reports on the remaining cases as well, each under its name.
void SceneTest::expectRefused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        Scene& scene = rt.createScene(c.name);
        EXPECT_EQ(build(scene, c.scene), c.errors) << c.name;
        EXPECT_EQ(scene.rootCount(), 0) << c.name;
        rt.destroyScene(scene);
    }
}

}  // namespace scenetest
