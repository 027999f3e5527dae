#pragma once
// A plain-text script of pointer events for headless runs, one event a line:
//   frame 120 down 640 200     press at screen pixel (640, 200) on frame 120
//   frame 125 up               release (at the last position)
//   time 3.5 tap 900 150       press and release in the first frame at or after 3.5 game seconds
//   frame 130 move 700 220     move while held
// '#' starts a comment. Frames count from 1; pixels are in the 1280x720 window, origin top-left.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace eng {

struct ScriptedEvent {
    bool by_time = false;
    double when = 0;  // frame number or game seconds
    enum class Kind { Down, Up, Move, Tap } kind = Kind::Tap;
    Vec2 position{};
    bool has_position = false;
};

class InputScript {
public:
    // False with a message naming the line on a malformed script.
    bool parse(std::string_view text, std::string& error);
    bool load(const std::string& path, std::string& error);
    // Queues every event due at this frame / game time into the input.
    void feed(Input& input, uint64_t frame, double game_time);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<ScriptedEvent>& events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    Vec2 last_{};
};

}  // namespace eng
