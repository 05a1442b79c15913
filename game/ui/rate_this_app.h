#pragma once

#include <functional>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/localization/localized_text_collection.h"
#include "game/ui/maker_links.h"
#include "game/ui/popup_window_base.h"

// Asks the parents for one to five stars, once per version of the app. Five stars lead,
// behind the parental gate, to the app's store page; fewer to the maker's help pages.
class RateThisApp : public PopupUIManagerWindowBase {
    SUNNY_COMPONENT(RateThisApp)
  public:
    static constexpr const char* kLastRateVersionKey = "LastRateVersion";
    static constexpr engine::Color kGreyStarColor{0.87f, 0.87f, 0.89f, 1};
    static constexpr engine::Color kYellowStarColor{1, 0.88f, 0.157f, 1};

    engine::Weak<engine::UiText> titleLabel;
    engine::Weak<engine::UiText> subtitleLabel;
    engine::Weak<engine::SceneObject> starsGroup;
    // Left to right; star button k (from 1) calls OnStarButtonTap(k).
    std::vector<engine::Weak<engine::UiImage>> starsImages;
    std::vector<engine::Weak<engine::Button>> starsButtons;
    engine::Asset<LocalizedTextCollection> rateGameTitleText, rateGameSubtitleText;
    engine::Asset<LocalizedTextCollection> rateOnStoreTitleText, rateOnAppStoreSubtitleText,
        rateOnGooglePlaySubtitleText;
    engine::Asset<LocalizedTextCollection> feedbackTitleText, feedbackSubtitleText;
    engine::Asset<LocalizedTextCollection> rateButtonText, feedbackButtonText;
    engine::Weak<engine::CanvasGroup> buttonGroup;
    engine::Weak<engine::UiText> buttonLabel;
    engine::Asset<MakerLinks> links;

    void Show();
    void OnStarButtonTap(int numStar);
    void OnCloseButtonTap();
    // Bound to the action button: does the one thing the answer set.
    void OnActionButtonTap();

    void ShowRateOrFeedbackButton();
    void ChangeLabelText();
    void ShowParentalGateForStore();
    void SendToStoreAfterParentalGate();
    void ShowParentalGateForFeedback();
    void SendFeedbackAfterParentalGate();

    int rating() const { return m_rating; }

  protected:
    void onCreate() override;

  private:
    engine::Routine AfterTapOnStars();
    void setText(const engine::Weak<engine::UiText>& label,
                 const engine::Asset<LocalizedTextCollection>& text);
    void fade(const engine::Weak<engine::UiText>& label, float alpha, float delay,
              std::function<void()> done = {});
    void setButtonUsable(bool usable);

    int m_rating = 0;
    engine::RoutineId m_afterValidatingStars{};
    std::function<void()> m_buttonAction;
    float m_starsGroupY = 0;
};
