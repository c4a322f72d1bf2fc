/*
 * Has a worker make a clip's samples, then delivers them on the main thread if the clip still
 * exists. Only weak pointers are kept, so a request never keeps a clip alive.
 */
#include "platform/engine/audio/detail/clip_maker.h"

#include <utility>
#include <vector>

namespace engine {

ClipMaker::ClipMaker(std::shared_ptr<MainThreadQueue> mainThread)
    : mainThread_(std::move(mainThread)) {}

ClipMaker::~ClipMaker() = default;

void ClipMaker::request(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->ready())
        return;
    auto [it, added] = requested_.try_emplace(clip.get(), clip);
    if (!added) {
        if (!it->second.expired())
            return;
        it->second = clip;  // another clip at the address of one that is gone
    }
    if (!worker_)
        worker_ = std::make_unique<WorkerThread>();
    std::weak_ptr<AudioClip> target = clip;
    worker_->submit([make = clip->maker(), target, queue = mainThread_] {
        // The samples are made here, on the worker, while the function is being built; only the
        // delivery waits in the queue.
        queue->post([target, samples = make()]() mutable {
            if (const std::shared_ptr<AudioClip> made = target.lock())
                made->deliver(std::move(samples));
        });
    });
}

}  // namespace engine
