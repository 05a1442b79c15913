/*
 * Drives the parental menu by calling its tap handlers, then checks the preferences, sounds,
 * addresses and events that result. The fixture builds the menu with its two switches, and open()
 * shows it, waits for it to settle and clears what was recorded, so a test sees the effects of its
 * own taps. The recorders empty when read, which lets several taps be checked one after another.
 * The last test stands apart from the fixture and checks which of two menus the controller keeps
 * for the screen's shape.
 */
#include "game/ui/parental_control.h"

#include "engine/platform/screen.h"
#include "grown_ups_fixture.h"

using namespace engine;

namespace {

class ParentalControlTest : public grownupstest::GrownUpsTest {
  protected:
    ParentalControlTest() {
        SceneObject& root = ui->object();
        menu = &popup<ParentalControl>(root, "Menu");
        menu->soundPreferenceBackground = &element(menu->object(), "SoundSwitch").addComponent<UiImage>();
        menu->soundPreferenceKnob = &element(menu->object(), "SoundKnob");
        menu->musicPreferenceBackground = &element(menu->object(), "MusicSwitch").addComponent<UiImage>();
        menu->musicPreferenceKnob = &element(menu->object(), "MusicKnob");
        menu->links.value = links();
        rt.stepFrames(1);
    }
    // The half second lets the opening animation finish. The three reads after it throw away what
    // opening recorded, and without them the exact counts in the tests would be off.
    void open() {
        menu->Show();
        rt.stepSeconds(0.5);
        events();
        sounds();
        urls();
    }
    NimbalooKit::SoundKit& kit() { return *manager->soundKit; }
    float knobX(const Weak<SceneObject>& knob) { return knob->transform().localPosition().x; }

    ParentalControl* menu = nullptr;
};

TEST_F(ParentalControlTest, TheSoundSwitchMutesItsOwnClickWhenTurningSoundOff) {
    open();
    menu->OnTapSoundButton();
    EXPECT_FALSE(kit().GetSoundPreference());
    auto heard = sounds();
    ASSERT_EQ(heard.size(), 1u);
    // The flag beside the sound's name tells whether it was muted. It is true here because the
    // preference changes before the click is played; turning sound back on makes the click audible
    // for the same reason.
    EXPECT_EQ(heard[0], std::make_pair(std::string("button"), true));
    menu->OnTapSoundButton();
    heard = sounds();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("button"), false));
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"ParentalControl_SoundButton", "ParentalControl_SoundButton"}));
}

TEST_F(ParentalControlTest, TheSwitchesShowTheKitsPreferencesWhenTheMenuOpens) {
    // Toggled before the menu opens, so the knob and the colour can be right only if Show reads
    // them from the sound kit. The sound switch, left on, serves as the contrast.
    kit().ToggleMusicPreference();
    open();
    EXPECT_FLOAT_EQ(knobX(menu->musicPreferenceKnob), -ParentalControl::kKnobX);
    EXPECT_EQ(menu->musicPreferenceBackground->color(), ParentalControl::kInactiveKnobColor);
    EXPECT_FLOAT_EQ(knobX(menu->soundPreferenceKnob), ParentalControl::kKnobX);
    EXPECT_EQ(menu->soundPreferenceBackground->color(), ParentalControl::kActiveKnobColor);
    menu->OnTapMusicButton();
    // The knob slides to its new side, so its position is read after the animation has had time to
    // end.
    rt.stepSeconds(0.4);
    EXPECT_TRUE(kit().GetMusicPreference());
    EXPECT_FLOAT_EQ(knobX(menu->musicPreferenceKnob), ParentalControl::kKnobX);
}

struct SupportCase {
    SupportedLanguage language;
    const char* url;
};

TEST_F(ParentalControlTest, TheSupportPageOpensInTheLanguageOfTheGame) {
    const SupportCase cases[] = {{SupportedLanguage::Spanish, "https://help.test/support/?lang=es"},
                                 {SupportedLanguage::Portuguese, "https://help.test/support/?lang=br"},
                                 {SupportedLanguage::English, "https://help.test/support/"}};
    open();
    for (const SupportCase& c : cases) {
        // The menu stays open between cases, so the language has to be looked up at each tap and
        // not remembered from when the menu was shown.
        manager->languageKit->supportedLanguages = {c.language};
        menu->OnContactButtonTap();
        EXPECT_EQ(urls(), (std::vector<std::string>{c.url}));
    }
}

TEST_F(ParentalControlTest, EachLinkOpensItsPageAndReportsIt) {
    open();
    // Reading empties both records, so each call covers the one tap before it, and the trace names
    // the event when a check fails.
    auto expectOpened = [&](const char* event, std::vector<std::string> pages) {
        SCOPED_TRACE(event);
        EXPECT_EQ(urls(), pages);
        EXPECT_EQ(eventNames(), (std::vector<std::string>{event}));
    };
    menu->OnNewsletterButtonTap();
    expectOpened("ParentalControl_NewsletterButton", {"https://help.test/news/"});
    menu->OnTapFacebookButton();
    // This button opens two addresses, the app's and then the web page's, and the comparison fixes
    // their order.
    expectOpened("ParentalControl_Facebook", {"https://app.test/page", "https://web.test/page"});
    menu->OnTapTwitterButton();
    expectOpened("ParentalControl_Twitter", {"https://chirp.test/page"});
    menu->OnTapYoutubeButton();
    expectOpened("ParentalControl_Youtube", {"https://video.test/page"});
}

struct StoreCase {
    PlatformKind platform;
    std::vector<std::string> opened;
};

TEST_F(ParentalControlTest, TheRateButtonOpensTheStoreOfThePlatform) {
    const StoreCase cases[] = {{PlatformKind::Android, {"market://details?id=org.test.town"}},
                               {PlatformKind::IOS, {"https://apps.test/rate?id=org.test.town"}},
                               {PlatformKind::Other, {}}};
    open();
    for (const StoreCase& c : cases) {
        posePlatformKind(c.platform);
        menu->OnTapRateButton();
        EXPECT_EQ(urls(), c.opened);
        // The tap is reported even on a platform with no store, where no address is opened.
        EXPECT_EQ(eventNames(), (std::vector<std::string>{"ParentalControl_RateButton"}));
    }
}

TEST_F(ParentalControlTest, WhileClosingOnlyTheCloseButtonAnswers) {
    open();
    // Starts the closing animation, and the taps that follow fall inside it. The empty event list
    // further down covers this tap as well, since closing this menu posts nothing.
    menu->OnTapCloseButton();
    menu->OnTapLanguageButton();
    menu->OnTapSoundButton();
    menu->OnContactButtonTap();
    EXPECT_EQ(manager->languageKit->GetLanguage(), SupportedLanguage::English);
    EXPECT_TRUE(kit().GetSoundPreference());
    EXPECT_TRUE(urls().empty());
    EXPECT_TRUE(eventNames().empty());
    rt.stepSeconds(0.5);
    EXPECT_FALSE(menu->object().activeSelf());
}

TEST_F(ParentalControlTest, TheLanguageButtonStepsTheLanguage) {
    open();
    menu->OnTapLanguageButton();
    EXPECT_EQ(manager->languageKit->GetLanguage(), SupportedLanguage::Spanish);
    // The choice is also stored by name, so the preference and the language in use have to change
    // together.
    EXPECT_EQ(prefs().getString(LanguageKit::kPreferenceKey), "Spanish");
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"ParentalControl_LanguageButton"}));
}

}  // namespace

namespace {

TEST(ParentalControlLayouts, TheControllerKeepsTheMenuForTheScreensOrientation) {
    const Screen saved = screen();
    for (bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        // The shape is set before the controller comes alive, because that is when it picks a
        // menu. A new Runtime for each pass keeps the first choice from carrying over.
        screen().width = portrait ? 1080 : 1920;
        screen().height = portrait ? 1920 : 1080;
        Runtime rt;
        SceneObject& root = rt.createObject("UI");
        // Kept inactive until both menus are assigned, so the controller does not wake with empty
        // fields.
        root.setActive(false);
        UIController& ui = root.addComponent<UIController>();
        ParentalControl& tall = root.createChild("Portrait").addComponent<ParentalControl>();
        ParentalControl& wide = root.createChild("Landscape").addComponent<ParentalControl>();
        ui.parentalControlPortrait = &tall;
        ui.parentalControlLandscape = &wide;
        root.setActive(true);
        rt.stepFrames(1);
        ParentalControl& kept = portrait ? tall : wide;
        ParentalControl& other = portrait ? wide : tall;
        EXPECT_EQ(ui.parentalControl(), &kept);
        EXPECT_FALSE(other.object().activeSelf());
        EXPECT_FALSE(kept.object().activeSelf()) << "closed until the gate opens it";
    }
    // The checks above do not leave the test when they fail, so the global screen is restored
    // either way.
    screen() = saved;
}

}  // namespace
