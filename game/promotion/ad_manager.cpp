/*
 * Callers share one instance, made on first use. Its calls change no state and return after a
 * debug line, so they may come in any order.
 */
#include "game/promotion/ad_manager.h"

#include "engine/log/log.h"

ADManager& ADManager::Instance() {
    static ADManager manager;
    return manager;
}

void ADManager::ShowBlackAd() {
    engine::log::debug("ADManager: ShowBlackAd dropped; this build carries no advertising");
}

void ADManager::HideLoadingPanel() {
    engine::log::debug("ADManager: HideLoadingPanel dropped; this build carries no publisher panel");
}

void ADManager::SetOnScreenLogVisible(bool) {
    engine::log::debug("ADManager: SetOnScreenLogVisible dropped; this build carries no publisher log");
}
