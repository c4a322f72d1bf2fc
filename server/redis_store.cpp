/*
 * Keeps players, tokens and scores in Redis. Each data operation borrows a connection through a
 * Lease, sends its commands, and hands the connection back when the call ends. A board is a sorted
 * set of players by score. A token key leads from a token's hash to a player and a player key
 * leads back to the hash; a token counts only while the two agree. Failures surface as StoreError,
 * which healthy() turns into false.
 */
#include "server/redis_store.h"

#include <hiredis/hiredis.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <utility>

namespace leaderboard_server {

namespace {

// Freeing a reply frees its nested elements and text too, so whatever is needed later must be
// copied out first.
struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::int64_t scoreFromText(const char* text, std::size_t length) {
    // Scores are integers below 2^53, kept exactly by Redis's doubles.
    double value = 0.0;
    // Parsed as a double because the text may carry an exponent, such as 1e+15, where an integer
    // parse would stop early.
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error != std::errc() || end != text + length)
        throw StoreError("Redis returned a score that is not a number");
    return static_cast<std::int64_t>(std::llround(value));
}

}  // namespace

void RedisStore::ContextDeleter::operator()(redisContext* context) const {
    redisFree(context);
}

// A connection borrowed for one call; a connection that failed is dropped.
class RedisStore::Lease {
  public:
    // If connect() throws, the Lease was never built and its destructor does not run, so there is
    // nothing to give back.
    explicit Lease(RedisStore& store)
        : store_(store), context_(store.idle_.take([&store] { return store.connect(); })) {}
    ~Lease() {
        // hiredis cannot reuse a context once err is set. Such a context stays in context_, whose
        // deleter closes it.
        if (context_->err == 0)
            store_.idle_.give(std::move(context_));
    }

    // Sends the commands in one pipeline and returns their replies in order.
    std::vector<Reply> pipeline(const std::vector<std::vector<std::string>>& commands) {
        for (const auto& args : commands) {
            // Arguments go out with explicit lengths, so a player name with spaces stays one
            // argument and needs no quoting.
            std::vector<const char*> argv;
            std::vector<std::size_t> lengths;
            for (const auto& arg : args) {
                argv.push_back(arg.data());
                lengths.push_back(arg.size());
            }
            // This only adds to the output buffer. The first redisGetReply below sends everything,
            // so several commands cost one round trip.
            if (redisAppendCommandArgv(context_.get(), static_cast<int>(argv.size()), argv.data(),
                                       lengths.data()) != REDIS_OK) {
                fail();
            }
        }
        std::vector<Reply> replies;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            void* raw = nullptr;
            if (redisGetReply(context_.get(), &raw) != REDIS_OK || !raw)
                fail();
            // Owned before its type is checked, so the throw below cannot leak it.
            Reply reply(static_cast<redisReply*>(raw));
            if (reply->type == REDIS_REPLY_ERROR)
                throw StoreError("Redis: " + std::string(reply->str, reply->len));
            replies.push_back(std::move(reply));
        }
        return replies;
    }
    Reply run(std::vector<std::string> command) {
        return std::move(pipeline({std::move(command)})[0]);
    }

  private:
    // Reads the context's error text, which may be empty; "no reply" stands in for it then.
    [[noreturn]] void fail() {
        throw StoreError("Redis at " + store_.host_ + ":" + std::to_string(store_.port_) + ": " +
                         (context_->errstr[0] ? context_->errstr : "no reply"));
    }

    RedisStore& store_;
    Context context_;
};

// healthy() opens a first connection and sends a PING. It reports only false, so the message here
// names the address but not the cause.
RedisStore::RedisStore(std::string host, int port, std::string keyPrefix)
    : host_(std::move(host)), port_(port), prefix_(std::move(keyPrefix)) {
    if (!healthy())
        throw StoreError("Redis at " + host_ + ":" + std::to_string(port_) + " does not answer");
}

RedisStore::~RedisStore() = default;

// The same 2 seconds limit the connecting and, through redisSetTimeout, each later read or write.
// A null context means hiredis ran out of memory, so there is no errstr to read.
RedisStore::Context RedisStore::connect() const {
    const timeval timeout{2, 0};
    Context context(redisConnectWithTimeout(host_.c_str(), port_, timeout));
    if (!context || context->err) {
        throw StoreError("Redis at " + host_ + ":" + std::to_string(port_) + ": " +
                         (context ? context->errstr : "no memory"));
    }
    redisSetTimeout(context.get(), timeout);
    return context;
}

bool RedisStore::createPlayer(const std::string& player, const std::string& tokenHash) {
    Lease redis(*this);
    // The token key is written first: a player key never exists without it.
    const auto replies = redis.pipeline({{"SET", prefix_ + "token:" + tokenHash, player, "NX"},
                                         {"SET", prefix_ + "player:" + player, tokenHash, "NX"}});
    // SET with NX answers with a status when it wrote and with nil when the key existed. Of two
    // sign-ins for one name, only one gets the status on the player key; the other removes the
    // token key it had just written.
    const bool created = replies[1]->type == REDIS_REPLY_STATUS;
    if (!created)
        redis.run({"DEL", prefix_ + "token:" + tokenHash});
    return created;
}

std::optional<std::string> RedisStore::playerOfToken(const std::string& tokenHash) {
    Lease redis(*this);
    const Reply reply = redis.run({"GET", prefix_ + "token:" + tokenHash});
    if (reply->type != REDIS_REPLY_STRING)
        return std::nullopt;
    std::string player(reply->str, reply->len);
    // A token left behind by a sign-in that lost the name to another one.
    const Reply owner = redis.run({"GET", prefix_ + "player:" + player});
    // If the token key for hash A names a player whose own key holds hash B, A is refused.
    if (owner->type != REDIS_REPLY_STRING || std::string(owner->str, owner->len) != tokenHash)
        return std::nullopt;
    return player;
}

std::int64_t RedisStore::keepBest(const std::string& board, const std::string& player,
                                  std::int64_t score) {
    Lease redis(*this);
    const std::string key = boardKey(board);
    // ZADD with GT adds a missing player but never lowers a score: 500 after 900 leaves 900.
    // Another process may raise the score between the two commands, and ZSCORE then returns that
    // higher value, still the best stored.
    const auto replies = redis.pipeline(
        {{"ZADD", key, "GT", std::to_string(score), player}, {"ZSCORE", key, player}});
    const redisReply& best = *replies[1];
    if (best.type != REDIS_REPLY_STRING)
        throw StoreError("Redis lost the score it was just given");
    return scoreFromText(best.str, best.len);
}

std::vector<BoardEntry> RedisStore::top(const std::string& board, int count) {
    Lease redis(*this);
    // The end index is inclusive, hence count - 1: a count of 10 asks for 0 to 9.
    const Reply reply =
        redis.run({"ZREVRANGE", boardKey(board), "0", std::to_string(count - 1), "WITHSCORES"});
    std::vector<std::pair<std::string, std::int64_t>> listing;
    // WITHSCORES lists member and score in turn, so 3 players come as 6 elements. An empty board
    // has none and yields an empty list.
    for (std::size_t i = 0; i + 1 < reply->elements; i += 2) {
        const redisReply& member = *reply->element[i];
        const redisReply& score = *reply->element[i + 1];
        listing.emplace_back(std::string(member.str, member.len),
                             scoreFromText(score.str, score.len));
    }
    return game_services::rankFromTop(std::move(listing));
}

std::optional<Standing> RedisStore::standing(const std::string& board, const std::string& player) {
    Lease redis(*this);
    const std::string key = boardKey(board);
    const Reply score = redis.run({"ZSCORE", key, player});
    if (score->type != REDIS_REPLY_STRING)
        return std::nullopt;
    const std::int64_t best = scoreFromText(score->str, score->len);
    // Tied players share a rank: count only those strictly above.
    const Reply above = redis.run({"ZCOUNT", key, "(" + std::to_string(best), "+inf"});
    // With scores 900, 700 and 700, one score lies above 700, so both tied players get rank 2.
    return Standing{above->integer + 1, best};
}

// Connection failures arrive as StoreError from the Lease or the pipeline and mean false here.
bool RedisStore::healthy() {
    try {
        Lease redis(*this);
        const Reply pong = redis.run({"PING"});
        return pong->type == REDIS_REPLY_STATUS;
    } catch (const StoreError&) {
        return false;
    }
}

std::string RedisStore::describe() const {
    return "Redis " + host_ + ":" + std::to_string(port_);
}

}  // namespace leaderboard_server
