/*
 * Runs a closing and an opening animation on one UI group through five tween handles, and can
 * release a held scene load as the opening begins. onStart puts the group in its closed pose, so a
 * curtain starts shut and needs a Hide before it clears the screen. Show sets isAnimating, and the
 * flag stays set while the curtain is closed, until AfterHide runs at the end of the opening, so a
 * second Show without a Hide in between does nothing. The palette index is shared by all curtains;
 * the handles and the flag belong to one.
 */
#include "game/core/nimbaloo_curtain.h"

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace NimbalooKit {

using engine::Ease;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

constexpr Vec3 kClosedPosition{0, 86, 0};
constexpr Vec3 kOpenRotation{0, 0, 90};
// Closing: the frame moves from 0 to 0.6 s and the images fade in from 0.5 to 0.7 s. Opening: the
// images fade out from 0 to 0.2 s, then the frame moves from 0.2 to 0.8 s.
constexpr float kMoveSeconds = 0.6f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kFadeInDelay = 0.5f;
constexpr float kOpenDelay = 0.2f;
constexpr float kLandscapeOpenScale = 20;
constexpr float kPortraitOpenScale = 28;
constexpr float kHideWithDelaySeconds = 1;
constexpr const char* kColorIndexFact = "colorIndex";

}  // namespace

void NimbalooCurtain::onCreate() {
    // The getter reads only the static index, so it holds no pointer to this curtain.
    runtime().service<engine::AutomationFacts>().set(kColorIndexFact, [] { return colorIndex; });
}

// The opening's last tween and the delayed hide both capture a bare `this`, so they are killed
// before the curtain goes away.
void NimbalooCurtain::onDestroy() {
    StopAnimation();
    m_delayedHide.kill();
    runtime().service<engine::AutomationFacts>().remove(kColorIndexFact);
}

void NimbalooCurtain::onStart() {
    const char* missing[] = {!curtainRootGroup ? "curtainRootGroup" : nullptr,
                             !starBackground ? "starBackground" : nullptr, !logo ? "logo" : nullptr};
    for (const char* field : missing)
        if (field) engine::log::error("NimbalooCurtain on \"", object().name(), "\": ", field, " is not set");

    if (curtainRootGroup) {
        curtainRootGroup->transform().setLocalPosition({0, 0, 0});
        curtainRootGroup->object().setActive(true);
    }
    SetStartPosition();
    ChangeColor(true);
}

// The references are weak, so a part destroyed after the start makes this false again; Show and
// Hide therefore ask each time.
bool NimbalooCurtain::HasParts() const {
    return curtainRootGroup && starBackground && logo;
}

void NimbalooCurtain::SetStartPosition() {
    if (curtainRootGroup) {
        engine::Transform& group = curtainRootGroup->transform();
        group.setLocalEulerAngles({0, 0, 0});
        group.setLocalScale({1, 1, 0});
        group.setLocalPosition(kClosedPosition);
    }
    if (starBackground) starBackground->setColor(engine::Color::white());
    if (logo) logo->setColor(engine::Color::white());
}

// The first call paints the current shared index without advancing it, so a new curtain wears the
// colour of the last close. Later calls step first: from 7 the index becomes 8, which is
// kPaletteSize, and wraps to 0.
void NimbalooCurtain::ChangeColor(bool isFirstTime) {
    if (!isFirstTime) ++colorIndex;
    // A bad index (set from outside, or negative) starts the palette over rather than reading past it.
    if (colorIndex >= kPaletteSize || colorIndex < 0) colorIndex = 0;
    const float* rgb = curtainColors[colorIndex];
    const engine::Color color(rgb[0], rgb[1], rgb[2], 1);
    for (const auto& part : partsToBeColored)
        if (part) part->setColor(color);
}

void NimbalooCurtain::Show(std::function<void()> afterShow) {
    // A refused Show drops afterShow without calling it, so the caller can't count on the callback
    // to continue its work.
    if (isAnimating || !HasParts()) return;
    ChangeColor(false);
    curtainRootGroup->object().setActive(true);
    isAnimating = true;
    // An opening that no Show preceded, such as the one after launch, leaves isAnimating false and
    // can still be running here.
    StopAnimation();

    engine::Transform& group = curtainRootGroup->transform();
    m_rotate = tween::localRotate(group, {0, 0, 0}, kMoveSeconds).ease(Ease::InOutQuint);
    m_scale = tween::scale(group, Vec3{1, 1, 1}, kMoveSeconds).ease(Ease::InOutQuint);
    m_move = tween::localMove(group, kClosedPosition, kMoveSeconds).ease(Ease::InOutQuint);
    m_starFade = tween::fade(*starBackground, 1, kFadeSeconds).delay(kFadeInDelay).ease(Ease::InOutQuad);
    m_logoFade = tween::fade(*logo, 1, kFadeSeconds).delay(kFadeInDelay).ease(Ease::InOutQuad);
    // The callback hangs on the logo's fade because nothing ends later: 0.5 + 0.2 = 0.7 s, against
    // 0.6 s for the frame.
    if (afterShow) m_logoFade.onComplete(std::move(afterShow));
}

void NimbalooCurtain::Hide(std::shared_ptr<engine::SceneLoad> sceneLoader) {
    // Unlike Show, this doesn't look at isAnimating, so it can interrupt a closing that is under
    // way.
    if (HasParts()) {
        StopAnimation();
        m_starFade = tween::fade(*starBackground, 0, kFadeSeconds).ease(Ease::InOutQuad);
        m_logoFade = tween::fade(*logo, 0, kFadeSeconds).ease(Ease::InOutQuad);

        const engine::Screen& screen = engine::screen();
        // A screen taller than wide grows the frame 28 times, any other 20 times; a square one
        // counts as landscape.
        const float s = screen.width < screen.height ? kPortraitOpenScale : kLandscapeOpenScale;
        engine::Transform& group = curtainRootGroup->transform();
        m_rotate =
            tween::localRotate(group, kOpenRotation, kMoveSeconds).delay(kOpenDelay).ease(Ease::InOutQuad);
        m_scale = tween::scale(group, Vec3{s, s, 1}, kMoveSeconds).delay(kOpenDelay).ease(Ease::InOutQuad);
        // AfterHide hangs on one of the three frame tweens, which share delay and duration, so it
        // runs once, at 0.8 s.
        m_move = tween::localMove(group, {0, 0, 0}, kMoveSeconds)
                     .delay(kOpenDelay)
                     .ease(Ease::InOutQuad)
                     .onComplete([this] { AfterHide(); });
    }
    // Outside the parts check, so a curtain with missing parts still lets the held load go on.
    if (sceneLoader) sceneLoader->allowActivation = true;
}

void NimbalooCurtain::HideWithDelay() {
    DelayedHide(kHideWithDelaySeconds);
}

void NimbalooCurtain::DelayedHide(float waitTime) {
    // A new request replaces the waiting one, so the wait starts over and only one Hide follows.
    m_delayedHide.kill();
    m_delayedHide = tween::sequence().appendInterval(waitTime).appendCallback([this] { Hide(); }).link(*this);
}

void NimbalooCurtain::AfterHide() {
    // The enlarged group is switched off rather than reset; the next Show switches it on and
    // tweens back from the open pose.
    if (curtainRootGroup) curtainRootGroup->object().setActive(false);
    isAnimating = false;
}

void NimbalooCurtain::StopAnimation() {
    for (engine::TweenHandle* running : {&m_rotate, &m_scale, &m_move, &m_starFade, &m_logoFade})
        running->kill();
}

namespace {
const auto kNimbalooCurtainFields = engine::registerComponent<NimbalooCurtain>()
                                        .field("curtainRootGroup", &NimbalooCurtain::curtainRootGroup)
                                        .field("starBackground", &NimbalooCurtain::starBackground)
                                        .field("logo", &NimbalooCurtain::logo)
                                        .field("partsToBeColored", &NimbalooCurtain::partsToBeColored);
}  // namespace

}  // namespace NimbalooKit
