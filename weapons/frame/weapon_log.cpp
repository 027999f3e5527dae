/*
 * Tallies shots, launches and kills by name in one in-memory log. A kill takes two steps: a
 * contact writes the responsible name into a single pending slot, and the fall books that name and
 * empties the slot. The equipped weapon must be set beforehand for the player's kill tags to count
 * under it.
 */
#include "weapons/frame/weapon_log.h"

#include <map>
#include <string>

#include "game/ids.h"
#include "engine/core/game_object.h"
#include "engine/core/report.h"
#include "engine/core/static_reset.h"

namespace weapon_log {

namespace {
using Counts = std::map<std::string, int, std::less<>>;
struct Log {
    Counts shots, launched, kills;
    std::string equipped;
    std::string pending;  // who touched the attacker that is about to fall
};
Log& log() {
    static Log l;
    return l;
}
const eng::StaticReset log_reset{[] { log() = Log{}; }};
void add(Counts& c, std::string_view key, int n) {
    // The transparent comparator finds a view without building a string; one is built only for a
    // new key.
    auto it = c.find(key);
    if (it == c.end()) it = c.emplace(std::string(key), 0).first;
    it->second += n;
}
int get(const Counts& c, std::string_view key) {
    auto it = c.find(key);
    // A missing name reads as 0 without adding a row to the report.
    return it == c.end() ? 0 : it->second;
}
bool is_player_kill_tag(const eng::GameObject& o) {
    namespace t = ids::tag;
    return o.compare_tag(t::kPlayerShell) || o.compare_tag(t::kAntimissile) ||
           o.compare_tag(t::kSmallExp);
}
}  // namespace

void shot(std::string_view weapon, int rounds) { add(log().shots, weapon, rounds); }
void launched(std::string_view weapon) { add(log().launched, weapon, 1); }

void note_killer(const eng::GameObject& killer) {
    std::string& pending = log().pending;
    // Credit is tested first, so it wins over a player kill tag on the same object. A later
    // contact overwrites an earlier one.
    if (const KillCredit* credit = killer.get_component_in_parent<KillCredit>())
        pending.assign(credit->label);
    else if (is_player_kill_tag(killer) && !log().equipped.empty())
        pending = log().equipped;
    else
        pending = killer.tag();
}

void book_kill() {
    std::string& pending = log().pending;
    add(log().kills, pending.empty() ? std::string_view("unknown") : std::string_view(pending), 1);
    // Emptied so that a later kill with no noted contact counts as "unknown".
    pending.clear();
}

void set_equipped(std::string_view weapon) { log().equipped = std::string(weapon); }

int shots(std::string_view weapon) { return get(log().shots, weapon); }
int launches(std::string_view weapon) { return get(log().launched, weapon); }
int kills(std::string_view label) { return get(log().kills, label); }

void clear() {
    // The equipped weapon and the pending name survive this, unlike the static reset above.
    Log& l = log();
    l.shots.clear();
    l.launched.clear();
    l.kills.clear();
}

void write(eng::Report& report) {
    const Log& l = log();
    report.set("weapons", eng::Report::Json{{"equipped", l.equipped},
                                            {"shots", l.shots},
                                            {"launched", l.launched},
                                            {"kills", l.kills}});
}

}  // namespace weapon_log
