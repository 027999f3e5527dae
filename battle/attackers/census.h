#pragma once
// How many attackers of each kind (by component name: "Drone", "Enemyjet", ...) appeared and
// were shot down in this run. The run report lists it; nothing in the game reads it.
#include <string_view>

namespace eng { class Report; }

namespace attackers {

struct Census {
    static void appeared(std::string_view kind);
    static void destroyed(std::string_view kind);
    static int appeared_count(std::string_view kind);
    static int destroyed_count(std::string_view kind);
    static void clear();
    // {"attackers": {"Drone": {"appeared": n, "destroyed": m}, ...}}
    static void write(eng::Report& report);
};

}  // namespace attackers
