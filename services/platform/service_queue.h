#pragma once
// Where the online services hand their results back to the game: on the main thread, between
// frames, never inside the call that asked.
//
// Wiring: the app (and any test that needs service results) calls, once per world,
//     platform::ServiceQueue::attach(world);
// which runs pump() from the world's end-of-frame hook, after the frame's logic.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng { class World; }

namespace platform {

class ServiceQueue {
public:
    using Callback = std::function<void()>;
    using PollerId = std::uint32_t;  // 0 is never a valid id

    static ServiceQueue& instance();

    // Queues fn for the next pump.
    void post(Callback fn);

    // Pollers run at the start of every pump (transfers in progress advance there and deliver
    // their results from it). Remove before the poller's owner goes away.
    PollerId add_poller(Callback fn);
    void remove_poller(PollerId id);

    // Once per frame: runs the pollers, then every callback queued before this pump began.
    // Callbacks queued while pumping wait for the next pump.
    void pump();

    // Runs pump() at the end of every frame of this world.
    static void attach(eng::World& world);

    std::size_t pending() const { return queue_.size(); }
    // Pumps done so far (the services count latency in pumps, that is in frames).
    std::uint64_t pumps() const { return pumps_; }
    // Drops every queued callback (tests start clean).
    void clear() { queue_.clear(); }

private:
    struct Poller {
        PollerId id;
        Callback fn;
    };
    std::vector<Callback> queue_;
    std::vector<Callback> running_;  // reused between pumps
    std::vector<Poller> pollers_;
    PollerId next_poller_ = 1;
    std::uint64_t pumps_ = 0;
    bool pumping_ = false;
    std::uint64_t last_world_ = 0;  // the world and frame last pumped by an attached world
    std::uint64_t last_frame_ = 0;
};

}  // namespace platform
