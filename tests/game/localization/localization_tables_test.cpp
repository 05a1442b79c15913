/*
 * Checks the key-based tables: texts from localization.json, sprites from localization_Sprite.json
 * with an atlas per language, and the components that show them. Tests write these files into a
 * temporary folder, then ask LocalizationManager or activate objects that carry a key. The
 * manager, resource roots and atlas directory are shared by the whole process, so the fixture
 * points them at its folder and puts them back afterwards. After a reset, lookups start in zh.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/atlas_loader.h"
#include "engine/render/png_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "localization_fixture.h"

using namespace engine;
using localizationtest::Capture;

namespace {

// Tables written to a folder of their own, which is the only resource root while a test runs.
class LocalizationTablesTest : public ::testing::Test {
  protected:
    LocalizationTablesTest() {
        // Process id and test name keep runs that go on at the same time out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() /
               ("sunny_tables_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root);
        Resources::setRoots({root.string()});
        setAtlasDirectory(root.string());
        LocalizationManager::Reset();
        log::addSink(log);
    }
    ~LocalizationTablesTest() override {
        log::removeSink(log);
        // Tables and atlases read from this folder must not reach the next test, which uses the
        // same names, zh and en.
        LocalizationManager::Reset();
        clearAtlasCache();
        setAtlasDirectory(std::string(SUNNY_GENERATED_DIR) + "/atlases");
        Resources::resetRoots();
        std::filesystem::remove_all(root);
    }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the cache is cleared and the next load reads it.
        std::ofstream(root / name) << text;
        Resources::clearCache();
    }
    // A one-pixel atlas per language holding one sprite.
    void writeAtlas(const std::string& language, const std::string& sprite) {
        Image pixel;
        pixel.width = pixel.height = 1;
        pixel.rgba = {255, 255, 255, 255};
        std::string error;
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(writePng((root / (language + ".png")).string(), pixel, error)) << error;
        write(language + ".json", R"({"image": ")" + language + R"(.png", "sprites": [{"name": ")" + sprite +
                                      R"(", "rect": [0, 0, 1, 1]}]})");
    }
    int linesWith(const std::string& part) const {
        int n = 0;
        // Adds 1 for a line that holds the part, however often it occurs in it.
        for (const std::string& line : log.lines) n += line.find(part) != std::string::npos;
        return n;
    }

    SceneObject& labelled(const std::string& text) {
        SceneObject& o = rt.createObject("Label");
        // Returned inactive so the caller can add a localization component and set its key;
        // activating then fills the label.
        o.setActive(false);
        o.addComponent<RectTransform>();
        o.addComponent<UiText>().text = text;
        return o;
    }

    std::filesystem::path root;
    Capture log;
    Runtime rt;
};

const char* kTexts = R"({
  "hello": {"en": "Hello", "zh": "你好", "note": "ignored"},
  "blank": {"en": "Empty in Chinese", "zh": ""}
})";

TEST_F(LocalizationTablesTest, TextsAreLookedUpByKeyInTheTableLanguage) {
    write("localization.json", kTexts);
    EXPECT_EQ(LocalizationManager::GetLanguage(), LanguageType::zh);
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), "你好");
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello", LanguageType::en), "Hello");
    EXPECT_EQ(LocalizationEx::GetLocalizedText("hello"), "你好");
    LocalizationManager::SetLanguage(LanguageType::en);
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), "Hello");
    EXPECT_EQ(LocalizationManager::GetTextByKey("Hello"), std::nullopt);  // keys are exact
    EXPECT_EQ(linesWith("多语言表中不含key:Hello"), 1);
    // A language outside the enum gives no text here, while the row itself throws.
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello", static_cast<LanguageType>(7)), std::nullopt);
    EXPECT_THROW(LocalizationModel("a", "b").GetText(static_cast<LanguageType>(7)), std::out_of_range);
}

TEST_F(LocalizationTablesTest, ABrokenTableIsLoggedAndTriedAgainOnEveryLookup) {
    // Bad syntax, a list at the top, a row that is no object and a cell that is no text: each
    // makes the whole table unusable.
    const char* broken[] = {"{ not json", "[1, 2]", R"({"hello": "just a text"})", R"({"hello": {"en": 5}})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        LocalizationManager::Reset();
        log.lines.clear();
        write("localization.json", text);
        // Two lookups give two pairs of lines, because a failed load is not remembered.
        EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), std::nullopt);
        EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), std::nullopt);
        EXPECT_EQ(linesWith("多语言表为空！"), 2);
        EXPECT_EQ(linesWith("localization"), 2);  // the cause, naming the table, each time
    }
    // Mended, the next lookup reads it.
    write("localization.json", kTexts);
    // No Reset comes between, so the recovery is the lookup's own doing.
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), "你好");
}

TEST_F(LocalizationTablesTest, AMissingTableIsLoggedAndTriedAgain) {
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), std::nullopt);
    // The sprite table is missing as well and logs the same message, which makes two.
    EXPECT_EQ(LocalizationManager::GetImageByKey("star"), nullptr);
    EXPECT_EQ(linesWith("多语言表为空！"), 2);
    write("localization.json", kTexts);
    EXPECT_EQ(LocalizationManager::GetTextByKey("hello"), "你好");
}

TEST_F(LocalizationTablesTest, ImagesComeFromTheTableLanguagesFolder) {
    write("localization_Sprite.json", R"({"star": "star"})");
    writeAtlas("zh", "star");
    writeAtlas("en", "star");
    auto chinese = LocalizationManager::GetImageByKey("star");
    ASSERT_TRUE(chinese);
    EXPECT_EQ(chinese->atlas->name, "zh");
    // The same key and sprite name now resolve in the other atlas, so the atlas name tells them
    // apart.
    LocalizationManager::SetLanguage(LanguageType::en);
    auto english = LocalizationManager::GetImageByKey("star");
    ASSERT_TRUE(english);
    EXPECT_EQ(english->atlas->name, "en");
    EXPECT_EQ(LocalizationManager::GetImageByKey("moon"), nullptr);
    EXPECT_EQ(linesWith("多语言表中不含key:moon"), 1);
}

TEST_F(LocalizationTablesTest, LabelsFillFromTheTableAndFollowItsLanguage) {
    write("localization.json", kTexts);
    SceneObject& hello = labelled("scene text");
    hello.addComponent<LocalizationText>().key = "hello";
    SceneObject& blank = labelled("kept");
    blank.addComponent<LocalizationText>().key = "blank";
    SceneObject& byId = labelled("by id");
    byId.addComponent<UniqueID>().SetGUID("hello");
    // No key of its own: it takes the object's UniqueID as the key.
    byId.addComponent<LocalizationText>();
    for (SceneObject* o : {&hello, &blank, &byId}) o->setActive(true);

    EXPECT_EQ(hello.getComponent<UiText>()->text, "你好");
    EXPECT_EQ(blank.getComponent<UiText>()->text, "kept");  // an empty row keeps the scene's text
    EXPECT_EQ(byId.getComponent<UiText>()->text, "你好");

    // Switching reaches active labels at once, without a frame. The blank row has an English cell,
    // so that label now gives up its scene text.
    LocalizationManager::SetLanguage(LanguageType::en);
    EXPECT_EQ(hello.getComponent<UiText>()->text, "Hello");
    EXPECT_EQ(blank.getComponent<UiText>()->text, "Empty in Chinese");

    hello.setActive(false);  // a disabled label stops following
    LocalizationManager::SetLanguage(LanguageType::zh);
    EXPECT_EQ(hello.getComponent<UiText>()->text, "Hello");
    EXPECT_EQ(byId.getComponent<UiText>()->text, "你好");
}

TEST_F(LocalizationTablesTest, ALabelWithNoKeyIsLoggedOnceAndLeftAlone) {
    write("localization.json", kTexts);
    SceneObject& o = labelled("scene text");
    o.addComponent<LocalizationText>();
    o.setActive(true);
    // A change of language must not repeat the message or touch the text.
    LocalizationManager::SetLanguage(LanguageType::en);
    EXPECT_EQ(o.getComponent<UiText>()->text, "scene text");
    EXPECT_EQ(linesWith("当前组件不存在Localization-Key"), 1);
}

TEST_F(LocalizationTablesTest, ImagesKeepTheirSpriteWithoutARow) {
    write("localization_Sprite.json", R"({"star": "star"})");
    writeAtlas("zh", "star");
    SceneObject& o = rt.createObject("Picture");
    o.setActive(false);
    o.addComponent<RectTransform>();
    UiImage& image = o.addComponent<UiImage>();
    o.addComponent<LocalizationImage>().key = "star";
    o.setActive(true);
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->atlas->name, "zh");
    LocalizationManager::SetLanguage(LanguageType::en);  // no "en" atlas: the sprite stays
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->atlas->name, "zh");
}

TEST(UniqueIDTest, FreshIdsAreHyphenatedVersionFourGuids) {
    std::string a = UniqueID::NewGUID(), b = UniqueID::NewGUID();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    // 32 hex digits and four hyphens make 36 characters in groups of 8, 4, 4, 4 and 12. Index 14
    // is the first digit of the third group, which holds the version.
    for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[i], '-');
    EXPECT_EQ(a[14], '4');
    Runtime rt;
    SceneObject& o = rt.createObject("Thing");
    UniqueID& first = UniqueIDEx::GetOrAddUniqueID(o);
    // Same address: the second call finds the component the first one added.
    EXPECT_EQ(&UniqueIDEx::GetOrAddUniqueID(o), &first);
}

}  // namespace
