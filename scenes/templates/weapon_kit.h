#pragma once
// What the player's weapons share in a battle scene: the two defence positions, the target
// marker, the rounds, shells and cases, the bursts, and small builders for their effects.
// Each weapon family's builder takes the kit and adds its weapons, inactive, to the scene.
#include <array>

#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/world.h"

class DefenseWeaponSpawner;

namespace scenes {

// Sorting layers of the player's side (the city is at -10, attackers at 10, explosions at 20).
enum WeaponSorting { kWeaponBack = 2, kWeaponBody = 4, kWeaponParts = 6, kShots = 14 };

// The ground's top; vehicles stand on it.
inline constexpr float kWeaponGroundY = -17.0f;
// The defence positions: 0 on the left of the city, 1 on the right. A weapon mirrored at a
// position faces the centre from there.
inline constexpr float kDefencePosX = 34.0f;

// Sounds of the weapons.
inline constexpr const char* kEmptyClick = "click2";
inline constexpr const char* kVoiceClip = "voice_out_of_ammo";

struct WeaponKit {
    std::array<eng::Ref<eng::GameObject>, 2> defense_pos;
    eng::Ref<eng::GameObject> radar;         // target marker (Radar)
    eng::Ref<eng::GameObject> bullet;        // gun round (Bullet, "Player_Shell")
    eng::Ref<eng::GameObject> shell;         // exploding round (Shell, "Player_Shell")
    eng::Ref<eng::GameObject> flak_shell;    // the Flak 88's heavy shell (Shell)
    eng::Ref<eng::GameObject> shell_case;    // large spent case (ShellCase)
    eng::Ref<eng::GameObject> bullet_case;   // small spent case (ShellCase)
    eng::Ref<eng::GameObject> intercept_burst;  // an interceptor's burst (self-removing)
    eng::Ref<eng::GameObject> dart_burst;       // a Starstreak dart's burst (self-removing)
};

// A round pushed by its gun: the tag "Player_Shell", its picture along the muzzle's -right, a
// dynamic body of `mass` that barely feels gravity over its short flight, a round trigger. The
// caller adds `Bullet` or `Shell`.
eng::GameObject& round_template(eng::World& w, const char* name, const char* art, eng::Vec2 size,
                                float mass, float radius);

// Builds the kit's templates and defence positions into the scene.
WeaponKit build_weapon_kit(eng::World& w);

// A weapon's root object: inactive, standing on the ground at x = 0 until its defence position
// is drawn, with its own sound source (firing sound or empty click) and the defence positions.
eng::GameObject& weapon_object(eng::World& w, const char* name, const char* own_sound);

// A child at a local point (and turn, degrees about z).
eng::GameObject& child_at(eng::World& w, eng::GameObject& parent, const char* name,
                          eng::Vec2 local, float angle = 0);

// Effects, emitting along the parent's up axis; they play when asked, not on their own.
eng::ParticleSystem& muzzle_flame(eng::World& w, eng::GameObject& at, float size = 1.0f);
eng::ParticleSystem& launch_smoke(eng::World& w, eng::GameObject& at, float size = 1.0f);
// A missile's exhaust trail, looping once played.
eng::ParticleSystem& exhaust_trail(eng::World& w, eng::GameObject& at, float size = 1.0f);

}  // namespace scenes
