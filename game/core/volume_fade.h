#pragma once

#include "engine/audio/audio.h"
#include "engine/tween/tween.h"

// Fades a source's volume; the tween stops by itself if the source goes away.
inline engine::TweenHandle FadeVolume(engine::AudioSource& source, float volume, float seconds) {
    engine::AudioSource* s = &source;
    return engine::tween::to([s] { return s->volume; }, [s](float v) { s->volume = v; }, volume, seconds)
        .link(source);
}
