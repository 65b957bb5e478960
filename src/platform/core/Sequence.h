#pragma once
// Timed sequences: a component operation written as a coroutine that waits in scaled game
// time (`co_await Wait{0.3}`) or for the next frame (`co_await NextFrame{}`).
//
//   Sequence RateUsStarManager::Demonstration() {
//       for (int i = 0; i < n; ++i) { OnClicked(i); co_await Wait{0.3}; }
//   }
//   ...  StartSequence(Demonstration());
//
// A sequence runs on its owner's behalf: it keeps running while the owner's object is
// inactive and is dropped, never resumed, once the owner is destroyed.
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/core/Handles.h"

namespace quill {

class Sequence {
public:
    struct promise_type {
        ComponentId owner;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Resume after this many seconds of scaled game time (never in the same frame).
struct Wait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resume at the next frame, whatever the time scale.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

}  // namespace quill
