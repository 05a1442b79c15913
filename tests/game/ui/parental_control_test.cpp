#include "game/ui/parental_control.h"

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
    EXPECT_EQ(heard[0], std::make_pair(std::string("button"), true));
    menu->OnTapSoundButton();
    heard = sounds();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("button"), false));
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"ParentalControl_SoundButton", "ParentalControl_SoundButton"}));
}

TEST_F(ParentalControlTest, TheSwitchesShowTheKitsPreferencesWhenTheMenuOpens) {
    kit().ToggleMusicPreference();
    open();
    EXPECT_FLOAT_EQ(knobX(menu->musicPreferenceKnob), -ParentalControl::kKnobX);
    EXPECT_EQ(menu->musicPreferenceBackground->color(), ParentalControl::kInactiveKnobColor);
    EXPECT_FLOAT_EQ(knobX(menu->soundPreferenceKnob), ParentalControl::kKnobX);
    EXPECT_EQ(menu->soundPreferenceBackground->color(), ParentalControl::kActiveKnobColor);
    menu->OnTapMusicButton();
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
        manager->languageKit->supportedLanguages = {c.language};
        menu->OnContactButtonTap();
        EXPECT_EQ(urls(), (std::vector<std::string>{c.url}));
    }
}

TEST_F(ParentalControlTest, EachLinkOpensItsPageAndReportsIt) {
    struct LinkCase {
        void (ParentalControl::*tap)();
        const char* event;
        std::vector<std::string> opened;
    };
    const LinkCase cases[] = {
        {&ParentalControl::OnNewsletterButtonTap,
         "ParentalControl_NewsletterButton",
         {"https://help.test/news/"}},
        {&ParentalControl::OnTapFacebookButton,
         "ParentalControl_Facebook",
         {"https://app.test/page", "https://web.test/page"}},
        {&ParentalControl::OnTapTwitterButton, "ParentalControl_Twitter", {"https://chirp.test/page"}},
        {&ParentalControl::OnTapYoutubeButton, "ParentalControl_Youtube", {"https://video.test/page"}},
    };
    open();
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.event);
        (menu->*c.tap)();
        EXPECT_EQ(urls(), c.opened);
        EXPECT_EQ(eventNames(), (std::vector<std::string>{c.event}));
    }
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
        EXPECT_EQ(eventNames(), (std::vector<std::string>{"ParentalControl_RateButton"}));
    }
}

TEST_F(ParentalControlTest, WhileClosingOnlyTheCloseButtonAnswers) {
    open();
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
    EXPECT_EQ(prefs().getString(LanguageKit::kPreferenceKey), "Spanish");
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"ParentalControl_LanguageButton"}));
}

}  // namespace
