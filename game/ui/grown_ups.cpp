/*
 * Small helpers for the popups that look up the shared singletons on each call and fall back when
 * one is missing: no event, English, an empty id or no sound. Nothing is cached, so a manager that
 * appears later is picked up by the next call.
 */
#include "game/ui/grown_ups.h"

#include "game/core/game_manager.h"
#include "game/localization/language_kit.h"
#include "game/ui/ui_controller.h"

namespace GrownUps {

void Post(const std::string& eventName, const std::map<std::string, NimbalooKit::AnalyticsValue>& data) {
    GameManager* manager = GameManager::instance();
    NimbalooKit::AnalyticsKit* analytics = manager ? manager->analyticsKit.get() : nullptr;
    if (!analytics) return;
    // An event without data uses the overload that takes the name alone.
    if (data.empty())
        analytics->Post(eventName);
    else
        analytics->Post(eventName, data);
}

SupportedLanguage Language() {
    LanguageKit* kit = LanguageKit::instance();
    return kit ? kit->GetLanguage() : SupportedLanguage::English;
}

std::string AppID() {
    GameManager* manager = GameManager::instance();
    return manager && manager->appDefinition ? manager->appDefinition->appID : std::string();
}

void Play(Clip clip) {
    UIController* ui = UIController::instance();
    if (!ui) return;
    // Each case returns the void call, so none needs a break. With no default, a compiler can warn
    // when a new Clip is not handled.
    switch (clip) {
        case Clip::GenericButton:
            return GameManager::PlaySound(ui->genericButton);
        case Clip::OpenWindow:
            return GameManager::PlaySound(ui->openWindowClip);
        case Clip::CloseWindow:
            return GameManager::PlaySound(ui->closeWindowClip);
        case Clip::GateRight:
            return GameManager::PlaySound(ui->parentalGateRightButtonClip);
        case Clip::GateWrong:
            return GameManager::PlaySound(ui->parentalGateWrongButtonClip);
        case Clip::GateSuccess:
            return GameManager::PlaySound(ui->parentalGateSuccessClip);
    }
}

}  // namespace GrownUps
