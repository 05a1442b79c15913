/*
 * Checks text from its raw bytes to the quads that get drawn. The fixture tests put a UiText on
 * the canvas, call quads() to lay it out and collect its glyph quads, then compare their boxes,
 * colours and atlas pixels with what the text should give. Line count and resolved font size are
 * read after quads(), since they describe the latest layout. The plain tests feed UTF-8 decoding,
 * line breaking, colour tags and the glyph atlas directly and need no installed font.
 */
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/ui/text_markup.h"
#include "ui_fixture.h"

using namespace engine;
using engine::testing::boundsOf;

namespace {

// Smallest rect around the quads' bounds. The list must not be empty, because front() seeds the
// result.
ScreenRect unionOf(const std::vector<ScreenQuad>& quads) {
    ScreenRect u = boundsOf(quads.front());
    for (const ScreenQuad& q : quads) {
        ScreenRect b = boundsOf(q);
        // The far edges are taken before u.x and u.y move, as width and height are relative to
        // them: a box at 10 wide 5 joined with one at 4 wide 3 gives x1 = 15, x = 4, width 11.
        float x1 = std::max(u.x + u.width, b.x + b.width), y1 = std::max(u.y + u.height, b.y + b.height);
        u.x = std::min(u.x, b.x);
        u.y = std::min(u.y, b.y);
        u.width = x1 - u.x;
        u.height = y1 - u.y;
    }
    return u;
}

// Whether any pixel of the atlas under a quad's uv box has coverage.
bool hasInk(const ScreenQuad& q) {
    const Image& atlas = *q.image;
    // uvs[0] and uvs[2] are opposite corners, the first the lower one; scaled by the atlas size
    // they become pixel bounds with the far edge left out. A box without area has no ink.
    int x0 = static_cast<int>(q.uvs[0].x * atlas.width), x1 = static_cast<int>(q.uvs[2].x * atlas.width);
    int y0 = static_cast<int>(q.uvs[0].y * atlas.height), y1 = static_cast<int>(q.uvs[2].y * atlas.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 0) return true;
    return false;
}

class UiTextTest : public engine::testing::UiTest {
  protected:
    void SetUp() override {
        // Skipping in SetUp() also keeps the test body from running, so a machine without fonts
        // reports a skip and not a failure.
        if (FontLibrary::defaultFontPath().empty()) GTEST_SKIP() << "no font installed";
    }
    // A text in a 400 x 200 rect at the screen centre: x 760..1160, y 440..640.
    UiText& label(std::string s) {
        UiText& t = element("Label", {400, 200}).addComponent<UiText>();
        t.text = std::move(s);
        t.fontSize = 40;
        return t;
    }
};

TEST_F(UiTextTest, GlyphsComeFromTheSharedAtlasAsAlphaQuads) {
    UiText& t = label("Hello");
    t.setColor({0, 0, 1, 1});
    auto out = quads();
    ASSERT_EQ(out.size(), 5u);
    for (const ScreenQuad& q : out) {
        EXPECT_EQ(q.image, &rt.service<FontLibrary>().atlas().image());
        EXPECT_TRUE(q.alphaOnly);
        EXPECT_EQ(q.color, (Color{0, 0, 1, 1}));
        EXPECT_TRUE(hasInk(q));
    }
    EXPECT_EQ(t.lineCount(), 1);
}

struct AlignCase {
    UiText::HorizontalAlign horizontal;
    UiText::VerticalAlign vertical;
};

TEST_F(UiTextTest, AlignmentPlacesTheTextInItsRect) {
    using H = UiText::HorizontalAlign;
    using V = UiText::VerticalAlign;
    const AlignCase cases[] = {{H::Left, V::Top},
                               {H::Center, V::Middle},
                               {H::Right, V::Bottom},
                               {H::Left, V::Bottom},
                               {H::Right, V::Top}};
    UiText& t = label("Hi");
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "h " << static_cast<int>(c.horizontal) << " v " << static_cast<int>(c.vertical));
        t.horizontalAlign = c.horizontal;
        t.verticalAlign = c.vertical;
        auto out = quads();
        ASSERT_FALSE(out.empty());
        // The tolerances allow for glyph boxes that do not fill their line: side bearings at left
        // and right, and more room above and below for ascent and descent, hence 14 against 8.
        ScreenRect ink = unionOf(out);
        switch (c.horizontal) {
            case H::Left:
                EXPECT_NEAR(ink.x, 760, 8);
                break;
            case H::Center:
                EXPECT_NEAR(ink.x + ink.width / 2, 960, 4);
                break;
            case H::Right:
                EXPECT_NEAR(ink.x + ink.width, 1160, 8);
                break;
        }
        switch (c.vertical) {
            case V::Top:
                EXPECT_NEAR(ink.y + ink.height, 640, 14);
                break;
            case V::Middle:
                EXPECT_NEAR(ink.y + ink.height / 2, 540, 8);
                break;
            case V::Bottom:
                EXPECT_NEAR(ink.y, 440, 14);
                break;
        }
        // The tolerances above would let a glyph stick out of the rect a little; these checks do
        // not.
        EXPECT_GE(ink.x, 760);
        EXPECT_LE(ink.x + ink.width, 1160);
        EXPECT_GE(ink.y, 440);
        EXPECT_LE(ink.y + ink.height, 640);
    }
}

TEST_F(UiTextTest, WrapsAtSpacesAndBreaksAtNewlines) {
    UiText& t = label("one two three four five six seven");
    quads();
    EXPECT_GT(t.lineCount(), 1);
    for (const ScreenQuad& q : quads()) {
        EXPECT_GE(boundsOf(q).x, 760);
        EXPECT_LE(boundsOf(q).x + boundsOf(q).width, 1160);
    }

    t.wrap = false;
    quads();
    EXPECT_EQ(t.lineCount(), 1);

    t.text = "a\nb\n\nc";
    quads();
    // a, b, the empty line and c: two newlines in a row keep a line between them.
    EXPECT_EQ(t.lineCount(), 4);
}

TEST_F(UiTextTest, LayoutFollowsTheRectWhenItChanges) {
    UiText& t = label("one two three four");
    quads();
    int wideLines = t.lineCount();
    t.getComponent<RectTransform>()->sizeDelta = {120, 400};
    quads();
    EXPECT_GT(t.lineCount(), wideLines);
}

TEST_F(UiTextTest, LineSpacingSpreadsTheLines) {
    UiText& t = label("A\nA");
    t.verticalAlign = UiText::VerticalAlign::Top;
    // Both lines hold the same letter, so their boxes sit alike within their lines and the
    // difference in y is the line pitch. The first line is the higher one, which makes the gap
    // positive.
    auto gapOf = [&] {
        auto out = quads();
        return boundsOf(out[0]).y - boundsOf(out[1]).y;
    };
    float single = gapOf();
    t.lineSpacing = 2;
    EXPECT_NEAR(gapOf(), single * 2, 1.5f);
}

TEST_F(UiTextTest, SpanishAndPortugueseCharactersRender) {
    const std::string text = "¿Está ñandú? ¡Sí! ação à çãõ âêô ü áéíóú ÁÉÍÓÚ Ñ Ç";
    UiText& t = label(text);
    t.wrap = false;
    t.fontSize = 20;
    FontLibrary& fonts = rt.service<FontLibrary>();
    // Read before the first quads(), which is what puts the glyphs into the atlas; taken later it
    // would already include them and the last check would fail.
    uint32_t versionBefore = fonts.atlas().image().version;
    auto out = quads();
    std::vector<char32_t> codepoints;
    decodeUtf8(text, codepoints);
    size_t visible = 0;
    FontFace* face = fonts.font("");
    ASSERT_NE(face, nullptr);
    for (char32_t c : codepoints) {
        if (c == U' ') continue;
        ++visible;
        // faceFor() may answer with a fallback face, so what counts is that the chosen face has
        // the character, not that the default one does.
        EXPECT_TRUE(fonts.faceFor(*face, c).hasCharacter(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
    ASSERT_EQ(out.size(), visible);
    for (const ScreenQuad& q : out) EXPECT_TRUE(hasInk(q));
    EXPECT_NE(fonts.atlas().image().version, versionBefore);
}

TEST_F(UiTextTest, SteadyTextAddsNothingToTheAtlas) {
    label("Same again");
    quads();
    uint32_t version = rt.service<FontLibrary>().atlas().image().version;
    auto again = quads();
    EXPECT_EQ(rt.service<FontLibrary>().atlas().image().version, version);
    // Nine letters; the space has no quad.
    EXPECT_EQ(again.size(), 9u);
}

TEST_F(UiTextTest, AtlasGrowsWithoutMovingGlyphsAlreadyPlaced) {
    UiText& t = label("Ab");
    auto before = quads();
    int height = rt.service<FontLibrary>().atlas().image().height;
    // Many sizes fill the atlas until it has to grow.
    UiText& big = element("Big", {1800, 1000}).addComponent<UiText>();
    big.wrap = false;
    big.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";
    // A new size needs its own glyphs, so the loop raises it in steps of 20 and stops at the first
    // growth. 180 is the last size tried; if the atlas has not grown by then, the ASSERT below
    // ends the test.
    for (int size = 40; size < 200 && rt.service<FontLibrary>().atlas().image().height == height;
         size += 20) {
        big.fontSize = static_cast<float>(size);
        quads();
    }
    const Image& atlas = rt.service<FontLibrary>().atlas().image();
    ASSERT_GT(atlas.height, height);
    t.fontSize = 40;
    auto after = quads();
    // The small label was created first, so its quads lead the list and index i names the same
    // glyph in both. Growth changes v but not the pixel row: v 0.5 at height 512 and v 0.25 at
    // 1024 are both row 256.
    for (size_t i = 0; i < before.size(); ++i) {
        // Same pixels, so v scales with the height.
        EXPECT_NEAR(after[i].uvs[0].y * atlas.height, before[i].uvs[0].y * height, 1e-2f);
        EXPECT_TRUE(hasInk(after[i]));
    }
}

TEST_F(UiTextTest, BestFitShrinksTheTextUntilItFits) {
    const std::string longText = "a long line of words that cannot fit in this little box at forty";
    UiText& t = label(longText);
    // Centred on 960, 540, this box spans x 810 to 1110 and y 500 to 580, the limits checked
    // below.
    t.getComponent<RectTransform>()->sizeDelta = {300, 80};
    quads();
    EXPECT_EQ(t.resolvedFontSize(), 40);  // without best fit it overflows

    t.bestFit = true;
    auto out = quads();
    EXPECT_LT(t.resolvedFontSize(), 40);
    EXPECT_GE(t.resolvedFontSize(), t.bestFitMinSize);
    ScreenRect ink = unionOf(out);
    EXPECT_GE(ink.x, 810);
    EXPECT_LE(ink.x + ink.width, 1110);
    EXPECT_GE(ink.y, 500);
    EXPECT_LE(ink.y + ink.height, 580);

    // The shrunk size is not kept: a text that fits goes back to the full fontSize.
    t.text = "fits";
    quads();
    EXPECT_EQ(t.resolvedFontSize(), 40);
}

TEST_F(UiTextTest, MissingFontDrawsNothingAndSaysWhich) {
    struct Capture : log::Sink {
        std::string text;
        void write(log::Level, std::string_view line) override { text += line; }
    } capture;
    // capture is a local, so it has to be removed again before the test returns. The check in
    // between is an EXPECT, which carries on after a failure, so removeSink() is still reached.
    log::addSink(capture);
    UiText& t = label("Hello");
    t.fontPath = "/nonexistent/Missing.ttf";
    EXPECT_TRUE(quads().empty());
    log::removeSink(capture);
    EXPECT_NE(capture.text.find("/nonexistent/Missing.ttf"), std::string::npos);
}

TEST_F(UiTextTest, TextIsNotARaycastTargetByDefault) {
    label("Hello");
    EXPECT_EQ(hit({960, 540}), nullptr);
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // After a bad sequence decoding resumes at the next byte. That keeps the bracket in the "bad
    // continuation" row, and it turns the two overlong bytes and the three surrogate bytes into
    // one U+FFFD each.
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"two bytes", "\xC3\xB1", U"ñ"},
        {"three bytes", "\xE2\x82\xAC", U"€"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"cut short at the end", "a\xC3", U"a\uFFFD"},
        {"bad continuation", "\xC3(", U"\uFFFD("},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> out;
        decodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected);
    }
}

TEST(BreakLinesTest, BreaksAtSpacesNewlinesAndKeepsLongWordsWhole) {
    struct Case {
        const char* name;
        std::u32string text;
        float maxWidth;
        bool wrap;
        std::vector<std::u32string> lines;
        std::vector<float> widths;
    };
    // Each character is one unit wide, so widths read as character counts. A line may fill
    // maxWidth exactly, as "aa bb" does at 5. In the trailing spaces row the third space is the
    // break and belongs to neither line; the other two stay in the first line's range, but its
    // width is still 2. Empty text yields no line, while an empty line between newlines does.
    const Case cases[] = {
        {"fits", U"aa bb", 10, true, {U"aa bb"}, {5}},
        {"wraps at the last space", U"aa bb cc", 5, true, {U"aa bb", U"cc"}, {5, 2}},
        {"long word alone", U"aaaaaaa bb", 5, true, {U"aaaaaaa", U"bb"}, {7, 2}},
        {"trailing spaces not counted", U"aa   bb", 4, true, {U"aa  ", U"bb"}, {2, 2}},
        {"newlines, empty line kept", U"a\n\nb", 10, true, {U"a", U"", U"b"}, {1, 0, 1}},
        {"no wrap", U"aa bb cc", 3, false, {U"aa bb cc"}, {8}},
        {"empty", U"", 10, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> text(c.text.begin(), c.text.end());
        std::vector<float> advances(text.size(), 1.0f);
        std::vector<TextLine> lines;
        breakLines(text, advances, c.maxWidth, c.wrap, lines);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(c.text.substr(lines[i].begin, lines[i].end - lines[i].begin), c.lines[i]);
            EXPECT_EQ(lines[i].width, c.widths[i]);
        }
    }
}

TEST(GlyphAtlasTest, GrowsTallerThenRefusesWhenFull) {
    // 8 pixels wide, 4 high and allowed to grow to 8. A 6 x 6 glyph needs more than 4 rows, so the
    // first pack() doubles the height.
    GlyphAtlas atlas(8, 4, 8);
    const uint8_t ink[36] = {0, 0, 0, 0, 0, 200};  // top row, last pixel
    int x = -1, y = -1;
    uint32_t version = atlas.image().version;
    ASSERT_TRUE(atlas.pack(6, 6, ink, 6, x, y));
    EXPECT_EQ(atlas.image().height, 8);
    EXPECT_NE(atlas.image().version, version);
    // Rows run bottom to top, so the bitmap's top row lands on the glyph's highest row.
    EXPECT_EQ(atlas.image().rgba[((y + 5) * 8 + x + 5) * 4 + 3], 200);
    // A second 6 x 6 fits neither beside the first nor above it, as both would need 12 of 8
    // pixels, and the height is at its limit.
    EXPECT_FALSE(atlas.pack(6, 6, ink, 6, x, y));
    EXPECT_FALSE(atlas.pack(9, 1, ink, 9, x, y));  // wider than the atlas
}

}  // namespace

struct SpanCase {
    const char* markup;
    const char* shown;     // what is left to draw
    const char* coloured;  // per shown character: '.' own colour, or the palette index
};

TEST(UiTextMarkup, ColourSpansAreTakenOutAndMarkTheirCharacters) {
    // Closing a span returns to the one around it, so the third row ends in 0 again. A span left
    // open colours to the end, and a closing tag with nothing open vanishes. An opening tag counts
    // only with # and six or eight hex digits; other forms stay as text, though the closing tag
    // after them is still taken out.
    const SpanCase cases[] = {
        {"plain", "plain", "....."},
        {"a<color=#9f6cfa>bc</color>d", "abcd", ".00."},
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>", "abc", "010"},
        {"<color=#11223344>x</color>", "x", "0"},
        {"no end <color=#ffffff>y", "no end y", ".......0"},
        {"stray</color> close", "stray close", "..........."},
        {"<color=red>named</color>", "<color=red>named", "................"},
        {"<color=#12345>short</color>", "<color=#12345>short", "...................."},
        {"a < b <colour>", "a < b <colour>", ".............."},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.markup);
        std::vector<char32_t> text;
        decodeUtf8(c.markup, text);
        std::vector<int> colorOf;
        std::vector<Color> palette;
        stripColorSpans(text, colorOf, palette);
        std::string shown(text.begin(), text.end());
        EXPECT_EQ(shown, c.shown);
        std::string marks;
        // colorOf holds one entry per remaining character, negative for the text's own colour. One
        // digit per index is enough while a row has fewer than ten colours.
        for (int index : colorOf) marks += index < 0 ? '.' : static_cast<char>('0' + index);
        EXPECT_EQ(marks, std::string(c.coloured).substr(0, shown.size()));
    }
    // Spans side by side get palette entries in the order they open. Eight digits bring their own
    // alpha, here 0x44.
    std::vector<char32_t> text;
    decodeUtf8("<color=#9f6cfa>v</color><color=#11223344>w</color>", text);
    std::vector<int> colorOf;
    std::vector<Color> palette;
    stripColorSpans(text, colorOf, palette);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0], Color::fromBytes(0x9f, 0x6c, 0xfa));
    EXPECT_EQ(palette[1], Color::fromBytes(0x11, 0x22, 0x33, 0x44));
}

TEST_F(UiTextTest, ColourSpansDrawInTheirColourAndFadeWithTheText) {
    UiText& t = label("ab<color=#9f6cfa>cd</color>e");
    t.setColor({0, 0, 1, 0.5f});
    auto out = quads();
    ASSERT_EQ(out.size(), 5u);
    const Color highlight = Color::fromBytes(0x9f, 0x6c, 0xfa).withAlpha(0.5f);
    const Color expected[] = {{0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}, highlight, highlight, {0, 0, 1, 0.5f}};
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].color, expected[i]) << "glyph " << i;
    // The tags take no room: the same letters without them lay out alike.
    UiText& plain = element("Plain", {400, 200}, {0, -300}).addComponent<UiText>();
    plain.text = "abcde";
    plain.fontSize = 40;
    auto both = quads();
    ASSERT_EQ(both.size(), 10u);
    // Index 4 is the e of the tagged label and 9 that of the plain one. Both rects share their
    // centre x and width, so equal x means equal advances before it.
    EXPECT_NEAR(boundsOf(both[4]).x, boundsOf(both[9]).x, 0.01f);
}

TEST_F(UiTextTest, ChineseDrawsThroughTheFallbackFonts) {
    UiText& t = label("阳光街 你好");
    auto out = quads();
    ASSERT_EQ(out.size(), 5u);
    for (const ScreenQuad& q : out) EXPECT_TRUE(hasInk(q));
    FontLibrary& fonts = rt.service<FontLibrary>();
    EXPECT_TRUE(fonts.faceFor(*fonts.font(""), U'街').hasCharacter(U'街'));
    EXPECT_EQ(t.lineCount(), 1);
}
