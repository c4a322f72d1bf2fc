#pragma once
// Static multicast events: handlers run in subscription order; unsubscribing
// (or subscribing) while the event is being raised is safe; raising an event
// nobody listens to does nothing.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using SubscriptionToken = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    SubscriptionToken subscribe(Handler handler) {
        SubscriptionToken token = ++lastToken_;
        entries_.push_back({token, std::move(handler)});
        return token;
    }

    // Unknown or already removed tokens are ignored.
    void unsubscribe(SubscriptionToken token) {
        for (auto& entry : entries_) {
            if (entry.token == token)
                entry.token = 0;
        }
        if (raiseDepth_ == 0)
            compact();
    }

    void raise(Args... args) {
        ++raiseDepth_;
        // Handlers added during this raise are not called by it.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].token == 0)
                continue;
            Handler handler = entries_[i].handler;  // survives the entry's removal
            handler(args...);
        }
        if (--raiseDepth_ == 0)
            compact();
    }

    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& entry : entries_)
            n += entry.token != 0;
        return n;
    }
    void clear() {
        for (auto& entry : entries_)
            entry.token = 0;
        if (raiseDepth_ == 0)
            compact();
    }

  private:
    struct Entry {
        SubscriptionToken token;
        Handler handler;
    };
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> entries_;
    SubscriptionToken lastToken_ = 0;
    int raiseDepth_ = 0;
};

}  // namespace engine
