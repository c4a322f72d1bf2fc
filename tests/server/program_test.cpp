// corvane-leaderboard as a program: a killed server keeps every report it
// acknowledged, SIGTERM stops it cleanly, and HTTPS with a certificate.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/child_process.h"
#include "support/engine_fixture.h"

namespace server_tests {
namespace {

using nlohmann::json;
using testing_support::ChildProcess;

// Port 0 means that no start line was read, so tests check the port before they connect.
struct RunningServer {
    std::unique_ptr<ChildProcess> process;
    int port = 0;
};

RunningServer startServer(std::vector<std::string> extra) {
    // Listening on port 0 lets the system pick a free port, so test runs do not collide. Both rate
    // options are 0 because the tests count on their requests not being limited.
    std::vector<std::string> argv{CORVANE_LEADERBOARD_PROGRAM,
                                  "--listen",
                                  "127.0.0.1:0",
                                  "--player-rate",
                                  "0",
                                  "--address-rate",
                                  "0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    RunningServer server{std::make_unique<ChildProcess>(argv), 0};
    // The start line carries the chosen port, and waiting for it keeps a test from connecting too
    // early.
    const auto banner = server.process->readLine(std::chrono::seconds(20));
    // EXPECT is used because ASSERT needs a function that returns void. The caller stops on the
    // port that stayed 0.
    EXPECT_TRUE(banner) << "the server printed no start line";
    if (banner)
        server.port = testing_support::portInLine(*banner);
    return server;
}

TEST(Program, AKilledServerKeepsEveryReportItAcknowledged) {
    testing_support::TempDir temp;
    const std::string db = (temp / "board.sqlite").string();
    RunningServer server = startServer({"--db", db});
    ASSERT_NE(server.port, 0);

    // Four clients report at once, so acknowledged reports share commits.
    std::mutex mutex;
    std::map<std::string, std::int64_t> acknowledged;
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&, c] {
            // Every thread has its own client, so the requests really overlap instead of queueing
            // on one connection.
            httplib::Client http("127.0.0.1", server.port);
            for (int i = 0; i < 25; ++i) {
                const std::string player = "P" + std::to_string(c) + "-" + std::to_string(i);
                const auto signedIn =
                    http.Post("/v1/signin", json{{"player", player}}.dump(), "application/json");
                // A failed sign-in is passed over here and shows up later as a missing entry in
                // the count of 100.
                if (!signedIn || signedIn->status != 201)
                    continue;
                const std::string token = json::parse(signedIn->body).at("token");
                // Scores differ from player to player: client 2 in round 7 reports 2007 for P2-7,
                // so a mixed-up record would be noticed.
                const std::int64_t score = 1000 * c + i;
                const auto res =
                    http.Post("/v1/boards/hs/scores", {{"Authorization", "Bearer " + token}},
                              json{{"score", score}}.dump(), "application/json");
                if (res && res->status == 200) {
                    // The map is shared by the four threads. It is read without the lock below,
                    // after they have been joined.
                    std::lock_guard lock(mutex);
                    acknowledged[player] = score;
                }
            }
        });
    }
    for (auto& client : clients)
        client.join();
    // Four clients with 25 reports each. With fewer acknowledged, the check after the restart
    // would prove less than it claims.
    ASSERT_EQ(acknowledged.size(), 100u);
    // SIGKILL cannot be caught, so the server gets no chance to save anything on its way out.
    server.process->signal(SIGKILL);
    EXPECT_EQ(server.process->wait(std::chrono::seconds(10)), 128 + SIGKILL);

    // The second server opens the same database file and must find there what the first one
    // acknowledged.
    RunningServer again = startServer({"--db", db});
    ASSERT_NE(again.port, 0);
    httplib::Client http("127.0.0.1", again.port);
    for (const auto& [player, score] : acknowledged) {
        const auto res = http.Get("/v1/boards/hs/players/" + player);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << player;
        EXPECT_EQ(json::parse(res->body).at("best"), score) << player;
    }
}

TEST(Program, SigtermStopsTheServerCleanly) {
    testing_support::TempDir temp;
    RunningServer server = startServer({"--db", (temp / "board.sqlite").string()});
    ASSERT_NE(server.port, 0);
    httplib::Client http("127.0.0.1", server.port);
    // Makes sure that the server is answering requests before it is told to stop.
    ASSERT_EQ(http.Get("/health")->status, 200);
    server.process->signal(SIGTERM);
    // The line and the exit status 0 show an orderly end; death by the signal itself would give
    // neither.
    EXPECT_EQ(server.process->readLine(std::chrono::seconds(10)), "corvane-leaderboard: stopped");
    EXPECT_EQ(server.process->wait(std::chrono::seconds(10)), 0);
}

TEST(Program, BadArgumentsAndAnUnreachableRedisAreReported) {
    // Exit status 2 stands for arguments that cannot be used, 1 for a start that fails although
    // the arguments are well formed.
    EXPECT_EQ(ChildProcess({CORVANE_LEADERBOARD_PROGRAM, "--listen", "nowhere"})
                  .wait(std::chrono::seconds(10)),
              2);
    // Nothing is listening on this port, so the connection to Redis is refused.
    const int closed = testing_support::freeLoopbackPort();
    EXPECT_EQ(ChildProcess(
                  {CORVANE_LEADERBOARD_PROGRAM, "--redis", "127.0.0.1:" + std::to_string(closed)})
                  .wait(std::chrono::seconds(10)),
              1);
}

TEST(Program, ServesHttpsWithTheGivenCertificate) {
    testing_support::TempDir temp;
    const auto [cert, key] = testing_support::selfSignedCertificate(temp.path().string());
    RunningServer server =
        startServer({"--db", (temp / "board.sqlite").string(), "--cert", cert, "--key", key});
    ASSERT_NE(server.port, 0);
    httplib::SSLClient trusting("127.0.0.1", server.port);
    // A self-signed certificate is its own issuer, so naming it as the authority lets verification
    // succeed.
    trusting.set_ca_cert_path(cert.c_str());
    trusting.enable_server_certificate_verification(true);
    const auto health = trusting.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    // This client is not told about the certificate, so the handshake fails and the result holds
    // no response.
    httplib::SSLClient doubting("127.0.0.1", server.port);
    doubting.enable_server_certificate_verification(true);
    EXPECT_FALSE(doubting.Get("/health"));
    httplib::Client plain("127.0.0.1", server.port);
    const auto cleartext = plain.Get("/health");
    // Plain HTTP on the TLS port may end without an answer or with an error status; either is
    // accepted, as long as it is not a 200.
    EXPECT_TRUE(!cleartext || cleartext->status != 200);
}

}  // namespace
}  // namespace server_tests
