// The game-services platform against a real leaderboard server and on its
// own: sign-in, reports, ranks, the offline and server-down paths, retries,
// and callbacks that only ever run on the main thread between frames.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/engine/ui.h"
#include "platform/game_services.h"
#include "platform/game_services/board/score_table.h"
#include "platform/game_services/game_services_state.h"
#include "platform/game_services/leaderboard_screen.h"
#include "platform/game_services/profile.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/leaderboard_server.h"

namespace {

using game_services::ClientConfiguration;
using game_services::GameServicesPlatform;
using game_services::LeaderboardScreen;
using game_services::Social;
using namespace std::chrono_literals;

constexpr const char* kBoard = "corvane.highscore";

// Gives each test an empty scene and helpers that turn the callback-based calls into plain
// results. The helpers step frames while they wait, because the callbacks are delivered during a
// step.
class GameServicesClient : public testing_support::EngineFixture {
  protected:
    GameServicesClient() {
        engine.loadSceneNow(engine.addScene("Screen", [](engine::Scene&) {}));
    }

    // May be called again within a test to move to another server; the instance is replaced first
    // and then activated. The 3 in the retry setting counts all tries, the first included, as the
    // retry test below shows.
    void useServer(const std::string& url) {
        GameServicesPlatform::initializeInstance(ClientConfiguration::Builder()
                                                     .withServer(url)
                                                     .withTimeouts(2000ms, 3000ms)
                                                     .withReportRetries(3, 10ms)
                                                     .build());
        GameServicesPlatform::activate();
    }

    // Steps frames until the callback has run (at most a few seconds of
    // waiting for the network) and checks where and when it ran.
    template <class Call>
    std::optional<bool> answer(Call call) {
        // Stays empty if no callback comes within 800 rounds, about 4 s of sleeping. An empty
        // optional equals neither true nor false, so a lost callback fails both kinds of
        // expectation.
        std::optional<bool> result;
        bool ranOnMain = false;
        const auto main = std::this_thread::get_id();
        call([&](bool ok) {
            result = ok;
            ranOnMain = std::this_thread::get_id() == main;
        });
        // Checked before the first step, so a result found here would mean that the callback ran
        // inside the call.
        EXPECT_FALSE(result) << "a callback ran inside the call";
        for (int i = 0; i < 800 && !result; ++i) {
            step();
            if (!result)
                std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(ranOnMain);
        return result;
    }
    std::optional<bool> signIn() {
        return answer([](auto done) { Social::localUser().authenticate(done); });
    }
    std::optional<bool> report(std::int64_t score) {
        return answer([score](auto done) { Social::reportScore(score, kBoard, done); });
    }

    // Opens the screen on the board and waits until it has loaded.
    LeaderboardScreen& loadedScreen() {
        // The board is chosen before the screen opens, so the loading awaited below is for that
        // board.
        Social::createLeaderboard()->setId(kBoard);
        LeaderboardScreen& screen = LeaderboardScreen::open();
        // Any other text ends the wait, whether the rows arrived or an error is shown. If the
        // limit is reached, the screen is returned still loading and the caller's checks on its
        // texts fail.
        for (int i = 0; i < 800 && screen.statusLine->text == "Loading..."; ++i) {
            step();
            std::this_thread::sleep_for(5ms);
        }
        return screen;
    }
};

TEST_F(GameServicesClient, SignsInReportsAndShowsTheRankFromAServer) {
    testing_support::LeaderboardServer server(testing_support::StoreKind::Sqlite, temp.path());
    server.start();
    // The rival goes straight into the server's store, which gives the player someone to rank
    // behind without a second client.
    server.store().keepBest(kBoard, "Rival", 5000);
    useServer(server.url());
    ASSERT_TRUE(game_services::Profile::setPlayerName("Tester"));

    EXPECT_EQ(signIn(), true);
    EXPECT_TRUE(Social::localUser().authenticated());
    const std::string token = game_services::Profile::token(server.url());
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(report(1200), true);
    // A lower score is accepted as a successful report but does not replace the best, so the
    // screen must still show 1200.
    EXPECT_EQ(report(900), true);

    LeaderboardScreen& screen = loadedScreen();
    EXPECT_EQ(screen.rowNames[0]->text, "1.  Rival");
    EXPECT_EQ(screen.rowNames[1]->text, "2.  Tester");
    EXPECT_EQ(screen.rowScores[1]->text, "1200");
    EXPECT_EQ(screen.rowNames[2]->text, "");
    EXPECT_EQ(screen.ownLine->text, "Tester:  rank 2,  best 1200");
    EXPECT_EQ(screen.statusLine->text, "");
    EXPECT_EQ(screen.whereLine->text, "Online: " + server.url());

    // A new client (another configuration) signs in again with the kept
    // token instead of losing the name.
    GameServicesPlatform::initializeInstance(
        ClientConfiguration::Builder().withServer(server.url()).withQueueCapacity(4).build());
    // The new client starts signed out even though the token is kept in the profile; the token is
    // used when signing in again.
    EXPECT_FALSE(Social::localUser().authenticated());
    EXPECT_EQ(signIn(), true);
    EXPECT_EQ(game_services::Profile::token(server.url()), token);
    for (const auto& line : logs.lines())
        EXPECT_EQ(line.find(token), std::string::npos) << "a token was logged: " << line;
}

TEST_F(GameServicesClient, WithoutAServerEverythingFailsAndTheGameGoesOn) {
    // Nothing listens on a port that was just found free, so connections are refused quickly and
    // no timeout has to run out.
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(testing_support::freeLoopbackPort());
    useServer(closed);
    EXPECT_EQ(signIn(), false);
    EXPECT_EQ(report(100), false);
    LeaderboardScreen& screen = loadedScreen();
    EXPECT_EQ(screen.statusLine->text,
              "Offline: the leaderboard server cannot be reached. Refresh to try again.");
    // A result of 0 from rfind with start position 0 means that the text begins with this phrase.
    EXPECT_EQ(screen.ownLine->text.rfind("Not signed in", 0), 0u);

    // The server goes down after the sign-in.
    testing_support::LeaderboardServer server(testing_support::StoreKind::Sqlite, temp.path());
    server.start();
    useServer(server.url());
    EXPECT_EQ(signIn(), true);
    // The client stays signed in while the server disappears, so this failure comes from the
    // report itself and not from a missing sign-in.
    server.stop();
    EXPECT_EQ(report(100), false);
    EXPECT_TRUE(logs.contains("was not stored"));
}

TEST_F(GameServicesClient, SignsInOverHttpsWithTheCertificateItTrusts) {
    const auto [cert, key] = testing_support::selfSignedCertificate(temp.path().string());
    testing_support::LeaderboardServer server(testing_support::StoreKind::Sqlite, temp.path());
    auto options = testing_support::LeaderboardServer::generousLimits();
    options.certificateFile = cert;
    options.privateKeyFile = key;
    server.start(options);
    ASSERT_EQ(server.url().rfind("https://", 0), 0u);

    useServer(server.url());
    EXPECT_EQ(signIn(), false) << "the certificate is not one the system trusts";
    // The self-signed certificate is passed as its own trust root, which is what lets the same
    // server be accepted on the second attempt.
    GameServicesPlatform::initializeInstance(ClientConfiguration::Builder()
                                                 .withServer(server.url())
                                                 .withTrustedCertificates(cert)
                                                 .build());
    EXPECT_EQ(signIn(), true);
    EXPECT_EQ(report(77), true);
}

// A stand-in server: sign-in answers `signInStatus` (201 with a token, or a
// failure); score reports fail with `failures` answers of `reportStatus`
// before one is stored, each after `delay`. Counts every try.
class FlakyServer {
  public:
    // The answers are fixed at construction. The handlers copy the parameters because they run on
    // the server's threads long after the constructor has returned, and reach the counters through
    // this.
    FlakyServer(int signInStatus, int reportStatus, int failures,
                std::chrono::milliseconds delay = 0ms) {
        http_.Post(
            "/v1/signin", [this, signInStatus](const httplib::Request&, httplib::Response& res) {
                ++signIns;
                res.status = signInStatus;
                res.set_content(
                    nlohmann::json{{"player", "Tester"}, {"token", std::string(64, 'f')}}.dump(),
                    "application/json");
            });
        http_.Post(
            R"(/v1/boards/[^/]+/scores)",
            [this, reportStatus, failures, delay](const httplib::Request&, httplib::Response& res) {
                std::this_thread::sleep_for(delay);
                // The count goes up before the comparison, so with 2 failures the first and second
                // tries fail and the third is stored; with 0 the first one is stored.
                if (++reports <= failures) {
                    res.status = reportStatus;
                    return;
                }
                res.set_content(R"({"best": 1})", "application/json");
            });
        // One request a connection: nothing idles when the server stops.
        http_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so the port is known by the time url() can be
        // called.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~FlakyServer() {
        // Stopping makes the listening call return, and the join must follow, since destroying a
        // thread that is still joinable ends the program.
        http_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Atomic because the server's threads count while the test reads from its own.
    std::atomic<int> signIns{0};
    std::atomic<int> reports{0};

  private:
    httplib::Server http_;
    int port_;
    std::thread thread_;
};

TEST_F(GameServicesClient, ReportsAreRetriedWhenTryingAgainCanHelpAndSignInIsTriedOnce) {
    struct Case {
        int status;
        int failures;
        bool stored;
        int tries;
    };
    // A 503 that clears after two failures is stored on the third try, and a 429 that never clears
    // is given up after three. For 401 and 400 the same request would fail again, so one try is
    // enough.
    for (const Case c : {Case{503, 2, true, 3}, Case{429, 5, false, 3}, Case{401, 5, false, 1},
                         Case{400, 5, false, 1}}) {
        // A new server for each case starts the counters at zero.
        FlakyServer flaky(201, c.status, c.failures);
        useServer(flaky.url());
        ASSERT_EQ(signIn(), true);
        EXPECT_EQ(report(10), c.stored) << c.status;
        EXPECT_EQ(flaky.reports, c.tries) << c.status;
    }
    FlakyServer refusing(503, 503, 0);
    useServer(refusing.url());
    EXPECT_EQ(signIn(), false);
    EXPECT_EQ(refusing.signIns, 1);
}

TEST_F(GameServicesClient, AFullQueueFailsAtOnceInsteadOfGrowing) {
    // The 200 ms answer keeps the first report busy while the others are queued behind a capacity
    // of one.
    FlakyServer slow(201, 200, 0, 200ms);
    GameServicesPlatform::initializeInstance(
        ClientConfiguration::Builder().withServer(slow.url()).withQueueCapacity(1).build());
    GameServicesPlatform::activate();
    ASSERT_EQ(signIn(), true);
    int stored = 0;
    int failed = 0;
    for (int i = 0; i < 3; ++i)
        Social::reportScore(i, kBoard, [&](bool ok) { ++(ok ? stored : failed); });
    for (int i = 0; i < 800 && stored + failed < 3; ++i) {
        step();
        std::this_thread::sleep_for(5ms);
    }
    // Each report must be answered, refused or not. How many are refused depends on whether the
    // worker has already taken the first one from the queue, so the split is checked with lower
    // bounds.
    EXPECT_EQ(stored + failed, 3);
    EXPECT_GE(failed, 1);
    EXPECT_GE(stored, 1);
    EXPECT_TRUE(logs.contains("too many requests are waiting"));
}

TEST_F(GameServicesClient, TheEmbeddedBoardSignsInHereAndKeepsTheBestNextToThePreferences) {
    EXPECT_EQ(report(50), false) << "before the platform is active";
    // Without a server address the platform uses the board embedded in the game.
    GameServicesPlatform::initializeInstance(ClientConfiguration::Builder().build());
    GameServicesPlatform::activate();
    EXPECT_EQ(report(50), false) << "before sign-in";
    ASSERT_TRUE(game_services::Profile::setPlayerName("Local One"));
    EXPECT_EQ(signIn(), true);
    EXPECT_EQ(report(300), true);
    EXPECT_EQ(report(200), true);

    LeaderboardScreen& screen = loadedScreen();
    EXPECT_EQ(screen.whereLine->text, "The leaderboard on this machine");
    EXPECT_EQ(screen.rowNames[0]->text, "1.  Local One");
    EXPECT_EQ(screen.ownLine->text, "Local One:  rank 1,  best 300");

    // Opens the board's file directly, past the client, to prove that the score is on disk and
    // that the later 200 did not replace the 300.
    game_services::Database file(temp / "leaderboard.sqlite",
                                 game_services::Durability::ProcessCrash);
    game_services::ScoreTable table(file);
    EXPECT_EQ(table.standing(kBoard, "Local One"), (game_services::Standing{1, 300}));
}

}  // namespace
