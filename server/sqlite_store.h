#pragma once
// The SQLite store (WAL): one writer thread commits every report waiting at
// that moment in one synced transaction (group commit) before any of them is
// answered, so a report acknowledged to a client survives a killed process
// or machine; reads run on a pool of their own connections.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/connection_pool.h"
#include "server/score_store.h"

namespace leaderboard_server {

class SqliteStore final : public ScoreStore {
  public:
    explicit SqliteStore(std::filesystem::path path);
    ~SqliteStore() override;

    bool createPlayer(const std::string& player, const std::string& tokenHash) override;
    std::optional<std::string> playerOfToken(const std::string& tokenHash) override;
    std::int64_t keepBest(const std::string& board, const std::string& player,
                          std::int64_t score) override;
    std::vector<BoardEntry> top(const std::string& board, int count) override;
    std::optional<Standing> standing(const std::string& board, const std::string& player) override;
    bool healthy() override;
    std::string describe() const override;

  private:
    struct Connection;
    struct Job {
        const std::function<void(Connection&)>* work;
        std::promise<void> done;
    };
    class Lease;

    // Runs `work` on the writer connection inside the next group commit.
    void write(const std::function<void(Connection&)>& work);
    void writerLoop();
    template <class Fn>
    auto read(Fn&& fn);

    std::filesystem::path path_;
    std::unique_ptr<Connection> writer_;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<Job*> queue_;
    bool stopping_ = false;
    std::thread writerThread_;

    ConnectionPool<Connection> readers_;
};

}  // namespace leaderboard_server
