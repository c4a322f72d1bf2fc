#pragma once
// The Redis store: one sorted set per board (ZADD GT keeps a player's best),
// players and tokens as plain keys. The server processes keep no state of
// their own, so several can share one Redis. A report is acknowledged once
// Redis has applied it; whether it survives a crash of Redis itself is
// Redis's persistence setting (appendonly yes with appendfsync always: no
// acknowledged report lost; everysec: up to a second of them).

#include <memory>
#include <string>
#include <vector>

#include "server/connection_pool.h"
#include "server/score_store.h"

struct redisContext;

namespace leaderboard_server {

class RedisStore final : public ScoreStore {
  public:
    // Connects once to check that Redis answers; throws StoreError if not.
    RedisStore(std::string host, int port, std::string keyPrefix = "corvane:");
    ~RedisStore() override;

    bool createPlayer(const std::string& player, const std::string& tokenHash) override;
    std::optional<std::string> playerOfToken(const std::string& tokenHash) override;
    std::int64_t keepBest(const std::string& board, const std::string& player,
                          std::int64_t score) override;
    std::vector<BoardEntry> top(const std::string& board, int count) override;
    std::optional<Standing> standing(const std::string& board, const std::string& player) override;
    bool healthy() override;
    std::string describe() const override;

  private:
    struct ContextDeleter {
        void operator()(redisContext* context) const;
    };
    using Context = std::unique_ptr<redisContext, ContextDeleter>;
    class Lease;

    Context connect() const;
    std::string boardKey(const std::string& board) const { return prefix_ + "board:" + board; }

    std::string host_;
    int port_;
    std::string prefix_;
    ConnectionPool<redisContext, ContextDeleter> idle_;
};

}  // namespace leaderboard_server
