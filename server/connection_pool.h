#pragma once
// Idle store connections shared by the request threads: a thread takes one
// (or makes a new one when none is idle) and gives it back when done.

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace leaderboard_server {

template <class Connection, class Deleter = std::default_delete<Connection>>
class ConnectionPool {
  public:
    using Owned = std::unique_ptr<Connection, Deleter>;

    template <class Make>
    Owned take(Make&& make) {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                Owned connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
        }
        return make();
    }

    void give(Owned connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

  private:
    std::mutex mutex_;
    std::vector<Owned> idle_;
};

}  // namespace leaderboard_server
