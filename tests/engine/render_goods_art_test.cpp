#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "art_sources.h"
#include "engine/render/atlas_loader.h"

using namespace engine;
using namespace art_test;

namespace {

struct GoodsAtlas {
    const char* name;
    float pixelsPerUnit;
};

std::shared_ptr<const Sprite> sprite(const std::string& path) {
    std::string error;
    auto found = loadSprite(path, error);
    EXPECT_TRUE(found) << path << ": " << error;
    return found;
}

// The sprite's RGBA pixel at (x, y), counted in pixels from its bottom left (the loaded atlas
// keeps its rows bottom to top, as the UVs count).
const uint8_t* pixelAt(const Sprite& s, int x, int y) {
    const Image& image = s.atlas->image;
    image.waitForPixels();
    const int left = static_cast<int>(std::lround(s.u0 * image.width));
    const int bottom = static_cast<int>(std::lround(s.v0 * image.height));
    return &image.rgba[((bottom + y) * image.width + left + x) * 4];
}

int alphaAt(const Sprite& s, int x, int y) {
    return pixelAt(s, x, y)[3];
}

class GoodsArt : public ::testing::TestWithParam<GoodsAtlas> {};

// Every picture loads with the pivot its settings give it, and at the folder's scale: a picture
// left out of sprites.json would fall back to the packer's 100 pixels per unit and come out the
// wrong size in the world.
TEST_P(GoodsArt, EverySpriteLoadsWithItsPivotAndScale) {
    const GoodsAtlas atlas = GetParam();
    const nlohmann::json settings = spriteSettings(atlas.name);
    ASSERT_TRUE(settings.is_object()) << atlas.name << "/sprites.json is not a readable JSON object";
    const std::set<std::string> stems = svgStems(atlas.name);
    ASSERT_FALSE(stems.empty());
    for (const auto& [name, value] : settings.items())
        EXPECT_TRUE(stems.count(name)) << atlas.name << ": no " << name << ".svg";

    for (const std::string& name : stems) {
        SCOPED_TRACE(std::string(atlas.name) + "/" + name);
        auto loaded = sprite(std::string(atlas.name) + "/" + name);
        ASSERT_TRUE(loaded);
        const nlohmann::json own = settings.value(name, nlohmann::json::object());
        const Vec2 pivot = own.contains("pivot")
                               ? Vec2{own["pivot"][0].get<float>(), own["pivot"][1].get<float>()}
                               : Vec2{0.5f, 0.5f};
        EXPECT_EQ(loaded->pivot, pivot);
        EXPECT_FLOAT_EQ(loaded->pixelsPerUnit, atlas.pixelsPerUnit);
        EXPECT_LE(loaded->atlas->image.width, 2048);  // phones with small texture limits
        EXPECT_LE(loaded->atlas->image.height, 2048);
    }
}

INSTANTIATE_TEST_SUITE_P(Atlases, GoodsArt,
                         ::testing::Values(GoodsAtlas{"goods", 96}, GoodsAtlas{"fixtures", 64},
                                           GoodsAtlas{"characters_a", 96}, GoodsAtlas{"characters_b", 96},
                                           GoodsAtlas{"clothes", 96}, GoodsAtlas{"salon", 96}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pieces drawn over one another, or swapped for one another at the same place, must share their
// canvas and pivot, or they slide apart in the game.
TEST(GoodsArtPairs, OverlaidAndSwappedPiecesShareCanvasAndPivot) {
    const std::pair<const char*, const char*> pairs[] = {
        {"goods/bag_empty", "goods/bag_full"},
        {"goods/jug", "goods/jug_lemonade_fill"},
        {"goods/cup", "goods/cup_liquid"},
        {"goods/cup", "goods/cup_liquid_water"},
        {"goods/cup", "goods/cup_liquid_lemonade"},
        {"goods/cup", "goods/cup_liquid_tea"},
        {"goods/cup", "goods/cup_liquid_coffee"},
        {"goods/cup", "goods/cup_liquid_juice_orange"},
        {"goods/cup", "goods/cup_liquid_juice_apple"},
        {"goods/cup", "goods/cup_liquid_juice_strawberry"},
        {"fixtures/crate", "fixtures/crate_back"},
        {"fixtures/fridge_body", "fixtures/fridge_door"},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string(first) + " and " + second);
        auto a = sprite(first), b = sprite(second);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->pixelSize, b->pixelSize);
        EXPECT_EQ(a->pixelsPerUnit, b->pixelsPerUnit);
        if (std::string(second) != "fixtures/fridge_door") {  // the door hangs on its hinge
            EXPECT_EQ(a->pivot, b->pivot);
        }
    }
}

// The two cupboard doors hinge on the body's outer edges and meet in its middle.
TEST(GoodsArtPairs, CupboardDoorsCoverTheBodyFront) {
    auto body = sprite("fixtures/cupboard_body");
    auto left = sprite("fixtures/cupboard_door_left");
    auto right = sprite("fixtures/cupboard_door_right");
    ASSERT_TRUE(body && left && right);
    EXPECT_FLOAT_EQ(left->worldSize().x + right->worldSize().x, body->worldSize().x);
    EXPECT_FLOAT_EQ(left->worldSize().y, body->worldSize().y);
    EXPECT_FLOAT_EQ(right->worldSize().y, body->worldSize().y);
}

// Scaling a liquid in height about its pivot must fill the cup from the bottom: the liquid starts
// right at the pivot, with nothing of it below.
TEST(GoodsArtPairs, CupLiquidsRiseFromTheirPivot) {
    for (const char* name : {"goods/cup_liquid", "goods/cup_liquid_water", "goods/cup_liquid_coffee"}) {
        SCOPED_TRACE(name);
        auto liquid = sprite(name);
        ASSERT_TRUE(liquid);
        const int x = static_cast<int>(liquid->pixelSize.x / 2);
        const int pivotRow = static_cast<int>(std::lround(liquid->pivot.y * liquid->pixelSize.y));
        EXPECT_GT(alphaAt(*liquid, x, pivotRow + 1), 200);
        EXPECT_EQ(alphaAt(*liquid, x, pivotRow - 2), 0);
    }
}

// Copies of the track laid end to end join without a seam: its first and last columns match.
TEST(GoodsArtPairs, TrainTrackTiles) {
    auto track = sprite("fixtures/train_track");
    ASSERT_TRUE(track);
    const int last = static_cast<int>(track->pixelSize.x) - 1;
    for (int y = 0; y < static_cast<int>(track->pixelSize.y); ++y)
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(pixelAt(*track, 0, y)[channel], pixelAt(*track, last, y)[channel], 8) << "row " << y;
}

}  // namespace
