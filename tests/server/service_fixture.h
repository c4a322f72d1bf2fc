#pragma once
// A leaderboard service for one test, served from this process on a free
// loopback port, over the SQLite store in a temporary folder or over a
// private redis-server, with an HTTP client to talk to it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/engine_fixture.h"
#include "support/leaderboard_server.h"

namespace server_tests {

inline leaderboard_server::ServiceOptions generousLimits() {
    return testing_support::LeaderboardServer::generousLimits();
}

class ServiceFixture : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override;

    void start(leaderboard_server::ServiceOptions options = generousLimits());
    // A new player's token.
    std::string signIn(const std::string& player);
    httplib::Result report(const std::string& token, const std::string& body,
                           const std::string& board = "hs",
                           const std::string& type = "application/json");
    httplib::Result reportScore(const std::string& token, std::int64_t score) {
        return report(token, nlohmann::json{{"score", score}}.dump());
    }
    nlohmann::json getJson(const std::string& path);

    testing_support::TempDir temp;
    std::unique_ptr<testing_support::LeaderboardServer> server;
    std::unique_ptr<httplib::Client> client;
};

// Both stores, by name.
std::string storeName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace server_tests
