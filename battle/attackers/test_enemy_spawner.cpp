/*
 * Fires endless salvos of eight missiles at one fixed point. At start it records the tagged
 * buildings and their positions, then hands control to a routine that never returns. Each pass
 * draws the x positions for a whole salvo first, then releases the missiles one by one in slot
 * order.
 */
#include "battle/attackers/test_enemy_spawner.h"

#include <algorithm>
#include <array>

#include "battle/attackers/enemy_follow.h"
#include "game/ids.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

struct Slot {
    float min, max;
};
// The first salvo launcher's slots, left to right as it fires them.
constexpr std::array<Slot, 8> kSlots = {{{9, 11.4f},
                                         {5, 6.4f},
                                         {-5.4f, 3.4f},
                                         {-12, -9},
                                         {-28.4f, -20.3f},
                                         {-37, -34.7f},
                                         {12.7f, 16.6f},
                                         {33.6f, 37.7f}}};
constexpr eng::Vec2 kAimPoint{-20, -16};
constexpr float kBetweenMissiles = 0.5f;
constexpr float kAfterSalvo = 3;

}  // namespace

void TestEnemySpawner::start() {
    buildings.clear();
    buildingslocation.clear();
    for (eng::GameObject* b : eng::World::current().find_all_with_tag(ids::tag::kBuildings)) {
        buildings.emplace_back(b);
        buildingslocation.push_back(b->transform().position().xy());
    }
    start_routine(SpawnEnemymissile1());
}

// One cycle lasts 7 s: eight waits of 0.5 s, the last one after the eighth missile, then 3 s more.
// The next salvo therefore begins 3.5 s after the last missile.
eng::Routine TestEnemySpawner::SpawnEnemymissile1() {
    for (;;) {
        std::array<float, kSlots.size()> xpos{};
        for (size_t s = 0; s < kSlots.size(); ++s)
            xpos[s] = eng::game_random().range(kSlots[s].min, kSlots[s].max);

        for (size_t i = 0; i < xpos.size(); ++i) {
            // The integer draw excludes its upper bound, so heights are whole numbers from 20 to
            // 29.
            float y = float(eng::game_random().range(20, 30));
            const eng::GameObject* tmpl = enemyMissile.empty() ? nullptr : enemyMissile[0].get();
            if (tmpl) {
                eng::GameObject& m = eng::World::current().instantiate(
                    *tmpl, eng::Vec3{xpos[i], y, 0}, tmpl->transform().rotation());
                if (auto* follow = m.get_component<EnemyFollow>()) follow->target = kAimPoint;
            }
            // Waiting outside the template check keeps the rhythm the same when there is nothing
            // to launch.
            co_await eng::wait_seconds(kBetweenMissiles);
        }
        std::reverse(buildingslocation.begin(), buildingslocation.end());
        co_await eng::wait_seconds(kAfterSalvo);
    }
}
