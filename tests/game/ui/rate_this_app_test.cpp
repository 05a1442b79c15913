/*
 * Follows the rating prompt from the star taps to the page it opens. The fixture wires a prompt by
 * hand; open() shows it, rateWith() gives stars and waits for the answer, and the action button
 * then leads through the parental gate to a link. The stored version key decides whether the
 * prompt appears at all, so tests that reopen it must manage that key. Events are emptied by
 * reading them, which the helpers use to discard earlier ones.
 */
#include "game/ui/rate_this_app.h"

#include "grown_ups_fixture.h"

using namespace engine;

namespace {

// Only English is filled in. The Spanish, Portuguese and French cases below still expect these
// texts, so they also exercise the fallback to English.
std::shared_ptr<const LocalizedTextCollection> textOf(const std::string& english) {
    auto made = std::make_shared<LocalizedTextCollection>();
    made->localizations = {{SupportedLanguage::English, english}};
    return made;
}

class RateThisAppTest : public grownupstest::GrownUpsTest {
  protected:
    RateThisAppTest() {
        SceneObject& root = ui->object();
        rate = &popup<RateThisApp>(root, "Rate");
        SceneObject& window = rate->object();
        rate->titleLabel = &element(window, "Title").addComponent<UiText>();
        rate->subtitleLabel = &element(window, "Subtitle").addComponent<UiText>();
        SceneObject& stars = element(window, "Stars");
        rate->starsGroup = &stars;
        // Stars are added in order, so index i belongs to rating i + 1: a tap on 3 colours indexes
        // 0 to 2.
        for (int i = 0; i < 5; ++i) {
            SceneObject& star = element(stars, "Star");
            rate->starsImages.emplace_back(&star.addComponent<UiImage>());
            rate->starsButtons.emplace_back(&star.addComponent<Button>());
        }
        SceneObject& button = element(window, "Button");
        rate->buttonGroup = &button.addComponent<CanvasGroup>();
        rate->buttonLabel = &element(button, "Label").addComponent<UiText>();
        rate->rateGameTitleText.value = textOf("question title");
        rate->rateGameSubtitleText.value = textOf("question");
        rate->rateOnStoreTitleText.value = textOf("store title");
        rate->rateOnAppStoreSubtitleText.value = textOf("other store");
        rate->rateOnGooglePlaySubtitleText.value = textOf("android store");
        rate->feedbackTitleText.value = textOf("feedback title");
        rate->feedbackSubtitleText.value = textOf("feedback");
        rate->rateButtonText.value = textOf("rate");
        rate->feedbackButtonText.value = textOf("tell us");
        rate->links.value = links();
        ui->rateThisApp = rate;
        // The window starts hidden, which lets a test tell a prompt that declined to open from one
        // that did.
        window.setActive(false);
        rt.stepFrames(1);
    }
    void open() {
        rate->Show();
        rt.stepSeconds(0.5);
        events();
    }
    // Stars given, then the answer's button once it is usable.
    void rateWith(int stars) {
        rate->OnStarButtonTap(stars);
        // The wait covers the three seconds before the rating is sent, and the change to the
        // answer that follows it.
        rt.stepSeconds(4.2);
    }
    // Reading takes all waiting events, so each call returns the ratings since the last read and
    // loses the events of other kinds.
    std::vector<nlohmann::json> ratings() {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& e : events())
            if (e["event"] == "RateThisAppPopup_RateButton") found.push_back(e["data"]);
        return found;
    }

    RateThisApp* rate = nullptr;
};

TEST_F(RateThisAppTest, StarsChangedWithinTheSecondSendOneRatingThreeSecondsAfterTheLast) {
    open();
    rate->OnStarButtonTap(3);
    EXPECT_EQ(rate->starsImages[2]->color(), RateThisApp::kYellowStarColor);
    EXPECT_EQ(rate->starsImages[3]->color(), RateThisApp::kGreyStarColor);
    rt.stepSeconds(0.6);
    // The second tap comes at 0.6 s and restarts the wait, so the rating is due at 3.6 s. The
    // checks fall at 3.5 s and 3.7 s; a wait counted from the first tap would have ended at 3.0 s
    // and failed the first check.
    rate->OnStarButtonTap(5);
    EXPECT_EQ(rate->starsImages[4]->color(), RateThisApp::kYellowStarColor);
    rt.stepSeconds(2.9);
    EXPECT_TRUE(ratings().empty());
    EXPECT_FALSE(prefs().hasKey(RateThisApp::kLastRateVersionKey));
    rt.stepSeconds(0.2);
    EXPECT_EQ(ratings(), (std::vector<nlohmann::json>{{{"Rating", 5}}}));
    // The version is stored together with the rating and not at the first tap, so a prompt left
    // before that moment can be shown again.
    EXPECT_EQ(prefs().getString(RateThisApp::kLastRateVersionKey), appVersion());
    // Once the rating is sent the stars are locked, so it cannot be changed or sent twice.
    EXPECT_FALSE(rate->starsButtons[0]->interactable);
}

// One row of the answer table: stars, platform and language are posed, the rest is expected. The
// reason is what the gate reports in its success event, and the url is what opens after it.
struct AnswerCase {
    int stars;
    PlatformKind platform;
    SupportedLanguage language;
    const char* title;
    const char* subtitle;
    const char* label;
    const char* reason;
    const char* url;
};

TEST_F(RateThisAppTest, TheAnswerLeadsThroughTheGateToTheStoreOrTheHelpPages) {
    using L = SupportedLanguage;
    using P = PlatformKind;
    // Five stars lead to the store and four or fewer to the help pages. The store link depends on
    // the platform, the help link on the language, and French gets the English page.
    const AnswerCase cases[] = {
        {5, P::Android, L::English, "store title", "android store", "rate", "RateApp_5_Stars",
         "market://details?id=org.test.town"},
        {5, P::Other, L::English, "store title", "other store", "rate", "RateApp_5_Stars",
         "https://apps.test/rate?id=org.test.town"},
        {4, P::Android, L::English, "feedback title", "feedback", "tell us", "RateApp_SendFeedback",
         "https://help.test/help/"},
        {1, P::Other, L::Spanish, "feedback title", "feedback", "tell us", "RateApp_SendFeedback",
         "https://help.test/ayuda/"},
        {2, P::Other, L::Portuguese, "feedback title", "feedback", "tell us", "RateApp_SendFeedback",
         "https://help.test/ajuda/"},
        {3, P::Other, L::French, "feedback title", "feedback", "tell us", "RateApp_SendFeedback",
         "https://help.test/help/"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.url);
        // The previous case stored this version as rated, and Show() would refuse to open with
        // that key in place.
        prefs().deleteKey(RateThisApp::kLastRateVersionKey);
        posePlatformKind(c.platform);
        manager->languageKit->supportedLanguages = {c.language};
        open();
        rateWith(c.stars);
        EXPECT_EQ(rate->titleLabel->text, c.title);
        EXPECT_EQ(rate->subtitleLabel->text, c.subtitle);
        EXPECT_EQ(rate->buttonLabel->text, c.label);
        EXPECT_TRUE(rate->buttonGroup->interactable);
        // The rating event is dropped here so that the first event read after the gate is the
        // gate's own.
        events();

        rate->OnActionButtonTap();
        EXPECT_EQ(ui->actualPopup(), gate);
        EXPECT_TRUE(urls().empty()) << "nothing opens before the gate";
        passGate();
        // The two steps straddle the callback: at 0.45 s the popups are gone but no page is open,
        // at 0.55 s the page has opened.
        rt.stepSeconds(0.45);
        // The gate closed the prompt under it before the page opens.
        EXPECT_EQ(ui->actualPopup(), nullptr);
        EXPECT_TRUE(urls().empty());
        rt.stepSeconds(0.1);
        EXPECT_EQ(urls(), (std::vector<std::string>{c.url}));
        EXPECT_EQ(events()[0]["data"], (nlohmann::json{{"GateReason", c.reason}}));
        // A second tap must not bring the gate back or open the link again.
        rate->OnActionButtonTap();  // the action is spent
        EXPECT_EQ(ui->actualPopup(), nullptr);
        // Lets the closing finish before the next case shows the same window again.
        rt.stepSeconds(0.5);
    }
}

TEST_F(RateThisAppTest, AVersionAlreadyRatedIsNotAskedAgain) {
    prefs().setString(RateThisApp::kLastRateVersionKey, appVersion());
    rate->Show();
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(rate->object().activeSelf());
    // Refusing to open must not leave a blur request behind, as no close would follow to release
    // it.
    EXPECT_EQ(ui->showingBlurCount(), 0);
}

TEST_F(RateThisAppTest, ClosingWithoutRatingStoresNothing) {
    open();
    rate->OnCloseButtonTap();
    // The second tap falls while the window is closing and must add no second event.
    rate->OnCloseButtonTap();
    rt.stepSeconds(0.5);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"RateThisAppPopup_CloseButton"}));
    EXPECT_FALSE(prefs().hasKey(RateThisApp::kLastRateVersionKey));
    EXPECT_FALSE(rate->object().activeSelf());
}

TEST_F(RateThisAppTest, TheStartRotationShowsThePromptUntilThisVersionIsRated) {
    // An even launch count is needed for the rotation to move; its first step lands on this
    // prompt.
    prefs().setInt("ApplicationSessions", 2);
    ui->ShowStartPopup();
    EXPECT_EQ(ui->actualPopup(), rate);
    EXPECT_EQ(rate->titleLabel->text, "question title");
    rate->OnCloseButtonTap();
    rt.stepSeconds(0.5);
    prefs().setString(RateThisApp::kLastRateVersionKey, appVersion());
    prefs().setInt("ApplicationSessions", 4);
    // Setting the counter back to 0 makes the prompt the next in turn again. It is now rated, so
    // nothing shows, yet the counter still moves to 1 and the rotation does not get stuck on it.
    prefs().setInt("LastPopupShowed", 0);
    ui->ShowStartPopup();
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_EQ(prefs().getInt("LastPopupShowed"), 1);
}

}  // namespace
