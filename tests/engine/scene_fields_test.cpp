/*
 * Follows field values from scene text into component members and back out as JSON. Most tests go
 * through buildWith, which puts the fields under test on an Everything component, next to a "Till"
 * that references can point to. Good values are checked by describing them, by comparing them
 * through fieldEquals and by reading the members. Bad values must give one exact message and leave
 * the scene empty. The last tests cover references after their target is destroyed, comparisons
 * that do not match, and the type registry itself.
 */
#include <nlohmann/json.hpp>

#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

class SceneFields : public SceneTest {
  protected:
    // Builds one object "Shop" holding an Everything with these fields, beside a "Till" with a Counter.
    Everything* buildWith(Scene& scene, const std::string& fields, Lines* errors = nullptr) {
        // The line breaks in this text matter. The Shop object stands on its third line, and the
        // error tests expect "test.scene:3: Shop:" in front of their messages.
        Lines problems = build(scene, R"({"objects": [
            {"name": "Till", "components": [{"type": "Counter"}]},
            {"name": "Shop", "components": [{"type": "Everything", "fields": )" +
                                          fields + R"(}]}]})");
        // Without an errors list a problem fails the calling test; with one, the caller judges the
        // lines itself.
        if (errors)
            *errors = problems;
        else
            EXPECT_EQ(problems, Lines{});
        // A refused build leaves no roots, so there is no Shop to find and the caller gets null.
        SceneObject* shop = scene.findRoot("Shop");
        return shop ? shop->getComponent<Everything>() : nullptr;
    }
};

// Each kind read from a file and written back out as the driver's "inspect" shows it.
TEST_F(SceneFields, EveryKindReadsAndDescribesBack) {
    struct Case {
        const char* field;
        const char* written;
        nlohmann::json described;
    };
    // Some values come back in a fuller form than they were written. A colour of three numbers
    // gains an alpha of 1, hex digits become fractions (80 is 128, so 128 / 255), and a seat left
    // out of a struct reads as 0. Resource and object references return as their paths, and an
    // empty reference as null.
    const Case cases[] = {
        {"flag", "true", true},
        {"whole", "-42", -42},
        {"speed", "2.5", 2.5},
        {"speed", "3", 3.0},  // a whole number is a fine float
        {"precise", "0.125", 0.125},
        {"label", R"("caf\u00e9")", "caf\xC3\xA9"},
        {"phase", R"("Outro")", "Outro"},
        {"size", "[1, 2]", {1.0, 2.0}},
        {"offset", "[1, -2, 3.5]", {1.0, -2.0, 3.5}},
        {"turn", "[0, 90, 0]", {0.0, 90.0, 0.0}},
        {"tint", "[1, 0.5, 0]", {1.0, 0.5, 0.0, 1.0}},
        {"tint", "[0, 0, 1, 0.25]", {0.0, 0.0, 1.0, 0.25}},
        {"tint", R"("#FF0000")", {1.0, 0.0, 0.0, 1.0}},
        {"tint", R"("#00ff0080")", {0.0, 1.0, 0.0, 128 / 255.0}},
        {"mask", "4294967295", 4294967295u},
        {"weights", "[0.5, 1, 2]", {0.5, 1.0, 2.0}},
        {"seats", R"([{"plane": "Red", "seat": 2}, {"plane": "Blue"}])",
         nlohmann::json::array({{{"plane", "Red"}, {"seat", 2}}, {{"plane", "Blue"}, {"seat", 0}}})},
        {"target", R"("Till")", "Till"},
        {"target", "null", nullptr},
        {"counter", R"("Till")", "Till"},
        {"text", R"("texts/hello")", "texts/hello"},
        {"tune", R"("data/tune")", "data/tune"},
    };
    for (const Case& c : cases) {
        // Fields such as "speed" and "tint" occur more than once, so scene names repeat; each
        // scene is destroyed before the next is made.
        Scene& scene = rt.createScene(c.field);
        Everything* e = buildWith(scene, std::string("{\"") + c.field + "\": " + c.written + "}");
        ASSERT_NE(e, nullptr) << c.field << " " << c.written;
        nlohmann::json described = TypeRegistry::describeFields(*e)[c.field];
        // The comparison goes through fieldEquals rather than ==, because it allows for floats
        // that were widened to double. The described value serves only for the failure message.
        EXPECT_EQ(TypeRegistry::fieldEquals(*e, c.field, c.described), true)
            << c.field << " " << c.written << " described as " << described.dump();
        rt.destroyScene(scene);
    }
}

TEST_F(SceneFields, ValuesLandInTheirMembers) {
    Scene& scene = rt.createScene("S");
    // The text resource is named with its extension here and without it in the table above; both
    // forms find the same file.
    Everything* e = buildWith(scene, R"({"turn": [90, 0, 0], "tint": "#336699", "mask": 5, "phase": "Play",
        "seats": [{"plane": "Red", "seat": 3}], "target": "Till", "counter": "Till",
        "text": "texts/hello.txt", "tune": "data/tune"})");
    ASSERT_NE(e, nullptr);
    Vec3 turned = e->turn * Vec3::up();
    EXPECT_NEAR(turned.z, 1, 1e-5);  // +90 about x takes up to forward
    // Each pair of hex digits is one byte, so "#336699" must equal the colour made from 0x33, 0x66
    // and 0x99 exactly.
    EXPECT_EQ(e->tint, Color::fromBytes(0x33, 0x66, 0x99));
    EXPECT_EQ(e->mask, 5u);
    EXPECT_EQ(e->phase, Phase::Play);
    ASSERT_EQ(e->seats.size(), 1u);
    EXPECT_EQ(e->seats[0].plane, "Red");
    EXPECT_EQ(e->seats[0].seat, 3);
    SceneObject* till = scene.findRoot("Till");
    // References are compared by address: they must lead to the very object and component in this
    // scene, not merely to ones of the same name.
    EXPECT_EQ(e->target.get(), till);
    EXPECT_EQ(e->counter.get(), till->getComponent<Counter>());
    ASSERT_TRUE(e->text);
    EXPECT_EQ(*e->text, "Hello, street!\n");
    ASSERT_TRUE(e->tune);
    // These values come from the data asset's own file. That its title is "Shop" has nothing to do
    // with the object of that name.
    EXPECT_EQ(e->tune->title, "Shop");
    EXPECT_FLOAT_EQ(e->tune->tempo, 96.5f);
    EXPECT_EQ(e->tune->phase, Phase::Play);
    EXPECT_EQ(e->tune->notes, (std::vector<int>{60, 64, 67}));
}

TEST_F(SceneFields, BadValuesNameTheFieldAndTheLine) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // The cases cover wrong kinds, numbers out of range, bad names and broken references. For
    // example, 3000000000 is whole but above 2147483647, and the 2 in [1, 2, 0] is outside 0 to 1.
    // A problem inside a list or struct is still reported under the outer field, and one inside a
    // data asset also names that asset's file and line. Shop as a counter exists but carries no
    // Counter.
    const Case cases[] = {
        {R"({"flag": 1})", "\"flag\" on Everything: expected true or false, got a number"},
        {R"({"whole": 1.5})", "\"whole\" on Everything: expected a whole number, got a number"},
        {R"({"whole": 3000000000})",
         "\"whole\" on Everything: expected a whole number from -2147483648 to 2147483647"},
        {R"({"mask": -1})", "\"mask\" on Everything: expected a whole number from 0 to 4294967295"},
        {R"({"speed": "fast"})", "\"speed\" on Everything: expected a number, got a string"},
        {R"({"label": null})", "\"label\" on Everything: expected a string, got null"},
        {R"({"phase": "Middle"})",
         "\"phase\" on Everything: unknown name \"Middle\" (one of Intro, Play, Outro)"},
        {R"({"offset": [1, 2]})", "\"offset\" on Everything: expected a list of 3 numbers"},
        {R"({"offset": [1, "2", 3]})",
         "\"offset\" on Everything: expected a list of 3 numbers, got a string"},
        {R"({"tint": [1, 2, 0]})",
         "\"tint\" on Everything: expected a colour as [r, g, b], [r, g, b, a] (0 to 1) or \"#RRGGBB\""},
        {R"({"tint": "#12345G"})", "\"tint\" on Everything: expected hex digits in the colour \"#12345G\""},
        {R"({"tint": "red"})", "\"tint\" on Everything: expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"weights": 1})", "\"weights\" on Everything: expected a list, got a number"},
        {R"({"seats": [{"plane": "Red", "row": 1}]})",
         "\"seats\" on Everything: unknown field \"row\" in PlaneSeat"},
        {R"({"seats": [{"seat": "one"}]})", "\"seats\" on Everything: expected a whole number, got a string"},
        {R"({"target": "Nowhere"})", "\"target\" on Everything: no object at \"Nowhere\""},
        {R"({"counter": "Shop"})", "\"counter\" on Everything: object \"Shop\" has no Counter"},
        {R"({"text": "texts/missing"})", "\"text\" on Everything: missing resource \"texts/missing\""},
        {R"({"text": "../secret.txt"})",
         "\"text\" on Everything: resource path \"../secret.txt\" must be relative and stay inside the "
         "assets"},
        {R"({"tune": "texts/hello"})",
         "\"tune\" on Everything: tests/data/scenes/texts/hello.txt:1: expected a value"},
        {R"({"fov": 60})", "unknown field \"fov\" on Everything"},
    };
    for (const Case& c : cases) {
        Scene& scene = rt.createScene("S");
        Lines errors;
        buildWith(scene, c.fields, &errors);
        // The complete list is compared, so a second message caused by the same mistake would fail
        // the case too.
        EXPECT_EQ(errors, Lines{std::string("test.scene:3: Shop: ") + c.error}) << c.fields;
        // One bad field refuses the scene as a whole: even the Till, which has no fault, must not
        // remain.
        EXPECT_EQ(scene.rootCount(), 0) << c.fields;
        rt.destroyScene(scene);
    }
}

TEST_F(SceneFields, DescribeWritesReferencesAsPathsFromTheSceneRoot) {
    Scene& scene = rt.createScene("S");
    Lines errors = build(scene, R"({"objects": [
        {"name": "Street", "children": [{"name": "Lamp"}, {"name": "Shop", "children": [{"name": "Door",
            "components": [{"type": "Counter", "fields": {"tag": "door", "count": 2, "buddy": "Street/Lamp"}}]}]}]}]})");
    ASSERT_EQ(errors, Lines{});
    Counter* door = scene.findByPath("Street/Shop/Door")->getComponent<Counter>();
    EXPECT_EQ(TypeRegistry::describeFields(*door),
              (nlohmann::json{{"tag", "door"}, {"count", 2}, {"buddy", "Street/Lamp"}}));
    // The reference is not cleared by hand. The object is destroyed and a frame is run, after
    // which the reference has to read as null by itself.
    door->buddy.get()->destroy();
    rt.stepFrames(1);
    EXPECT_EQ(TypeRegistry::describeFields(*door)["buddy"], nullptr);  // gone reads as empty
}

TEST_F(SceneFields, FieldEqualsComparesOneField) {
    Scene& scene = rt.createScene("S");
    Everything* e = buildWith(scene, R"({"whole": 3, "speed": 0.1, "phase": "Play"})");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "whole", 3), true);
    // The kind of JSON number does not matter as long as the value is the same, so 3.0 equals a
    // stored 3.
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "whole", 3.0), true);
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "whole", 4), false);
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "speed", 0.1), true);  // float stored, double asked
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "phase", "Play"), true);
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "phase", "Intro"), false);
    // Text is not converted, so "3" differs from the number 3.
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "whole", "3"), false);
    // An unknown field gives no answer at all, which a caller can tell apart from false, the
    // answer for a field with another value.
    EXPECT_EQ(TypeRegistry::fieldEquals(*e, "nope", 3), std::nullopt);
}

TEST_F(SceneFields, RegistryFindsTypesByName) {
    // The lookup needs no scene or runtime object. The types were registered by the initialisers
    // in scene_fixture.cpp.
    ASSERT_NE(TypeRegistry::find("Counter"), nullptr);
    EXPECT_EQ(TypeRegistry::find("Counter")->kind, TypeKind::Component);
    EXPECT_EQ(TypeRegistry::find("PlaneSeat")->kind, TypeKind::Struct);
    EXPECT_EQ(TypeRegistry::find("Tune")->kind, TypeKind::DataAsset);
    EXPECT_EQ(TypeRegistry::find("Nothing"), nullptr);
    // A second registration of the same C++ type is refused, so the first field list stays whole.
    ErrorLog log;
    // Calling field() on the result of a refused registration must do no harm either: only one
    // line is logged, and PlaneSeat keeps its two fields, plane and seat.
    registerStruct<PlaneSeat>("OtherSeat").field("seat", &PlaneSeat::seat);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(TypeRegistry::find("OtherSeat"), nullptr);
    EXPECT_EQ(TypeRegistry::find("PlaneSeat")->fields.size(), 2u);
}

}  // namespace
