/*
 * Turns the game's own command-line arguments into battle settings and hooks the game into the
 * engine's run. Parsing fills a BattleFlags whose unset fields keep their defaults (-1, empty,
 * false), and applying writes just the fields that were set into the profile and the static fields
 * of GM. This happens before the first scene, so the battle finds its level and waves in place.
 * The callbacks registered there then feed the world's report as scenes change and frames end, and
 * the exit hook adds the closing figures.
 */
#include "app/game_flags.h"

#include <charconv>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/director/gm.h"
#include "battle/results/gm_stats.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "game/profile.h"
#include "engine/core/report.h"
#include "engine/core/world.h"
#include "harness/autoplay.h"
#include "engine/prefs/pref_store.h"
#include "scenes/scene_list.h"
#include "services/platform/service_queue.h"
#include "services/platform/service_transport.h"
#include "weapons/frame/weapon_log.h"

namespace app {

namespace {
bool is_battle(int scene_index) {
    for (int b : {ids::scene::kUsa, ids::scene::kRussia, ids::scene::kIsrael, ids::scene::kChina,
                  ids::scene::kUkraine, ids::scene::kDprk, ids::scene::kIran, ids::scene::kRage})
        if (b == scene_index) return true;
    return false;
}

// Accepts a string only if all of it is a non-negative int. "12" passes; "", "12x", " 12" and
// "+12" fail, and so does a number too large for int. For "-3" the result is false although out
// has already been written, so callers must not use out after a failure.
bool whole_number(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}
}  // namespace

bool parse_battle_flags(const std::vector<std::string>& args, BattleFlags& out,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Looks one argument ahead without consuming it; the branches that take a value step over
        // it with ++i. When the flag comes last the value is empty, which the number check and the
        // rage names both reject. A repeated flag overwrites the earlier one.
        std::string value = i + 1 < args.size() ? args[i + 1] : "";
        if (flag == "--level" || flag == "--waves" || flag == "--turret") {
            int n;
            if (!whole_number(value, n)) {
                error = flag + " takes a whole number";
                return false;
            }
            (flag == "--level" ? out.level : flag == "--waves" ? out.waves : out.turret) = n;
            ++i;
        } else if (flag == "--weapon") {
            if (i + 1 >= args.size() || value.empty()) {
                error = "--weapon takes a weapon id";
                return false;
            }
            out.weapon = value;  // any text: an unknown id leaves the battle without a weapon
            ++i;
        } else if (flag == "--autoplay") {
            out.autoplay = true;
        } else if (flag == "--rage") {
            if (value != "bank" && value != "capital" && value != "oilrig") {
                error = "--rage takes bank, capital or oilrig";
                return false;
            }
            out.rage = value;
            ++i;
        } else {
            error = "unknown option " + flag;
            return false;
        }
    }
    return true;
}

void apply_battle_flags(const BattleFlags& flags) {
    if (!flags.weapon.empty()) profile::set(keys::EquippedWeapon, flags.weapon);
    // Zero is a real setting here: the turret is owned but has no rounds. Only the default of -1
    // leaves the profile alone.
    if (flags.turret >= 0) {
        profile::set(keys::IsCenturionOwned, true);
        profile::set(keys::CenturionAmmo, float(flags.turret));
    }
    if (!flags.rage.empty()) {
        // As the Rage button: level 25, a thousand waves, one variant flag.
        GM::levelBeingPlayed = 25;
        GM::AttackTimer = 1000;
        GM::IsBankRageMode = flags.rage == "bank";
        GM::IsCapitalRageMode = flags.rage == "capital";
        GM::IsOilRigRageMode = flags.rage == "oilrig";
    }
    // Runs after the rage block so that explicit numbers win over its presets: "--rage bank
    // --level 3" gives level 3 with 1000 waves.
    if (flags.level >= 0) GM::levelBeingPlayed = flags.level;
    if (flags.waves >= 0) GM::AttackTimer = flags.waves;
    if (flags.level >= 0 || flags.waves >= 0 || !flags.rage.empty()) {
        ExperienceBar::LoadWorkingCopies();
    }
}

eng::GameHooks game_hooks() {
    eng::GameHooks hooks;
    hooks.register_scenes = [](eng::World& world) {
        scenes::register_all(world);
        platform::ServiceQueue::attach(world);  // service answers arrive between frames
    };
    hooks.before_first_scene = [](eng::World& world, const eng::AppOptions& o,
                                  std::string& error) {
        BattleFlags flags;
        if (!parse_battle_flags(o.game_args, flags, error)) return false;
        // A headless run answers its in-process services in the same frames every time.
        platform::set_service_lockstep(o.headless);
        apply_battle_flags(flags);
        // The report keeps each battle's own figures: they are written as its scene is left
        // (before the results screen resets any of them) and again at exit.
        auto visited = std::make_shared<std::vector<std::string>>();
        const bool autoplay = flags.autoplay;
        // During this callback the active scene is still the one being left, while index is the
        // one arriving. Nothing has been visited on the first load, so there is no battle to
        // report yet. The list is held by shared pointer because the callback outlives the hook
        // that created it.
        world.on_scene_loaded([&world, visited, autoplay](int index) {
            if (!visited->empty() && is_battle(world.active_scene_index()))
                GM::WriteReport(world.report());
            if (autoplay && is_battle(index)) AutoPlayer::join(world);
            if (const eng::SceneInfo* s = world.scenes().find(index)) visited->push_back(s->name);
            world.report().set("scenes_visited", *visited);
        });
        // Starts at -1 so that a first value of 0 still counts as a change and reaches the report.
        // After that the report is written just on frames where the percentage differs from the
        // last one shown.
        auto shown_win = std::make_shared<int>(-1);
        world.on_end_of_frame([&world, shown_win] {
            if (GM* gm = GM::live.get(); gm && gm->winPercentage != *shown_win) {
                *shown_win = gm->winPercentage;
                world.report().set("winPercentage", *shown_win);
            }
        });
        return true;
    };
    hooks.at_exit = [](eng::World& world) {
        // A battle still running at exit has not been left through a scene load, so its figures
        // are written here.
        if (is_battle(world.active_scene_index())) GM::WriteReport(world.report());
        GMstats::WriteReport(world.report());
        attackers::Census::write(world.report());
        weapon_log::write(world.report());
        world.report().set(keys::CenturionAmmo.text, profile::get(keys::CenturionAmmo));
    };
    return hooks;
}

}  // namespace app
