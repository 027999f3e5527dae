#pragma once
// A list of listeners on a UI control (a button's clicks, a scroll view's drags).
// Listeners may add or remove listeners, destroy the control or load a scene while it is invoked.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace eng {

template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    UiEvent() = default;
    // A cloned control gets its own copies of the listeners.
    UiEvent(const UiEvent& o) : next_id_(o.next_id_) {
        slots_.reserve(o.slots_.size());
        for (const Slot& s : o.slots_)
            if (s.fn) slots_.push_back({s.id, std::make_shared<Fn>(*s.fn)});
    }
    UiEvent& operator=(const UiEvent& o) {
        if (this != &o) {
            UiEvent copy(o);
            slots_.swap(copy.slots_);
            next_id_ = copy.next_id_;
        }
        return *this;
    }

    // Returns an id for remove_listener (never 0). An empty function is not added (returns 0).
    int add_listener(Fn fn) {
        if (!fn) return 0;
        int id = next_id_++;
        slots_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    bool remove_listener(int id) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].id != id || !slots_[i].fn) continue;
            drop(i);
            return true;
        }
        return false;
    }
    void remove_all_listeners() {
        if (depth_ == 0) {
            slots_.clear();
            return;
        }
        for (Slot& s : slots_) s.fn.reset();
        dirty_ = true;
    }
    int listener_count() const {
        int n = 0;
        for (const Slot& s : slots_) n += s.fn ? 1 : 0;
        return n;
    }

    // Calls the listeners present when the call starts, in the order they were added.
    void invoke(Args... args) { invoke_guarded(Ref<Object>(), false, args...); }
    // As invoke, but stops as soon as `owner` reads null: a listener freed the control (and this
    // list with it), so nothing here may be touched any more.
    void invoke_while_alive(const Ref<Object>& owner, Args... args) {
        invoke_guarded(owner, true, args...);
    }

private:
    struct Slot {
        int id;
        std::shared_ptr<Fn> fn;  // shared: a listener that removes itself keeps running
    };

    void invoke_guarded(const Ref<Object>& owner, bool guarded, Args... args) {
        size_t n = slots_.size();
        ++depth_;
        for (size_t i = 0; i < n && i < slots_.size(); ++i) {
            std::shared_ptr<Fn> fn = slots_[i].fn;
            if (!fn) continue;
            (*fn)(args...);
            if (guarded && !owner) return;
        }
        if (--depth_ == 0 && dirty_) {
            dirty_ = false;
            size_t k = 0;
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].fn) slots_[k++] = std::move(slots_[i]);
            slots_.resize(k);
        }
    }
    void drop(size_t i) {
        if (depth_ == 0) {
            slots_.erase(slots_.begin() + long(i));
        } else {
            slots_[i].fn.reset();  // keeps indices stable for the running call
            dirty_ = true;
        }
    }

    std::vector<Slot> slots_;
    int next_id_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
