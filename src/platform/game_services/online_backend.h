#pragma once
// The leaderboard server as the game-services backend: requests run on a
// worker thread (bounded queue, timeouts; score reports retried with growing
// waits, sign-in tried once) and their callbacks are posted to the engine's
// main-thread queue.

#include <memory>
#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/worker_thread.h"
#include "platform/game_services/backend.h"
#include "platform/game_services/client_configuration.h"

namespace game_services {

class OnlineBackend final : public Backend {
  public:
    OnlineBackend(ClientConfiguration config, std::shared_ptr<engine::MainThreadQueue> queue);
    ~OnlineBackend() override;

    bool online() const override { return true; }
    std::string where() const override { return config_.serverUrl; }
    void signIn(const std::string& player, const std::string& token,
                std::function<void(SignInResult)> done) override;
    void report(const std::string& board, const std::string& player, const std::string& token,
                std::int64_t score, std::function<void(bool)> done) override;
    void fetch(const std::string& board, const std::string& player, int count,
               std::function<void(BoardView)> done) override;

  private:
    class Http;
    // Queues `run`, whose result goes to `done` on the main thread; `failed`
    // is the result when the request cannot even be queued.
    template <class Result>
    void submit(std::function<Result()> run, std::function<void(Result)> done, Result failed);

    ClientConfiguration config_;
    std::shared_ptr<engine::MainThreadQueue> queue_;
    std::unique_ptr<Http> http_;
    // Last: it stops before the client it uses goes.
    engine::WorkerThread worker_;
};

}  // namespace game_services
