// Sound: clips decoded once from WAV or OGG, sources that play them (2D, with one-shots
// layered on top), the one listener with the global volume and pause, and the AudioSystem
// service that plays them on OpenAL, or silently on the null output when there is no
// sound device or the game runs headless.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
