/*
 * Keeps a running tally per kind in one map that all the static methods share. The recording calls
 * add a kind on first sight, the queries only look, and the report writer turns the whole map into
 * one JSON object.
 */
#include "battle/attackers/census.h"

#include <map>
#include <string>

#include "engine/core/report.h"
#include "engine/core/static_reset.h"

namespace attackers {

namespace {
struct Counts {
    int appeared = 0, destroyed = 0;
};
// Few kinds, touched once per attacker: an ordered map keeps the report stable.
std::map<std::string, Counts, std::less<>>& counts() {
    static std::map<std::string, Counts, std::less<>> m;
    return m;
}
const eng::StaticReset census_reset{&Census::clear};
Counts& entry(std::string_view kind) {
    auto& m = counts();
    auto it = m.find(kind);
    // The key string is built only for a kind not yet in the map; std::less<> lets the lookup
    // compare the view directly.
    if (it == m.end()) it = m.emplace(std::string(kind), Counts{}).first;
    return it->second;
}
}  // namespace

void Census::appeared(std::string_view kind) { ++entry(kind).appeared; }
void Census::destroyed(std::string_view kind) { ++entry(kind).destroyed; }
int Census::appeared_count(std::string_view kind) {
    auto it = counts().find(kind);
    // Going through find() rather than entry() means asking about an unseen kind gives 0 and adds
    // no row to the report.
    return it == counts().end() ? 0 : it->second.appeared;
}
int Census::destroyed_count(std::string_view kind) {
    auto it = counts().find(kind);
    return it == counts().end() ? 0 : it->second.destroyed;
}
void Census::clear() { counts().clear(); }

void Census::write(eng::Report& report) {
    eng::Report::Json all = eng::Report::Json::object();
    for (auto& [kind, c] : counts()) all[kind] = {{"appeared", c.appeared}, {"destroyed", c.destroyed}};
    report.set("attackers", all);
}

}  // namespace attackers
