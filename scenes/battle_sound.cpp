#include "scenes/battle_sound.h"

#include "campaign/sound/background_music_player.h"
#include "engine/core/world.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;

void build_battle_sound(World& w) {
    // The stored sound switch, and the click sounds with the mainmenuplay that finds them, as on
    // every screen with buttons; the menu music stays out of battles.
    menu::add_menu_wiring(w, {.game_sound = true, .menu_music = false});

    // Three war sounds, one drawn per battle: a siren over the city, a jet passing high, or a
    // helicopter that keeps circling.
    GameObject& player = w.create("BackgroundMusicPlayer");
    auto& music = player.add_component<BackgroundMusicPlayer>();
    auto war_sound = [&](const char* name, const char* clip, bool loop, float volume) {
        GameObject& o = w.create(name, &player.transform());
        AudioSource& s = kit::sound(o, clip);
        s.loop = loop;
        s.set_volume(volume);
        return &o;
    };
    music.backgroundWarSound1 = war_sound("WarSiren", "alarm", false, 0.5f);
    music.backgroundWarSound2 = war_sound("WarJet", "jet_flyby", false, 0.6f);
    music.backgroundWarSound3 = war_sound("WarHelicopter", "helicopter", true, 0.25f);
}

}  // namespace scenes
