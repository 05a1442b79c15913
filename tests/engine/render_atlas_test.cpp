/*
 * Tests the way from atlas files to drawable sprites, and the PNG reading and writing beneath it.
 * Descriptions are first parsed against an in-memory sheet, where only the image size matters; the
 * file tests then write PNG and JSON pairs into a temporary folder and load them by "atlas/sprite"
 * path. Pixels are decoded on another thread, so a test must wait for them before it looks at
 * them. Images in memory have their bottom row first, while a PNG file has its top row first.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/render/atlas_loader.h"
#include "engine/render/png_file.h"

using namespace engine;

namespace {

// Makes a sheet with an opaque white image and no sprites. The size has to be set before parsing,
// because rects are checked against it and divided by it.
SpriteSheet sheetOf(int width, int height) {
    SpriteSheet sheet;
    sheet.atlas = std::make_shared<Atlas>();
    sheet.atlas->image.width = width;
    sheet.atlas->image.height = height;
    sheet.atlas->image.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    return sheet;
}

TEST(RenderAtlas, RegionsBecomeUvsWithVUpAndKeepTheirSettings) {
    // With a 200 pixel wide image, the tree's x range of 20 to 120 becomes u 0.1 to 0.6.
    SpriteSheet sheet = sheetOf(200, 100);
    std::string error;
    ASSERT_TRUE(parseAtlasDescription(R"({"pixelsPerUnit": 50, "sprites": [
        {"name": "tree", "rect": [20, 10, 100, 40], "pivot": [0.5, 0], "border": [1, 2, 3, 4]},
        {"name": "cloud", "rect": [0, 60, 50, 40], "pixelsPerUnit": 200}]})",
                                      "town.json", sheet, error))
        << error;
    auto tree = sheet.find("tree");
    ASSERT_TRUE(tree);
    EXPECT_FLOAT_EQ(tree->u0, 0.1f);
    EXPECT_FLOAT_EQ(tree->u1, 0.6f);
    EXPECT_FLOAT_EQ(tree->v0, 0.5f);  // rows 10..50 from the top are 50..90 from the bottom
    EXPECT_FLOAT_EQ(tree->v1, 0.9f);
    EXPECT_EQ(tree->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(tree->border, (Vec4{1, 2, 3, 4}));
    // 100 by 40 pixels at the sheet's 50 pixels per unit is 2 by 0.8 units.
    EXPECT_EQ(tree->worldSize(), (Vec2{2, 0.8f}));
    EXPECT_EQ(tree->atlas, sheet.atlas);
    // The sprite's own value wins over the 50 given for the sheet.
    EXPECT_FLOAT_EQ(sheet.find("cloud")->pixelsPerUnit, 200);
    EXPECT_FALSE(sheet.find("house"));
}

TEST(RenderAtlas, BadDescriptionsNameTheFileTheSpriteAndTheProblem) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The numbers sit just past the limits of the 64x32 sheet: a rect from 60 with width 8 ends at
    // 68, and borders of 5 and 5 need 10 of the 8 pixels available. 1e999 is well-formed JSON but
    // overflows a double, hence its own message.
    const Case cases[] = {
        {R"({"sprites": [)", "town.json: not valid JSON (at byte"},
        {R"({"pixelsPerUnit": 1e999, "sprites": []})",
         "town.json: not valid JSON (a number too large to read)"},
        {R"([1, 2])", "town.json: the description must be a JSON object"},
        {R"({"sprite": []})", "town.json: needs a \"sprites\" array"},
        {R"({"pixelsPerUnit": 0, "sprites": []})", "\"pixelsPerUnit\" must be positive"},
        {R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", "town.json: sprites[0]: needs a \"name\" string"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1]}]})",
         "sprite \"a\" needs \"rect\": [x, y, width, height]"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 0, 4]}]})", "sprite \"a\" has an empty rect"},
        {R"({"sprites": [{"name": "a", "rect": [60, 0, 8, 8]}]})",
         "sprite \"a\" rect lies outside the 64x32 image"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8], "pivot": "middle"}]})",
         "\"pivot\" must be [x, y]"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8], "border": [5, 0, 5, 0]}]})",
         "sprite \"a\" border does not fit inside its rect"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [8, 0, 8, 8]}]})",
         "town.json: sprites[1]: sprite \"a\" is named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SpriteSheet sheet = sheetOf(64, 32);
        std::string error;
        EXPECT_FALSE(parseAtlasDescription(c.json, "town.json", sheet, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Parsing is all or nothing. In the last case the first "a" is valid, yet it must not stay
        // in the sheet once the second one fails.
        EXPECT_TRUE(sheet.sprites.empty());
    }
}

// Points the atlas loader at a private folder for the length of one test.
class RenderAtlasFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sunny_atlas_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        setAtlasDirectory(dir.string());
    }
    void TearDown() override {
        // The loader's folder is process-wide, so it goes back to the generated atlases, which
        // tests outside this fixture load from.
        setAtlasDirectory(std::string(SUNNY_GENERATED_DIR) + "/atlases");
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST_F(RenderAtlasFiles, LoadsPngAndDescriptionPremultiplied) {
    Image image;
    image.width = 2;
    image.height = 1;
    // The first pixel is half transparent, so its colours are scaled by 128/255 on loading: 200,
    // 100 and 50 become 100, 50 and 25. The file itself keeps the unscaled values.
    image.rgba = {200, 100, 50, 128, 10, 20, 30, 255};
    std::string error;
    ASSERT_TRUE(writePng((dir / "pets.png").string(), image, error)) << error;
    write("pets.json", R"({"image": "pets.png", "sprites": [{"name": "dog", "rect": [0, 0, 2, 1]}]})");
    auto dog = loadSprite("pets/dog", error);
    ASSERT_TRUE(dog) << error;
    EXPECT_EQ(dog->atlas->name, "pets");
    EXPECT_EQ(dog->atlas->image.width, 2);  // known at once; the pixels come from another thread
    // Without this wait the read below would race with the decoding thread.
    dog->atlas->image.waitForPixels();
    const auto& px = dog->atlas->image.rgba;
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{100, 50, 25, 128}));
    // Compares pointers: the second load must return the very same sprite, not an equal one.
    EXPECT_EQ(loadSprite("pets/dog", error), dog);  // read once, then shared
}

TEST_F(RenderAtlasFiles, MissingPiecesAreClearErrors) {
    write("broken.json", R"({"image": "nowhere.png", "sprites": []})");
    write("noimage.json", R"({"sprites": []})");
    struct Case {
        const char* path;
        const char* expected;
    };
    // "town" has no slash and "/tree" has an empty atlas name, so both fail on the path alone,
    // before a file is looked for.
    for (Case c : {Case{"town", "must be \"atlasName/spriteName\""}, Case{"/tree", "must be"},
                   Case{"missing/tree", "missing.json: cannot open atlas description"},
                   Case{"broken/tree", "broken.json: atlas image"},
                   Case{"noimage/tree", "needs an \"image\" file name"}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(loadSprite(c.path, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    Image image;
    image.width = image.height = 1;
    image.rgba = {1, 2, 3, 4};
    std::string error;
    ASSERT_TRUE(writePng((dir / "one.png").string(), image, error));
    write("one.json", R"({"image": "one.png", "sprites": [{"name": "dot", "rect": [0, 0, 1, 1]}]})");
    EXPECT_FALSE(loadSprite("one/line", error));
    // The whole message is compared, so it must replace what was in the string and not be added to
    // it.
    EXPECT_EQ(error, "sprite \"line\" is not in atlas \"one\"");
}

// The header reads, the pixels do not: the sprite still loads (its size is known), then the
// damage is logged naming the file and the atlas keeps no pixels, so it draws as nothing.
TEST_F(RenderAtlasFiles, ADamagedImageBodyIsLoggedAndDrawsAsNothing) {
    Image image;
    image.width = image.height = 64;
    image.rgba.assign(64 * 64 * 4, 0);
    // Gives every byte a varying value instead of one flat colour.
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(i * 7919 % 251);
    std::string error;
    ASSERT_TRUE(writePng((dir / "torn.png").string(), image, error)) << error;
    const auto size = std::filesystem::file_size(dir / "torn.png");
    // The PNG header sits at the front and survives the cut, so the size can still be read; the
    // end of the pixel data is lost.
    std::filesystem::resize_file(dir / "torn.png", size / 2);
    write("torn.json", R"({"image": "torn.png", "sprites": [{"name": "rag", "rect": [0, 0, 64, 64]}]})");

    log::MemorySink logged;
    // The sink has to be in place before the load and stay until the wait is over, because the
    // damage is only found while the pixels are decoded.
    log::addSink(logged);
    auto rag = loadSprite("torn/rag", error);
    ASSERT_TRUE(rag) << error;
    rag->atlas->image.waitForPixels();
    log::removeSink(logged);
    EXPECT_TRUE(rag->atlas->image.rgba.empty());
    bool named = false;
    // Other lines may be logged too, so one that names the atlas is enough.
    for (const auto& line : logged.drain())
        named |= line.text.find("torn.json: atlas image") != std::string::npos;
    EXPECT_TRUE(named);
}

// Needs the atlases made by the art build, in the loader's normal folder.
TEST(RenderAtlas, TheArtBuildMakesTheTownAtlas) {
    std::string error;
    auto tree = loadSprite("town/tree", error);
    ASSERT_TRUE(tree) << error;
    EXPECT_EQ(tree->pivot, (Vec2{0.5f, 0}));  // from the folder's sprite settings
    EXPECT_GT(tree->pixelSize.x, 0);
    EXPECT_TRUE(loadSprite("fx/sparkle", error)) << error;
}

TEST(RenderPng, WritesTopRowFirstAndReadsBackBottomUp) {
    Image image;
    image.width = 1;
    image.height = 2;
    // Two pixels of four bytes each, with row 0 at the bottom. Writing must swap the rows and
    // reading must swap them back.
    image.rgba = {0, 0, 255, 255, 255, 0, 0, 255};  // bottom blue, top red
    auto path = (std::filesystem::temp_directory_path() / "sunny_png_rows.png").string();
    std::string error;
    ASSERT_TRUE(writePng(path, image, error)) << error;
    // Read with libpng's own top-down order to see the file as any viewer would.
    png_image file{};
    // libpng refuses the structure unless the version is filled in first.
    file.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&file, path.c_str()));
    // Must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
    file.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> topDown(PNG_IMAGE_SIZE(file));
    // A stride of 0 means tightly packed rows from the top down.
    ASSERT_TRUE(png_image_finish_read(&file, nullptr, topDown.data(), 0, nullptr));
    EXPECT_EQ(topDown[0], 255);  // red first
    Image back;
    ASSERT_TRUE(readPng(path, back, error)) << error;
    EXPECT_EQ(back.rgba, image.rgba);
    std::filesystem::remove(path);

    EXPECT_FALSE(readPng(path, back, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The file exists now but holds no PNG, which must read differently from a missing file.
    std::ofstream(path) << "not a png";
    EXPECT_FALSE(readPng(path, back, error));
    EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace
