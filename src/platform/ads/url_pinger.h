#pragma once
// Fire-and-forget GET requests on a worker of their own, so that a slow or
// dead tracking server never holds up anything else. A failure is dropped.

#include <string>

#include "platform/engine/worker_thread.h"

namespace ads {

class UrlPinger {
  public:
    void ping(std::string url);

  private:
    engine::WorkerThread worker_;
};

}  // namespace ads
