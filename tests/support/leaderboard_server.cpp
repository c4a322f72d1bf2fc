/*
 * Runs a leaderboard service on its own thread over a store that outlives it. The port is bound
 * before the thread starts, so port() and url() are right as soon as start() returns. The store is
 * kept across stop() and start(), so a restarted service works on the same one.
 */
#include "support/leaderboard_server.h"

#include "server/redis_store.h"
#include "server/sqlite_store.h"

namespace testing_support {

leaderboard_server::ServiceOptions LeaderboardServer::generousLimits() {
    leaderboard_server::ServiceOptions options;
    options.port = 0;
    options.addressRate = 1e9;
    options.addressBurst = 1e9;
    options.playerRate = 1e9;
    options.playerBurst = 1e9;
    options.threads = 4;
    return options;
}

LeaderboardServer::LeaderboardServer(StoreKind kind, const std::filesystem::path& folder) {
    if (kind == StoreKind::Redis) {
        // Redis has to run first, since the store needs its port.
        redis_ = std::make_unique<RedisProcess>();
        store_ = std::make_unique<leaderboard_server::RedisStore>("127.0.0.1", redis_->port());
    } else {
        store_ = std::make_unique<leaderboard_server::SqliteStore>(folder / "board.sqlite");
    }
}

LeaderboardServer::~LeaderboardServer() {
    stop();
}

void LeaderboardServer::start(leaderboard_server::ServiceOptions options) {
    stop();
    service_ =
        std::make_unique<leaderboard_server::LeaderboardService>(*store_, std::move(options));
    port_ = service_->bind();
    serving_ = std::thread([service = service_.get()] { service->run(); });
}

std::string LeaderboardServer::url() const {
    const bool tls = service_ && service_->tls();
    return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void LeaderboardServer::stop() {
    if (!service_)
        return;
    service_->stop();
    // The thread uses the service through a raw pointer, so it must end before the service is
    // freed.
    serving_.join();
    service_.reset();
}

}  // namespace testing_support
