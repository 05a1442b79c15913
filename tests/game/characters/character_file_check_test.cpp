// Character files as the content checker reads them: the cast loads clean, and a character whose
// rig lost a piece or whose parts point at the wrong body part gets a line naming file, line,
// object and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/content_check.h"

using namespace engine;

namespace {

const char* const kCast[] = {"Father", "Mother", "Son",     "Daughter", "Baby",    "Dog",      "Chef",
                             "Grocer", "Tailor", "Barista", "ToyMaker", "Stylist", "Outfitter"};

TEST(CharacterFileCheck, EveryCharacterOfTheCastIsSound) {
    std::vector<std::string> files;
    for (const char* name : kCast)
        files.push_back(SUNNY_SOURCE_DIR "/assets/prefabs/characters/" + std::string(name) + ".prefab");
    EXPECT_EQ(checkContentFiles(files), std::vector<std::string>{});
}

TEST(CharacterFileCheck, AMissingRigPieceAndAMiswiredReceiverAreNamed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sunny_character_check";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "Broken.prefab").string();
    std::ofstream(file) << R"({
  "prefab": "prefabs/characters/KidCharacter",
  "name": "Broken",
  "overrides": {
    "View/Pivot_K_Body/Pivot_K_Head/KidHairs": { "name": "Hairs" },
    ".": { "components": { "Character": { "HeadReceiver": "BodyReceiver" } } }
  }
})";
    std::vector<std::string> lines = checkContentFiles({file});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("KidCharacter.prefab:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(": Broken: Character: Head receiver belongs to another character or body part"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(
        lines[1].find(
            ": Broken: CharacterLook: no \"AdultHairs\", \"KidHairs\" or \"BabyHairs\" under Pivot_K_Head"),
        std::string::npos)
        << lines[1];
}

}  // namespace
