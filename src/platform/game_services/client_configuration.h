#pragma once
// How the game-services client works: embedded (this machine only, no
// network) unless a leaderboard server is named, and then its timeouts,
// retries and queue.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace game_services {

struct ClientConfiguration {
    // http://HOST[:PORT] or https://HOST[:PORT]; empty: the embedded board.
    std::string serverUrl;
    // HTTPS: PEM file of the certificates to trust instead of the system's.
    std::string trustedCertificates;
    // The embedded board's file; empty: "leaderboard.sqlite" next to the
    // preference store.
    std::filesystem::path localBoardPath;
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds requestTimeout{4000};
    // Score reports are tried this often, waiting firstRetryDelay, then twice
    // as long each time; sign-in is tried once.
    int reportAttempts = 4;
    std::chrono::milliseconds firstRetryDelay{500};
    // Requests waiting for the network at most; more fail at once.
    std::size_t queueCapacity = 16;

    bool online() const { return !serverUrl.empty(); }
    // http:// or https://, a host name or address, an optional port.
    static bool serverUrlValid(const std::string& url);
    bool operator==(const ClientConfiguration&) const = default;

    // Where the default configuration finds its server: the one set here
    // (the command line's --leaderboard), else the preference
    // "GameServicesServer", else none.
    static void setDefaultServer(std::string url);
    static std::string defaultServer();

    class Builder;
};

class ClientConfiguration::Builder {
  public:
    Builder();
    Builder& withServer(std::string url);
    Builder& withTrustedCertificates(std::string pemFile);
    Builder& withLocalBoard(std::filesystem::path path);
    Builder& withTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds request);
    Builder& withReportRetries(int attempts, std::chrono::milliseconds firstDelay);
    Builder& withQueueCapacity(std::size_t capacity);
    ClientConfiguration build() const { return config_; }

  private:
    ClientConfiguration config_;
};

}  // namespace game_services
