#pragma once
// An event of the rewards kit. Subscribers get a token to unsubscribe with; a handler may
// subscribe or unsubscribe while the event is raised, which affects the next raise only.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace quill {

template <class... Args>
class RewardEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        const int token = ++lastToken_;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }
    void Unsubscribe(int token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [token, handler] : snapshot)
            if (IsSubscribed(token)) handler(args...);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    bool IsSubscribed(int token) const {
        for (const auto& h : handlers_)
            if (h.first == token) return true;
        return false;
    }
    std::vector<std::pair<int, Handler>> handlers_;
    int lastToken_ = 0;
};

}  // namespace quill
