#pragma once
// The embedded leaderboard: a SQLite file on this machine. Sign-in always
// succeeds; the work is done at once and its callback delivered on the next
// drain of the main-thread queue.

#include <filesystem>
#include <memory>

#include "platform/engine/main_thread_queue.h"
#include "platform/game_services/backend.h"

namespace game_services {

class Database;
class ScoreTable;

class LocalBackend final : public Backend {
  public:
    // A file that cannot be opened is reported in one log line; every call
    // then fails.
    LocalBackend(const std::filesystem::path& path, std::shared_ptr<engine::MainThreadQueue> queue);
    ~LocalBackend() override;

    bool online() const override { return false; }
    std::string where() const override { return "on this machine"; }
    void signIn(const std::string& player, const std::string& token,
                std::function<void(SignInResult)> done) override;
    void report(const std::string& board, const std::string& player, const std::string& token,
                std::int64_t score, std::function<void(bool)> done) override;
    void fetch(const std::string& board, const std::string& player, int count,
               std::function<void(BoardView)> done) override;

  private:
    std::shared_ptr<engine::MainThreadQueue> queue_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<ScoreTable> table_;
    std::string failure_;
};

}  // namespace game_services
