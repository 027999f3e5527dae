#pragma once
// Run-wide state (class-wide fields, a subsystem's own counters) goes back to where it stood at
// launch when reset_all() runs: the test harness calls it before every test, so no test inherits
// what an earlier one left behind, and none has to know which fields to put back.
//
// A class registers its class-wide fields right after declaring them; the registration keeps the
// values they hold at static initialisation, which are their launch values:
//     static inline int levelBeingPlayed = 0;
//     static inline eng::Ref<GM> live;
//     static inline eng::StaticReset launch_values{levelBeingPlayed, live};
// State kept elsewhere (a function-local registry in a .cpp) registers what empties it:
//     const eng::StaticReset census_reset{[] { Census::clear(); }};
// The game itself never calls reset_all(): a launch starts from these values anyway.
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

class StaticReset {
public:
    // Puts these fields back to the values they hold now. Declare it after them.
    template <class... T>
        requires(sizeof...(T) > 0 && (std::is_copy_assignable_v<T> && ...))
    explicit StaticReset(T&... fields)
        : StaticReset(Call{}, [... launch = fields, ... field = &fields]() {
              ((*field = launch), ...);
          }) {}

    // Runs fn at every reset (a clear(), an uninstall). Takes a temporary: a lambda or a function
    // pointer, never a field.
    template <class F>
        requires(!std::is_lvalue_reference_v<F> && std::invocable<F&>)
    explicit StaticReset(F&& fn) : StaticReset(Call{}, std::function<void()>(std::move(fn))) {}

    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    // This registration alone (a test playing a second launch of one class).
    void reset() const;

    // Every registered reset, in the order of registration.
    static void reset_all();
    // How many resets are registered (for the harness's own test).
    static int count();

private:
    struct Call {};
    StaticReset(Call, std::function<void()> reset);
    int index_;
};

}  // namespace eng
