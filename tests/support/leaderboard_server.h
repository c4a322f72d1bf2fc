#pragma once
// A leaderboard service served from this process on a free loopback port,
// over the SQLite store in a given folder or over a private redis-server.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/leaderboard_service.h"
#include "server/score_store.h"
#include "support/redis_process.h"

namespace testing_support {

enum class StoreKind { Sqlite, Redis };

class LeaderboardServer {
  public:
    // Limits far above what a test sends.
    static leaderboard_server::ServiceOptions generousLimits();

    // Redis: starts a private redis-server (check RedisProcess::available()).
    LeaderboardServer(StoreKind kind, const std::filesystem::path& folder);
    ~LeaderboardServer();

    void start(leaderboard_server::ServiceOptions options = generousLimits());
    void stop();
    int port() const { return port_; }
    std::string url() const;
    leaderboard_server::ScoreStore& store() { return *store_; }
    // The private redis-server's port, 0 with the SQLite store.
    int redisPort() const { return redis_ ? redis_->port() : 0; }

  private:
    std::unique_ptr<RedisProcess> redis_;
    std::unique_ptr<leaderboard_server::ScoreStore> store_;
    std::unique_ptr<leaderboard_server::LeaderboardService> service_;
    std::thread serving_;
    int port_ = 0;
};

}  // namespace testing_support
