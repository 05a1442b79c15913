/*
 * Shows a button for another app on the title screen and makes its icon wiggle from time to time.
 * Game state changes switch the object on and off; GameTitle starts ShowButton, which waits for
 * the bundle, fills the icon once, slides the group to y 0 and starts Wiggle, which starts itself
 * again after each round. Both routines look at the current state after waiting, because the game
 * may have moved on meanwhile.
 */
#include "game/promotion/more_apps_button.h"

#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/promotion/ad_bundle_loader.h"
#include "game/promotion/more_apps_display.h"

using namespace engine;

namespace {
constexpr float kSlideSeconds = 0.4f;
constexpr float kLaterShowDelay = 0.2f;
}  // namespace

void MoreAppsButton::onStart() {
    if (GameManager* manager = GameManager::instance())
        manager->subscribe(*this, &MoreAppsButton::OnGameStateChanged);
    resetIcon();
    setGroupY(kHiddenY);
}

// Running tweens are stopped first, or they would write over the rest pose on their next step.
void MoreAppsButton::resetIcon() {
    if (RectTransform* icon = iconTransform.get()) {
        tween::killAll(icon->transform());
        icon->transform().setLocalEulerAngles({0, 0, 0});
        icon->transform().setLocalScale({1, 1, 1});
    }
}

// Stops a slide still under way, which is found by the group it names as its target, so that it
// cannot pull y away from the value set here.
void MoreAppsButton::setGroupY(float y) {
    if (RectTransform* group = moreAppsButtonGroup.get()) {
        tween::killAll(*group);
        group->anchoredPosition.y = y;
    }
}

void MoreAppsButton::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Intro:
        case GameState::Playing:
            object().setActive(false);
            break;
        case GameState::GameTitle:
            object().setActive(true);
            startRoutine(ShowButton());
            break;
        // A pause changes nothing: the button stays as it was.
        case GameState::Paused:
            break;
    }
}

Routine MoreAppsButton::ShowButton() {
    AdBundleLoader* loader = nullptr;
    while (!(loader = MoreAppsDisplay::LoadedBundle())) co_await nextFrame();
    GameManager* manager = GameManager::instance();
    // The wait for the bundle may end long after the title screen was left; without this test the
    // canvas would be switched on during play.
    if (!manager || manager->gameState() != GameState::GameTitle) co_return;
    if (!m_isAdLoaded) {
        // A bundle that holds only this game has nothing to advertise.
        const MoreAppsUnit* unit = loader->GetMoreAppsUnitForButton();
        if (!unit) co_return;
        // Copied because the pointer leads into the loader's list. The choice is made once, and
        // later showings keep the same app.
        m_moreAppsUnit = *unit;
        MoreAppsDisplay::SetPicture(iconImage.get(), unit->icon);
        m_isAdLoaded = true;
    }
    if (SceneObject* canvas = moreAppsButtonCanvas.get()) canvas->setActive(true);
    // A showing after the first may find the icon in mid-wiggle and the group already at 0, so
    // both go back to their starting state before the slide.
    resetIcon();
    setGroupY(kHiddenY);
    if (RectTransform* group = moreAppsButtonGroup.get()) {
        // The slide reads and writes through a weak handle, so a group destroyed in the meantime
        // is left alone.
        Weak<RectTransform> target(group);
        tween::to([target] { return target ? target->anchoredPosition.y : 0.0f; },
                  [target](float y) {
                      if (target) target->anchoredPosition.y = y;
                  },
                  0.0f, kSlideSeconds)
            .ease(Ease::OutQuint)
            .delay(showButtonDelay)
            .target(group)
            .link(*group);
    }
    // The set delay counts for the first showing only; later ones wait 0.2 seconds.
    showButtonDelay = kLaterShowDelay;
    startRoutine(Wiggle(animationDelay3secs));
}

// Each round queues all its tweens at once, then starts a new Wiggle with the longer-term pause
// animationDelay5secs. That pause runs from the queuing, not from the end of the motion, so it
// must exceed ten steps or rounds overlap.
Routine MoreAppsButton::Wiggle(float pause) {
    co_await waitSeconds(pause);
    // Ends the chain while the button is hidden; the next ShowButton starts a new one.
    if (!object().activeInHierarchy()) co_return;
    if (RectTransform* icon = iconTransform.get()) {
        Transform& t = icon->transform();
        const float step = timeInterval;
        const Vec3 turns[] = {rotateToLeft, rotateToRight, rotateToLeft, rotateToRight,
                              rotateToLeft, rotateToRight, rotateToLeft, Vec3{0, 0, 0}};
        // Start times in steps, one for each entry of turns. With a step of 0.1 s the first turn
        // runs from 0 to 0.1 and holds until 0.2, then a turn starts every 0.1 s and the last,
        // back to upright, ends at 0.9.
        const float turnAt[] = {0, 2, 3, 4, 5, 6, 7, 8};
        for (size_t i = 0; i < std::size(turns); ++i)
            tween::localRotate(t, turns[i], step).ease(Ease::Linear).delay(turnAt[i] * step);
        // The scale runs beside the turns: small in the first step, big from step 3 to 4, and back
        // to full size from step 9 to 10, just after the last turn ends.
        tween::scale(t, scaleToSmall, step).ease(Ease::Linear);
        tween::scale(t, scaleToBig, step).ease(Ease::Linear).delay(3 * step);
        tween::scale(t, Vec3{1, 1, 1}, step).ease(Ease::Linear).delay(9 * step);
    }
    startRoutine(Wiggle(animationDelay5secs));
}

namespace {
// ShowButton overwrites showButtonDelay, so a value given through that field lasts only until the
// first showing.
const auto kMoreAppsButtonFields = registerComponent<MoreAppsButton>()
                                       .field("moreAppsButtonCanvas", &MoreAppsButton::moreAppsButtonCanvas)
                                       .field("moreAppsButtonGroup", &MoreAppsButton::moreAppsButtonGroup)
                                       .field("iconTransform", &MoreAppsButton::iconTransform)
                                       .field("iconImage", &MoreAppsButton::iconImage)
                                       .field("rotateToLeft", &MoreAppsButton::rotateToLeft)
                                       .field("rotateToRight", &MoreAppsButton::rotateToRight)
                                       .field("scaleToSmall", &MoreAppsButton::scaleToSmall)
                                       .field("scaleToBig", &MoreAppsButton::scaleToBig)
                                       .field("timeInterval", &MoreAppsButton::timeInterval)
                                       .field("animationDelay3secs", &MoreAppsButton::animationDelay3secs)
                                       .field("animationDelay5secs", &MoreAppsButton::animationDelay5secs)
                                       .field("showButtonDelay", &MoreAppsButton::showButtonDelay);
}  // namespace
