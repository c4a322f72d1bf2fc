#pragma once
// Makes the samples of clips made on demand on a worker thread of its own
// (started at the first request) and delivers them to the clips through the
// engine's main-thread queue, so a clip changes only between frames. Each
// clip is asked for once per maker; a sound output keeps one.

#include "platform/engine/detail/internal_only.h"

#include <memory>
#include <unordered_map>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/worker_thread.h"

namespace engine {

class ClipMaker {
  public:
    explicit ClipMaker(std::shared_ptr<MainThreadQueue> mainThread);
    // Abandons the clips still waiting; one being made is finished first.
    ~ClipMaker();

    // Main thread; nothing for a clip that is ready or already asked for.
    void request(const std::shared_ptr<AudioClip>& clip);

  private:
    std::shared_ptr<MainThreadQueue> mainThread_;
    std::unordered_map<const AudioClip*, std::weak_ptr<AudioClip>> requested_;
    std::unique_ptr<WorkerThread> worker_;
};

}  // namespace engine
