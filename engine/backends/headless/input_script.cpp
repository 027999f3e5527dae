/*
 * Reads a text script of pointer events and replays it into the game's Input. load reads the file
 * and passes its text to parse, which checks each line and appends an event to events_; feed,
 * called once before each frame, queues the events that have come due. next_ marks the first event
 * not yet sent, and last_ carries the pointer position from one event to the next.
 */
#include "engine/backends/headless/input_script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// One whole word as a finite number: "12x", "nan" or "1e999" are not numbers.
template <class T>
bool number(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    // from_chars itself accepts "nan" and "inf", hence the separate finiteness test.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(double(out));
}

// Stripping "\r" keeps a carriage return out of the quoted line when a script has Windows line
// endings. Once a first kept character is found, the search for the last one can't fail.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Replaces any earlier script and rewinds to its start. On false, events from lines before the bad
// one remain in events_, so feed belongs only after a true return.
bool InputScript::parse(std::string_view text, std::string& error) {
    events_.clear();
    next_ = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    int number_of_line = 0;
    while (std::getline(in, line)) {
        ++number_of_line;
        // Copied before the comment is cut off, so an error message quotes the line as the author
        // wrote it.
        const std::string as_written(trimmed(line));
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string w; split >> w;) words.push_back(std::move(w));
        if (words.empty()) continue;  // blank or a comment
        // Returns false so that each check can report and leave in one statement.
        auto fail = [&](const char* why) {
            error = "input script line " + std::to_string(number_of_line) + " \"" + as_written +
                    "\": " + why;
            return false;
        };
        ScriptedEvent e;
        if (words[0] == "frame")
            e.by_time = false;
        else if (words[0] == "time")
            e.by_time = true;
        else
            return fail("expected 'frame N' or 'time S'");
        // Both forms read a double, so "frame 2.5" is accepted and falls due on frame 3, while
        // "frame 0" goes out with the first feed.
        if (words.size() < 2 || !number(words[1], e.when) || e.when < 0)
            return fail("expected a frame number or seconds");
        if (words.size() < 3) return fail("expected down, up, move or tap");
        const std::string& kind = words[2];
        if (kind == "down") e.kind = ScriptedEvent::Kind::Down;
        else if (kind == "up") e.kind = ScriptedEvent::Kind::Up;
        else if (kind == "move") e.kind = ScriptedEvent::Kind::Move;
        else if (kind == "tap") e.kind = ScriptedEvent::Kind::Tap;
        else return fail("expected down, up, move or tap");
        // A release may name where it happens; every other event must.
        if (words.size() > 3) {
            float x, y;
            if (!number(words[3], x)) return fail("expected x y screen pixels");
            if (words.size() < 5 || !number(words[4], y)) return fail("expected a y coordinate");
            e.position = {x, y};
            e.has_position = true;
        } else if (e.kind != ScriptedEvent::Kind::Up) {
            return fail("expected x y screen pixels");
        }
        // A complete line has five words with a position and three for a bare "up"; anything
        // beyond that is refused.
        if (words.size() > (e.has_position ? 5u : 3u))
            return fail("unexpected text after the event");
        events_.push_back(e);
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On some systems a directory opens as a stream and fails only when read, so it is ruled out
    // first. A missing path gives false here and is reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "input script " + path + " is a directory";
        return false;
    }
    std::ifstream f(path);
    if (!f) {
        error = "cannot read input script " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad()) {
        error = "cannot read input script " + path;
        return false;
    }
    // An empty file parses to a script without events and succeeds. On failure the path is put in
    // front of the message, which already names the line.
    if (!parse(ss.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Events go out strictly in script order, and the first one not yet due stops the loop. A "frame
// 10" line written after a "frame 50" line is therefore sent on frame 50, right behind it.
void InputScript::feed(Input& input, uint64_t frame, double game_time) {
    while (next_ < events_.size()) {
        const ScriptedEvent& e = events_[next_];
        // The small allowance absorbs rounding in the summed game time: at 3.4999999999 an event
        // for 3.5 is already due instead of slipping a frame.
        bool due = e.by_time ? game_time + 1e-9 >= e.when : double(frame) >= e.when;
        if (!due) break;
        // Updated before queueing, so an "up" without coordinates is released where the previous
        // event left the pointer.
        if (e.has_position) last_ = e.position;
        using K = PointerEvent::Kind;
        switch (e.kind) {
            case ScriptedEvent::Kind::Down: input.queue({K::Down, last_, 0}); break;
            case ScriptedEvent::Kind::Up: input.queue({K::Up, last_, 0}); break;
            case ScriptedEvent::Kind::Move: input.queue({K::Move, last_, 0}); break;
            case ScriptedEvent::Kind::Tap:
                // Both halves of a tap are queued for the same frame, press first.
                input.queue({K::Down, last_, 0});
                input.queue({K::Up, last_, 0});
                break;
        }
        ++next_;
    }
}

}  // namespace eng
