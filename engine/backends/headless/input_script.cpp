/*
 * Reads a text script of pointer events and replays it into the game's Input. parse or load fills
 * the event list, and feed, called before each step, queues what has come due. Events are replayed
 * strictly in file order: next_ marks the first one not yet sent, and one that is not due holds
 * back those after it.
 */
#include "engine/backends/headless/input_script.h"

#include <fstream>
#include <sstream>

namespace eng {

// Drops any earlier script and rewinds the replay. On failure the events of the lines before the
// bad one stay in the list.
bool InputScript::parse(std::string_view text, std::string& error) {
    events_.clear();
    next_ = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in an editor.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string when_kind, kind;
        if (!(words >> when_kind)) continue;  // blank line
        ScriptedEvent e;
        auto fail = [&](const char* why) {
            error = "input script line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (when_kind == "frame")
            e.by_time = false;
        else if (when_kind == "time")
            e.by_time = true;
        else
            return fail("expected 'frame N' or 'time S'");
        if (!(words >> e.when) || e.when < 0) return fail("expected a frame number or seconds");
        if (!(words >> kind)) return fail("expected down, up, move or tap");
        if (kind == "down") e.kind = ScriptedEvent::Kind::Down;
        else if (kind == "up") e.kind = ScriptedEvent::Kind::Up;
        else if (kind == "move") e.kind = ScriptedEvent::Kind::Move;
        else if (kind == "tap") e.kind = ScriptedEvent::Kind::Tap;
        else return fail("expected down, up, move or tap");
        float x, y;
        if (words >> x) {
            if (!(words >> y)) return fail("expected a y coordinate");
            e.position = {x, y};
            // Only "up" may leave out its position; feed then releases at the last position used.
            e.has_position = true;
        } else if (e.kind != ScriptedEvent::Kind::Up) {
            return fail("expected x y screen pixels");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected text after the event");
        events_.push_back(e);
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read input script " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), error);
}

void InputScript::feed(Input& input, uint64_t frame, double game_time) {
    while (next_ < events_.size()) {
        const ScriptedEvent& e = events_[next_];
        // The small tolerance lets an event at 3.5 fire on a frame whose summed time lands just
        // below 3.5. A fractional frame number waits for the next whole one: "frame 2.5" is due on
        // frame 3.
        bool due = e.by_time ? game_time + 1e-9 >= e.when : double(frame) >= e.when;
        if (!due) break;
        if (e.has_position) last_ = e.position;
        using K = PointerEvent::Kind;
        switch (e.kind) {
            case ScriptedEvent::Kind::Down: input.queue({K::Down, last_, 0}); break;
            case ScriptedEvent::Kind::Up: input.queue({K::Up, last_, 0}); break;
            case ScriptedEvent::Kind::Move: input.queue({K::Move, last_, 0}); break;
            // Press and release are queued together, so a tap starts and ends before the same
            // step.
            case ScriptedEvent::Kind::Tap:
                input.queue({K::Down, last_, 0});
                input.queue({K::Up, last_, 0});
                break;
        }
        ++next_;
    }
}

}  // namespace eng
