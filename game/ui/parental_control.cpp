/*
 * Runs the parents' menu. Opening it reads the sound and music preferences from the sound kit and
 * moves the two knobs to match. Most button handlers follow one path: they return at once while
 * taps are not allowed, report the tap and play a click, then act. The switches change the kit and
 * redraw their knob from it, and the link buttons take their address from the links asset and pass
 * through openLink.
 */
#include "game/ui/parental_control.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/sound_kit.h"
#include "game/localization/language_kit.h"
#include "game/ui/grown_ups.h"

using namespace engine;
using GrownUps::Clip;

namespace {
// Shared by the colour and the slide, so both halves of a switch finish together.
constexpr float kKnobSeconds = 0.3f;
constexpr float kAppLinkWaitSeconds = 1;

// Null when there is no game manager or it holds no sound kit, so callers check the result before
// using it.
NimbalooKit::SoundKit* soundKit() {
    GameManager* manager = GameManager::instance();
    return manager ? manager->soundKit.get() : nullptr;
}
}  // namespace

// Both knobs are set from the stored preferences at each opening. Without a sound kit they stay as
// they were and the window still opens.
void ParentalControl::Show() {
    if (NimbalooKit::SoundKit* kit = soundKit()) {
        // Sound and music each pass their own pair of tween handles, so moving one switch does not
        // stop the other.
        SetKnob(soundPreferenceBackground, soundPreferenceKnob, kit->GetSoundPreference(), m_sound);
        SetKnob(musicPreferenceBackground, musicPreferenceKnob, kit->GetMusicPreference(), m_music);
    }
    PopupUIManagerWindowBase::Show(true, 0);
}

void ParentalControl::SetKnob(const Weak<UiImage>& background, const Weak<SceneObject>& knob, bool isActive,
                              Switch& tweens) {
    // Both tweens of this switch are stopped before new ones start. Otherwise a second tap within
    // 0.3 s would leave the old slide and the new one pulling the knob to opposite sides.
    tweens.color.kill(false);
    tweens.knob.kill(false);
    if (UiImage* image = background.get())
        tweens.color = tween::color(*image, isActive ? kActiveKnobColor : kInactiveKnobColor, kKnobSeconds);
    // The knob rests at x = 25 when on and x = -25 when off, measured from its parent. The image
    // and the knob are checked apart, so one still moves if the other is missing.
    if (SceneObject* k = knob.get())
        tweens.knob =
            tween::localMoveX(k->transform(), isActive ? kKnobX : -kKnobX, kKnobSeconds).ease(Ease::OutBack);
}

void ParentalControl::openLink(const std::string& url) {
    // A page left blank in the settings makes its button do nothing, rather than handing an empty
    // address to the platform.
    if (!url.empty()) openUrl(url);
}

void ParentalControl::OnTapCloseButton() {
    Close(true, 0, false);
}

void ParentalControl::OnTapLanguageButton() {
    if (!isTapAllowed) return;
    GrownUps::Play(Clip::GenericButton);
    GrownUps::Post("ParentalControl_LanguageButton");
    // The language kit decides which language comes next; without one the tap is still reported
    // but nothing changes.
    if (LanguageKit* kit = LanguageKit::instance()) kit->ToggleLanguage();
}

void ParentalControl::OnTapRateButton() {
    if (!isTapAllowed) return;
    GrownUps::Post("ParentalControl_RateButton");
    GrownUps::Play(Clip::GenericButton);
    // Android needs only the app id, while iOS also needs the links asset for the front part of
    // the address. On other platforms the tap is reported and no page opens.
    switch (platformKind()) {
        case PlatformKind::Android:
            return openLink(AndroidStorePage(GrownUps::AppID()));
        case PlatformKind::IOS:
            if (links) openLink(links->appStoreRatingLink + GrownUps::AppID());
            return;
        case PlatformKind::Other:
            return;
    }
}

void ParentalControl::OnContactButtonTap() {
    if (!isTapAllowed) return;
    GrownUps::Play(Clip::GenericButton);
    GrownUps::Post("ParentalControl_ContactButton");
    GrownUps::Play(Clip::OpenWindow);
    // The links asset may be unset; the tap has been reported and heard by then, and only the page
    // is left out.
    if (!links) return;
    // Stays empty for English and any other language, so the page opens in its default form.
    // Spanish turns the address into the support page followed by "?lang=es". This relies on the
    // setting having no query part of its own.
    std::string suffix;
    if (GrownUps::Language() == SupportedLanguage::Spanish) suffix = "?lang=es";
    if (GrownUps::Language() == SupportedLanguage::Portuguese) suffix = "?lang=br";
    openLink(links->supportPage + suffix);
}

void ParentalControl::OnNewsletterButtonTap() {
    if (!isTapAllowed) return;
    GrownUps::Play(Clip::GenericButton);
    GrownUps::Post("ParentalControl_NewsletterButton");
    GrownUps::Play(Clip::OpenWindow);
    if (links) openLink(links->newsletterPage);
}

void ParentalControl::OnTapSoundButton() {
    if (!isTapAllowed) return;
    GrownUps::Post("ParentalControl_SoundButton");
    NimbalooKit::SoundKit* kit = soundKit();
    // Without a kit there is no preference to change, so the knob is left alone.
    if (!kit) return;
    kit->ToggleSoundPreference();
    // After the toggle, so switching sound off is silent and switching it on clicks.
    GrownUps::Play(Clip::GenericButton);
    // The value is read back from the kit after the toggle, not flipped here, so the knob shows
    // what the kit really holds.
    SetKnob(soundPreferenceBackground, soundPreferenceKnob, kit->GetSoundPreference(), m_sound);
}

void ParentalControl::OnTapMusicButton() {
    if (!isTapAllowed) return;
    GrownUps::Post("ParentalControl_MusicButton");
    NimbalooKit::SoundKit* kit = soundKit();
    if (!kit) return;
    // Toggled before the knob is set, because SetKnob is given the new preference.
    kit->ToggleMusicPreference();
    GrownUps::Play(Clip::GenericButton);
    SetKnob(musicPreferenceBackground, musicPreferenceKnob, kit->GetMusicPreference(), m_music);
}

void ParentalControl::OnTapFacebookButton() {
    if (!isTapAllowed) return;
    GrownUps::Play(Clip::GenericButton);
    GrownUps::Post("ParentalControl_Facebook");
    if (!links) return;
    // The network's own app takes over when installed, and the game is left for a while;
    // when it is not, the web page opens instead.
    const float noted = runtime().time().timeSinceSceneLoad();
    openLink(links->facebookAppLink);
    if (runtime().time().timeSinceSceneLoad() - noted <= kAppLinkWaitSeconds) openLink(links->facebookPage);
}

void ParentalControl::OnTapTwitterButton() {
    if (!isTapAllowed) return;
    GrownUps::Play(Clip::GenericButton);
    GrownUps::Post("ParentalControl_Twitter");
    if (links) openLink(links->twitterPage);
}

void ParentalControl::OnTapYoutubeButton() {
    if (!isTapAllowed) return;
    GrownUps::Play(Clip::GenericButton);
    GrownUps::Post("ParentalControl_Youtube");
    if (links) openLink(links->youtubeChannel);
}

namespace {
// Binds fields and button handlers to string names. A handler that is added or renamed needs its
// entry here as well.
const auto kParentalControlFields =
    registerComponent<ParentalControl>()
        .field("soundPreferenceBackground", &ParentalControl::soundPreferenceBackground)
        .field("soundPreferenceKnob", &ParentalControl::soundPreferenceKnob)
        .field("musicPreferenceBackground", &ParentalControl::musicPreferenceBackground)
        .field("musicPreferenceKnob", &ParentalControl::musicPreferenceKnob)
        .field("links", &ParentalControl::links)
        .operation("OnTapCloseButton", &ParentalControl::OnTapCloseButton)
        .operation("OnTapLanguageButton", &ParentalControl::OnTapLanguageButton)
        .operation("OnTapRateButton", &ParentalControl::OnTapRateButton)
        .operation("OnContactButtonTap", &ParentalControl::OnContactButtonTap)
        .operation("OnNewsletterButtonTap", &ParentalControl::OnNewsletterButtonTap)
        .operation("OnTapSoundButton", &ParentalControl::OnTapSoundButton)
        .operation("OnTapMusicButton", &ParentalControl::OnTapMusicButton)
        .operation("OnTapFacebookButton", &ParentalControl::OnTapFacebookButton)
        .operation("OnTapTwitterButton", &ParentalControl::OnTapTwitterButton)
        .operation("OnTapYoutubeButton", &ParentalControl::OnTapYoutubeButton);
}  // namespace
