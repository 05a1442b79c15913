/*
 * Gives the localization tests a runtime whose outside inputs are fixed: preferences, device
 * language and log. The constructor sets them before a test makes a kit, and the destructor puts
 * the process-wide ones back, so no test sees what another left. Kits and text collections are
 * built by helpers, while Ear and Capture record what was announced and logged.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/localization/localization.h"

namespace localizationtest {

class Capture : public engine::log::Sink {
  public:
    // Copies the text, as the view need not outlive the call.
    void write(engine::log::Level, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// A listener that keeps what it heard.
class Ear : public engine::Component {
    SUNNY_COMPONENT(Ear)
  public:
    std::vector<SupportedLanguage> heard;
    void listenTo(LanguageKit& kit) {
        // Registers under this component as owner, which is the key for replacing or removing the
        // callback.
        kit.onLanguagePreferenceChanged.Add(*this, [this](SupportedLanguage l) { heard.push_back(l); });
    }
};

// A runtime with empty in-memory preferences, an English device and the log captured.
class LocalizationTest : public ::testing::Test {
  protected:
    LocalizationTest() {
        engine::setPrefs(std::make_unique<engine::Prefs>());
        engine::setDeviceLanguage(engine::Language::English);
        engine::log::addSink(log);
    }
    ~LocalizationTest() override {
        // The log is a member and dies after this body, so the engine must let go of it first.
        engine::log::removeSink(log);
        engine::setDeviceLanguage(std::nullopt);
        engine::setPrefs(std::make_unique<engine::Prefs>());
    }

    // A kit created with these scene values; `stored` is the preference found at start.
    LanguageKit& makeKit(std::optional<std::string> stored = std::nullopt,
                         std::vector<SupportedLanguage> languages = {SupportedLanguage::English,
                                                                     SupportedLanguage::Spanish,
                                                                     SupportedLanguage::Portuguese}) {
        if (stored) engine::prefs().setString(LanguageKit::kPreferenceKey, *stored);
        engine::SceneObject& o = rt.createObject("GameManager");
        // The kit reads its list and the stored name on activation, so both must be in place
        // before it.
        o.setActive(false);
        LanguageKit& kit = o.addComponent<LanguageKit>();
        kit.supportedLanguages = std::move(languages);
        o.setActive(true);
        return kit;
    }

    static std::string stored() { return engine::prefs().getString(LanguageKit::kPreferenceKey); }

    static std::shared_ptr<const LocalizedTextCollection> collection(
        std::vector<LocalizedTextCollection::LocalizationText> texts) {
        auto made = std::make_shared<LocalizedTextCollection>();
        made->localizations = std::move(texts);
        return made;
    }

    engine::Runtime rt;
    Capture log;
};

}  // namespace localizationtest
