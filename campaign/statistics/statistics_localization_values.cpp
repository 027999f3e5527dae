/*
 * Turns battle figures or stored lifetime counters into strings and hands them to a localised text
 * as its arguments. Enabling picks the source from the active scene's name and keeps the choice in
 * a flag; afterwards update compares the live cash and level with the kept ones and rebuilds the
 * cash string when either differs.
 */
#include "campaign/statistics/statistics_localization_values.h"

#include <algorithm>

#include "battle/director/gm.h"
#include "battle/results/gm_stats.h"
#include "campaign/experience/experience_bar.h"
#include "engine/base/format.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/texts.h"

namespace {
constexpr std::int64_t kLevelBonus = 1000;  // the results screen's bonus per player level
}  // namespace

void StatisticsLocalizationValues::on_enable() {
    onResults_ = eng::World::current().active_scene_name() ==
                 ids::scene::name(ids::scene::kMissionStats);
    if (onResults_) {
        BuildCashEarned();
        buildings_lost = eng::plain_float(GM::lostInfraPercentage) + "%";
        missile_hits = eng::format_n0(GM::missilehit);
        bomb_intercepted = eng::format_n0(GM::Bombhit);
        jets_hits = eng::format_n0(GM::jethit);
    } else {
        missile_hits = eng::format_n0(profile::get(keys::TotalMissileHits));
        bomb_intercepted = eng::format_n0(profile::get(keys::BombsIntercepted));
        jets_hits = eng::format_n0(profile::get(keys::JetHits));
        nukes_hits = eng::format_n0(profile::get(keys::NukesIntercepted));
    }
    Refresh();
}

void StatisticsLocalizationValues::update() {
    // The lifetime counters are read once per enable and not followed afterwards.
    if (!onResults_) return;
    // Rebuilt only when a figure changed (the double-cash reward), not every frame.
    if (GMstats::cash == builtCash_ && ExperienceBar::playerlevel == builtLevel_) return;
    BuildCashEarned();
    Refresh();
}

void StatisticsLocalizationValues::BuildCashEarned() {
    // Both figures are kept raw. Keeping the level after its clamp to 0 would make a negative
    // level differ from the live one and rebuild the text every frame.
    builtCash_ = GMstats::cash;
    builtLevel_ = ExperienceBar::playerlevel;
    // The bonus as the results screen pays it: none below level 1.
    cash_earned = eng::format_n0(builtCash_) + " + " +
                  eng::format_n0(std::max<std::int64_t>(builtLevel_, 0) * kLevelBonus);
}

void StatisticsLocalizationValues::Refresh() {
    eng::LocalizedText* text = localizeStringEvent.get();
    if (!text) return;
    text->set_arg(texts::arg::kCashEarned, cash_earned);
    text->set_arg(texts::arg::kBuildingsLost, buildings_lost);
    text->set_arg(texts::arg::kMissileHits, missile_hits);
    text->set_arg(texts::arg::kBombIntercepted, bomb_intercepted);
    text->set_arg(texts::arg::kJetsHits, jets_hits);
    text->set_arg(texts::arg::kNukesHits, nukes_hits);
}
