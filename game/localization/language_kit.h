#pragma once

#include <vector>

#include "game/core/singleton.h"
#include "game/localization/language_listeners.h"
#include "game/localization/supported_language.h"

// Keeps the game's language: the stored choice, else the device's on the first run, and
// steps through the supported list for the parents' menu. Reports it to the game driver
// as the fact "language" while it lives.
class LanguageKit : public NimbalooKit::Singleton<LanguageKit> {
    SUNNY_COMPONENT(LanguageKit)
  public:
    static constexpr const char* kPreferenceKey = "LanguagePreference";

    LanguageListeners onLanguagePreferenceChanged;
    bool debugLanguageKit = false;
    // In stepping order.
    std::vector<SupportedLanguage> supportedLanguages{SupportedLanguage::English, SupportedLanguage::Spanish,
                                                      SupportedLanguage::Portuguese};
    int languageNum = 0;
    SupportedLanguage actualLanguage = SupportedLanguage::English;

    SupportedLanguage GetLanguage() const;
    // The next language of the list, stored and told to the listeners.
    void ToggleLanguage();
    // Spanish, Basque and Catalan devices speak Spanish, Portuguese ones Portuguese, the rest English.
    void DetectDeviceLanguage();

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    void Choose(int index);
    void StoreLanguage() const;
    void LogListeners() const;
};
