/*
 * Runs the rating prompt as a chain of taps, waits and fades. Show resets labels, stars and
 * button; a star tap starts a routine that, once the taps stop, locks the stars, stores the app
 * version and posts the rating. The stars and the title then fade out, and ChangeLabelText puts in
 * the store or feedback wording and sets m_buttonAction. The action button runs that function,
 * which asks the parental gate before a page opens.
 */
#include "game/ui/rate_this_app.h"

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/ui/grown_ups.h"
#include "game/ui/parental_gate.h"
#include "game/ui/ui_controller.h"

using namespace engine;

namespace {
constexpr float kTimeToValidateStars = 1;
constexpr float kRatedPause = 2;
constexpr float kFadeSeconds = 0.4f;
constexpr float kStarFadeSeconds = 0.2f;
constexpr float kStarFadeStep = 0.05f;
constexpr float kStarsRaisedY = 10;

ParentalGate* gate() {
    UIController* ui = UIController::instance();
    return ui ? ui->parentalGate.get() : nullptr;
}
}  // namespace

void RateThisApp::onCreate() {
    // Keeps the resting height of the stars, because AfterTapOnStars raises them and Show has to
    // put them back.
    if (SceneObject* group = starsGroup.get()) m_starsGroupY = group->transform().localPosition().y;
}

void RateThisApp::setText(const Weak<UiText>& label, const Asset<LocalizedTextCollection>& text) {
    if (UiText* l = label.get(); l && text) l->text = text->TextFor(GrownUps::Language());
}

// Runs done when the fade ends; with no label it returns at once and done is not run.
void RateThisApp::fade(const Weak<UiText>& label, float alpha, float delay, std::function<void()> done) {
    UiText* l = label.get();
    if (!l) return;
    TweenHandle t = tween::fade(*l, alpha, kFadeSeconds).delay(delay);
    if (done) t.onComplete(std::move(done));
}

// Alpha 0 only makes the button invisible. Clearing both flags keeps it from reacting and from
// catching touches meant for what lies under it.
void RateThisApp::setButtonUsable(bool usable) {
    if (CanvasGroup* group = buttonGroup.get()) {
        group->interactable = usable;
        group->blocksRaycasts = usable;
    }
}

void RateThisApp::Show() {
    // AfterTapOnStars writes this key, so a window closed before a rating is stored may ask again
    // in the same version.
    if (prefs().getString(kLastRateVersionKey) == appVersion()) return;
    setText(titleLabel, rateGameTitleText);
    setText(subtitleLabel, rateGameSubtitleText);
    // A prompt left half way through an earlier answer starts over.
    for (const Weak<UiText>* label : {&titleLabel, &subtitleLabel})
        if (UiText* l = label->get()) {
            tween::killAll(*l);
            l->setColor(l->color().withAlpha(1));
        }
    if (SceneObject* group = starsGroup.get()) {
        // Running tweens end before the values are reset, or they would go on moving the stars
        // away from the height set here.
        tween::killAll(group->transform());
        Vec3 p = group->transform().localPosition();
        group->transform().setLocalPosition({p.x, m_starsGroupY, p.z});
    }
    if (CanvasGroup* group = buttonGroup.get()) {
        tween::killAll(*group);
        group->setAlpha(0);
    }
    setButtonUsable(false);
    // While this is empty, OnActionButtonTap does nothing.
    m_buttonAction = nullptr;
    for (auto& star : starsImages)
        if (UiImage* image = star.get()) {
            tween::killAll(*image);
            image->setColor(kGreyStarColor);
        }
    for (auto& star : starsButtons)
        if (Button* b = star.get()) b->interactable = true;
    PopupUIManagerWindowBase::Show(true, 0);
}

void RateThisApp::OnStarButtonTap(int numStar) {
    // Each tap restarts the wait, so only the last choice counts: three stars, then five within
    // the second, gives a rating of 5.
    if (m_afterValidatingStars) stopRoutine(m_afterValidatingStars);
    // Colours the stars up to the tapped one: numStar 3 turns indexes 0, 1 and 2 yellow and the
    // rest grey.
    for (size_t i = 0; i < starsImages.size(); ++i)
        if (UiImage* image = starsImages[i].get())
            image->setColor(static_cast<int>(i) < numStar ? kYellowStarColor : kGreyStarColor);
    m_rating = numStar;
    GrownUps::Play(GrownUps::Clip::GenericButton);
    m_afterValidatingStars = startRoutine(AfterTapOnStars());
}

Routine RateThisApp::AfterTapOnStars() {
    // The stars stay usable during this wait, so the choice can still be changed; after it they
    // are locked.
    co_await waitSeconds(kTimeToValidateStars);
    for (auto& star : starsButtons)
        if (Button* b = star.get()) b->interactable = false;
    fade(subtitleLabel, 0, 0);
    if (SceneObject* group = starsGroup.get())
        tween::localMoveY(group->transform(), kStarsRaisedY, kFadeSeconds);
    co_await waitSeconds(kRatedPause);
    // From here on the routine runs to its end without waiting, so its id is dropped and a later
    // tap does not try to stop it.
    m_afterValidatingStars = {};
    // Stored before the gate or any page opens, so the prompt counts as answered whatever the
    // parents do next.
    prefs().setString(kLastRateVersionKey, appVersion());
    GrownUps::Post("RateThisAppPopup_RateButton", {{"Rating", m_rating}});
    ShowRateOrFeedbackButton();
}

void RateThisApp::ShowRateOrFeedbackButton() {
    const size_t n = starsImages.size();
    // The stars vanish from right to left: with five of them the delays run from 0.25 s for the
    // first down to 0.05 s for the last.
    for (size_t i = 0; i < n; ++i)
        if (UiImage* image = starsImages[i].get())
            tween::fade(*image, 0, kStarFadeSeconds).delay(static_cast<float>(n - i) * kStarFadeStep);
    Weak<RateThisApp> self(this);
    // The wording may change only while it can't be seen: the subtitle is already faded out by
    // AfterTapOnStars, and the title is at alpha 0 when this callback runs. The weak reference
    // covers a popup destroyed during the fade.
    fade(titleLabel, 0, 0, [self] {
        if (self) self->ChangeLabelText();
    });
}

void RateThisApp::ChangeLabelText() {
    Weak<RateThisApp> self(this);
    // Only the full five stars lead to the store; 1 to 4 lead to feedback.
    if (m_rating == 5) {
        setText(subtitleLabel, platformKind() == PlatformKind::Android ? rateOnGooglePlaySubtitleText
                                                                       : rateOnAppStoreSubtitleText);
        setText(titleLabel, rateOnStoreTitleText);
        setText(buttonLabel, rateButtonText);
        m_buttonAction = [self] {
            if (self) self->ShowParentalGateForStore();
        };
    } else {
        setText(titleLabel, feedbackTitleText);
        setText(subtitleLabel, feedbackSubtitleText);
        setText(buttonLabel, feedbackButtonText);
        m_buttonAction = [self] {
            if (self) self->ShowParentalGateForFeedback();
        };
    }
    fade(titleLabel, 1, 0);
    fade(subtitleLabel, 1, 0.1f);
    // Title, subtitle and button come in one after the other. The button accepts taps only once
    // fully visible, 0.6 s after the texts change (0.2 s delay and 0.4 s fade).
    if (CanvasGroup* group = buttonGroup.get())
        tween::fade(*group, 1, kFadeSeconds).delay(0.2f).onComplete([self] {
            if (self) self->setButtonUsable(true);
        });
}

void RateThisApp::OnActionButtonTap() {
    if (m_buttonAction) m_buttonAction();
}

// Hands the gate the next step as a callback, so the store page opens only when the gate calls
// back. Without a gate nothing opens.
void RateThisApp::ShowParentalGateForStore() {
    Weak<RateThisApp> self(this);
    if (ParentalGate* g = gate())
        g->Show("RateApp_5_Stars", [self] {
            if (self) self->SendToStoreAfterParentalGate();
        });
}

void RateThisApp::SendToStoreAfterParentalGate() {
    setButtonUsable(true);
    // The action is used up: further taps on the button do nothing until a new answer sets
    // another.
    m_buttonAction = nullptr;
    const std::string id = GrownUps::AppID();
    // Android builds the address from the app id alone; other platforms need the links asset and
    // open nothing without it.
    if (platformKind() == PlatformKind::Android)
        openUrl(AndroidStorePage(id));
    else if (links)
        openUrl(links->appStoreRatingLink + id);
}

void RateThisApp::ShowParentalGateForFeedback() {
    Weak<RateThisApp> self(this);
    if (ParentalGate* g = gate())
        g->Show("RateApp_SendFeedback", [self] {
            if (self) self->SendFeedbackAfterParentalGate();
        });
}

void RateThisApp::SendFeedbackAfterParentalGate() {
    setButtonUsable(true);
    m_buttonAction = nullptr;
    if (!links) return;
    const SupportedLanguage language = GrownUps::Language();
    // Picks the help folder by language: Spanish opens webSite followed by "ayuda/". No slash is
    // put between them, so webSite has to end with one.
    const char* help = language == SupportedLanguage::Spanish      ? "ayuda"
                       : language == SupportedLanguage::Portuguese ? "ajuda"
                                                                   : "help";
    openUrl(links->webSite + help + "/");
}

void RateThisApp::OnCloseButtonTap() {
    if (!isTapAllowed) return;
    // Cleared at once, so a second tap while the window fades out neither posts the event nor
    // closes it again.
    isTapAllowed = false;
    GrownUps::Post("RateThisAppPopup_CloseButton");
    GrownUps::Play(GrownUps::Clip::CloseWindow);
    Close(true, 0, false);
}

namespace {
const auto kRateThisAppFields =
    registerComponent<RateThisApp>()
        .field("titleLabel", &RateThisApp::titleLabel)
        .field("subtitleLabel", &RateThisApp::subtitleLabel)
        .field("starsGroup", &RateThisApp::starsGroup)
        .field("starsImages", &RateThisApp::starsImages)
        .field("starsButtons", &RateThisApp::starsButtons)
        .field("rateGameTitleText", &RateThisApp::rateGameTitleText)
        .field("rateGameSubtitleText", &RateThisApp::rateGameSubtitleText)
        .field("rateOnStoreTitleText", &RateThisApp::rateOnStoreTitleText)
        .field("rateOnAppStoreSubtitleText", &RateThisApp::rateOnAppStoreSubtitleText)
        .field("rateOnGooglePlaySubtitleText", &RateThisApp::rateOnGooglePlaySubtitleText)
        .field("feedbackTitleText", &RateThisApp::feedbackTitleText)
        .field("feedbackSubtitleText", &RateThisApp::feedbackSubtitleText)
        .field("rateButtonText", &RateThisApp::rateButtonText)
        .field("feedbackButtonText", &RateThisApp::feedbackButtonText)
        .field("buttonGroup", &RateThisApp::buttonGroup)
        .field("buttonLabel", &RateThisApp::buttonLabel)
        .field("links", &RateThisApp::links)
        .operation("OnStarButtonTap", &RateThisApp::OnStarButtonTap)
        .operation("OnCloseButtonTap", &RateThisApp::OnCloseButtonTap)
        .operation("OnActionButtonTap", &RateThisApp::OnActionButtonTap);
}  // namespace
