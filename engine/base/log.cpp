/*
 * Sends each line to stderr, if echo is on, and to every live Capture. A Capture enters its
 * address in a shared list when built and removes it when destroyed; write() walks that list, and
 * info(), warning() and error() merely fix the level.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>

namespace eng::log {
namespace {
// As a function-local static the list is built on first use, even if that comes during another
// file's static initialisation.
std::vector<Capture*>& captures() {
    static std::vector<Capture*> list;
    return list;
}
bool g_echo = true;
const char* prefix(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}
}  // namespace

void set_echo(bool echo) { g_echo = echo; }

void write(Level level, std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", prefix(level), int(text.size()), text.data());
    for (Capture* c : captures()) c->lines_.push_back({level, std::string(text)});
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

Capture::Capture() { captures().push_back(this); }
Capture::~Capture() {
    auto& list = captures();
    // Removal is by address, so captures may end in any order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The match is case-sensitive, and an empty fragment matches any line of that level.
bool Capture::contains(Level level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}
bool Capture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace eng::log
