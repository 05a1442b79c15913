#pragma once

#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/ui/maker_links.h"
#include "game/ui/popup_window_base.h"

// The parents' menu, reached only through the parental gate: the sound and music switches,
// the language, rating the app, and the maker's support, newsletter and social pages. Every
// button reports its use to the analytics.
class ParentalControl : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(ParentalControl)
  public:
    engine::Weak<engine::UiImage> soundPreferenceBackground;
    engine::Weak<engine::SceneObject> soundPreferenceKnob;
    engine::Weak<engine::UiImage> musicPreferenceBackground;
    engine::Weak<engine::SceneObject> musicPreferenceKnob;
    engine::Asset<MakerLinks> links;

    static constexpr engine::Color kActiveKnobColor{0.404f, 0.898f, 0.27f, 1};
    static constexpr engine::Color kInactiveKnobColor{1, 1, 1, 0.196f};
    static constexpr float kKnobX = 25;

    void Show();
    void OnTapCloseButton();
    void OnTapLanguageButton();
    void OnTapRateButton();
    void OnContactButtonTap();
    void OnNewsletterButtonTap();
    void OnTapSoundButton();
    void OnTapMusicButton();
    void OnTapFacebookButton();
    void OnTapTwitterButton();
    void OnTapYoutubeButton();

  private:
    struct Switch {
        engine::TweenHandle color;
        engine::TweenHandle knob;
    };
    void SetKnob(const engine::Weak<engine::UiImage>& background,
                 const engine::Weak<engine::SceneObject>& knob, bool isActive, Switch& tweens);
    void openLink(const std::string& url);

    Switch m_sound;
    Switch m_music;
};
