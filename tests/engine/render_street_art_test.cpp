#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "art_sources.h"
#include "engine/render/atlas_loader.h"

using namespace engine;
using namespace art_test;

namespace {

constexpr float kStreetStep = 14;  // world units between two neighbouring places

Vec2 vec2Of(const nlohmann::json& pair) {
    return {pair[0].get<float>(), pair[1].get<float>()};
}

class StreetArt : public ::testing::TestWithParam<const char*> {};

// Every picture of the folder is packed and loads with the pivot, border and scale its folder
// settings give it; a setting for a picture that does not exist would be silently dropped.
TEST_P(StreetArt, EverySpriteLoadsWithItsSettings) {
    const std::string atlas = GetParam();
    const nlohmann::json settings = spriteSettings(atlas);
    ASSERT_TRUE(settings.is_object()) << atlas << "/sprites.json is not a readable JSON object";
    const std::set<std::string> stems = svgStems(atlas);
    ASSERT_FALSE(stems.empty());
    for (const auto& [name, value] : settings.items()) {
        EXPECT_TRUE(stems.count(name)) << atlas << ": no " << name << ".svg";
    }

    for (const std::string& name : stems) {
        SCOPED_TRACE(atlas + "/" + name);
        std::string error;
        auto sprite = loadSprite(atlas + "/" + name, error);
        ASSERT_TRUE(sprite) << error;
        const nlohmann::json own = settings.value(name, nlohmann::json::object());
        const Vec2 pivot = own.contains("pivot") ? vec2Of(own["pivot"]) : Vec2{0.5f, 0.5f};
        EXPECT_EQ(sprite->pivot, pivot);
        if (own.contains("border")) {
            const auto& b = own["border"];
            const Vec4 border{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
            EXPECT_EQ(sprite->border, border);
        }
        if (own.contains("pixelsPerUnit")) {
            EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, own["pixelsPerUnit"].get<float>());
        }
        EXPECT_LE(sprite->atlas->image.width, 2048);  // phones with small texture limits
        EXPECT_LE(sprite->atlas->image.height, 2048);
    }
}

INSTANTIATE_TEST_SUITE_P(Atlases, StreetArt, ::testing::Values("street", "rooms", "hud"));

// A frontage or a back wall wider than one street step would overlap its neighbour's view.
TEST(StreetArtSizes, FrontagesAndBackWallsFitOneStreetStep) {
    for (const char* atlas : {"street", "rooms"})
        for (const std::string& name : svgStems(atlas)) {
            if (!name.ends_with("_front") && !name.ends_with("_back")) continue;
            SCOPED_TRACE(std::string(atlas) + "/" + name);
            std::string error;
            auto sprite = loadSprite(std::string(atlas) + "/" + name, error);
            ASSERT_TRUE(sprite) << error;
            EXPECT_LE(sprite->worldSize().x, kStreetStep);
            EXPECT_GT(sprite->worldSize().x, kStreetStep * 0.9f);
        }
}

}  // namespace
