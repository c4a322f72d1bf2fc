/*
 * Collects client settings through chained calls, beginning with a default server address. That
 * address comes from a process-wide value or, failing that, from the saved preferences, and is
 * copied when a builder is constructed, so later changes to the default do not reach existing
 * builders. Server addresses are stored as given; serverUrlValid() is a separate check.
 */
#include "platform/game_services/client_configuration.h"

#include <mutex>
#include <regex>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/prefs.h"
#include "platform/game_services/profile.h"

namespace game_services {

namespace {

std::mutex defaultServerMutex;
std::string defaultServerUrl;

}  // namespace

// Requires http or https, a host and optionally a port of one to five digits. The whole string
// must match, so a path or even a trailing slash is refused.
bool ClientConfiguration::serverUrlValid(const std::string& url) {
    static const std::regex kServer(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?$)");
    return std::regex_match(url, kServer);
}

void ClientConfiguration::setDefaultServer(std::string url) {
    std::lock_guard lock(defaultServerMutex);
    defaultServerUrl = std::move(url);
}

std::string ClientConfiguration::defaultServer() {
    {
        // The lock covers only the test and the copy, and is released before the preferences are
        // read.
        std::lock_guard lock(defaultServerMutex);
        if (!defaultServerUrl.empty())
            return defaultServerUrl;
    }
    // Without an engine the preferences are not consulted and the address stays empty.
    if (!engine::Engine::exists())
        return {};
    return engine::prefs().getString(std::string(kServerSettingKey));
}

ClientConfiguration::Builder::Builder() {
    config_.serverUrl = defaultServer();
}

ClientConfiguration::Builder& ClientConfiguration::Builder::withServer(std::string url) {
    config_.serverUrl = std::move(url);
    return *this;
}

ClientConfiguration::Builder& ClientConfiguration::Builder::withTrustedCertificates(
    std::string pemFile) {
    config_.trustedCertificates = std::move(pemFile);
    return *this;
}

ClientConfiguration::Builder& ClientConfiguration::Builder::withLocalBoard(
    std::filesystem::path path) {
    config_.localBoardPath = std::move(path);
    return *this;
}

ClientConfiguration::Builder& ClientConfiguration::Builder::withTimeouts(
    std::chrono::milliseconds connect, std::chrono::milliseconds request) {
    config_.connectTimeout = connect;
    config_.requestTimeout = request;
    return *this;
}

ClientConfiguration::Builder& ClientConfiguration::Builder::withReportRetries(
    int attempts, std::chrono::milliseconds firstDelay) {
    // The first try counts as an attempt, so 0 or a negative number becomes 1.
    config_.reportAttempts = attempts < 1 ? 1 : attempts;
    config_.firstRetryDelay = firstDelay;
    return *this;
}

ClientConfiguration::Builder& ClientConfiguration::Builder::withQueueCapacity(
    std::size_t capacity) {
    // Raised to at least 1, since a queue of size 0 could accept nothing.
    config_.queueCapacity = capacity < 1 ? 1 : capacity;
    return *this;
}

}  // namespace game_services
