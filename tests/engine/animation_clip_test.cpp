/*
 * Checks how animation curves are sampled between keys and how clips are read from JSON text and
 * from files. The curve tests build keys in code and evaluate them, with no clip involved. The
 * clip tests go through the JSON parser and then AnimationClip::fromJson, and look at either the
 * finished clip or the error text. The file tests write short-lived files and load them by path,
 * so that errors can be checked for the right name and line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/scene/json_reader.h"

using namespace engine;

namespace {

// The property matters even for plain sampling, because Active curves ignore the interpolation of
// their keys.
AnimationCurve curveOf(std::vector<Keyframe> keys, AnimatedProperty property = AnimatedProperty::PositionX) {
    AnimationCurve curve;
    curve.property = property;
    curve.keys = std::move(keys);
    return curve;
}

constexpr Interpolation L = Interpolation::Linear;
constexpr Interpolation S = Interpolation::Smooth;
constexpr Interpolation P = Interpolation::Step;

struct SampleCase {
    const char* label;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

TEST(AnimationCurveTest, SamplesKeysByTheirInterpolation) {
    const std::vector<Keyframe> line{{0, 0, L}, {1, 10, L}};
    // Every tangent is flat here, so a quarter of the way up gives 10 * (3 * 0.25^2 - 2 * 0.25^3)
    // = 1.5625.
    const std::vector<Keyframe> hill{{0, 0, S}, {1, 10, S}, {2, 0, S}};
    // The middle slope is (30 - 0) / 2 = 15 and the first key is flat, so halfway through the
    // first segment the value is 5 - 15 / 8 = 3.125.
    const std::vector<Keyframe> ramp{{0, 0, S}, {1, 10, S}, {2, 30, S}};
    // The key at the start of a segment decides how it is filled: the step key holds 0 up to time
    // 1, and the linear key after it blends towards 20.
    const std::vector<Keyframe> stairs{{0, 0, P}, {1, 10, L}, {2, 20, L}};
    const SampleCase cases[] = {
        {"linear inside", line, 0.25f, 2.5f},
        {"before the first key", line, -1, 0},
        {"after the last key", line, 5, 10},
        {"on a key", hill, 1, 10},
        // Flat tangents at the ends and at the peak.
        {"smooth rises from a flat start", hill, 0.25f, 1.5625f},
        {"smooth halfway to the peak", hill, 0.5f, 5},
        {"smooth on the way down", hill, 1.5f, 5},
        // The middle key of a steady rise takes the slope of its neighbours (15).
        {"smooth through a steady rise", ramp, 0.5f, 3.125f},
        {"step holds until the next key", stairs, 0.99f, 0},
        {"step reaches the next key", stairs, 1, 10},
        {"linear after a step key", stairs, 1.5f, 15},
        {"single key", {{0.5f, 7, L}}, 3, 7},
    };
    for (const auto& c : cases) EXPECT_NEAR(curveOf(c.keys).evaluate(c.time), c.expected, 1e-4f) << c.label;
}

TEST(AnimationCurveTest, SmoothNeverOvershootsThePeak) {
    // The keys are unevenly spaced, with a steep rise over 0.3 and a slow fall over 1.7. Any slope
    // other than zero at the peak would lift the curve above 10 on one side of it.
    AnimationCurve hill = curveOf({{0, 0, S}, {0.3f, 10, S}, {2, 0, S}});
    for (float t = 0; t <= 2; t += 0.01f) {
        EXPECT_LE(hill.evaluate(t), 10.0f + 1e-4f) << t;
        EXPECT_GE(hill.evaluate(t), -1e-4f) << t;
    }
}

TEST(AnimationCurveTest, ActiveCurvesAlwaysStep) {
    // The keys say linear, but the property wins: at 0.9 the value is still 1, not 0.1.
    AnimationCurve active = curveOf({{0, 1, L}, {1, 0, L}}, AnimatedProperty::Active);
    EXPECT_EQ(active.evaluate(0.9f), 1);
    EXPECT_EQ(active.evaluate(1), 0);
}

// Gives nullopt both when the text is not valid JSON and when the JSON is not a valid clip; either
// way error holds the reason.
std::optional<AnimationClip> parse(const std::string& text, std::string& error) {
    auto json = parseJson(text, "t.anim", error);
    return json ? AnimationClip::fromJson(*json, "t.anim", error) : std::nullopt;
}

TEST(AnimationClipJsonTest, ReadsAFullClip) {
    std::string error;
    auto clip = parse(R"({
        "name": "Wave", "loop": true,
        "curves": [
            {"path": "Body/Arm", "property": "localEulerAngles.z", "interpolation": "smooth",
             "keys": [[0, 0], [0.5, 40, "step"], [1.2, 0]]},
            {"path": "Hat", "property": "active", "keys": [[0, true], [0.6, false]]}
        ],
        "events": [
            {"time": 0.9, "name": "Blink", "int": 2},
            {"time": 0.3, "name": "Say", "string": "hi", "float": 0.5}
        ]
    })",
                      error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Wave");
    EXPECT_TRUE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length, 1.2f);  // the last key, with no length given
    ASSERT_EQ(clip->curves.size(), 2u);
    const AnimationCurve& arm = clip->curves[0];
    EXPECT_EQ(arm.path, "Body/Arm");
    EXPECT_EQ(arm.property, AnimatedProperty::EulerZ);
    // This key names no interpolation and takes the curve's "smooth"; the next one overrides it
    // with its own "step".
    EXPECT_EQ(arm.keys[0].interpolation, Interpolation::Smooth);
    EXPECT_EQ(arm.keys[1].interpolation, Interpolation::Step);
    const AnimationCurve& hat = clip->curves[1];
    EXPECT_EQ(hat.property, AnimatedProperty::Active);
    // true and false are stored as 1 and 0, so active curves share the float keys of the others.
    EXPECT_EQ(hat.keys[1].value, 0);
    EXPECT_EQ(hat.keys[0].interpolation, Interpolation::Step);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].name, "Say");  // sorted by time
    EXPECT_EQ(clip->events[0].stringArgument, "hi");
    EXPECT_FLOAT_EQ(clip->events[0].floatArgument, 0.5f);
    EXPECT_EQ(clip->events[1].intArgument, 2);
}

TEST(AnimationClipJsonTest, ExplicitLengthWins) {
    std::string error;
    auto clip =
        parse(R"({"name": "Pose", "length": 3, "curves": [{"property": "localScale.y", "keys": [[0, 1]]}]})",
              error);
    // The only key is at 0, so a length derived from the last key would be 0; the given 3 has to
    // win. The curve has no path and still loads.
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 3);
    EXPECT_FALSE(clip->loop);
}

// The message is a part of the expected error, not all of it; the full text may also carry the
// file and line.
struct ErrorCase {
    const char* json;
    const char* message;
};

TEST(AnimationClipJsonTest, BadClipsNameTheField) {
    // Curves, keys and events are counted from 0 in the messages. Numbers must fit their type:
    // 1e39 is beyond a float, and 4294967296 is 2^32, which a 32-bit conversion would turn into 0.
    // An active curve needs a path, because an object that switches itself off also stops its own
    // animator.
    const ErrorCase cases[] = {
        {R"([1, 2])", "a clip must be a JSON object"},
        {R"({"curves": []})", "name must be a non-empty string"},
        {R"({"name": "a", "lenght": 1})", "unknown field \"lenght\""},
        {R"({"name": "a", "length": -1})", "length must be a number >= 0"},
        {R"({"name": "a", "loop": "yes"})", "loop must be true or false"},
        {R"({"name": "a", "curves": {}})", "curves must be an array"},
        {R"({"name": "a", "curves": [{"property": "localPosition.x", "keys": [[0, 0]]},
                                     {"property": "localPosition.y", "keys": [[0, 0]]},
                                     {"property": "localScale.x", "keys": [[0.5, 0], [0.4, 1]]}]})",
         "curve 2: keys out of time order (key 1 at 0.4 after 0.5)"},
        {R"({"name": "a", "curves": [{"property": "localPosition.x", "keys": [[0, 0], [0, 1]]}]})",
         "curve 0: keys out of time order"},
        {R"({"name": "a", "curves": [{"property": "localPos.x", "keys": [[0, 0]]}]})",
         "curve 0: property must be one of"},
        {R"({"name": "a", "curves": [{"keys": [[0, 0]]}]})", "curve 0: property must be one of"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "keys": []}]})",
         "curve 0: keys must be a non-empty array"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "keys": [[0, 1], [1]]}]})",
         "curve 0: key 1: expected [time, value]"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "keys": [[0, "big"]]}]})",
         "curve 0: key 0: expected [time, value]"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "keys": [[0, 1, "bouncy"]]}]})",
         "curve 0: key 0: interpolation must be"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "interpolation": "cubic",
                                      "keys": [[0, 1]]}]})",
         "curve 0: interpolation must be"},
        {R"({"name": "a", "curves": [{"path": "Body//Head", "property": "localScale.z", "keys": [[0, 1]]}]})",
         "curve 0: path must be names joined by '/'"},
        {R"({"name": "a", "curves": [{"property": "active", "keys": [[0, 1]]}]})",
         "curve 0: an active curve cannot switch off the animated object itself"},
        {R"({"name": "a", "curves": [{"path": "Hat", "property": "active", "interpolation": "linear",
                                      "keys": [[0, 1]]}]})",
         "curve 0: active curves are always \"step\""},
        {R"({"name": "a", "curves": [{"path": "Hat", "property": "active", "keys": [[0, 1]]},
                                     {"path": "Hat", "property": "active", "keys": [[0, 0]]}]})",
         "curve 1: repeats curve 0 (\"Hat\" active)"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "keys": [[0, 1]], "ease": 1}]})",
         "curve 0: unknown field \"ease\""},
        {R"({"name": "a", "length": 1, "events": [{"time": 2, "name": "Boom"}]})",
         "event 0 (Boom): time 2 is past the clip length 1"},
        {R"({"name": "a", "events": [{"time": 0}]})", "event 0: name must be a non-empty string"},
        {R"({"name": "a", "events": [{"name": "Boom", "time": -1}]})", "event 0: time must be a number >= 0"},
        {R"({"name": "a", "events": [{"name": "Boom", "time": 0, "int": 1.5}]})",
         "event 0: int must be a whole number"},
        {R"({"name": "a", "events": [{"name": "Boom", "time": 0, "string": 3}]})",
         "event 0: string must be a string"},
        {R"({"name": "a", "curves": [{"property": "localScale.z", "keys": [[0, 1e39]]}]})",
         "curve 0: key 0: expected [time, value]"},
        {R"({"name": "a", "events": [{"name": "Boom", "time": 0, "int": 4294967296}]})",
         "event 0: int must be a whole number"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so text left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
    }
}

TEST(AnimationClipJsonTest, ErrorsNameTheLine) {
    std::string error;
    EXPECT_FALSE(parse(R"({"name": "Wave",
        "curves": [{"property": "localScale.y", "keys": [
            [0, 1],
            [0.5]]}]})",
                       error));
    EXPECT_EQ(error, "t.anim:4: curve 0: key 1: expected [time, value] or [time, value, \"step\"]");
}

class AnimationClipFileTest : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (m_folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The process id keeps runs side by side from deleting each other's folder in TearDown.
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("sunny_clip_test_" + std::to_string(getpid()));
};

TEST_F(AnimationClipFileTest, LoadsAFileWithComments) {
    // Both comment styles are accepted, and a clip with neither curves nor a length is still
    // valid.
    std::string path =
        write("idle.json", "// breathing\n{\"name\": \"Idle\", /* soon more */ \"loop\": true}\n");
    std::string error;
    auto clip = loadAnimationClip(path, path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Idle");
}

TEST_F(AnimationClipFileTest, ErrorsNameTheFile) {
    struct Case {
        std::string path;
        const char* message;
    };
    // The files are written while this table is being built, so they exist before the loop starts.
    // missing.json is never written, and its error has no line number.
    const Case cases[] = {
        {(m_folder / "missing.json").string(), ": cannot be read"},
        {write("broken.json", "{\n  \"name\": \"Idle\",\n  \"loop\": tru }"), ":3: expected a value"},
        {write("bad.json", "{\"name\": \"Idle\",\n\"loop\": 1}"), ":2: loop must be true or false"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The second argument is the name that errors use, so the message starts with "clip" and
        // not with the temporary path.
        EXPECT_FALSE(loadAnimationClip(c.path, "clip", error));
        // Compares the whole text, so an extra prefix or suffix fails as well.
        EXPECT_EQ(error, "clip" + std::string(c.message));
    }
}

}  // namespace
