/*
 * Runs a leaderboard service on the store named by the test parameter and wraps the HTTP requests
 * that the tests repeat. SetUp() creates the server without starting it, so each test calls
 * start() with its own options before using the client. The helpers record a failure and return an
 * empty value when a request gets no usable answer.
 */
#include "service_fixture.h"

namespace server_tests {

void ServiceFixture::SetUp() {
    const bool redis = GetParam() == "Redis";
    // A skip in SetUp() also keeps the test body from running, so the server that was not created
    // is never used.
    if (redis && !testing_support::RedisProcess::available())
        GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    server = std::make_unique<testing_support::LeaderboardServer>(
        redis ? testing_support::StoreKind::Redis : testing_support::StoreKind::Sqlite,
        temp.path());
}

void ServiceFixture::start(leaderboard_server::ServiceOptions options) {
    server->start(std::move(options));
    // The port is known only after the server has started. A repeated start() also replaces the
    // client, so that it points at the current port.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_connection_timeout(std::chrono::seconds(5));
    client->set_read_timeout(std::chrono::seconds(5));
}

std::string ServiceFixture::signIn(const std::string& player) {
    const auto res =
        client->Post("/v1/signin", nlohmann::json{{"player", player}}.dump(), "application/json");
    // 201 means a newly created player, so signing in a name that is already taken fails the test
    // here.
    if (!res || res->status != 201) {
        ADD_FAILURE() << "sign-in of " << player << " failed";
        return {};
    }
    return nlohmann::json::parse(res->body).at("token").get<std::string>();
}

httplib::Result ServiceFixture::report(const std::string& token, const std::string& body,
                                       const std::string& board, const std::string& type) {
    httplib::Headers headers;
    // An empty token sends no header at all, which is how tests report without signing in.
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
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // ending the test with a throw.
    return nlohmann::json::parse(res->body, nullptr, false);
}

std::string storeName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace server_tests
