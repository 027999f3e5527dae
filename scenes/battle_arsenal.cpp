#include "scenes/battle_arsenal.h"

#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/core/audio_source.h"
#include "scenes/templates/weapon_arsenal.h"
#include "scenes/templates/weapon_kit.h"

namespace scenes {

using namespace eng;

void build_arsenal(World& w) {
    GameObject& voice = w.create("CommandVoiceOver");
    voice.set_tag("CommandVoiceOver");
    voice.add_component<AudioSource>(kVoiceClip).play_on_awake = false;

    const WeaponKit kit = build_weapon_kit(w);
    // Created before the weapons so its fields are set when the scene wakes it.
    auto& spawner = w.create("DefenseWeaponSpawner").add_component<DefenseWeaponSpawner>();
    build_guns(w, kit, spawner);
    build_launchers(w, kit, spawner);
    build_vehicles(w, kit, spawner);
}

}  // namespace scenes
