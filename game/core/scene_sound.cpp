#include "game/core/scene_sound.h"

#include <utility>

#include "engine/scene/scene.h"

namespace {

using ClipField = std::shared_ptr<const engine::AudioClip> SceneSound::*;

#define SUNNY_SCENE_SOUND_CLIP(name) std::pair<const char*, ClipField>{#name, &SceneSound::name},
#define SUNNY_SCENE_SOUND_SKIP(name)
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
    for (const auto& [name, field] : kClipFields)
        if ((this->*field).get() == clip) return name;
    return nullptr;
}
