/*
 * Chooses the battle's look once at start by trying three cases in order: winter, every fifth
 * level, then normal. The first that applies sets snow, tint and ground and ends the choice, so a
 * successful winter draw also wins on a fifth level. Missing scene objects are skipped, and the
 * draws come from the cosmetic random generator.
 */
#include "battle/scenery/sky_and_land_selector.h"

#include <string>

#include "battle/director/gm.h"
#include "battle/wallet/gmaster.h"
#include "engine/base/random.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"

namespace {
// Winter sky by draw 1..4; the desert scene has its own column.
constexpr const char* kWinterSky[4] = {"#86FFFF", "#80B2C6", "#00B4FF", "#006FA4"};
constexpr const char* kWinterSkyIsrael[4] = {"#C96B09", "#FECD77", "#F6AA67", "#765B00"};

struct SceneSky {
    const char* scene;
    const char* colours[4];
};
// Normal-level skies; scenes not listed keep the sky's own colour.
constexpr SceneSky kSceneSkies[] = {
    {"USA", {"#3B5AFF", "#615DFF", "#701BFF", "#052D7D"}},
    {"Russia", {"#7CFF26", "#00C38F", "#C1FF36", "#004D07"}},
    {"Israel", {"#FFBA00", "#FFF540", "#FFA01C", "#614F02"}},
    {"China", {"#9900FF", "#F63BFF", "#E00089", "#2C0066"}},
    {"Ukraine", {"#0054a6", "#003299", "#004ce5", "#00264d"}},
};
}  // namespace

void SkyAndLandSelector::set_snow(bool on) {
    if (eng::GameObject* s = snow.get()) s->set_active(on);
}

// Shows the ground at index and hides the others among the first three; if the list has no entry
// at index, none of them is shown.
void SkyAndLandSelector::show_land(int index) {
    for (std::size_t i = 0; i < lands.size() && i < 3; ++i)
        if (eng::GameObject* land = lands[i].get()) land->set_active(int(i) == index);
}

void SkyAndLandSelector::tint_sky(const char* hex) {
    eng::GameObject* s = sky.get();
    auto* sr = s ? s->get_component<eng::SpriteRenderer>() : nullptr;
    eng::Color c;
    // A text that does not parse leaves the sky's colour as it was.
    if (sr && eng::Color::parse_hex(hex, c)) sr->color = c;
}

void SkyAndLandSelector::start() {
    levelBeingPlayed = GM::levelBeingPlayed;
    const std::string& scene = eng::World::current().active_scene_name();
    eng::Random& rng = eng::cosmetic_random();

    // Half the winter battles get the winter look.
    if (Gmaster::isWinter && rng.range(1, 3) == 1) {
        set_snow(true);
        // The upper bound is excluded: a is 1 to 4, so a - 1 stays within the four colours.
        int a = rng.range(1, 5);
        tint_sky(scene == "Israel" ? kWinterSkyIsrael[a - 1] : kWinterSky[a - 1]);
        show_land(2);
        return;
    }

    // Every fifth level, and the Rage battle (level 25).
    if (levelBeingPlayed % 5 == 0) {
        // Level 0 lands here too, since 0 % 5 is 0.
        set_snow(false);
        int b = rng.range(1, 3);
        // In Rage the snow goes with the tint: a draw of 2 gives snow and #FF652D, a draw of 1
        // gives #78290C without snow.
        if (scene == "Rage" && b == 2) set_snow(true);
        tint_sky(b == 1 ? "#78290C" : "#FF652D");
        show_land(1);
        return;
    }

    set_snow(false);
    show_land(0);
    for (const SceneSky& s : kSceneSkies) {
        if (scene != s.scene) continue;
        int c = rng.range(1, 5);
        tint_sky(s.colours[c - 1]);
        break;
    }
}
