#pragma once
// Timed routines as C++20 coroutines. Write them as member functions with by-value parameters:
//   Routine Fire(int shots) { for (...) { shoot(); co_await wait_seconds(0.1f); } }
// A capturing lambda used as a coroutine dangles once the lambda object is gone; don't.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace eng {

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, NextFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double deadline = 0;
        uint64_t wait_frame = 0;  // frame the wait began; a wait never ends in that frame
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;     // innermost awaited routine, if any
        std::coroutine_handle<promise_type> parent;    // who awaits this one
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                p.done = true;
                if (p.parent) {
                    p.parent.promise().child = {};
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

    // Awaiting a routine runs it inside the caller until it ends.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() noexcept {}

private:
    Handle h_;
};

using RoutineId = uint64_t;

// Waits, in the world of the running routine.
struct WaitAwaiter {
    WaitKind kind;
    double amount;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(float seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
inline WaitAwaiter wait_real_seconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter wait_until(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

}  // namespace eng
