#pragma once
// An event that game code and kits subscribe to and unsubscribe from. Subscribing gives a
// token; Unsubscribe(token) removes that handler (a reward window unsubscribes when it is
// disabled). A handler may be tied to a component: it is skipped, and dropped, once that
// component is destroyed, so an event that outlives a scene never calls into a gone one.
// Handlers run in the order they subscribed; one removed while the event runs is not called,
// one added while it runs is called from the next Invoke on.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Handles.h"

namespace quill {

struct EventToken {
    std::uint64_t id = 0;  // 0: none
    explicit operator bool() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) { return Add(ComponentId{}, std::move(handler)); }
    // Tied to `owner`: dropped once the owner is destroyed.
    EventToken Subscribe(const Component& owner, Handler handler) { return Add(IdOf(&owner), std::move(handler)); }
    // Removes the handler; an unknown or already removed token is no error. Clears the token.
    void Unsubscribe(EventToken& token) {
        for (auto& e : entries_)
            if (e.token == token) e.removed = true;
        token = {};
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        if (depth_ == 0) Compact();
    }
    // Live handlers (of owners that still exist).
    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_)
            if (Live(e)) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = entries_.size();  // later subscribers wait for the next call
        for (std::size_t i = 0; i < count; ++i) {
            if (!Live(entries_[i])) continue;
            Handler h = entries_[i].handler;  // the entry may move if a handler subscribes
            h(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        EventToken token;
        ComponentId owner;
        Handler handler;
        bool removed = false;
    };
    static bool Live(const Entry& e) { return !e.removed && (!e.owner || HandleTable::Resolve(e.owner)); }
    EventToken Add(ComponentId owner, Handler handler) {
        EventToken token{++next_};
        entries_.push_back({token, owner, std::move(handler)});
        return token;
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
    }

    std::vector<Entry> entries_;
    std::uint64_t next_ = 0;
    int depth_ = 0;
};

}  // namespace quill
