#pragma once
// Opening OpenAL Soft: the system's default device (falling back to the null
// driver where no sound card exists) or a loopback device that mixes into
// memory as the frames advance.

#include "platform/engine/detail/internal_only.h"

#include <memory>
#include <string>

#include "platform/engine/audio/detail/audio_backend.h"

namespace engine {

struct OpenAlOpening {
    std::unique_ptr<AudioBackend> backend;  // null when opening failed
    bool nullDriver = false;                // the device is the null driver
    std::string error;                      // why opening failed
};

OpenAlOpening openOpenAlDevice();
OpenAlOpening openOpenAlLoopback(int sampleRate);

}  // namespace engine
