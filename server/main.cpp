// corvane-leaderboard: the game's online leaderboard over HTTP/JSON.
// SQLite by default; --redis HOST:PORT for several server processes in front
// of one Redis. Listens on the loopback address unless told otherwise; HTTPS
// with --cert and --key. SIGTERM or SIGINT: answers the requests in progress
// and stores every acknowledged report before it exits.

#include <pthread.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "server/leaderboard_service.h"
#include "server/redis_store.h"
#include "server/sqlite_store.h"

namespace {

struct Address {
    std::string host;
    int port = 0;
};

// Splits at the last colon, so "::1:8470" gives host "::1" and port 8470. An empty host is
// refused. Failures throw CLI::ValidationError, which main() turns into exit code 2.
Address parseAddress(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw CLI::ValidationError("expected HOST:PORT, got " + text);
    Address address{text.substr(0, colon), 0};
    try {
        std::size_t used = 0;
        address.port = std::stoi(text.substr(colon + 1), &used);
        // stoi stops quietly at the first non-digit, so the count of characters used must equal
        // the length of the port part: "80x" uses 2 of 3 and fails. The exception thrown here and
        // those of stoi are all std::logic_error, so one catch gives them the same message.
        if (used != text.size() - colon - 1 || address.port < 0 || address.port > 65535)
            throw std::out_of_range("port");
    } catch (const std::logic_error&) {
        throw CLI::ValidationError("expected a port from 0 to 65535 in " + text);
    }
    return address;
}

// A Redis address takes precedence, and the database file is then not opened. A store that cannot
// be opened throws StoreError.
std::unique_ptr<leaderboard_server::ScoreStore> openStore(const std::string& redis,
                                                          const std::string& database) {
    if (!redis.empty()) {
        const Address address = parseAddress(redis);
        return std::make_unique<leaderboard_server::RedisStore>(address.host, address.port);
    }
    return std::make_unique<leaderboard_server::SqliteStore>(database);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"corvane-leaderboard, the leaderboard server of Corvane"};
    std::string listen = "127.0.0.1:8470";
    std::string database = "corvane-leaderboard.sqlite";
    std::string redis;
    // The options below write straight into these fields, so the defaults shown in the help are
    // those of ServiceOptions.
    leaderboard_server::ServiceOptions options;
    cli.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free port)")
        ->capture_default_str();
    cli.add_option("--db", database, "The SQLite store's file")->capture_default_str();
    cli.add_option("--redis", redis, "HOST:PORT of a Redis server to keep the scores in instead");
    cli.add_option("--cert", options.certificateFile, "HTTPS: certificate chain (PEM)");
    cli.add_option("--key", options.privateKeyFile, "HTTPS: private key (PEM)");
    cli.add_option("--address-rate", options.addressRate,
                   "Requests per second from one address (0: no limit)")
        ->capture_default_str();
    cli.add_option("--address-burst", options.addressBurst, "Requests at once from one address")
        ->capture_default_str();
    cli.add_option("--player-rate", options.playerRate,
                   "Score reports per second from one player (0: no limit)")
        ->capture_default_str();
    cli.add_option("--player-burst", options.playerBurst, "Score reports at once from one player")
        ->capture_default_str();
    cli.add_option("--threads", options.threads, "Request threads (0: one per core, at least 8)")
        ->check(CLI::NonNegativeNumber);
    // Returns from main() with the library's exit code after --help or a bad option.
    CLI11_PARSE(cli, argc, argv);

    // Signals are taken by one thread only, so no request thread is
    // interrupted by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Not a request from outside: main() sends it to the stopper thread to end its wait.
    sigaddset(&stopSignals, SIGUSR1);
    // Must come before any thread starts, since new threads inherit the mask. The store and the
    // server both start threads below, and sigwait needs these signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const Address address = parseAddress(listen);
        options.host = address.host;
        options.port = address.port;
        // Declared before the service, which keeps a reference to it, so it is destroyed after the
        // service.
        auto store = openStore(redis, database);
        leaderboard_server::LeaderboardService service(*store, options);
        // Differs from options.port when that is 0, so this is the port to print.
        const int port = service.bind();
        // Started only once the port is bound, so a failed bind leaves no thread waiting for a
        // signal.
        std::thread stopper([&service, &stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            service.stop();
        });
        std::cout << "corvane-leaderboard: listening on " << (service.tls() ? "https" : "http")
                  << "://" << options.host << ":" << port << " with " << store->describe()
                  << std::endl;
        // Blocks here until the stopper calls stop() or the server ends by itself.
        service.run();
        // Wakes the stopper when the server ended for another reason.
        pthread_kill(stopper.native_handle(), SIGUSR1);
        // The thread refers to `service` and `stopSignals`, so it has to finish before they go out
        // of scope; destroying an unjoined thread would also end the process.
        stopper.join();
        std::cout << "corvane-leaderboard: stopped" << std::endl;
    } catch (const CLI::ValidationError& e) {
        // Covers a malformed --listen or --redis address. This catch has to precede the general
        // one, which would take the exception and return 1.
        std::cerr << "corvane-leaderboard: " << e.what() << std::endl;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "corvane-leaderboard: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
