#include "services/platform/service_queue.h"

#include <algorithm>

#include "engine/core/static_reset.h"
#include "engine/core/world.h"

namespace platform {

ServiceQueue& ServiceQueue::instance() {
    // Never destroyed: clients held in other statics remove their pollers at exit.
    static ServiceQueue* queue = new ServiceQueue;
    return *queue;
}

namespace {
// Results still queued for a world that is gone are dropped: a launch starts with none.
const eng::StaticReset queue_reset{[] { ServiceQueue::instance().clear(); }};
}  // namespace

void ServiceQueue::post(Callback fn) {
    if (fn) queue_.push_back(std::move(fn));
}

ServiceQueue::PollerId ServiceQueue::add_poller(Callback fn) {
    PollerId id = next_poller_++;
    pollers_.push_back({id, std::move(fn)});
    return id;
}

void ServiceQueue::remove_poller(PollerId id) {
    auto it = std::find_if(pollers_.begin(), pollers_.end(),
                           [id](const Poller& p) { return p.id == id; });
    if (it == pollers_.end()) return;
    if (pumping_) {
        it->fn = nullptr;  // compacted after the pump; the vector must not move under it
    } else {
        pollers_.erase(it);
    }
}

void ServiceQueue::pump() {
    if (pumping_) return;  // a handler that pumps again would deliver inside a delivery
    pumping_ = true;
    ++pumps_;
    // Index loop: a poller may add pollers (appended, run from the next pump on).
    const std::size_t count = pollers_.size();
    for (std::size_t i = 0; i < count && i < pollers_.size(); ++i) {
        if (pollers_[i].fn) {
            Callback fn = pollers_[i].fn;  // the poller may remove itself while running
            fn();
        }
    }
    std::erase_if(pollers_, [](const Poller& p) { return !p.fn; });

    if (!queue_.empty()) {
        running_.swap(queue_);
        for (Callback& fn : running_) fn();
        running_.clear();
    }
    pumping_ = false;
}

void ServiceQueue::attach(eng::World& world) {
    world.on_end_of_frame([&world] {
        // A world attached twice (by the harness and by a test) still pumps once a frame.
        ServiceQueue& q = instance();
        if (q.last_world_ == world.id() && q.last_frame_ == world.frame()) return;
        q.last_world_ = world.id();
        q.last_frame_ = world.frame();
        q.pump();
    });
}

}  // namespace platform
