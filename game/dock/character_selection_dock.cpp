/*
 * Runs the row of character buttons in front of the camera: which are shown, in what order, how
 * far the strip is scrolled, and how characters leave and return. `characterSelectionButtons`
 * lists the known buttons, `activeButtons` the shown ones, and `positionInDock` matches a button's
 * index there once a change is finished. Changes to that list are followed by ReorderButtons,
 * which places the buttons and then the strip. One finger claims a drag; it scrolls the strip and
 * may pull the character out, until sideways movement cancels the pull and leaves plain scrolling.
 */
#include "game/dock/character_selection_dock.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/core/effects_controller.h"
#include "game/core/missing_part.h"
#include "game/dock/character_selection_button.h"
#include "game/dock/character_selection_dock_slider.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr float kSlideSeconds = 0.5f;
constexpr float kPullBackSeconds = 0.3f;
constexpr float kRubberBand = 0.02f;
constexpr float kPushDownDamping = 0.1f;
// Fewer than this many shown buttons fit on screen: the row stays centred and never scrolls.
constexpr int kScrollingCount = 6;
// One less than kScrollingCount, so a scrolling row has at least one button to hide and the hidden
// count cannot turn negative.
constexpr int kButtonsOnScreen = 5;
// The band a pulled-out character lands in, in front of the camera, and the height term of
// its distance from the camera.
constexpr float kPulledNearDepth = 5.7f, kPulledFarDepth = 11.2f, kPulledHeight = 7;

// Nearest whole slot, halves to the even one; float noise around a half is not a side.
float nearestSlot(float x) {
    // Rounding to four decimals first makes 2.50003 slots count as 2.5, which then goes to 2;
    // without it the noise would give 3.
    double slots =
        std::round(static_cast<double>(x) / CharacterSelectionDock::spaceBetweenCharacters * 1e4) / 1e4;
    return static_cast<float>(std::nearbyint(slots));
}

RoomController* actualRoom() {
    SceneController* street = SceneController::instance();
    return street ? street->GetActualRoom() : nullptr;
}
}  // namespace

// Skips buttons that no longer exist. The callback must not add to or remove from activeButtons,
// as that would invalidate the loop.
template <class Each>
void CharacterSelectionDock::forEachActive(const Each& each) {
    for (const Weak<CharacterSelectionButton>& weak : activeButtons)
        if (CharacterSelectionButton* button = weak.get()) each(*button);
}

Transform* CharacterSelectionDock::strip() const {
    SceneObject* group = charactersGroup.get();
    return group ? &group->transform() : nullptr;
}

float CharacterSelectionDock::stripX() const {
    Transform* group = strip();
    return group ? group->localPosition().x : 0;
}

void CharacterSelectionDock::setStripX(float x) {
    if (Transform* group = strip()) {
        Vec3 at = group->localPosition();
        group->setLocalPosition({x, at.y, at.z});
    }
}

void CharacterSelectionDock::onStart() {
    CreateCharacterButtons();
    SetActiveButtons(true);
    Camera* camera = Camera::main();
    if (!camera) return;
    // The dock stands in front of the camera wherever it travels.
    if (transform().parent() != &camera->transform()) transform().setParent(&camera->transform(), false);
    layOutOnScreen();
}

void CharacterSelectionDock::layOutOnScreen() {
    Camera* camera = Camera::main();
    SceneObject* corner = bottomRightAnchor.get();
    if (!corner) return reportMissingPart(*this, "bottomRightAnchor");
    if (!camera) return;
    // Recorded only once the corner and the camera are found; otherwise a size that was never laid
    // out would look done and onUpdate would not try again.
    m_laidOutFor = {static_cast<float>(screen().width), static_cast<float>(screen().height)};
    corner->transform().setPosition(camera->viewportToWorldPoint({1, 0, kAnchorDepth}));
    Vec3 cornerLocal = corner->transform().localPosition();
    m_halfWidth = cornerLocal.x;
    if (SceneObject* bottom = bottomAnchor.get())
        bottom->transform().setLocalPosition({0, cornerLocal.y, kAnchorDepth});
    if (SceneObject* button = dockButton.get())
        button->transform().setLocalPosition({m_halfWidth - 0.5f, -0.07f, 0});
}

void CharacterSelectionDock::onUpdate() {
    // A desktop window can change shape while the game runs.
    if (m_laidOutFor.x != static_cast<float>(screen().width) ||
        m_laidOutFor.y != static_cast<float>(screen().height))
        layOutOnScreen();
}

void CharacterSelectionDock::CreateCharacterButtons() {
    for (const Weak<CharacterSelectionButton>& weak : characterSelectionButtons)
        if (CharacterSelectionButton* button = weak.get()) button->object().setActive(true);
}

// Rebuilds the list in the order of characterSelectionButtons, so places gained by drops are lost.
// The check in the loop also switches each button on or off.
void CharacterSelectionDock::UpdateActiveButtons() {
    activeButtons.clear();
    for (const Weak<CharacterSelectionButton>& weak : characterSelectionButtons) {
        CharacterSelectionButton* button = weak.get();
        if (button && !button->CheckIfCharacterIsInActualRoom()) activeButtons.push_back(weak);
    }
    for (size_t i = 0; i < activeButtons.size(); ++i)
        if (CharacterSelectionButton* button = activeButtons[i].get())
            button->positionInDock = static_cast<int>(i);
}

void CharacterSelectionDock::SetActiveButtons(bool useTransition) {
    UpdateActiveButtons();
    forEachActive([](CharacterSelectionButton& button) { button.SetButtonEnabled(true); });
    ReorderButtons(0, useTransition);
}

// Slots are counted from the row's middle: 5 buttons get -2 to 2 spacings, 4 get -2 to 1, and the
// strip's half-slot shift then centres the even row. It relies on positionInDock running from 0 to
// n - 1 without gaps.
void CharacterSelectionDock::ReorderButtons(float delta, bool useTransition) {
    const int n = static_cast<int>(activeButtons.size());
    forEachActive([&](CharacterSelectionButton& button) {
        float slotX =
            -std::floor(n / 2.0f) * spaceBetweenCharacters + button.positionInDock * spaceBetweenCharacters;
        Transform& t = button.transform();
        tween::killAll(t);
        if (useTransition && !button.isAnimating)
            tween::localMoveX(t, slotX, kSlideSeconds).ease(Ease::OutExpo);
        else
            t.setLocalPosition({slotX, 0, 0});
    });
    SetCharactersGroupInPosition(delta, useTransition);
}

// Limits for the strip, not for the buttons. With 8 buttons the slots run from -4 to 3 and 3 are
// hidden, so the strip may go from -1 to 2 spacings: at 2 the first five lie on -2 to 2, at -1 the
// last five do.
void CharacterSelectionDock::CalculateScrollBounds() {
    const int n = static_cast<int>(activeButtons.size());
    if (n < kScrollingCount) {
        m_minScrollDist = m_maxScrollDist = 0;
        return;
    }
    const int hidden = n - kButtonsOnScreen;
    m_minScrollDist = -static_cast<float>(hidden / 2) * spaceBetweenCharacters;
    m_maxScrollDist = static_cast<float>((hidden + 1) / 2) * spaceBetweenCharacters;
}

// `delta` is in slots and counts from the slot nearest the strip's present place, so 0 just
// settles it. With 6 buttons the range is 0 to 1: from 0, a step of 1 goes to 1, and another stays
// there. A short row ignores `delta`.
void CharacterSelectionDock::SetCharactersGroupInPosition(float delta, bool useTransition) {
    m_scrollAnimation.kill();
    CalculateScrollBounds();
    const int n = static_cast<int>(activeButtons.size());
    float target;
    if (n < kScrollingCount)
        target = n % 2 == 1 ? 0 : spaceBetweenCharacters / 2;
    else
        target = std::clamp((nearestSlot(stripX()) + delta) * spaceBetweenCharacters, m_minScrollDist,
                            m_maxScrollDist);
    Transform* group = strip();
    if (!group) return;
    // The jump makes no edge check; Show gets one from Pop on each button.
    if (!useTransition) {
        setStripX(target);
        return;
    }
    // Weak, since the tween may outlive the dock. Each update rechecks the edges, so buttons leave
    // and enter the band while the strip moves.
    Weak<CharacterSelectionDock> self(this);
    m_scrollAnimation = tween::localMoveX(*group, target, kSlideSeconds).ease(Ease::OutExpo).onUpdate([self] {
        if (self) self->UpdateButtonsInEdge();
    });
}

void CharacterSelectionDock::UpdateButtonsInEdge() {
    forEachActive([](CharacterSelectionButton& button) { button.CheckEdgePosition(false); });
    SetArrows();
}

// Reads the edgeSide that CheckEdgePosition leaves behind, so it has to run after the edge checks.
// An arrow shows while a button is pushed out on its side.
void CharacterSelectionDock::SetArrows() {
    bool left = false, right = false;
    forEachActive([&](CharacterSelectionButton& button) {
        left = left || button.edgeSide == -1;
        right = right || button.edgeSide == 1;
    });
    if (SceneObject* arrow = leftCharacterArrow.get()) arrow->setActive(left);
    if (SceneObject* arrow = rightCharacterArrow.get()) arrow->setActive(right);
}

// Slots and strip are set without animation because Pop measures the button's position at once to
// choose its side; the arrows then read that result.
void CharacterSelectionDock::Show() {
    SetActiveButtons(false);
    forEachActive([](CharacterSelectionButton& button) { button.Pop(0); });
    SetArrows();
}

void CharacterSelectionDock::Hide() {
    forEachActive([](CharacterSelectionButton& button) { button.GoDown(); });
}

void CharacterSelectionDock::ShowCharacterSelectionDock() {
    SetActiveButtons(true);
    forEachActive([](CharacterSelectionButton& button) { button.Pop(0); });
    // SetActiveButtons has just started a scroll tween, which could pull the strip away from 0 if
    // it kept running.
    m_scrollAnimation.kill();
    setStripX(0);
}

// Uses the button's own depth from the camera, so finger movement is measured where the button
// stands. Without a camera it returns the origin.
Vec3 CharacterSelectionDock::touchPoint(Vec2 screen, const CharacterSelectionButton& button) const {
    Camera* camera = Camera::main();
    if (!camera) return {};
    float depth = camera->worldToScreenPoint(button.transform().position()).z;
    return camera->screenToWorldPoint({screen.x, screen.y, depth});
}

bool CharacterSelectionDock::followsFinger(const PointerEventData& event) const {
    return m_gestureFinger == event.pointerId;
}

// The first finger to drag owns the gesture; a second is ignored while that pointer still exists.
// Starting from the press position makes the first drag step include the way covered since the
// press.
void CharacterSelectionDock::OnDragBeginOnButton(const PointerEventData& event,
                                                 CharacterSelectionButton& button) {
    // A finger lifted without its end reaching the dock leaves no claim.
    if (m_gestureFinger != kNoFinger && runtime().service<EventSystem>().pointer(m_gestureFinger)) return;
    m_gestureFinger = event.pointerId;
    CalculateScrollBounds();
    m_scrollAnimation.kill();
    m_actualButton = &button;
    m_actualCharacter = button.originalCharacter.get();
    m_startingTouchPosition = touchPoint(event.pressPosition, button);
    m_deltaTouchPosition = m_lastTouchPosition = m_startingTouchPosition;
    // A button pushed out at a side shows nobody where the finger is: that finger only scrolls.
    m_canPullCharacter = button.isVisibleOnScreen;
}

void CharacterSelectionDock::OnDragOnButton(const PointerEventData& event, CharacterSelectionButton& button) {
    if (!followsFinger(event)) return;
    Vec3 p = touchPoint(event.position, button);
    m_deltaTouchPosition = p - m_lastTouchPosition;
    m_lastTouchPosition = p;

    if (static_cast<int>(activeButtons.size()) >= kScrollingCount) {
        // World movement in the strip's own frame, so the row stays under the finger whatever the dock's
        // scale.
        Transform* group = strip();
        Transform* frame = group ? group->parent() : nullptr;
        float dx = frame ? frame->inverseTransformDirection(m_deltaTouchPosition).x / frame->lossyScale().x
                         : m_deltaTouchPosition.x;
        float x = stripX();
        // Only outward movement past an end is slowed, 1 unit giving 0.02; coming back runs at
        // full speed. The test uses the place before the step, so one step may cross the limit
        // undamped.
        if ((x > m_maxScrollDist && dx > 0) || (x < m_minScrollDist && dx < 0)) dx *= kRubberBand;
        setStripX(x + dx);
    }

    if (m_canPullCharacter) {
        CharacterSelectionButton* pulled = m_actualButton.get();
        if (Transform* view = pulled ? pulled->view() : nullptr) {
            Transform* frame = view->parent();
            float dy = frame
                           ? frame->inverseTransformDirection(m_deltaTouchPosition).y / frame->lossyScale().y
                           : m_deltaTouchPosition.y;
            Vec3 at = view->localPosition();
            if (at.y < pulled->posY && dy < 0) dy *= kPushDownDamping;
            view->setLocalPosition({at.x, at.y + dy, at.z});
        }
        // Measured in screen pixels from the press. This test comes before the sideways one, so a
        // drag that meets both pulls the character out.
        if (event.position.y - event.pressPosition.y > kPullPixels) {
            PullCharacterFromDock(event);
            UpdateButtonsInEdge();
            return;
        }
        if (std::abs(p.x - m_startingTouchPosition.x) > kCancelPullDistance) CancelCharacterPull();
    }
    UpdateButtonsInEdge();
}

// A short sideways flick, under kPullPixels, moves one slot in its direction; a longer drag has
// already moved the strip and just settles on the nearest slot.
void CharacterSelectionDock::OnDragEndOnButton(const PointerEventData& event, CharacterSelectionButton&) {
    if (!followsFinger(event)) return;
    m_gestureFinger = kNoFinger;
    CancelCharacterPull();
    float swipe = event.position.x - event.pressPosition.x;
    float step = 0;
    if (std::abs(swipe) < kPullPixels && swipe != 0) step = swipe < 0 ? -1.0f : 1.0f;
    SetCharactersGroupInPosition(step, true);
}

void CharacterSelectionDock::CancelCharacterPull() {
    // Already false after a pull or an earlier cancel, so the view is not sent back twice and a
    // pulled character's button is left alone.
    if (!m_canPullCharacter) return;
    m_canPullCharacter = false;
    m_pullAnimation.kill();
    CharacterSelectionButton* button = m_actualButton.get();
    if (Transform* view = button ? button->view() : nullptr)
        m_pullAnimation = tween::localMoveY(*view, button->posY, kPullBackSeconds).ease(Ease::OutBack);
}

void CharacterSelectionDock::PullCharacterFromDock(const PointerEventData& event) {
    m_canPullCharacter = false;
    // The finger goes on with the character; its button, switched off, hears no end.
    m_gestureFinger = kNoFinger;
    CharacterSelectionButton* button = m_actualButton.get();
    Character* character = m_actualCharacter.get();
    RoomController* room = actualRoom();
    Camera* camera = Camera::main();
    if (!button || !character || !room || !camera) return;
    const float cameraZ = camera->transform().position().z;
    const float zMin = cameraZ + kPulledNearDepth, zMax = cameraZ + kPulledFarDepth;

    button->SetButtonEnabled(false);
    character->isCharacterInDock = false;
    character->object().setActive(true);
    character->transform().setParent(&room->transform(), true);
    character->OnCharacterPulledFromDock();
    character->SetTouchDetectorsState(true);
    Interactable* own = character->interactable();
    if (BoxCollider2D* touch = own ? own->touchDetector() : nullptr)
        InteractableDragAndDrop::TransferTouch(event, touch->object());
    character->MoveToNewRoom(room->RoomNumber, room->RoomDepth);

    Vec3 c = character->transform().position();
    Vec3 m = camera->transform().position();
    // Sets how far along the finger's ray the character lands. With the character level with the
    // camera, straight ahead and 2 units away, the depth is clamped to 5.7 and the length of (0,
    // 7, 5.7) is about 9.03. The landing depth is clamped again, since the point on the ray can
    // lie outside the band.
    Vec3 offset{c.x - m.x, c.y + kPulledHeight - m.y, std::clamp(c.z, zMin, zMax) - m.z};
    Ray ray = camera->screenPointToRay(event.position);
    Vec3 q = ray.origin + ray.direction * offset.length();
    if (EffectsController* effects = EffectsController::instance())
        effects->ShowSmokeParticles({event.position.x, event.position.y, 0});
    character->transform().setPosition({q.x, q.y, std::clamp(q.z, zMin, zMax)});
    if (CharacterAnimationsBase* animation = character->characterAnimation()) {
        animation->ShowAnimation(CharacterAnimation::IDLE);
        animation->ShowEyesNormal();
    }
    if (Collider* between = own ? own->betweenInteractablesCollider() : nullptr) between->setEnabled(false);

    // Taken before the removal; the later buttons then close the gap, so pulling 2 out of 0 to 4
    // turns 3 and 4 into 2 and 3.
    const int pulledAt = button->positionInDock;
    std::erase_if(activeButtons,
                  [button](const Weak<CharacterSelectionButton>& b) { return b.get() == button; });
    forEachActive([pulledAt](CharacterSelectionButton& other) {
        if (other.positionInDock > pulledAt) --other.positionInDock;
    });
    ReorderButtons(0, true);
}

void CharacterSelectionDock::AddCharacterToDock(Character& character, int direction) {
    // Read before AddCharacterToButton, which moves the character into the button's view and would
    // lose the place of the drop.
    const float px = transform().inverseTransformPoint(character.transform().position()).x;
    CharacterSelectionButton* button = nullptr;
    for (const Weak<CharacterSelectionButton>& weak : characterSelectionButtons)
        if (CharacterSelectionButton* b = weak.get(); b && b->originalCharacter.get() == &character) {
            button = b;
            break;
        }
    if (button) {
        // Never listed twice, whatever the order of drops.
        std::erase_if(activeButtons,
                      [button](const Weak<CharacterSelectionButton>& b) { return b.get() == button; });
        for (size_t i = 0; i < activeButtons.size(); ++i)
            if (CharacterSelectionButton* b = activeButtons[i].get()) b->positionInDock = static_cast<int>(i);
        button->SetButtonEnabled(true);
        // Comes before ReorderButtons, which has to find isAnimating set to place this button
        // without a slide.
        button->AddCharacterToButton();
        const int n = static_cast<int>(activeButtons.size());
        int position = 0;
        float step = 0;
        if (n > 0) {
            auto dockX = [this](CharacterSelectionButton& b) {
                return transform().inverseTransformPoint(b.transform().position()).x;
            };
            // The character goes after the rightmost visible button left of the drop: with 0 and 1
            // to its left, it gets position 2.
            if (direction == 1) {
                int greatestLeft = -1;
                forEachActive([&](CharacterSelectionButton& b) {
                    if (b.isVisibleOnScreen && dockX(b) < px)
                        greatestLeft = std::max(greatestLeft, b.positionInDock);
                });
                position = greatestLeft < 0 ? 0 : greatestLeft;
                position += 1;
            } else if (direction == -1) {
                // Appends at the end unless a visible button lies to the right; with 3 and 4
                // there, the character takes 3 and they become 4 and 5.
                position = n;
                forEachActive([&](CharacterSelectionButton& b) {
                    if (b.isVisibleOnScreen && dockX(b) > px) position = std::min(position, b.positionInDock);
                });
            }
            forEachActive([position](CharacterSelectionButton& b) {
                if (b.positionInDock >= position) ++b.positionInDock;
            });
            step = static_cast<float>(-direction);
        }
        button->positionInDock = position;
        // The index must equal positionInDock, which is at most n here, so the insertion point is
        // valid.
        activeButtons.insert(activeButtons.begin() + position, button);
        ReorderButtons(step, true);
    }
    // The room is told even when no button holds this character.
    if (RoomController* room = actualRoom()) room->OnCharacterLeft(character);
}

namespace {
const auto kCharacterSelectionDockFields =
    registerComponent<CharacterSelectionDock>()
        .field("charactersGroup", &CharacterSelectionDock::charactersGroup)
        .field("slider", &CharacterSelectionDock::slider)
        .field("dockButton", &CharacterSelectionDock::dockButton)
        .field("bottomRightAnchor", &CharacterSelectionDock::bottomRightAnchor)
        .field("bottomAnchor", &CharacterSelectionDock::bottomAnchor)
        .field("leftCharacterArrow", &CharacterSelectionDock::leftCharacterArrow)
        .field("rightCharacterArrow", &CharacterSelectionDock::rightCharacterArrow)
        .operation("ShowCharacterSelectionDock", &CharacterSelectionDock::ShowCharacterSelectionDock)
        .operation("HideCharacterSelectionDock", &CharacterSelectionDock::HideCharacterSelectionDock);
}  // namespace
