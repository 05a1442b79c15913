/*
 * Builds the scene that tests of the parents' windows share: a GameManager with its kits, an
 * interface root with a plain window and the gate, and recorders in place of real links, sound
 * output and analytics. Settings that belong to the whole process are put in a known state before
 * any object is made and reset in the destructor, so tests do not depend on their order. A test
 * acts on the windows and then reads the effects through urls(), events() and sounds(). Each of
 * these empties its record, so a second call returns only what came later.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/sound_kit.h"
#include "game/localization/language_kit.h"
#include "game/promotion/analytics_kit.h"
#include "game/ui/info_window.h"
#include "game/ui/parental_control.h"
#include "game/ui/parental_gate.h"
#include "game/ui/rate_this_app.h"
#include "game/ui/ui_controller.h"

namespace grownupstest {

// The boot scene's kits and interface root, with the gate, the parents' menu, the rate prompt
// and a plain window to stand under them; links and analytics are recorded, not sent.
class GrownUpsTest : public ::testing::Test {
  protected:
    // With startNow false the interface root stays off until start(), so a fixture can add
    // windows that the controller picks when it is created.
    explicit GrownUpsTest(bool startNow = true) {
        // Fresh preferences keep what an earlier test saved out of this one, and the fixed
        // language keeps texts independent of the machine.
        engine::setPrefs(std::make_unique<engine::Prefs>());
        engine::setDeviceLanguage(engine::Language::English);
        // Set before any window exists, so no link can be really opened; the call after it drops
        // requests left from earlier.
        engine::setUrlRecordOnly(true);
        engine::takeUrlRequests();
        engine::Analytics::instance().drain();
        engine::AudioSystem::setOutputOptions({.headless = true});

        engine::SceneObject& boot = rt.createObject("GameManager");
        // Off while the kits and the app definition are filled in, so that GameManager comes alive
        // with all of them in place.
        boot.setActive(false);
        manager = &boot.addComponent<GameManager>();
        manager->soundKit = &boot.createChild("SoundKit").addComponent<NimbalooKit::SoundKit>();
        manager->analyticsKit = &boot.createChild("AnalyticsKit").addComponent<NimbalooKit::AnalyticsKit>();
        manager->languageKit = &boot.createChild("LanguageKit").addComponent<LanguageKit>();
        auto app = std::make_shared<AppDefinition>();
        app->appID = "org.test.town";
        manager->appDefinition = app;
        boot.setActive(true);

        engine::SceneObject& root = rt.createObject("UI");
        root.setActive(false);
        root.addComponent<engine::Canvas>();
        ui = &root.addComponent<UIController>();
        ui->genericButton = clip("button");
        ui->openWindowClip = clip("open");
        ui->closeWindowClip = clip("close");
        ui->parentalGateRightButtonClip = clip("right");
        ui->parentalGateWrongButtonClip = clip("wrong");
        ui->parentalGateSuccessClip = clip("success");
        ui->background = &root.createChild("Background").addComponent<engine::UiImage>();
        under = &popup<InfoWindow>(root, "Under");
        gate = &popup<ParentalGate>(root, "Gate");
        gate->instructionsLabel = &element(gate->object(), "Instruction").addComponent<engine::UiText>();
        gate->pinkButtonProgress = &element(gate->object(), "Pink").addComponent<engine::UiImage>();
        gate->yellowButtonProgress = &element(gate->object(), "Yellow").addComponent<engine::UiImage>();
        gate->greenButtonProgress = &element(gate->object(), "Green").addComponent<engine::UiImage>();
        ui->parentalGate = gate;
        if (startNow) start();
    }
    // A fixture that passed false has to call this itself once its windows are added. The stepped
    // frame lets the new objects start before the test acts.
    void start() {
        ui->object().setActive(true);
        rt.stepFrames(1);
    }
    ~GrownUpsTest() override {
        engine::setUrlRecordOnly(false);
        engine::takeUrlRequests();
        engine::Analytics::instance().drain();
        // Nothing here poses a platform, but a test may do so; it is withdrawn for the next one.
        engine::posePlatformKind(std::nullopt);
        engine::setDeviceLanguage(std::nullopt);
        engine::setPrefs(std::make_unique<engine::Prefs>());
    }

    // 800 zero samples at 8000 a second: a tenth of a second of silence, told apart from the
    // others in sounds() by its name.
    static std::shared_ptr<const engine::AudioClip> clip(const std::string& name) {
        return engine::AudioClip::fromSamples(name, std::vector<float>(800), 1, 8000);
    }
    static engine::SceneObject& element(engine::SceneObject& parent, const char* name) {
        engine::SceneObject& o = parent.createChild(name);
        o.addComponent<engine::RectTransform>();
        return o;
    }
    // The CanvasGroup goes on first, so T has it on its object from the moment it is added.
    template <class T>
    T& popup(engine::SceneObject& root, const char* name) {
        engine::SceneObject& o = element(root, name);
        o.addComponent<engine::CanvasGroup>();
        return o.addComponent<T>();
    }
    // The addresses all differ, so a recorded one shows which link was used. Each call makes a new
    // object that a test can change freely.
    static std::shared_ptr<MakerLinks> links() {
        auto made = std::make_shared<MakerLinks>();
        made->supportPage = "https://help.test/support/";
        made->newsletterPage = "https://help.test/news/";
        made->webSite = "https://help.test/";
        made->facebookAppLink = "https://app.test/page";
        made->facebookPage = "https://web.test/page";
        made->twitterPage = "https://chirp.test/page";
        made->youtubeChannel = "https://video.test/page";
        made->appStoreRatingLink = "https://apps.test/rate?id=";
        made->appStoreProductLink = "https://apps.test/app/id";
        made->appStoreProviderToken = "123";
        return made;
    }

    // The challenge's colour tapped until it opens.
    void passGate() {
        // The number of taps is read once, so the loop makes exactly that many whatever the gate
        // does to its count: with 3 remaining, i runs 3, 2, 1. The colour is asked for again at
        // each tap.
        for (int i = gate->remainingTaps(); i > 0; --i) gate->OnLockTap(gate->selectedColor());
    }
    // Never the colour passed in: "Pink" gives "Green", and "Yellow" or "Green" gives "Pink".
    static std::string otherColor(const std::string& color) { return color == "Pink" ? "Green" : "Pink"; }
    static std::vector<std::string> urls() {
        std::vector<std::string> opened;
        for (const engine::UrlRequest& r : engine::takeUrlRequests()) opened.push_back(r.url);
        return opened;
    }
    // The events since the last look, as {"event", "data"}.
    static std::vector<nlohmann::json> events() { return engine::Analytics::instance().drain(); }
    // This drains the events as well, so a test that needs names and data together should call
    // events() once and read both from it.
    static std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const nlohmann::json& e : events()) names.push_back(e["event"]);
        return names;
    }
    // The clips started since the last look, with whether their source was muted.
    std::vector<std::pair<std::string, bool>> sounds() {
        std::vector<engine::StartedSound> started;
        rt.service<engine::AudioSystem>().drainStartedSounds(started);
        std::vector<std::pair<std::string, bool>> out;
        for (const engine::StartedSound& s : started) {
            // The record does not keep the clip alive; one already gone is listed with an empty
            // name.
            auto c = s.clip.lock();
            // Mute is read now, not when the clip started, and a sound whose source is gone counts
            // as not muted.
            out.emplace_back(c ? c->name() : "", s.source && s.source->mute);
        }
        return out;
    }

    // The pointers below refer to objects made in this runtime, which is still there while the
    // destructor's body runs.
    engine::Runtime rt;
    GameManager* manager = nullptr;
    UIController* ui = nullptr;
    InfoWindow* under = nullptr;
    ParentalGate* gate = nullptr;
};

}  // namespace grownupstest
