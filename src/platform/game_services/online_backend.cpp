/*
 * Talks JSON over HTTP to a leaderboard server without blocking the game. Each call packs its
 * requests into a function that runs on the worker thread, and submit() posts the result to the
 * main-thread queue, where the caller's callback runs. Every call also supplies a failure result
 * for a request that never gets to run. Reports are retried with growing waits, while sign-in and
 * fetch get one try. The functions use the backend through this, so the destructor has to bring
 * the worker to an end.
 */
#include "platform/game_services/online_backend.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/log.h"
#include "platform/net/http_client.h"

namespace game_services {

namespace {

using nlohmann::json;

// Player names allow spaces, the only character of theirs a path must escape.
std::string pathSegment(const std::string& text) {
    // "Ann Lee" becomes "Ann%20Lee". Other characters pass unchanged, so the text must already
    // keep to the rules for names.
    std::string escaped;
    for (char c : text)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return escaped;
}

bool retryable(int status) {
    // 429 (too many requests) and the server errors from 500 up may pass with time. Another
    // refusal, such as 404, would only repeat.
    return status == 429 || status >= 500;
}

}  // namespace

// The HTTP client, used on the worker thread only (stop() from any thread).
class OnlineBackend::Http {
  public:
    // Does not throw for a bad address: client stays null and problem holds the reason, which
    // post() and get() then return as an answer with status 0.
    explicit Http(const ClientConfiguration& config) {
        if (!ClientConfiguration::serverUrlValid(config.serverUrl)) {
            problem = "not a leaderboard server address (http://HOST[:PORT] or https://...): " +
                      config.serverUrl;
            return;
        }
        net::HttpSettings settings;
        settings.connectTimeout = config.connectTimeout;
        // The limit applies to reading and to writing separately, not to the request as a whole.
        settings.readTimeout = settings.writeTimeout = config.requestTimeout;
        settings.keepAlive = true;
        settings.trustedCertificates = config.trustedCertificates;
        client = net::openHttpClient(config.serverUrl, settings, problem);
    }

    struct Answer {
        int status = 0;  // 0: no answer
        json body;
        std::string problem;
    };

    Answer post(const std::string& path, const json& body, const std::string& token) {
        if (!client)
            return {0, {}, problem};
        net::HttpHeaders headers;
        if (!token.empty())
            headers.emplace_back("Authorization", "Bearer " + token);
        return answer(client->post(path, headers, body.dump(), "application/json"));
    }

    Answer get(const std::string& path) {
        if (!client)
            return {0, {}, problem};
        return answer(client->get(path, nullptr));
    }

    std::unique_ptr<net::HttpClient> client;
    std::string problem;

  private:
    // Brings a response into one form for the callers: status 0 if nothing came back, otherwise a
    // body that is certain to be a JSON object.
    static Answer answer(const net::HttpResponse& response) {
        if (response.status == 0)
            return {0, {}, "no answer: " + response.error};
        // The false turns off parse exceptions, so bad text gives a discarded value. It is
        // replaced by an empty object, on which find() and at() can be used: a 502 with an HTML
        // page ends as {} and "HTTP 502".
        Answer reply{response.status, json::parse(response.body, nullptr, false), {}};
        if (reply.body.is_discarded() || !reply.body.is_object()) {
            reply.body = json::object();
        }
        // The server's own words are added if it sent any: a 404 with {"error": "unknown"} gives
        // "HTTP 404: unknown".
        if (reply.status >= 300) {
            reply.problem = "HTTP " + std::to_string(reply.status);
            if (const auto error = reply.body.find("error");
                error != reply.body.end() && error->is_string()) {
                reply.problem += ": " + error->get<std::string>();
            }
        }
        return reply;
    }
};

// http_ is built from config_ because the parameter has been moved from by then. This needs
// config_ to be declared before http_ in the class.
OnlineBackend::OnlineBackend(ClientConfiguration config,
                             std::shared_ptr<engine::MainThreadQueue> queue)
    : config_(std::move(config)),
      queue_(std::move(queue)),
      http_(std::make_unique<Http>(config_)),
      worker_(config_.queueCapacity) {
    if (!http_->problem.empty())
        engine::log("GameServices: " + http_->problem);
}

OnlineBackend::~OnlineBackend() {
    // The worker is told first, so that a report whose request is then broken off finds pause()
    // refused instead of trying again.
    worker_.stopSoon();
    if (http_->client)
        http_->client->stop();
}

// Runs run on the worker and hands its result to done on the main thread. deliver holds its own
// share of the queue and not this, so posting a result does not depend on the backend's members.
// The job's second function delivers the failure result in place of run's.
template <class Result>
void OnlineBackend::submit(std::function<Result()> run, std::function<void(Result)> done,
                           Result failed) {
    auto deliver = [queue = queue_, done](Result result) {
        queue->post([done, result = std::move(result)] { done(result); });
    };
    engine::WorkerThread::Job job{[run = std::move(run), deliver] { deliver(run()); },
                                  [deliver, failed] { deliver(failed); }};
    if (!worker_.submit(std::move(job))) {
        engine::log("GameServices: too many requests are waiting for the network; one failed");
        // A refused job is answered through the queue as well, so done is not called from inside
        // submit().
        deliver(std::move(failed));
    }
}

void OnlineBackend::signIn(const std::string& player, const std::string& token,
                           std::function<void(SignInResult)> done) {
    auto run = [this, player, token]() -> SignInResult {
        const Http::Answer answer = http_->post("/v1/signin", {{"player", player}}, token);
        // No new token comes with a 200, and the empty one returned here makes GameServicesState
        // keep the token it has.
        if (answer.status == 200)
            return {true, {}, {}};
        if (answer.status == 201) {
            const auto issued = answer.body.find("token");
            if (issued != answer.body.end() && issued->is_string())
                return {true, issued->get<std::string>(), {}};
            // Counts as a failure even though the server accepted the name, since later reports
            // would have no new token to send.
            return {false, {}, "the server issued no token"};
        }
        return {false, {}, answer.problem};
    };
    submit<SignInResult>(run, std::move(done), {false, {}, "the request was not sent"});
}

// The player's name is used only in the log line; the request itself carries the board, the score
// and the token.
void OnlineBackend::report(const std::string& board, const std::string& player,
                           const std::string& token, std::int64_t score,
                           std::function<void(bool)> done) {
    // The reason a report failed, empty once stored.
    auto run = [this, board, token, score]() -> std::string {
        const std::string path = "/v1/boards/" + board + "/scores";
        std::chrono::milliseconds delay = config_.firstRetryDelay;
        // With the default 4 attempts and 500 ms, the waits are 500, 1000 and 2000 ms, 3.5 seconds
        // in all, with none after the last attempt. The first attempt is made whatever
        // reportAttempts says.
        for (int attempt = 1;; ++attempt) {
            const Http::Answer answer = http_->post(path, {{"score", score}}, token);
            if (answer.status == 200)
                return {};
            // Without a client each attempt would give the same status 0, so waiting for another
            // is pointless.
            const bool again = (answer.status == 0 || retryable(answer.status)) &&
                               attempt < config_.reportAttempts && http_->client;
            if (!again)
                return answer.problem;
            // The wait takes place on the worker thread, so requests queued behind this report
            // wait too. A false result means the worker is stopping.
            if (!worker_.pause(delay))
                return "the game is closing";
            delay *= 2;
        }
    };
    // Logged here, on the main thread, like every line of the game.
    auto answered = [player, done = std::move(done)](const std::string& problem) {
        if (!problem.empty())
            engine::log("GameServices: the score of " + player + " was not stored: " + problem);
        done(problem.empty());
    };
    submit<std::string>(run, std::move(answered), "the request was not sent");
}

void OnlineBackend::fetch(const std::string& board, const std::string& player, int count,
                          std::function<void(BoardView)> done) {
    auto run = [this, board, player, count]() -> BoardView {
        BoardView view;
        const std::string base = "/v1/boards/" + board;
        const Http::Answer top = http_->get(base + "/top?count=" + std::to_string(count));
        if (top.status != 200) {
            view.reason = top.problem;
            return view;
        }
        const Http::Answer own = http_->get(base + "/players/" + pathSegment(player));
        // A 404 for the player is no error: view.own stays empty and the screen says "no score
        // yet".
        if (own.status != 200 && own.status != 404) {
            view.reason = own.problem;
            return view;
        }
        // A missing field or one of the wrong type throws here, and both errors derive from
        // json::exception.
        try {
            for (const json& entry : top.body.at("entries")) {
                view.top.push_back({entry.at("rank").get<std::int64_t>(),
                                    entry.at("player").get<std::string>(),
                                    entry.at("score").get<std::int64_t>()});
            }
            if (own.status == 200) {
                view.own = Standing{own.body.at("rank").get<std::int64_t>(),
                                    own.body.at("best").get<std::int64_t>()};
            }
        } catch (const json::exception&) {
            // Drops the entries read before the bad one, so half a list is not shown.
            view.top.clear();
            view.reason = "the server's answer is malformed";
            return view;
        }
        // Set last, so the early returns above all leave the board marked as unreachable.
        view.reachable = true;
        return view;
    };
    submit<BoardView>(run, std::move(done),
                      BoardView{true, false, "the request was not sent", {}, {}});
}

}  // namespace game_services
