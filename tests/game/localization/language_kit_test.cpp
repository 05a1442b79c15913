/*
 * Checks how LanguageKit picks its language at start, steps through its list, stores the choice
 * and tells its listeners. Tests set the device language or a stored name before the kit is
 * activated, because it reads them then; later changes go through ToggleLanguage. A stored name
 * comes before the device language, and when the one consulted is not in the list, the first entry
 * stands and nothing is written.
 */
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "localization_fixture.h"

using namespace engine;
using namespace localizationtest;

namespace {

using LanguageKitTest = LocalizationTest;

TEST_F(LanguageKitTest, FirstRunTakesTheDeviceLanguageAndStoresIt) {
    struct Case {
        Language device;
        SupportedLanguage expected;
        const char* storedName;
    };
    const Case cases[] = {
        {Language::Catalan, SupportedLanguage::Spanish, "Spanish"},
        {Language::Basque, SupportedLanguage::Spanish, "Spanish"},
        {Language::Spanish, SupportedLanguage::Spanish, "Spanish"},
        {Language::Portuguese, SupportedLanguage::Portuguese, "Portuguese"},
        {Language::German, SupportedLanguage::English, "English"},
        {Language::Unknown, SupportedLanguage::English, "English"},
    };
    for (const Case& c : cases) {
        // The kit of the case before has stored its language, which would win over the device, so
        // each case needs an empty store.
        setPrefs(std::make_unique<Prefs>());
        setDeviceLanguage(c.device);
        LanguageKit& kit = makeKit();
        EXPECT_EQ(kit.GetLanguage(), c.expected) << languageCode(c.device);
        EXPECT_EQ(kit.actualLanguage, c.expected) << languageCode(c.device);
        EXPECT_EQ(stored(), c.storedName) << languageCode(c.device);
        // The kit must be gone before the next case makes its own; the frame step completes the
        // destruction.
        kit.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(LanguageKitTest, ADeviceLanguageOutsideTheListChangesAndStoresNothing) {
    setDeviceLanguage(Language::Spanish);
    // Spanish is not in this list, so index 0, Portuguese, stays; English is not used as a
    // fallback even though it is listed.
    LanguageKit& kit = makeKit(std::nullopt, {SupportedLanguage::Portuguese, SupportedLanguage::English});
    EXPECT_EQ(kit.GetLanguage(), SupportedLanguage::Portuguese);
    EXPECT_EQ(kit.actualLanguage, SupportedLanguage::Portuguese);
    EXPECT_FALSE(prefs().hasKey(LanguageKit::kPreferenceKey));
}

TEST_F(LanguageKitTest, AStoredChoiceWinsOverTheDevice) {
    setDeviceLanguage(Language::Spanish);
    LanguageKit& kit = makeKit("Portuguese");
    EXPECT_EQ(kit.GetLanguage(), SupportedLanguage::Portuguese);
    EXPECT_EQ(kit.languageNum, 2);
    EXPECT_EQ(stored(), "Portuguese");
}

TEST_F(LanguageKitTest, AStoredNameNotInTheListLeavesTheFirstAndTheStoreAlone) {
    setDeviceLanguage(Language::Spanish);
    // The unlisted name does not send the kit to the device language either: Spanish is listed,
    // but English at index 0 stays.
    LanguageKit& kit = makeKit("French");
    EXPECT_EQ(kit.GetLanguage(), SupportedLanguage::English);
    EXPECT_EQ(kit.languageNum, 0);
    EXPECT_EQ(stored(), "French");
}

TEST_F(LanguageKitTest, ToggleStepsRoundTheListAndTheStoreFollows) {
    LanguageKit& kit = makeKit("Portuguese");
    Ear& ear = rt.createObject("Ear").addComponent<Ear>();
    ear.listenTo(kit);

    const std::pair<SupportedLanguage, const char*> steps[] = {
        {SupportedLanguage::English, "English"},
        {SupportedLanguage::Spanish, "Spanish"},
        {SupportedLanguage::Portuguese, "Portuguese"},
    };
    // Portuguese is index 2 of three, so the first step is (2 + 1) mod 3 = 0, English, and the
    // third is back at the start. The ear joined after the start and hears one call per step.
    for (auto [language, name] : steps) {
        kit.ToggleLanguage();
        EXPECT_EQ(kit.GetLanguage(), language);
        EXPECT_EQ(kit.actualLanguage, language);
        EXPECT_EQ(stored(), name);
    }
    EXPECT_EQ(ear.heard,
              (std::vector<SupportedLanguage>{SupportedLanguage::English, SupportedLanguage::Spanish,
                                              SupportedLanguage::Portuguese}));
}

// A scene may clear the list: the kit must neither index past it nor divide by its size.
TEST_F(LanguageKitTest, AnEmptyListKeepsEnglishAndTogglesNowhere) {
    setDeviceLanguage(Language::Spanish);
    LanguageKit& kit = makeKit(std::nullopt, {});
    EXPECT_EQ(kit.GetLanguage(), SupportedLanguage::English);
    kit.ToggleLanguage();
    EXPECT_EQ(kit.GetLanguage(), SupportedLanguage::English);
    EXPECT_FALSE(prefs().hasKey(LanguageKit::kPreferenceKey));
}

TEST_F(LanguageKitTest, DebugLogNamesTheLanguageAndEveryListener) {
    LanguageKit& kit = makeKit();
    kit.debugLanguageKit = true;
    kit.ToggleLanguage();  // nobody listens: nothing is logged
    EXPECT_TRUE(log.lines.empty());

    rt.createObject("Title").addComponent<ChangeTextWithLanguage>();
    rt.createObject("Flag").addComponent<ChangeImageWithLanguage>();
    // The frame step gives the picture swapper its first frame, where it starts work, so that both
    // are listening. The whole report is one log entry with line breaks inside.
    rt.stepFrames(1);
    kit.ToggleLanguage();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "<color=green>Language Preference Event: Now is Portuguese</color>\n"
              "List of Delegates Listening:\n"
              " ---> Title (ChangeTextWithLanguage)\n"
              " ---> Flag (ChangeImageWithLanguage)\n"
              "End of Delegates List");

    kit.debugLanguageKit = false;
    kit.ToggleLanguage();
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LanguageKitTest, ListenersMayLeaveOrJoinWhileTheyAreCalled) {
    LanguageKit& kit = makeKit();
    Ear& first = rt.createObject("First").addComponent<Ear>();
    Ear& second = rt.createObject("Second").addComponent<Ear>();
    Ear& late = rt.createObject("Late").addComponent<Ear>();
    Ear& gone = rt.createObject("Gone").addComponent<Ear>();
    first.listenTo(kit);
    // The first one sends the second away and brings the late one in during the call.
    kit.onLanguagePreferenceChanged.Add(first, [&](SupportedLanguage l) {
        first.heard.push_back(l);
        kit.onLanguagePreferenceChanged.Remove(second);
        late.listenTo(kit);
    });
    second.listenTo(kit);
    gone.listenTo(kit);
    // Destroyed while still subscribed; the toggle must not call into it.
    gone.object().destroy();
    rt.stepFrames(1);

    kit.ToggleLanguage();
    EXPECT_EQ(first.heard, std::vector<SupportedLanguage>{SupportedLanguage::Spanish});
    EXPECT_TRUE(second.heard.empty());
    EXPECT_TRUE(late.heard.empty());

    // This round adds the late ear again while it is listening, and it still hears Portuguese
    // once.
    kit.ToggleLanguage();
    EXPECT_EQ(late.heard, std::vector<SupportedLanguage>{SupportedLanguage::Portuguese});
    EXPECT_EQ(first.heard.size(), 2u);  // subscribing again replaced its callback, not doubled it
}

TEST_F(LanguageKitTest, TheDriverSeesTheLanguageWhileTheKitLives) {
    LanguageKit& kit = makeKit("Spanish");
    auto state = [&] {
        // A new object each time, so a language left from an earlier reading cannot hide that the
        // kit no longer writes it.
        nlohmann::json out = nlohmann::json::object();
        rt.service<AutomationFacts>().writeTo(out);
        return out;
    };
    EXPECT_EQ(state()["language"], "Spanish");
    kit.ToggleLanguage();
    EXPECT_EQ(state()["language"], "Portuguese");
    kit.object().destroy();
    rt.stepFrames(1);
    EXPECT_FALSE(state().contains("language"));
}

}  // namespace
