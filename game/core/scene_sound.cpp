/*
 * Expands one list of sound fields into both the scene registration and a table that turns a clip
 * back into its field name. StartLoop borrows a source from the sound kit and remembers it in a
 * weak field. The volume facts read that field, and onDestroy stops the source through it, so a
 * loop started some other way is neither reported nor stopped here.
 */
#include "game/core/scene_sound.h"

#include <utility>

#include "engine/automation/automation.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/sound_kit.h"

namespace {

using ClipField = std::shared_ptr<const engine::AudioClip> SceneSound::*;

#define SUNNY_SCENE_SOUND_CLIP(name) std::pair<const char*, ClipField>{#name, &SceneSound::name},
#define SUNNY_SCENE_SOUND_SKIP(name)
// Pointers to members let one static table serve any instance. The two source fields expand to
// nothing here, since they hold no clip.
const std::pair<const char*, ClipField> kClipFields[] = {
    SUNNY_SCENE_SOUND_FIELDS(SUNNY_SCENE_SOUND_CLIP, SUNNY_SCENE_SOUND_SKIP)};
#undef SUNNY_SCENE_SOUND_CLIP
#undef SUNNY_SCENE_SOUND_SKIP

#define SUNNY_SCENE_SOUND_FIELD(name) .field(#name, &SceneSound::name)
const auto kSceneSoundFields = engine::registerComponent<SceneSound>()
    SUNNY_SCENE_SOUND_FIELDS(SUNNY_SCENE_SOUND_FIELD, SUNNY_SCENE_SOUND_FIELD);
#undef SUNNY_SCENE_SOUND_FIELD

}  // namespace

const char* SceneSound::ClipFieldName(const engine::AudioClip* clip) const {
    if (!clip) return nullptr;
    // Clips are compared by address, not by content. If enterStore and clock share one clip, the
    // answer is "enterStore", which comes first in the list.
    for (const auto& [name, field] : kClipFields)
        if ((this->*field).get() == clip) return name;
    return nullptr;
}

void SceneSound::StartLoop(std::shared_ptr<const engine::AudioClip> SceneSound::*clip,
                           engine::Weak<engine::AudioSource> SceneSound::*source, float volume) {
    GameManager* manager = GameManager::instance();
    NimbalooKit::SoundKit* kit = manager ? manager->soundKit.get() : nullptr;
    // Without a manager, a kit or a clip, the source field keeps its earlier value.
    if (!kit || !(this->*clip)) return;
    engine::AudioSource* playing = kit->PlayClip(this->*clip, NimbalooKit::SoundKitChannel::MUSIC_CHANNEL);
    // Loop and volume must be set after PlayClip, which resets them to false and 1.
    playing->loop = true;
    playing->volume = volume;
    playing->play();  // a source takes its loop flag when it starts
    this->*source = playing;
}

void SceneSound::onCreate() {
    // The facts are called later by the driver, so they hold the registry weakly and answer null
    // once it is gone, or while the loop isn't playing.
    engine::Weak<SceneSound> self(this);
    auto volumeOf = [self](engine::Weak<engine::AudioSource> SceneSound::*source) {
        return [self, source]() -> nlohmann::json {
            engine::AudioSource* s = self ? (self.get()->*source).get() : nullptr;
            return s && s->isPlaying() ? nlohmann::json(s->volume) : nlohmann::json(nullptr);
        };
    };
    auto& facts = runtime().service<engine::AutomationFacts>();
    facts.set("musicVolume", volumeOf(&SceneSound::musicSource));
    facts.set("ambianceVolume", volumeOf(&SceneSound::ambianceSource));
}

void SceneSound::onDestroy() {
    // The kit outlives the scene: a scene loaded later starts its own loops.
    for (auto* loop : {&musicSource, &ambianceSource})
        if (engine::AudioSource* s = loop->get()) s->stop();
    auto& facts = runtime().service<engine::AutomationFacts>();
    facts.remove("musicVolume");
    facts.remove("ambianceVolume");
}
