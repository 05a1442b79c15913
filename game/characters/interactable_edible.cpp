#include "game/characters/interactable_edible.h"

#include <string>

#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/core/game_manager.h"
#include "game/core/sound_kit.h"
#include "game/core/scene_sound.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_disposable.h"

using namespace engine;

namespace {
// Just in front of the lips, so the food is not hidden behind the face as it goes in.
const Vec3 kInFrontOfMouth{0, 0.2f, -0.35f};

std::shared_ptr<const AudioClip> SceneSound::*openMouthVoice(CharacterType kind) {
    switch (kind) {
        case CharacterType::Adult_Male:
            return &SceneSound::FatherOpenMouth;
        case CharacterType::Adult_Female:
            return &SceneSound::MotherOpenMouth;
        case CharacterType::Kid_Male:
            return &SceneSound::SonOpenMouth;
        case CharacterType::Kid_Female:
            return &SceneSound::DaughterOpenMouth;
        default:
            return nullptr;
    }
}

SpriteRenderer* pictureOf(Interactable* interactable) {
    SceneObject* view = interactable ? interactable->view() : nullptr;
    return view ? view->getComponent<SpriteRenderer>() : nullptr;
}

// The surface, the overlap trigger and the touch go off while the food is in the mouth.
void setTouchable(Interactable& interactable, bool on) {
    if (Collider* surface = interactable.surfaceCollider()) surface->setEnabled(on);
    if (BetweenInteractablesTrigger* overlap = interactable.betweenInteractablesTrigger())
        if (Collider* trigger = overlap->getComponent<Collider>()) trigger->setEnabled(on);
    if (BoxCollider2D* touch = interactable.touchDetector()) touch->setEnabled(on);
}
}  // namespace

void InteractableEdible::onStart() {
    m_interactable = getComponent<Interactable>();
    if (SpriteRenderer* picture = pictureOf(m_interactable.get())) m_wholeSprite = picture->sprite;
    if (biteSprites.empty()) findBitesInFoodAtlas();
}

// "goods/apple" is bitten as "food/apple_bite1", "food/apple_bite2"...: one atlas holds the
// bitten steps of every picture, so a crate's fruit needs no list of its own.
void InteractableEdible::findBitesInFoodAtlas() {
    const std::string path = m_wholeSprite ? Resources::pathOf(m_wholeSprite.get()) : std::string();
    if (path.empty()) return;
    const std::string stem = "food/" + path.substr(path.find_last_of('/') + 1) + "_bite";
    std::string error;
    for (int step = 1; step < kBites; ++step) {
        auto bitten = Resources::tryLoad<Sprite>(stem + std::to_string(step), error);
        if (!bitten) break;
        biteSprites.push_back(std::move(bitten));
    }
}

void InteractableEdible::OnDraggingOverCharacter(Character& character) {
    if (MatchesCharacterType(CharacterType::Dog_Or_Baby, character.characterType) || !allowToEat) return;
    eatingCharacter = &character;
    SetMouthVisible(&character, true);
    if (openMouthSource) return;
    auto voice = openMouthVoice(character.characterType);
    SceneSound* sounds = SceneSound::instance();
    GameManager* manager = GameManager::instance();
    NimbalooKit::SoundKit* kit = manager ? manager->soundKit.get() : nullptr;
    if (!voice || !sounds || !kit || !(sounds->*voice)) return;
    m_openMouthClip = sounds->*voice;
    openMouthSource = kit->PlayClip(m_openMouthClip, NimbalooKit::SoundKitChannel::VOICE_CHANNEL);
}

// The voice channel is shared: stop the source only while it still says our "yummy".
bool InteractableEdible::openMouthVoicePlaying() const {
    AudioSource* source = openMouthSource.get();
    return source && source->isPlaying() && source->clip == m_openMouthClip;
}

void InteractableEdible::OnDraggingExitCharacter(Character& character) {
    if (character.characterType != CharacterType::Baby && !isBusy && allowToEat) {
        SetMouthVisible(eatingCharacter.get(), false);
        if (openMouthVoicePlaying()) openMouthSource->stop();
    }
    openMouthSource = nullptr;
}

bool InteractableEdible::OnReleasedOnCharacter(Character& character) {
    if (!MatchesCharacterType(CharacterType::Any_GrownUp, character.characterType) || !allowToEat)
        return false;
    // Dropped on a face the food never hovered (or after hovering another): it goes to this one.
    eatingCharacter = &character;
    EatEdible();
    return true;
}

void InteractableEdible::EatEdible() {
    Interactable* interactable = m_interactable.get();
    if (!interactable || isBusy || !IsCarriedByTheChild(*interactable)) return;
    SceneObject* view = interactable->view();
    if (!view) return;

    isBusy = true;
    interactable->isBusy = true;
    if (RigidBody* body = interactable->rigidbody()) {
        body->useGravity = false;
        body->setVelocity({});
        body->isKinematic = true;
    }
    setTouchable(*interactable, false);
    interactable->SetViewLayerOnTop(*view);

    Character* eater = eatingCharacter.get();
    Vec3 mouth = view->transform().position();
    if (eater)
        if (SceneObject* pivot = eater->mouthPivot.get())
            mouth = pivot->transform().position() + kInFrontOfMouth;
    Transform& picture = view->transform();
    tween::move(picture, mouth, kEatSeconds);
    // Bites step the food down on its way in; the last one leaves nothing.
    bite(1);
    Sequence bites = tween::sequence();
    for (int i = 2; i <= kBites; ++i)
        bites.insertCallback(kEatSeconds * (i - 1) / kBites, [this, i] { bite(i); });
    bites.insert(0, tween::scale(picture, Vec3::zero(), kEatSeconds).ease(Ease::Linear))
        .link(*this)
        .onComplete([this] { DisposeEdible(); });

    if (eater)
        if (CharacterAnimationsBase* face = eater->characterAnimation())
            face->ShowAnimation(CharacterAnimation::EATING);
    if (SceneSound* sounds = SceneSound::instance())
        GameManager::PlaySound(sounds->CharacterEating, NimbalooKit::SoundKitChannel::VOICE_CHANNEL);
}

void InteractableEdible::bite(int number) {
    if (number > 1)
        if (SpriteRenderer* picture = pictureOf(m_interactable.get());
            picture && number - 2 < static_cast<int>(biteSprites.size()))
            picture->sprite = biteSprites[number - 2];
    ParticleSystem* burst = crumbs.get();
    Character* eater = eatingCharacter.get();
    SceneObject* pivot = eater ? eater->mouthPivot.get() : nullptr;
    if (!burst || !pivot) return;
    burst->transform().setPosition(pivot->transform().position() + kInFrontOfMouth);
    burst->stop();
    burst->play();
}

void InteractableEdible::DisposeEdible() {
    Interactable* interactable = m_interactable.get();
    if (!interactable) return;
    isBusy = false;
    SceneObject* view = interactable->view();
    if (view) interactable->SetViewLayerOriginal(*view);
    InteractableDisposable* disposable = interactable->disposable();
    // Without a way back the food stays eaten: invisible at the mouth, busy and untouchable.
    if (!disposable) return;
    if (view) {
        view->transform().setLocalPosition(Vec3::zero());
        // Back into a crate it shows at once; food that grows back where it was taken from stays
        // unseen until it does, rather than popping up whole at the mouth for its disposal.
        if (interactable->cluster()) view->transform().setLocalScale(Vec3::one());
    }
    if (SpriteRenderer* picture = pictureOf(interactable)) picture->sprite = m_wholeSprite;
    if (RigidBody* body = interactable->rigidbody()) {
        body->useGravity = true;
        body->setVelocity({});
        body->isKinematic = false;
    }
    setTouchable(*interactable, true);
    disposable->Dispose();
}

namespace {
const auto kInteractableEdibleFields = registerComponent<InteractableEdible>()
                                           .field("allowToEat", &InteractableEdible::allowToEat)
                                           .field("biteSprites", &InteractableEdible::biteSprites)
                                           .field("crumbs", &InteractableEdible::crumbs);
}  // namespace
