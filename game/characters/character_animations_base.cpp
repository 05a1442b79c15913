/*
 * Plays a character's body poses, switches its eyes and mouth, and times its eating, dressing and
 * thank-you sequences. A request enters through ShowAnimation, which records the pose and restarts
 * blinking; playPose then looks the pose up in a table and either plays a state or starts a
 * sequence. Dressing and thank-you end by asking for IDLE again. The recorded pose and the face
 * flags saved in onDisable let onEnable bring the character back as it was.
 */
#include "game/characters/character_animations_base.h"

#include <functional>
#include <string>

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/core/missing_part.h"
#include "game/interactables/interactable.h"

using namespace engine;

namespace {
constexpr float kMouthChewStep = 0.2f;
constexpr int kMouthChewSteps = 8;
constexpr float kSequenceStartSeconds = 0.5f;
constexpr float kDressTailSeconds = 0.3f;
constexpr float kThankYouSeconds = 1.26f;

void setActive(Weak<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get()) o->setActive(on);
}

bool isActive(const Weak<SceneObject>& object) {
    SceneObject* o = object.get();
    return o && o->activeSelf();
}
}  // namespace

void CharacterAnimationsBase::onCreate() {
    Interactable* interactable = object().getComponentInParent<Interactable>();
    m_interactable = interactable;
    m_character = getComponent<Character>();
    // Looked up by name: the interactable may not have found its own children yet.
    if (interactable)
        if (SceneObject* view = interactable->object().findChild("View"))
            m_animator = view->getComponent<Animator>();
    m_actualAnimation = InitialAnimation;
    // The seed comes from the object's scene path, so characters at different paths get different
    // blink delays.
    m_blinkRandom.setSeed(std::hash<std::string>{}(object().path()));
}

void CharacterAnimationsBase::onStart() {
    playState("Idle");
    ShowEyesNormal();
    SetMouthVisible(false);
}

void CharacterAnimationsBase::onDisable() {
    m_isMouthActive = isActive(Mouth);
    m_isEyesNormalActive = isActive(EyesNormal);
    m_isEyesSurpriseActive = isActive(EyesSurprise);
    m_isEyesSmileActive = isActive(EyesSmile);
    // Without this flag the first onEnable would apply the flags' false defaults and hide the
    // whole face.
    m_faceRecorded = true;
}

// Back from a room that was switched off, or from the dock: the same pose and face as before.
void CharacterAnimationsBase::onEnable() {
    if (!m_animator) return;
    if (m_faceRecorded) {
        setActive(Mouth, m_isMouthActive);
        setActive(EyesNormal, m_isEyesNormalActive);
        setActive(EyesSurprise, m_isEyesSurpriseActive);
        setActive(EyesSmile, m_isEyesSmileActive);
    }
    // Next frame: the view's animator starts its default state when it is enabled after us.
    tween::sequence().appendCallback([this] { ShowAnimation(m_actualAnimation); }).link(*this);
}

void CharacterAnimationsBase::ShowAnimation(CharacterAnimation animation) {
    // A blink killed halfway would leave the eyes squashed, so their scale goes back to 1. The old
    // loop has to end here because Blink starts a new one, and two would squeeze the same eyes.
    if (m_blinkAnimation.isActive()) {
        m_blinkAnimation.kill();
        if (SceneObject* eyes = EyesNormal.get()) eyes->transform().setLocalScale({1, 1, 1});
    }
    m_actualAnimation = animation;
    Blink();
}

void CharacterAnimationsBase::playState(const char* stateName) {
    if (Animator* animator = m_animator.get()) animator->play(stateName);
}

void CharacterAnimationsBase::playPose(CharacterAnimation animation, const PoseTable& table) {
    const char* state = table[static_cast<size_t>(animation)];
    // A null entry stops EATING as well, although ShowEating makes no use of the name.
    if (!state) return;
    if (animation == CharacterAnimation::EATING)
        ShowEating();
    else if (animation == CharacterAnimation::DRESS)
        ShowWearing(state);
    else
        playState(state);
}

void CharacterAnimationsBase::Blink() {
    SceneObject* eyes = EyesNormal.get();
    if (!eyes) return reportMissingPart(*this, "EyesNormal");
    Transform& t = eyes->transform();
    // One blink waits 2 to 4 seconds, squeezes the eyes to 0.05 of their height in 0.05 s and
    // opens them in another 0.05 s. Completion calls Blink again, so each round draws a new wait.
    m_blinkAnimation = tween::sequence();
    m_blinkAnimation.appendInterval(m_blinkRandom.range(kBlinkMinSeconds, kBlinkMaxSeconds))
        .append(tween::scaleY(t, kBlinkClosedScale, kBlinkSeconds).loops(2, LoopType::Yoyo))
        .link(*this)
        .onComplete([this] { Blink(); });
}

void CharacterAnimationsBase::showEyes(bool normal, bool smile, bool surprise) {
    setActive(EyesNormal, normal);
    setActive(EyesSmile, smile);
    setActive(EyesSurprise, surprise);
}

void CharacterAnimationsBase::ShowEyesNormal() {
    showEyes(true, false, false);
}

void CharacterAnimationsBase::ShowEyesSmile() {
    showEyes(false, true, false);
}

void CharacterAnimationsBase::ShowEyesSurprise() {
    showEyes(false, false, true);
}

void CharacterAnimationsBase::SetMouthVisible(bool isMouthVisible) {
    if (!Mouth) return;
    setActive(Mouth, isMouthVisible);
    m_isMouthActive = isMouthVisible;
}

void CharacterAnimationsBase::setBusy(bool busy) {
    if (Interactable* interactable = m_interactable.get()) interactable->SetBusy(busy);
}

// The body keeps its pose while the mouth chews.
void CharacterAnimationsBase::ShowEating() {
    if (!Mouth) return;
    ShowEyesSmile();
    // Even steps open the mouth at 0, 0.4, 0.8 and 1.2 s, odd ones close it at 0.2, 0.6, 1.0 and
    // 1.4 s, and the normal eyes return at 1.6 s. An odd step count would leave the mouth open.
    Sequence chew = tween::sequence();
    for (int i = 0; i < kMouthChewSteps; ++i)
        chew.insertCallback(i * kMouthChewStep, [this, open = i % 2 == 0] { SetMouthVisible(open); });
    chew.insertCallback(kMouthChewSteps * kMouthChewStep, [this] { ShowEyesNormal(); }).link(*this);
}

void CharacterAnimationsBase::ShowWearing(std::string_view animationName) {
    setBusy(true);
    // The wait is the pose playing now, not the dressing state's.
    Animator* animator = m_animator.get();
    float length = animator ? animator->currentStateLength() : 0;
    // With a 1 s pose the whole sequence lasts 0.5 + 1 + 0.3 = 1.8 s. The name is copied into a
    // string because the caller's view may no longer be valid when the callback runs.
    tween::sequence()
        .appendInterval(kSequenceStartSeconds)
        .appendCallback([this, name = std::string(animationName)] {
            // The pose is recorded directly: going through ShowAnimation could lead a kind back
            // through playPose into ShowWearing and start the sequence over.
            m_actualAnimation = CharacterAnimation::DRESS;
            playState(name.c_str());
        })
        .appendInterval(length + kDressTailSeconds)
        .appendCallback([this] {
            ShowAnimation(CharacterAnimation::IDLE);
            setBusy(false);
        })
        .link(*this);
}

void CharacterAnimationsBase::ShowThankYou() {
    setBusy(true);
    tween::sequence()
        .appendInterval(kSequenceStartSeconds)
        .appendCallback([this] {
            m_actualAnimation = CharacterAnimation::THANKYOU;
            playState("ThankYou");
            ShowEyesSmile();
        })
        .appendInterval(kThankYouSeconds)
        .appendCallback([this] {
            ShowAnimation(CharacterAnimation::IDLE);
            // ShowAnimation leaves the choice of eyes alone, so the smile has to be ended
            // separately.
            ShowEyesNormal();
            setBusy(false);
        })
        .link(*this);
}

Character* CharacterAnimationsBase::character() const {
    return m_character.get();
}

namespace {
// A new CharacterAnimation value needs its name here and one more slot in PoseTable, which
// playPose indexes by the enum's number.
const bool kCharacterAnimations =
    registerEnum<CharacterAnimation>({{"IDLE", CharacterAnimation::IDLE},
                                      {"EATING", CharacterAnimation::EATING},
                                      {"ROCKER", CharacterAnimation::ROCKER},
                                      {"WALK", CharacterAnimation::WALK},
                                      {"SIT_DOWN", CharacterAnimation::SIT_DOWN},
                                      {"THANKYOU", CharacterAnimation::THANKYOU},
                                      {"DRESS", CharacterAnimation::DRESS}});
}  // namespace
