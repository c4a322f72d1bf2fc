#pragma once
// Opening OpenAL Soft: the system's default device (falling back to the null
// driver where no sound card exists) or a loopback device that mixes into
// memory as the frames advance.

#include "platform/engine/detail/internal_only.h"

#include <memory>
#include <string>

#include "platform/engine/audio/detail/audio_backend.h"
#include "platform/engine/main_thread_queue.h"

namespace engine {

struct OpenAlOpening {
    std::unique_ptr<AudioBackend> backend;  // null when opening failed
    bool nullDriver = false;                // the device is the null driver
    std::string error;                      // why opening failed
};

// OpenAL Soft picks its driver once per process, at its first call: where
// the default device does not open (asked in a child process) this picks the
// null driver first. True when it did. Call it on the main thread before any
// other thread uses OpenAL: it forks.
bool chooseOpenAlDriver();
// The default device, on any thread once the driver is chosen. Made samples
// of clips reach the clips through `mainThread`.
OpenAlOpening openOpenAlDevice(std::shared_ptr<MainThreadQueue> mainThread);
OpenAlOpening openOpenAlLoopback(int sampleRate, std::shared_ptr<MainThreadQueue> mainThread);

}  // namespace engine
