#pragma once
// Game log: information, warning and error lines. Lines go to stderr and to any active capture,
// so tests can assert what a refused operation reported.
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// When false, lines are not echoed to stderr (captures still see them). Headless runs keep it on.
void set_echo(bool echo);

// Collects every line written while it is alive (nested captures all see the lines).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(Level level, std::string_view fragment) const;
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace eng::log
