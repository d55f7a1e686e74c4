#pragma once
// Multicast events: handlers run in subscription order; a subscription made while the
// event is raised takes effect from the next raising; unsubscription is by token.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++lastToken_;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }
    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    bool Unsubscribe(EventToken token) {
        for (auto& h : handlers_) {
            if (h.token == token && h.handler) {
                h.handler = nullptr;  // compacted when no raise is running
                dirty_ = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& h : handlers_) h.handler = nullptr;
        dirty_ = true;
        Compact();
    }

    void Invoke(Args... args) {
        // A throwing handler must not leave the event marked as raising.
        struct Guard {
            Event* e;
            ~Guard() {
                --e->raising_;
                e->Compact();
            }
        };
        ++raising_;
        Guard guard{this};
        size_t count = handlers_.size();  // later subscriptions wait for the next raising
        for (size_t i = 0; i < count; ++i) {
            if (handlers_[i].handler) {
                auto h = handlers_[i].handler;  // the handler may unsubscribe itself
                h(args...);
            }
        }
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h.handler ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    void Compact() {
        if (raising_ || !dirty_) return;
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
        dirty_ = false;
    }
    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
