#include "support/redis_process.h"

#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

bool RedisProcess::available() {
    return access(kProgram, X_OK) == 0;
}

RedisProcess::RedisProcess() {
    // The free port may be taken by someone else before Redis binds it: then
    // Redis exits, and another port is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freeLoopbackPort();
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            kProgram, "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
            "--appendonly", "no", "--daemonize", "no"});
        // Without a log file it logs to standard output, "Ready to accept
        // connections" once it listens.
        while (const auto line = process_->readLine(std::chrono::seconds(10))) {
            if (line->find("Ready to accept connections") != std::string::npos)
                return;
        }
    }
    throw std::runtime_error("redis-server did not start on a free loopback port");
}

RedisProcess::~RedisProcess() {
    process_->signal(SIGTERM);
    process_->wait(std::chrono::seconds(5));
}

}  // namespace testing_support
