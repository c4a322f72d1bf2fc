#pragma once
// A private redis-server for one test or benchmark: on a free loopback port,
// no persistence, stopped when the object goes.

#include <memory>
#include <string>

#include "support/child_process.h"

namespace testing_support {

class RedisProcess {
  public:
    static constexpr const char* kProgram = "/usr/bin/redis-server";
    // False when redis-server is not installed.
    static bool available();

    // Starts it and waits until it answers; throws std::runtime_error if it
    // does not within a few seconds.
    RedisProcess();
    ~RedisProcess();
    int port() const { return port_; }

  private:
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace testing_support
