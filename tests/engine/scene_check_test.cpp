#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

using ContentCheck = SceneTest;

std::string fixture(const std::string& name) {
    return SUNNY_TEST_DATA "/scenes/check/" + name;
}

TEST_F(ContentCheck, GoodFilesGiveNoLines) {
    EXPECT_EQ(checkContentFiles({fixture("good.scene"), fixture("good.prefab"), fixture("good.asset")}),
              Lines{});
}

TEST_F(ContentCheck, OneLinePerProblemAcrossFiles) {
    Lines lines = checkContentFiles({fixture("bad.scene"), fixture("bad.prefab"), fixture("bad.asset"),
                                     fixture("unknown.asset"), fixture("broken.asset"), fixture("none.scene"),
                                     fixture("notes.txt")});
    Lines expected = {
        fixture("bad.scene") + ":3: Street: \"layer\": expected a whole number from 0 to 31",
        fixture("bad.scene") + ":6: Street: unknown component type \"Telescope\"",
        fixture("bad.scene") + ":5: Street: \"buddy\" on Counter: no object at \"Street/Nobody\"",
        fixture("bad.prefab") + ":2: Stall: \"buddy\" on Counter: no object at \"Street\"",
        fixture("bad.asset") + ":3: Tune: \"tempo\" on Tune: expected a number, got a string",
        fixture("bad.asset") + ":4: Tune: unknown field \"key\" on Tune",
        fixture("unknown.asset") + ":1: unknown data asset type \"Song\"",
        fixture("broken.asset") + ":1: expected a quoted key",
        fixture("none.scene") + ": cannot be read",
        fixture("notes.txt") + ": not a content file (.scene, .prefab or .asset)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ContentCheck, DevicesPipesAndHugeFilesAreRefusedWithOneLine) {
    // Each would once hang the check or read until memory ran out.
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "sunny_check_special";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string zero = (dir / "zero.scene").string(), pipe = (dir / "pipe.prefab").string(),
                huge = (dir / "huge.asset").string();
    fs::create_symlink("/dev/zero", zero);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    { std::ofstream{huge}; }
    fs::resize_file(huge, Resources::kMaxFileBytes + 1);  // sparse: costs no disk
    EXPECT_EQ(
        checkContentFiles({zero, pipe, huge}),
        (Lines{zero + ": not a regular file", pipe + ": not a regular file", huge + ": larger than 64 MB"}));
    fs::remove_all(dir);
}

TEST_F(ContentCheck, NothingGoesLiveAndTheGameRuntimeIsUntouched) {
    rt.createObject("Game");
    checkContentFiles({fixture("good.scene"), fixture("good.prefab")});
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(Runtime::current(), &rt);
    EXPECT_EQ(rt.sceneCount(), 1);
}

}  // namespace
