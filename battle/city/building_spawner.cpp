/*
 * Fills the sites once, in awake. A Rage battle gets one protected building among ordinary ones of
 * a single kind; otherwise every site gets the same level building. Both paths end in place, which
 * skips an empty template, so an unset kind leaves its sites bare instead of failing.
 */
#include "battle/city/building_spawner.h"

#include "battle/director/gm.h"
#include "battle/wallet/gmaster.h"
#include "engine/base/random.h"
#include "engine/core/world.h"

void BuildingSpawner::place(const eng::Ref<eng::GameObject>& tpl, eng::Vec3 at) {
    eng::GameObject* t = tpl.get();
    if (!t) return;
    // Switched on explicitly, so an inactive template still yields a visible building.
    eng::instantiate(*t, at, eng::Quat{}).set_active(true);
}

void BuildingSpawner::awake() {
    const int sites = int(spawnPosition.size());
    auto level_kind = [this](std::size_t i) -> eng::Ref<eng::GameObject> {
        return i < building.size() ? building[i] : eng::Ref<eng::GameObject>{};
    };

    // If several flags are set, capital wins over bank and bank over oil rig.
    const eng::Ref<eng::GameObject>* protected_kind = GM::IsCapitalRageMode ? &capital
                                                      : GM::IsBankRageMode  ? &bank
                                                      : GM::IsOilRigRageMode ? &oil_rig
                                                                             : nullptr;
    if (protected_kind) {
        // One protected building at a random site; the other twelve all of one drawn kind.
        int a = eng::game_random().range(0, sites);
        int b = eng::game_random().range(0, int(rage_buildings.size()));
        eng::Ref<eng::GameObject> ordinary =
            rage_buildings.empty() ? eng::Ref<eng::GameObject>{} : rage_buildings[std::size_t(b)];
        for (int i = 0; i < sites; ++i)
            place(i == a ? *protected_kind : ordinary, spawnPosition[std::size_t(i)]);
        return;
    }

    // Winter is tested first: level 10 in winter takes [2], not [1]. Otherwise 10 % 5 == 0 picks
    // [1], and level 11 picks [0].
    eng::Ref<eng::GameObject> kind = Gmaster::isWinter                ? level_kind(2)
                                     : GM::levelBeingPlayed % 5 == 0 ? level_kind(1)
                                                                      : level_kind(0);
    for (int i = 0; i < sites; ++i) place(kind, spawnPosition[std::size_t(i)]);
}
