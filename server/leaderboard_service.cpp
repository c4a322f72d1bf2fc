/*
 * Answers leaderboard requests over HTTP or HTTPS by checking each one and passing it to a score
 * store. The constructor sets up the server and its routes, bind() opens the port, and run() then
 * serves until another thread calls stop(), so the calls must come in that order. A request meets
 * the per-address limit first; its route's handler then checks the input, looks up the hash of the
 * token where one is needed, calls the store and replies in JSON. Exceptions from the store end in
 * one handler that answers 503. Request threads share the store and both rate limiters.
 */
#include "server/leaderboard_service.h"

#include <httplib.h>

#include <sys/socket.h>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/game_services/board/input_rules.h"
#include "server/tokens.h"

namespace leaderboard_server {

namespace {

using game_services::validBoardId;
using game_services::validPlayerName;
using game_services::validScore;
using nlohmann::json;

// In bytes. The library refuses a larger body with 413 before a route sees it, and the error
// handler below adds the text.
constexpr std::size_t kMaxBody = 1024;
// The refusal text of the top route spells this limit out as "1 to 100", so change both together.
constexpr int kMaxTopCount = 100;
constexpr int kBacklog = 1024;

// dump() throws on a string that is not valid UTF-8, so text placed in a body has to be valid
// UTF-8.
void reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason) {
    reply(res, status, {{"error", reason}});
}

// On false the refusal is already in `res`, so the caller just returns. The type is matched as a
// prefix, which lets "application/json; charset=utf-8" through; a missing header reads as empty
// and gets 415.
bool jsonBody(const httplib::Request& req, httplib::Response& res, json& body) {
    const std::string type = req.get_header_value("Content-Type");
    if (type.rfind("application/json", 0) != 0) {
        refuse(res, 415, "the body must be application/json");
        return false;
    }
    // The last argument turns parse exceptions off: bad text gives a discarded value and a 400
    // here, where an exception would end as a 503. An array such as [1] parses but is refused too,
    // because the handlers look fields up by name.
    body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        refuse(res, 400, "the body is not a JSON object");
        return false;
    }
    return true;
}

// The token of "Authorization: Bearer TOKEN", when well formed.
std::optional<std::string> bearerToken(const httplib::Request& req) {
    static constexpr std::string_view kScheme = "Bearer ";
    const std::string header = req.get_header_value("Authorization");
    // The scheme is 7 characters long with its space, so a header of just "Bearer " stops here and
    // substr() below has at least one character to take.
    if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0)
        return std::nullopt;
    std::string token = header.substr(kScheme.size());
    if (!wellFormedToken(token))
        return std::nullopt;
    return token;
}

// An absent count means 10; nullopt means the count was given but is unusable.
std::optional<int> topCount(const httplib::Request& req) {
    if (!req.has_param("count"))
        return 10;
    const std::string text = req.get_param_value("count");
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "10x". Empty text and a number too big for an int set the error; 0 and 101 parse but fall
    // outside the range.
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > kMaxTopCount) {
        return std::nullopt;
    }
    return count;
}

}  // namespace

// The limiters read options_, not the parameter, which has been moved from by then. This relies on
// options_ being declared before them in the class. Throws std::runtime_error when the certificate
// or key does not load.
LeaderboardService::LeaderboardService(ScoreStore& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      perAddress_(options_.addressRate, options_.addressBurst, options_.now),
      perPlayer_(options_.playerRate, options_.playerBurst, options_.now) {
    // One file name is enough to choose HTTPS, so a certificate without its key fails at start-up
    // instead of quietly serving plain HTTP.
    const bool secure = !options_.certificateFile.empty() || !options_.privateKeyFile.empty();
    if (secure) {
        auto server = std::make_unique<httplib::SSLServer>(options_.certificateFile.c_str(),
                                                           options_.privateKeyFile.c_str());
        if (!server->is_valid())
            throw std::runtime_error("cannot load the certificate " + options_.certificateFile +
                                     " with the key " + options_.privateKeyFile);
        http_ = std::move(server);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    // hardware_concurrency() may return 0 when the count is unknown; the floor covers that too. 4
    // cores give 8 threads, 16 give 16.
    const int threads = options_.threads > 0
                            ? options_.threads
                            : std::max(8, static_cast<int>(std::thread::hardware_concurrency()));
    // The library deletes the queue it gets from this function, hence the plain new. The count is
    // captured by value because the function runs after the constructor has returned.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(kMaxBody);
    // Small answers: without it, delayed acknowledgements stall keep-alive.
    http_->set_tcp_nodelay(true);
    http_->set_keep_alive_max_count(10000);
    // An idle connection holds a request thread, and a stop waits for it.
    http_->set_keep_alive_timeout(1);
    // Setting a callback replaces the library's own socket options, so they are applied by hand.
    // The descriptor is kept because bind() needs it to listen again with a longer backlog.
    http_->set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        listening_ = socket;
    });
    // A client that stalls in mid-request gives its thread back after 5 seconds.
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    addRoutes();
}

// Defined here because the header only declares httplib::Server, and deleting it needs the full
// type.
LeaderboardService::~LeaderboardService() = default;

bool LeaderboardService::tls() const {
    return dynamic_cast<httplib::SSLServer*>(http_.get()) != nullptr;
}

// The two library calls report failure differently, one with a negative port and the other with
// false; both become -1 here. With port 0 the result is the port the system picked.
int LeaderboardService::bind() {
    int port = options_.port;
    if (port == 0) {
        port = http_->bind_to_any_port(options_.host);
    } else if (!http_->bind_to_port(options_.host, port)) {
        port = -1;
    }
    if (port < 0) {
        throw std::runtime_error("cannot listen on " + options_.host + ":" +
                                 std::to_string(options_.port));
    }
    // The library listens with a backlog of 5: clients connecting at once
    // beyond that would wait a second for their connection to be retried.
    ::listen(listening_, kBacklog);
    return port;
}

// Blocks the calling thread until the server stops.
void LeaderboardService::run() {
    http_->listen_after_bind();
}

void LeaderboardService::stop() {
    http_->stop();
}

// The handlers capture `this`. They are held by http_, which the service owns, and the service
// cannot be copied, so the pointer stays good while they can run.
void LeaderboardService::addRoutes() {
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Health checks spend nothing from the address's bucket, so they are still answered when
        // that address is over its limit.
        if (req.path != "/health" && !perAddress_.allow(req.remote_addr)) {
            refuse(res, 429, "too many requests from this address");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A StoreError thrown in a handler arrives here: the details go to the log and the client sees
    // only a general 503.
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
            // Store messages name files and hosts, never tokens.
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                std::cerr << "corvane-leaderboard: " << e.what() << std::endl;
            }
            refuse(res, 503, "the leaderboard store is unavailable");
        });
    // Runs for error statuses, including those set by refuse(). Those have a body already and are
    // left alone; only the library's own errors, such as an unknown path, are filled in.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            refuse(res, res.status,
                   res.status == 413 ? "the request is too large" : "no such resource");
        }
    });

    http_->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        if (store_.healthy())
            reply(res, 200, {{"status", "ok"}});
        else
            refuse(res, 503, "the leaderboard store is unavailable");
    });

    // A name with its own token gets 200, an unused name gets 201 with a new token, and a taken
    // name with no token or another one gets 409.
    http_->Post("/v1/signin", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!jsonBody(req, res, body))
            return;
        const auto player = body.find("player");
        if (player == body.end() || !player->is_string() ||
            !validPlayerName(player->get_ref<const std::string&>())) {
            refuse(res, 400, "\"player\" must be 3 to 20 letters, digits, spaces, _ - or .");
            return;
        }
        // Refers into `body`, which must stay unchanged while the name is in use.
        const std::string& name = player->get_ref<const std::string&>();
        if (const auto token = bearerToken(req)) {
            // An unknown token gives an empty optional, which equals no name, so the request goes
            // on as a new registration.
            if (store_.playerOfToken(tokenHash(*token)) == name) {
                reply(res, 200, {{"player", name}});
                return;
            }
        }
        const std::string token = newToken();
        // The store alone decides who gets a name; nothing is checked beforehand, so two sign-ins
        // at once cannot both pass an earlier test. It receives only the hash, and the 201 reply
        // is the one place the token itself is sent.
        if (!store_.createPlayer(name, tokenHash(token))) {
            refuse(res, 409, "that name belongs to another player");
            return;
        }
        reply(res, 201, {{"player", name}, {"token", token}});
    });

    http_->Post(R"(/v1/boards/([^/]+)/scores)", [this](const httplib::Request& req,
                                                       httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!validBoardId(board)) {
            refuse(res, 400, "no such board name");
            return;
        }
        const auto token = bearerToken(req);
        const auto player = token ? store_.playerOfToken(tokenHash(*token)) : std::nullopt;
        if (!player) {
            refuse(res, 401, "sign in first");
            return;
        }
        // Counted by player name and before the body is read, so a malformed report uses up an
        // allowance too.
        if (!perPlayer_.allow(*player)) {
            refuse(res, 429, "too many reports from this player");
            return;
        }
        json body;
        if (!jsonBody(req, res, body))
            return;
        const auto score = body.find("score");
        // Values are compared as unsigned first, because one above the signed range, such as 2^64
        // - 1, would turn into -1 when read as int64. Negative numbers skip that test and are left
        // to validScore. 5.0 is refused, since JSON parsing makes it a float.
        if (score == body.end() || !score->is_number_integer() ||
            (score->is_number_unsigned() &&
             score->get<std::uint64_t>() > static_cast<std::uint64_t>(game_services::kMaxScore)) ||
            !validScore(score->get<std::int64_t>())) {
            refuse(res, 400, "\"score\" must be a whole number from 0 to 2^53");
            return;
        }
        // The answer may be higher than the report: 500 sent after 900 returns 900.
        reply(res, 200, {{"best", store_.keepBest(board, *player, score->get<std::int64_t>())}});
    });

    http_->Get(
        R"(/v1/boards/([^/]+)/top)", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string board = req.matches[1];
            const auto count = topCount(req);
            if (!validBoardId(board) || !count) {
                refuse(res, 400, "a board name and a count from 1 to 100");
                return;
            }
            // Made an array explicitly, so a listing without entries is sent as [] and not null.
            json entries = json::array();
            for (const auto& entry : store_.top(board, *count))
                entries.push_back(
                    {{"rank", entry.rank}, {"player", entry.player}, {"score", entry.score}});
            reply(res, 200, {{"entries", std::move(entries)}});
        });

    http_->Get(R"(/v1/boards/([^/]+)/players/([^/]+))", [this](const httplib::Request& req,
                                                               httplib::Response& res) {
        // matches[0] is the whole path; the captured segments start at 1.
        const std::string board = req.matches[1];
        const std::string player = req.matches[2];
        if (!validBoardId(board) || !validPlayerName(player)) {
            refuse(res, 400, "a board name and a player name");
            return;
        }
        const auto standing = store_.standing(board, player);
        if (!standing) {
            refuse(res, 404, "no score from that player on that board");
            return;
        }
        reply(res, 200, {{"player", player}, {"rank", standing->rank}, {"best", standing->best}});
    });
}

}  // namespace leaderboard_server
