/*
 * Feeds JSON text to parseJson and checks both outcomes: a tree of JsonValue nodes that remember
 * their line and column, or one error string that names the file and line. Text that should parse
 * goes through parseOk, while the failure cases call parseJson directly and compare the whole
 * message. The dialect under test accepts line and block comments but refuses trailing commas and
 * repeated keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/json_reader.h"

using namespace engine;

namespace {

// On failure this records the parser's message and returns a null-like default value, so the
// caller's own checks go on to fail instead of dereferencing an empty result.
JsonValue parseOk(std::string_view text) {
    std::string error;
    auto value = parseJson(text, "t.json", error);
    EXPECT_TRUE(value) << error;
    return value ? *value : JsonValue{};
}

TEST(SceneJson, ReadsValuesAndTheirPositions) {
    JsonValue doc = parseOk(R"({
  // a line comment
  "a": [1, -2.5e1, true, false, null],
  /* a block
     comment */ "b": {"c": "x"}
})");
    ASSERT_TRUE(doc.isObject());
    const JsonValue& a = *doc.find("a");
    // Positions count from 1 and point at the value, not its key: the bracket follows two spaces,
    // the quoted key, a colon and a space, which puts it in column 8.
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.column, 8);
    ASSERT_EQ(a.items.size(), 5u);
    // A number counts as integral by how it is written: 1 does, while -2.5e1 does not, although
    // its value is the whole number -25.
    EXPECT_TRUE(a.items[0].integral);
    EXPECT_EQ(a.items[0].number, 1);
    EXPECT_FALSE(a.items[1].integral);
    EXPECT_EQ(a.items[1].number, -25);
    EXPECT_TRUE(a.items[2].boolean);
    EXPECT_TRUE(a.items[3].isBool());
    EXPECT_TRUE(a.items[4].isNull());
    const JsonValue& c = *doc.find("b")->find("c");
    EXPECT_EQ(c.text, "x");
    EXPECT_EQ(c.line, 5);
    EXPECT_EQ(doc.members[0].first, "a");  // file order kept
}

TEST(SceneJson, DecodesStringEscapes) {
    struct Case {
        const char* json;
        std::string text;
    };
    const Case cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20ac")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // surrogate pair
        {R"("// not a comment")", "// not a comment"},
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // raw UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(parseOk(c.json).text, c.text) << c.json;
}

TEST(SceneJson, MalformedInputNamesTheLine) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1\n  \"b\": 2\n}", "t.json:3: expected , or } in the object"},
        {"[1,\n 2,\n ]", "t.json:3: expected a value"},
        {"{\"a\": 1, \"a\": 2}", "t.json:1: expected each key once in an object; \"a\" repeats"},
        {"{\n\"a\": \"open\n}", "t.json:2: expected \" to close the string before the line ends"},
        {"\n/* never closed", "t.json:2: expected */ to close the comment"},
        {"{\"a\": tru}", "t.json:1: expected a value"},
        {"{\"a\": 01}", "t.json:1: expected , or } in the object"},
        {"[1.]", "t.json:1: expected a digit after the decimal point"},
        {"\"\\x\"", "t.json:1: expected a valid escape after \\"},
        {"\"\\ud83d\"", "t.json:1: expected a low surrogate \\u after a high one"},
        {"{} {}", "t.json:1: expected the end of the file"},
        {"", "t.json:1: expected a value, found the end of the file"},
        {"{\n\"a\": [1,\n2", "t.json:3: expected , or ] in the list"},
        {"1e999", "t.json:1: expected a number in range"},
        {"\"\xff\"", "t.json:1: expected UTF-8 text in the string"},
        {"\"\xc0\xaf\"", "t.json:1: expected UTF-8 text in the string"},          // overlong "/"
        {"\"\xe2\x82\"", "t.json:1: expected UTF-8 text in the string"},          // cut short
        {"\"\xed\xa0\x80\"", "t.json:1: expected UTF-8 text in the string"},      // a surrogate
        {"\"\xf4\x90\x80\x80\"", "t.json:1: expected UTF-8 text in the string"},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseJson(c.json, "t.json", error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(SceneJson, NeverReadsPastTheEndOfItsInput) {
    // A view need not end in NUL: the parser must stop at its size, here right after a backslash.
    const std::vector<char> text = {'"', '\\'};
    std::string error;
    EXPECT_FALSE(parseJson(std::string_view(text.data(), text.size()), "t.json", error));
    EXPECT_EQ(error, "t.json:1: expected an escape after \\, found the end of the file");
}

TEST(SceneJson, DeepNestingIsAnErrorNotACrash) {
    // The nesting limit turns 100000 open brackets into an error at level 201, before recursion
    // could exhaust the stack.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(parseJson(deep, "t.json", error));
    EXPECT_EQ(error, "t.json:1: expected at most 200 levels of nesting");
}

}  // namespace
