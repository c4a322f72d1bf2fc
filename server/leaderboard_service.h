#pragma once
// The leaderboard server's HTTP/JSON interface over a ScoreStore.
//
//   GET  /health                              {"status":"ok"} while the store answers
//   POST /v1/signin {"player":NAME}           201 {"player","token"} for a new name;
//        with "Authorization: Bearer TOKEN"   200 {"player"} when the token is that player's;
//                                             409 when the name belongs to someone else
//   POST /v1/boards/BOARD/scores {"score":N}  needs the token; 200 {"best"} once stored
//   GET  /v1/boards/BOARD/top?count=N         {"entries":[{"rank","player","score"}]}, N 1..100
//   GET  /v1/boards/BOARD/players/NAME        {"player","rank","best"}, 404 without a score
//
// Errors answer {"error": "..."} with 400 (malformed), 401 (no or unknown
// token), 404, 409, 413 (too large), 415 (not JSON), 429 (rate limit) or 503
// (store unavailable).

#include <memory>
#include <string>

#include "server/rate_limiter.h"
#include "server/score_store.h"

namespace httplib {
class Server;
}

namespace leaderboard_server {

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8470;  // 0: any free port
    // Both set: HTTPS with this certificate chain and private key (PEM).
    std::string certificateFile;
    std::string privateKeyFile;
    double addressRate = 50.0;  // requests per second and client address
    double addressBurst = 100.0;
    double playerRate = 1.0;  // score reports per second and player
    double playerBurst = 10.0;
    int threads = 0;  // 0: one per core, at least 8
    RateLimiter::Now now = RateLimiter::Clock::now;
};

class LeaderboardService {
  public:
    LeaderboardService(ScoreStore& store, ServiceOptions options);
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;

    // Binds the listening socket and returns its port; throws
    // std::runtime_error when the address cannot be bound or the
    // certificate cannot be loaded.
    int bind();
    // Serves until stop(); call after bind().
    void run();
    // From any thread: ends run() after the requests in progress.
    void stop();
    bool tls() const;

  private:
    void addRoutes();

    ScoreStore& store_;
    ServiceOptions options_;
    std::unique_ptr<httplib::Server> http_;
    RateLimiter perAddress_;
    RateLimiter perPlayer_;
    int listening_ = -1;
};

}  // namespace leaderboard_server
