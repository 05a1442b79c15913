/*
 * Checks how a text swapper and a picture swapper follow a LanguageKit as it steps through its
 * languages. The fixture starts a kit, tests put a swapper on a scene object, toggle the kit and
 * read what the UI text, renderer or image holds. Texts apply on enabling and again in the first
 * frame; pictures wait for their first frame, so those tests step one before looking.
 */
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "localization_fixture.h"

using namespace engine;
using namespace localizationtest;

namespace {

class ChangeWithLanguageTest : public LocalizationTest {
  protected:
    // The base fixture is built first, so the empty preferences and the English device are set
    // when the kit starts, on index 0 of three.
    ChangeWithLanguageTest() : kit(makeKit()) {}

    // A label on a UI text showing `texts`, enabled from the start or not.
    ChangeTextWithLanguage& label(std::shared_ptr<const LocalizedTextCollection> texts, bool enabled = true) {
        SceneObject& o = rt.createObject("Label");
        // Kept inactive while it is put together, so the swapper's first enable already finds its
        // collection and the UI text.
        o.setActive(false);
        text = &o.addComponent<UiText>();
        text->text = "scene text";
        auto& change = o.addComponent<ChangeTextWithLanguage>();
        change.localizedTextCollection = {"", std::move(texts)};
        change.setEnabled(enabled);
        o.setActive(true);
        return change;
    }

    static std::shared_ptr<const Sprite> sprite(const char* name, Vec2 pixels) {
        auto made = std::make_shared<Sprite>();
        made->name = name;
        made->pixelSize = pixels;
        return made;
    }

    // The object may already be active: the sprites are read in the first frame, so they need only
    // be set before that.
    ChangeImageWithLanguage& picture(SceneObject& o) {
        auto& change = o.addComponent<ChangeImageWithLanguage>();
        change.englishSprite = english;
        change.spanishSprite = spanish;
        change.portugueseSprite = portuguese;
        return change;
    }

    LanguageKit& kit;
    UiText* text = nullptr;
    std::shared_ptr<const Sprite> english = sprite("hello", {200, 80});
    std::shared_ptr<const Sprite> spanish = sprite("hola", {160, 90});
    std::shared_ptr<const Sprite> portuguese = sprite("ola", {120, 70});
    std::shared_ptr<const LocalizedTextCollection> greeting =
        collection({{SupportedLanguage::English, "Hello"},
                    {SupportedLanguage::Spanish, "Hola<n>amigo"},
                    {SupportedLanguage::Portuguese, "Olá"}});
};

TEST_F(ChangeWithLanguageTest, TextFollowsTheLanguageWhileEnabled) {
    ChangeTextWithLanguage& change = label(greeting);
    EXPECT_EQ(text->text, "Hello");  // applied as soon as it is enabled
    kit.ToggleLanguage();
    EXPECT_EQ(text->text, "Hola\namigo");

    // The step to Portuguese goes unheard, so the Spanish text stands until enabling reads the
    // current language. The next toggle wraps from index 2 to 0.
    change.setEnabled(false);
    kit.ToggleLanguage();
    EXPECT_EQ(text->text, "Hola\namigo");

    change.setEnabled(true);  // catches up at once
    EXPECT_EQ(text->text, "Olá");
    kit.ToggleLanguage();
    EXPECT_EQ(text->text, "Hello");
}

TEST_F(ChangeWithLanguageTest, TextAppliesAgainBeforeTheFirstFrame) {
    label(greeting);
    // Enabling has already written Hello, so only a second write in the first frame can bring it
    // back.
    text->text = "changed by someone else";
    rt.stepFrames(1);
    EXPECT_EQ(text->text, "Hello");
}

TEST_F(ChangeWithLanguageTest, ADisabledLabelNeitherListensNorApplies) {
    label(greeting, false);
    kit.ToggleLanguage();
    rt.stepFrames(1);
    EXPECT_EQ(text->text, "scene text");
    EXPECT_TRUE(kit.onLanguagePreferenceChanged.empty());
}

TEST_F(ChangeWithLanguageTest, WithoutACollectionTheTextIsLeftAlone) {
    label(nullptr);
    rt.stepFrames(1);
    kit.ToggleLanguage();
    EXPECT_EQ(text->text, "scene text");
}

TEST_F(ChangeWithLanguageTest, ALabelThatLeavesWhileQuittingDoesNotTouchTheKit) {
    ChangeTextWithLanguage& change = label(greeting);
    // Disabling would normally unsubscribe; with this set it does not, so the entry is still in
    // the list.
    change.isQuitting = true;
    change.setEnabled(false);
    EXPECT_FALSE(kit.onLanguagePreferenceChanged.empty());
}

TEST_F(ChangeWithLanguageTest, ASpriteRendererTakesThePictureFromItsFirstFrame) {
    SceneObject& o = rt.createObject("Sign");
    auto& renderer = o.addComponent<SpriteRenderer>();
    auto& image = o.addComponent<UiImage>();
    picture(o);
    EXPECT_EQ(renderer.sprite, nullptr);  // nothing before its first frame
    rt.stepFrames(1);
    EXPECT_EQ(renderer.sprite, english);
    EXPECT_EQ(image.sprite, nullptr);  // the renderer has it, the image keeps its own

    // From English at index 0, three toggles reach 1, 2 and 0 again. Comparing pointers checks for
    // the same sprite object.
    const std::shared_ptr<const Sprite>* expected[] = {&spanish, &portuguese, &english};
    for (auto* sprite : expected) {
        kit.ToggleLanguage();
        EXPECT_EQ(renderer.sprite, *sprite);
    }
}

TEST_F(ChangeWithLanguageTest, AUiImageTakesThePictureAtItsNativeSize) {
    SceneObject& o = rt.createObject("Badge");
    auto& rect = o.addComponent<RectTransform>();
    // Stretched anchors with a zero sizeDelta tie the size to the parent. Native size therefore
    // needs both anchors at one point before sizeDelta can be the sprite's pixels, 200 by 80.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& image = o.addComponent<UiImage>();
    picture(o);
    rt.stepFrames(1);
    EXPECT_EQ(image.sprite, english);
    EXPECT_EQ(rect.anchorMax, rect.anchorMin);
    EXPECT_EQ(rect.sizeDelta, (Vec2{200, 80}));
    kit.ToggleLanguage();
    EXPECT_EQ(image.sprite, spanish);
    EXPECT_EQ(rect.sizeDelta, (Vec2{160, 90}));
}

TEST_F(ChangeWithLanguageTest, OtherLanguagesLeaveThePicture) {
    // English stays at index 0 in the new list, so the running kit keeps it and one toggle reaches
    // French, for which the swapper has no sprite.
    kit.supportedLanguages = {SupportedLanguage::English, SupportedLanguage::French};
    SceneObject& o = rt.createObject("Sign");
    auto& renderer = o.addComponent<SpriteRenderer>();
    picture(o);
    rt.stepFrames(1);
    kit.ToggleLanguage();
    EXPECT_EQ(kit.GetLanguage(), SupportedLanguage::French);
    EXPECT_EQ(renderer.sprite, english);
}

TEST_F(ChangeWithLanguageTest, APictureListensWhileDisabledUntilDestroyed) {
    SceneObject& o = rt.createObject("Sign");
    auto& renderer = o.addComponent<SpriteRenderer>();
    ChangeImageWithLanguage& change = picture(o);
    rt.stepFrames(1);
    // Unlike the text swapper, this one stays subscribed while disabled; only destruction, carried
    // out by the next frame step, takes it off the list.
    change.setEnabled(false);
    kit.ToggleLanguage();
    EXPECT_EQ(renderer.sprite, spanish);

    change.destroy();
    rt.stepFrames(1);
    EXPECT_TRUE(kit.onLanguagePreferenceChanged.empty());
}

TEST_F(ChangeWithLanguageTest, SceneFilesSetTheFields) {
    Scene& scene = rt.createScene("Boot");
    std::string error;
    auto document = parseJson(R"({"objects": [
        {"name": "Kit", "components": [{"type": "LanguageKit", "fields": {
            "debugLanguageKit": true, "supportedLanguages": ["Portuguese", "English"]}}]},
        {"name": "Question", "components": [{"type": "UiText"},
            {"type": "ChangeTextWithLanguage", "fields": {
                "localizedTextCollection": "texts/quit_question", "uiText": "Question"}}]},
        {"name": "Sign", "components": [{"type": "ChangeImageWithLanguage", "fields": {
            "englishSprite": null, "spanishSprite": null, "portugueseSprite": null}}]}]})",
                              "boot.scene", error);
    ASSERT_TRUE(document) << error;
    ASSERT_EQ(buildScene(scene, *document, "boot.scene"), std::vector<std::string>{});
    // The fixture's kit and the English it stored must go before the scene is live; otherwise two
    // kits would exist and the new one would follow the stored choice, not the device.
    kit.object().destroy();
    prefs().deleteKey(LanguageKit::kPreferenceKey);
    rt.stepFrames(1);
    scene.goLive();
    rt.stepFrames(1);

    auto* bootKit = scene.root(0).getComponent<LanguageKit>();
    ASSERT_NE(bootKit, nullptr);
    EXPECT_TRUE(bootKit->debugLanguageKit);
    EXPECT_EQ(bootKit->languageNum, 1);  // an English device, second in the scene's list
    UiText* question = scene.root(1).getComponent<UiText>();
    EXPECT_EQ(question->text, "Do you want to leave?");
    // Index 1 of two wraps to 0, Portuguese.
    bootKit->ToggleLanguage();
    EXPECT_EQ(question->text, "Você quer sair?");
}

using WithoutAKitTest = LocalizationTest;

TEST_F(WithoutAKitTest, SwappersLogTheLackAtEachLookUpAndKeepTheirScene) {
    SceneObject& o = rt.createObject("Label");
    auto& text = o.addComponent<UiText>();
    text.text = "scene text";
    auto& change = o.addComponent<ChangeTextWithLanguage>();
    change.localizedTextCollection = {"", collection({{SupportedLanguage::English, "Hello"}})};
    // Added to an active object, the swapper is enabled already; off and on again gives the second
    // enable, now with a collection.
    change.setEnabled(false);
    change.setEnabled(true);
    SceneObject& sign = rt.createObject("Sign");
    auto& picture = sign.addComponent<ChangeImageWithLanguage>();
    picture.englishSprite = std::make_shared<Sprite>();
    auto& renderer = sign.addComponent<SpriteRenderer>();
    rt.stepFrames(2);
    EXPECT_EQ(text.text, "scene text");
    EXPECT_EQ(renderer.sprite, nullptr);
    const std::string lack = "An instance of LanguageKit is needed in the scene, but there is none.";
    EXPECT_EQ(log.lines, (std::vector<std::string>{lack, lack, lack}));  // two enables and one first frame
}

}  // namespace
