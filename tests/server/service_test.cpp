// The leaderboard service over each store: who may report, what is kept,
// ranks, sign-in names and the rate limits.

#include <gtest/gtest.h>

#include "server/redis_store.h"
#include "service_fixture.h"

namespace server_tests {
namespace {

using nlohmann::json;

class Service : public ServiceFixture {};

TEST_P(Service, RefusesReportsWithoutAValidTokenOrWithAMalformedBody) {
    start();
    const std::string token = signIn("Alice");
    // 64 characters that no sign-in has handed out.
    const std::string forged(64, 'a');
    struct Case {
        const char* what;
        std::string token;
        std::string body;
        std::string board;
        std::string type;
        int status;
    };
    const std::string ok = R"({"score": 10})";
    // Each row breaks one thing: 401 for the token, 415 for the content type, 413 for the size and
    // 400 for the rest. 9007199254740993 is 2^53 + 1, and 18446744073709551615 is 2^64 - 1, which
    // does not fit a signed 64-bit integer. The oversized body is valid JSON with a valid score,
    // so its length is the only reason to refuse it.
    const Case cases[] = {
        {"no token", "", ok, "hs", "application/json", 401},
        {"forged token", forged, ok, "hs", "application/json", 401},
        {"short token", "abc", ok, "hs", "application/json", 401},
        {"not JSON", token, "score=10", "hs", "text/plain", 415},
        {"broken JSON", token, R"({"score": )", "hs", "application/json", 400},
        {"not an object", token, "[10]", "hs", "application/json", 400},
        {"no score", token, R"({"points": 10})", "hs", "application/json", 400},
        {"text score", token, R"({"score": "10"})", "hs", "application/json", 400},
        {"fraction", token, R"({"score": 10.5})", "hs", "application/json", 400},
        {"negative", token, R"({"score": -1})", "hs", "application/json", 400},
        {"above 2^53", token, R"({"score": 9007199254740993})", "hs", "application/json", 400},
        {"huge", token, R"({"score": 18446744073709551615})", "hs", "application/json", 400},
        {"board characters", token, ok, "h%27s", "application/json", 400},
        {"board length", token, ok, std::string(65, 'b'), "application/json", 400},
        {"too large", token, R"({"score": 10, "pad": ")" + std::string(4000, 'x') + "\"}", "hs",
         "application/json", 413},
    };
    for (const Case& c : cases) {
        const auto res = report(c.token, c.body, c.board, c.type);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        EXPECT_TRUE(json::parse(res->body, nullptr, false).contains("error")) << c.what;
    }
    // None of the refused reports may have left an entry behind.
    EXPECT_TRUE(getJson("/v1/boards/hs/top").at("entries").empty());
    // Zero is the lowest score allowed, and it has to be stored as a real result.
    EXPECT_EQ(reportScore(token, 0)->status, 200);
    EXPECT_EQ(getJson("/v1/boards/hs/players/Alice").at("best"), 0);
}

TEST_P(Service, ALowerScoreNeverReplacesAHigherOne) {
    start();
    const std::string token = signIn("Alice");
    // Each pair is the reported score and the best expected after it: 300 after 500 leaves 500,
    // and 501 replaces it. The last value is 2^53, the highest score accepted; up to there a
    // double holds every integer exactly.
    const std::pair<std::int64_t, std::int64_t> reports[] = {
        {500, 500}, {300, 500}, {500, 500},
        {501, 501}, {0, 501},   {9007199254740992, 9007199254740992}};
    for (const auto& [score, best] : reports) {
        const auto res = reportScore(token, score);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        // The answer gives the best score kept, which after a lower report is not the one just
        // sent.
        EXPECT_EQ(json::parse(res->body).at("best"), best) << "after " << score;
    }
    EXPECT_EQ(getJson("/v1/boards/hs/players/Alice"),
              (json{{"player", "Alice"}, {"rank", 1}, {"best", 9007199254740992}}));
    // Boards are apart.
    EXPECT_EQ(getJson("/v1/boards/other/players/Alice").at("error").is_string(), true);
}

TEST_P(Service, TiedPlayersShareARankAndTheNextRankSkips) {
    start();
    // A rank is one more than the number of players with a higher score: Anna has three above her
    // and is 4th, as Bea and Cleo share rank 2 and nobody is 3rd.
    const std::pair<const char*, std::int64_t> scores[] = {
        {"Anna", 300}, {"Bea", 500}, {"Cleo", 500}, {"Dina", 100}, {"Eve", 700}};
    for (const auto& [player, score] : scores)
        ASSERT_EQ(reportScore(signIn(player), score)->status, 200);

    // Four entries are requested for five players, so Dina drops out of the list but still has
    // rank 5 when asked for by name.
    const json top = getJson("/v1/boards/hs/top?count=4").at("entries");
    // Cleo stands before Bea although Bea reported first. The order among ties is part of the
    // expected result for both stores.
    const json expected = json::array({
        {{"rank", 1}, {"player", "Eve"}, {"score", 700}},
        {{"rank", 2}, {"player", "Cleo"}, {"score", 500}},
        {{"rank", 2}, {"player", "Bea"}, {"score", 500}},
        {{"rank", 4}, {"player", "Anna"}, {"score", 300}},
    });
    EXPECT_EQ(top, expected);
    EXPECT_EQ(getJson("/v1/boards/hs/players/Bea").at("rank"), 2);
    EXPECT_EQ(getJson("/v1/boards/hs/players/Dina").at("rank"), 5);
    EXPECT_EQ(client->Get("/v1/boards/hs/players/Nobody")->status, 404);
    // Numbers out of range, text, and a number followed by other characters are refused rather
    // than corrected.
    for (const char* count : {"0", "101", "x", "5x"})
        EXPECT_EQ(client->Get(std::string("/v1/boards/hs/top?count=") + count)->status, 400);
}

TEST_P(Service, SignInGivesEachNameToOnePlayer) {
    start();
    const std::string token = signIn("Alice");
    // signIn() reports anything but 201 as a failure, so this helper returns the bare status
    // instead.
    auto signInAs = [&](const json& body, const std::string& bearer) {
        httplib::Headers headers;
        if (!bearer.empty())
            headers.emplace("Authorization", "Bearer " + bearer);
        return client->Post("/v1/signin", headers, body.dump(), "application/json")->status;
    };
    // A taken name is refused without a token and with an unknown one, while its owner's token
    // signs in again with 200.
    EXPECT_EQ(signInAs({{"player", "Alice"}}, ""), 409);
    EXPECT_EQ(signInAs({{"player", "Alice"}}, std::string(64, '0')), 409);
    EXPECT_EQ(signInAs({{"player", "Alice"}}, token), 200);
    // Alice's token is not Bob's.
    EXPECT_EQ(signInAs({{"player", "Bob"}}, token), 201);
    // In turn: too short, too long, a leading space, slashes, a letter outside ASCII, a number
    // instead of text, and no player field.
    for (const json& bad :
         {json{{"player", "ab"}}, json{{"player", std::string(21, 'a')}}, json{{"player", " Lead"}},
          json{{"player", "a/b/c"}}, json{{"player", "\xc3\xa9mile"}}, json{{"player", 12}},
          json{{"name", "Carl"}}}) {
        EXPECT_EQ(signInAs(bad, ""), 400) << bad.dump();
    }
    EXPECT_EQ(getJson("/health"), (json{{"status", "ok"}}));
}

TEST_P(Service, AFloodFromOnePlayerOrOneAddressIsLimited) {
    leaderboard_server::ServiceOptions options = generousLimits();
    // A clock that never moves: no bucket refills during the test.
    const auto frozen = leaderboard_server::RateLimiter::Clock::now();
    options.now = [frozen] { return frozen; };
    options.playerRate = 1.0;
    // Three reports fit into the burst. The rate of 1 never adds to it, since the clock stands
    // still.
    options.playerBurst = 3.0;
    start(options);
    const std::string flooder = signIn("Flooder");
    const std::string other = signIn("Calm");
    std::vector<int> statuses;
    // The scores rise from 100 to 107, so a refused report that was stored all the same would
    // raise the best above 102.
    for (int i = 0; i < 8; ++i)
        statuses.push_back(reportScore(flooder, 100 + i)->status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429, 429, 429, 429}));
    // The limit is counted per player: the flood has used up nothing of this one's share.
    EXPECT_EQ(reportScore(other, 50)->status, 200);
    EXPECT_EQ(getJson("/v1/boards/hs/players/Flooder").at("best"), 102);

    // start() takes its options by value, so the same object can be changed and used again for a
    // second run.
    options.addressBurst = 4.0;
    start(options);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(client->Get("/v1/boards/hs/top")->status, 200);
    // The four requests before it used up the address's burst. The health check still answers
    // afterwards, so it is outside this limit.
    EXPECT_EQ(client->Get("/v1/boards/hs/top")->status, 429);
    EXPECT_EQ(client->Get("/health")->status, 200);
}

// Not run per store, because sharing between servers is tested with Redis alone.
TEST(SharedRedis, ServersInFrontOfOneRedisServeTheSamePlayersAndBoards) {
    if (!testing_support::RedisProcess::available())
        GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    testing_support::TempDir temp;
    testing_support::LeaderboardServer first(testing_support::StoreKind::Redis, temp.path());
    first.start();
    leaderboard_server::RedisStore store("127.0.0.1", first.redisPort());
    // A second service on its own connection to the Redis that the first one uses.
    leaderboard_server::LeaderboardService second(store, generousLimits());
    // Binding comes before the thread starts, so the port is known here and the client can connect
    // to it.
    const int secondPort = second.bind();
    std::thread serving([&second] { second.run(); });

    httplib::Client one("127.0.0.1", first.port());
    httplib::Client two("127.0.0.1", secondPort);
    const auto signedIn =
        one.Post("/v1/signin", json{{"player", "Alice"}}.dump(), "application/json");
    const std::string token = json::parse(signedIn->body).at("token");
    // The token was issued by the first server and is presented to the second, which can know it
    // only through the shared store.
    const auto reported = two.Post("/v1/boards/hs/scores", {{"Authorization", "Bearer " + token}},
                                   json{{"score", 640}}.dump(), "application/json");
    // EXPECT lets the test go on to stop() and join(). Leaving early would destroy a thread that
    // is still joinable, which ends the whole program.
    EXPECT_EQ(reported->status, 200);
    EXPECT_EQ(json::parse(one.Get("/v1/boards/hs/players/Alice")->body).at("best"), 640);
    EXPECT_EQ(two.Post("/v1/signin", json{{"player", "Alice"}}.dump(), "application/json")->status,
              409);
    // stop() makes run() return; without it join() would wait forever.
    second.stop();
    serving.join();
}

// Runs each TEST_P above once per store. SetUp() compares the parameter with "Redis", and
// storeName() puts it into the test's name.
INSTANTIATE_TEST_SUITE_P(Stores, Service, ::testing::Values("SQLite", "Redis"), storeName);

}  // namespace
}  // namespace server_tests
