#include "support/redis_process.h"

#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

bool RedisProcess::available() {
    return access(kProgram, X_OK) == 0;
}

RedisProcess::RedisProcess() : port_(freeLoopbackPort()) {
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{kProgram, "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                 "--save", "", "--appendonly", "no", "--daemonize", "no"});
    // Without a log file it logs to standard output, "Ready to accept
    // connections" once it listens.
    for (;;) {
        const auto line = process_->readLine(std::chrono::seconds(10));
        if (!line)
            throw std::runtime_error("redis-server did not start on port " + std::to_string(port_));
        if (line->find("Ready to accept connections") != std::string::npos)
            return;
    }
}

RedisProcess::~RedisProcess() {
    process_->signal(SIGTERM);
    process_->wait(std::chrono::seconds(5));
}

}  // namespace testing_support
