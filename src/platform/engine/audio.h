#pragma once
// Sound: clips (also made in code), sources, the listener and the audio
// subsystem that plays them.

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/audio/clip_synth.h"
