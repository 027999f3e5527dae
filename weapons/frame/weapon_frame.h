#pragma once
// What all 27 player weapons share: where the weapon stands and which way it faces, its
// statistics from the profile, the stock with the one-battle ammunition doubling, the bought-
// ammunition mailbox, the pointer and the aim point, the empty click and the out-of-ammunition
// voice. Each weapon class derives from this and keeps its own counters and reload routine.
#include <array>
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

// Where a weapon stands mirrored (turned half a turn about the vertical axis).
enum class MirroredAt {
    Position0,  // three battles in four: the guns, the short-range vehicles, three launchers
    Position1,  // one battle in four: the other launchers
};

class WeaponFrame : public eng::Component {
public:
    // The out-of-ammunition voice: the sound source of the object tagged "CommandVoiceOver".
    eng::Ref<eng::AudioSource> noAmmo_AudioSource;
    std::array<eng::Ref<eng::GameObject>, 2> defensePos;
    eng::Vec2 touchposition{};  // the pointer, screen pixels
    // The empty click; empty for weapons that have none.
    std::string_view no_ammo;

    // The weapon id this component plays (the run report counts by it).
    std::string_view weapon_id() const { return weapon_id_; }

    // Whether the weapon stands turned: the y of its rotation is not zero.
    bool mirrored() const;

    // A statistic as the weapons screen stores it; absent, NaN, infinite or negative reads as
    // the default.
    static float read_stat(std::string_view key, float def);
    // Statistic 0..2 of this weapon's catalogue row (the keys and defaults the weapons screen
    // uses), read as above; 0 for a weapon id outside the catalogue.
    float catalogue_stat(int stat) const;

    // Shots and interceptors of this battle, for the run report.
    void count_shot(int rounds = 1) const;
    void count_launch() const;

protected:
    explicit WeaponFrame(std::string_view weapon_id) : weapon_id_(weapon_id) {}

    // --- when the weapon is created ---
    void find_voice();
    // Draws the defence position (0 three times in four) and turns the weapon at `where`.
    // Returns the position index taken.
    int take_defence_position(MirroredAt where, bool whole_position = false);
    // Stands at a given position and facing (the Pantsir-S2 still draws, and ignores, n).
    void stand_at(int position, bool turned, bool whole_position = false);

    // --- before the first frame ---
    // The multiplier of a double-ammunition reward, consumed: "Ammo_Multiplier" reads back 1 and
    // "doubleAmmoState" "DoubleAmmoUsed" from now on, in every battle.
    static int consume_ammo_multiplier();
    // Stock for a stock statistic with the multiplier: stat x multiplier x 2.
    static float battle_stock(float stat, int multiplier) { return stat * float(multiplier) * 2; }

    // --- every frame ---
    // Empties the mailbox into `stock`; true when rounds arrived.
    static bool take_bought(float& stock);
    // touchposition = the pointer's screen position, pressed or not.
    void read_pointer();
    // The primary pointer was pressed this frame / is held, not over a control.
    static bool pressed_on_sky();
    static bool held_on_sky();
    // The touched point in the world, through the main camera.
    eng::Vec2 aim_point() const;
    // The empty click: a press (over a control or not) with stock and magazine both spent.
    void empty_click();
    // The out-of-ammunition voice; silent when the scene has no voice object.
    void play_voice();
    // The launcher form of a reload: nothing while the magazine holds rounds or a reload waits;
    // the voice when the stock is spent; else, after `wait` seconds of game time, the whole
    // `amount` moves from the stock (which may go below zero) to the magazine.
    eng::Routine reload_magazine(float& magazine, float& stock, bool& reloading, float amount,
                                 float wait);

private:
    std::string_view weapon_id_;
};
