/*
 * A tap on a slot is posted as an event and then opens the app's link from the parental gate's
 * callback. It is dropped when the owning list is gone or does not allow taps, and without a gate
 * the link stays closed.
 */
#include "game/promotion/more_apps_ad.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/promotion/more_apps_popup.h"
#include "game/ui/grown_ups.h"
#include "game/ui/parental_gate.h"
#include "game/ui/ui_controller.h"

using namespace engine;

void MoreAppsAd::OnTap() {
    MoreAppsPopup* list = popup.get();
    if (!list || !list->tapAllowed()) return;
    GrownUps::Post("TapOnMoreAppsAd", {{"SelectedAd", Id}});
    UIController* ui = UIController::instance();
    ParentalGate* gate = ui ? ui->parentalGate.get() : nullptr;
    if (!gate) return;
    // Copied so that the callback does not depend on this slot still existing, or still showing
    // the same app, when the gate answers.
    std::string link = AppLink;
    gate->Show("TapOnMoreAppsAd", [link] {
        if (!link.empty()) openUrl(link);
    });
}

namespace {
const auto kMoreAppsAdFields = registerComponent<MoreAppsAd>()
                                   .field("icon", &MoreAppsAd::icon)
                                   .field("newBadge", &MoreAppsAd::newBadge)
                                   .field("title", &MoreAppsAd::title)
                                   .field("subtitle", &MoreAppsAd::subtitle)
                                   .operation("OnTap", &MoreAppsAd::OnTap);
}  // namespace
