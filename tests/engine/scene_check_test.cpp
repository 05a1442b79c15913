/*
 * Runs the content checker over good, faulty and unreadable files and compares its complete
 * output, line by line and in order. Most expected lines begin with the path the file was passed
 * under, followed by a line number where one is known. Other tests contrast the checker with the
 * running game, which loads a scene despite a damaged clip, and make sure that a check leaves the
 * game's runtime as it was.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animation.h"
#include "engine/resources/resources.h"
#include "scene_fixture.h"

using namespace engine;
using namespace scenetest;

namespace {

using ContentCheck = SceneTest;

// The macro has to expand to a string literal, because it is joined to the next literal before the
// + is applied.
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
        fixture("notes.txt") + ": not a content file (.scene, .prefab, .asset or .anim)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ContentCheck, ADamagedClipIsAProblemWhereverItIsRead) {
    const std::string clip =
        "tests/data/scenes/check/broken_wave.anim:5: curve 0: key 1: expected [time, value] or "
        "[time, value, \"step\"]";
    // The same clip problem is named in two ways. Checked directly, the clip goes by the path
    // passed in, so substr cuts the text at its first colon and keeps ":5: curve 0: ...". Reached
    // through the scene, the message keeps the clip's own path and stands behind the scene's line
    // and field.
    EXPECT_EQ(checkContentFiles({fixture("broken_wave.anim"), fixture("waving.scene")}),
              (Lines{fixture("broken_wave.anim") + clip.substr(clip.find(':')),
                     fixture("waving.scene") + ":6: Waver: \"states\" on Animator: " + clip}));
}

TEST_F(ContentCheck, TheGameLivesWithADamagedClip) {
    // The scene loads and its animator has no clip for that state; the log names both lines.
    ErrorLog log;
    Scene& scene = rt.createScene("S");
    // An empty list here means the load itself counts as a success; the clip's problem goes to the
    // log instead.
    EXPECT_EQ(loadSceneResource(scene, "check/waving"), Lines{});
    ASSERT_EQ(scene.rootCount(), 1);
    const Animator* animator = scene.root(0).getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->states.size(), 1u);
    EXPECT_EQ(animator->states[0].clip, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(log.lines[0].rfind("tests/data/scenes/check/waving.scene:6: Waver:", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("broken_wave.anim:5:"), std::string::npos) << log.lines[0];
}

TEST_F(ContentCheck, DevicesPipesAndHugeFilesAreRefusedWithOneLine) {
    // Each would once hang the check or read until memory ran out.
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "sunny_check_special";
    // Leftovers of an interrupted run must go first, since creating the symlink or the pipe fails
    // if the name already exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string zero = (dir / "zero.scene").string(), pipe = (dir / "pipe.prefab").string(),
                huge = (dir / "huge.asset").string();
    fs::create_symlink("/dev/zero", zero);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    { std::ofstream{huge}; }
    // resize_file needs an existing file, hence the empty one made just before. One byte over the
    // limit is the smallest size that must be refused.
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
    // The check must leave this test's runtime as the current one and add no scene to it.
    EXPECT_EQ(Runtime::current(), &rt);
    EXPECT_EQ(rt.sceneCount(), 1);
}

}  // namespace
