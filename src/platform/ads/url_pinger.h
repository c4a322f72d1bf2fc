#pragma once
// Fire-and-forget GET requests on a worker of their own, so that a slow or
// dead tracking server never holds up anything else. A failure is dropped.

#include <string>

#include "platform/ads/serial_worker.h"

namespace ads {

class UrlPinger {
  public:
    void ping(std::string url);

  private:
    SerialWorker worker_;
};

}  // namespace ads
