// The leaderboard server under a bounded loopback load, for each store:
// score reports (every acknowledged one checked in the store afterwards) and
// top-10 reads from a board of 1,000,000 players. Reports requests per second
// and the 99th-percentile latency of one request.

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/game_services/board/score_table.h"
#include "support/leaderboard_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using testing_support::LeaderboardServer;
using testing_support::StoreKind;

// Drives a real server over HTTP from 16 client threads and measures the load as a whole. Each
// benchmark makes a fresh folder and server, prepares players or a full board, and passes a
// request function to runLoad, which gathers the latencies and failures of all threads. reportLoad
// turns these into manual time and counters, so the preparation is not in the reported time. The
// folder is declared before the server, so it is removed after the server is gone.
constexpr int kClients = 16;
constexpr int kPlayersPerClient = 64;
constexpr int kReportsPerClient = 1500;
constexpr int kReadsPerClient = 1500;
constexpr int kBoardPlayers = 1000000;
constexpr const char* kBoard = "bench";

// Owns a scratch directory for one server. Leftovers under the same name are cleared first, so a
// run starts with an empty store.
class Folder {
  public:
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("corvane-bench-leaderboard-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

leaderboard_server::ServiceOptions loadOptions() {
    auto options = LeaderboardServer::generousLimits();
    // 32 server threads for 16 keep-alive connections, so a client doesn't wait for a free worker.
    options.threads = kClients * 2;
    return options;
}

struct Load {
    double seconds = 0.0;
    std::vector<double> latencies;  // seconds
    long failures = 0;
};

// Runs `perClient` requests on each of kClients keep-alive connections at
// once; `request(client, connection, i)` sends one and says if it was
// answered as expected.
template <class Request>
Load runLoad(int port, int perClient, Request request) {
    Load load;
    // One vector per client, so the threads record times without a lock; failures are shared and
    // therefore atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<long> failures{0};
    std::vector<std::thread> clients;
    const auto started = Clock::now();
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop changes it. The rest is captured by reference,
        // which holds because the threads are joined before this function returns.
        clients.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            // Reserved ahead so no reallocation falls between requests.
            latencies[c].reserve(perClient);
            for (int i = 0; i < perClient; ++i) {
                const auto sent = Clock::now();
                if (!request(c, http, i))
                    ++failures;
                // Failed requests are recorded too, so the latency count is always kClients *
                // perClient.
                latencies[c].push_back(std::chrono::duration<double>(Clock::now() - sent).count());
            }
        });
    }
    for (auto& client : clients)
        client.join();
    // Wall time over all clients, including thread start and connecting.
    load.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (const auto& own : latencies)
        load.latencies.insert(load.latencies.end(), own.begin(), own.end());
    load.failures = failures;
    return load;
}

void reportLoad(benchmark::State& state, Load& load) {
    // Index of the 99th percentile: 24000 latencies give 23760. There must be at least one
    // latency.
    const std::size_t at = load.latencies.size() * 99 / 100;
    // Puts just that element in its sorted place, without a full sort; the other latencies end up
    // reordered.
    std::nth_element(load.latencies.begin(), load.latencies.begin() + at, load.latencies.end());
    state.SetIterationTime(load.seconds);
    state.counters["requests_per_s"] = static_cast<double>(load.latencies.size()) / load.seconds;
    state.counters["p99_ms"] = load.latencies[at] * 1000.0;
    state.counters["failures"] = static_cast<double>(load.failures);
}

bool storeAvailable(benchmark::State& state, StoreKind kind) {
    // A missing redis-server skips the benchmark with a message; SQLite needs no such check.
    if (kind == StoreKind::Redis && !testing_support::RedisProcess::available()) {
        state.SkipWithError("redis-server is not installed (scripts/install-deps installs it)");
        return false;
    }
    return true;
}

void BM_Reports(benchmark::State& state, StoreKind kind) {
    if (!storeAvailable(state, kind))
        return;
    for (auto _ : state) {
        Folder folder;
        LeaderboardServer server(kind, folder.path());
        server.start(loadOptions());
        httplib::Client http("127.0.0.1", server.port());
        // tokens[c][p] is the token of player p of client c: 16 * 64 = 1024 players, none shared
        // between clients, so a player's reports arrive in order.
        std::vector<std::vector<std::string>> tokens(kClients);
        for (int c = 0; c < kClients; ++c) {
            for (int p = 0; p < kPlayersPerClient; ++p) {
                const std::string player = "P" + std::to_string(c) + "-" + std::to_string(p);
                const auto res =
                    http.Post("/v1/signin", json{{"player", player}}.dump(), "application/json");
                tokens[c].push_back(json::parse(res->body).at("token").get<std::string>());
            }
        }
        // Each report raises its player's best, so every one is a write.
        Load load =
            runLoad(server.port(), kReportsPerClient, [&](int c, httplib::Client& client, int i) {
                // Report i goes to player i % 64 with score i, so player 5 sends 5, 69, 133 and so
                // on, rising each time.
                const httplib::Headers auth{
                    {"Authorization", "Bearer " + tokens[c][i % kPlayersPerClient]}};
                const auto res = client.Post("/v1/boards/bench/scores", auth,
                                             json{{"score", i}}.dump(), "application/json");
                return res && res->status == 200;
            });
        // Every acknowledged report is in the store.
        for (int c = 0; c < kClients; ++c) {
            for (int p = 0; p < kPlayersPerClient; ++p) {
                const std::string player = "P" + std::to_string(c) + "-" + std::to_string(p);
                const auto standing = server.store().standing(kBoard, player);
                // The highest i below 1500 that falls to player p. For p = 0, 1499 % 64 = 27 gives
                // 1472; for p = 27 the remainder is 0 and gives 1499; for p = 28 it is 63 and
                // gives 1436.
                const int last =
                    (kReportsPerClient - 1) - ((kReportsPerClient - 1 - p) % kPlayersPerClient);
                // Compared only when no request failed, since a failed last report would make a
                // lower best correct.
                if (load.failures == 0 && (!standing || standing->best != last))
                    state.SkipWithError(("an acknowledged report is missing: " + player).c_str());
            }
        }
        reportLoad(state, load);
    }
}

// 1,000,000 players with distinct scores, written straight into the store.
void fillBoard(StoreKind kind, LeaderboardServer& server, const std::filesystem::path& folder,
               int redisPort) {
    if (kind == StoreKind::Sqlite) {
        game_services::Database db(folder / "board.sqlite",
                                   game_services::Durability::ProcessCrash);
        game_services::ScoreTable table(db);
        // One transaction for all rows, so a million inserts don't each pay for a commit.
        game_services::Transaction transaction(db);
        for (int i = 0; i < kBoardPlayers; ++i)
            table.keepBest(kBoard, "Player" + std::to_string(i), (i * 7919LL) % 10000019);
        transaction.commit();
        // A board that has been live for a while: its journal folded in.
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        return;
    }
    (void)server;
    redisContext* redis = redisConnect("127.0.0.1", redisPort);
    // Must divide kBoardPlayers evenly, because the inner loop doesn't check for the end of the
    // board. One command carries 2 + 2 * 1000 arguments.
    constexpr int kBatch = 1000;
    for (int start = 0; start < kBoardPlayers; start += kBatch) {
        std::vector<std::string> args{"ZADD", "corvane:board:bench"};
        for (int i = start; i < start + kBatch; ++i) {
            args.push_back(std::to_string((i * 7919LL) % 10000019));
            args.push_back("Player" + std::to_string(i));
        }
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        // The pointers are taken once args is complete; adding to it later could move the strings.
        for (const auto& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        // hiredis hands the reply to the caller, who must free it.
        freeReplyObject(
            redisCommandArgv(redis, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    }
    redisFree(redis);
}

void BM_TopReads(benchmark::State& state, StoreKind kind) {
    if (!storeAvailable(state, kind))
        return;
    for (auto _ : state) {
        Folder folder;
        LeaderboardServer server(kind, folder.path());
        // The board is filled before the server starts, so the server doesn't compete with the
        // bulk write.
        fillBoard(kind, server, folder.path(), server.redisPort());
        server.start(loadOptions());
        auto read = [](int, httplib::Client& client, int) {
            const auto res = client.Get("/v1/boards/bench/top?count=10");
            // The size check makes an empty or nearly empty board count as a failure, not as a
            // fast read.
            return res && res->status == 200 && res->body.size() > 100;
        };
        // Opens the server's store connections before the measured run.
        runLoad(server.port(), 100, read);
        Load load = runLoad(server.port(), kReadsPerClient, read);
        reportLoad(state, load);
    }
}

// One iteration per store, since it already holds 24000 requests and needs a full set-up of its
// own.
BENCHMARK_CAPTURE(BM_Reports, SQLite, StoreKind::Sqlite)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reports, Redis, StoreKind::Redis)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopReads, SQLite, StoreKind::Sqlite)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopReads, Redis, StoreKind::Redis)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
