#include "service_fixture.h"

#include "server/redis_store.h"
#include "server/sqlite_store.h"

namespace server_tests {

leaderboard_server::ServiceOptions generousLimits() {
    leaderboard_server::ServiceOptions options;
    options.port = 0;
    options.addressRate = 100000.0;
    options.addressBurst = 100000.0;
    options.playerRate = 100000.0;
    options.playerBurst = 100000.0;
    options.threads = 4;
    return options;
}

void ServiceFixture::SetUp() {
    if (GetParam() == "Redis") {
        if (!testing_support::RedisProcess::available())
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
        redis = std::make_unique<testing_support::RedisProcess>();
        store = std::make_unique<leaderboard_server::RedisStore>("127.0.0.1", redis->port());
    } else {
        store = std::make_unique<leaderboard_server::SqliteStore>(temp / "board.sqlite");
    }
}

void ServiceFixture::start(leaderboard_server::ServiceOptions options) {
    service = std::make_unique<leaderboard_server::LeaderboardService>(*store, std::move(options));
    const int port = service->bind();
    serving = std::thread([this] { service->run(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(std::chrono::seconds(5));
    client->set_read_timeout(std::chrono::seconds(5));
}

void ServiceFixture::TearDown() {
    if (service) {
        service->stop();
        serving.join();
    }
}

std::string ServiceFixture::signIn(const std::string& player) {
    const auto res =
        client->Post("/v1/signin", nlohmann::json{{"player", player}}.dump(), "application/json");
    if (!res || res->status != 201) {
        ADD_FAILURE() << "sign-in of " << player << " failed";
        return {};
    }
    return nlohmann::json::parse(res->body).at("token").get<std::string>();
}

httplib::Result ServiceFixture::report(const std::string& token, const std::string& body,
                                       const std::string& board, const std::string& type) {
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return client->Post("/v1/boards/" + board + "/scores", headers, body, type);
}

nlohmann::json ServiceFixture::getJson(const std::string& path) {
    const auto res = client->Get(path);
    if (!res) {
        ADD_FAILURE() << "no answer to " << path;
        return {};
    }
    return nlohmann::json::parse(res->body, nullptr, false);
}

std::string storeName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace server_tests
