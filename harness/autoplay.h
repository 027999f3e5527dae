#pragma once
// A test player for headless runs and tests: it watches the lowest attacker in view and taps
// (or, with a held gun, holds) a little ahead of it, as a player with one finger would. It
// plays through the same pointer events as a mouse, so every weapon rule applies to it. It only
// ever touches open sky: above the city's roofs, below the HUD's top band and off every control
// (the UI's own hit test), so it never buys, pauses or switches anything by accident. The one
// control it presses is a tutorial panel's dismiss button, as a player would, so the battle runs.
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng { class GameObject; class World; }

class Tutorials;

class AutoPlayer : public eng::Component {
public:
    // Seconds between taps of a tap weapon.
    float tap_interval = 0.3f;

    void start() override;
    void update() override;

    // Adds a player to the battle scene that is loading (call from a scene-loaded hook).
    static void join(eng::World& world);

private:
    struct Track {
        eng::Ref<eng::GameObject> obj;
        eng::Vec2 last{};
        eng::Vec2 velocity{};
        double marked_at = -1e9;  // when a marker was last sent after it
    };
    // Taps the dismiss button of an open tutorial panel; true while one is open.
    bool dismiss_tutorial();
    void refresh_tracks();
    // The lowest attacker with a point in open sky to touch for it, written to px.
    Track* choose_target(eng::Vec2 weapon_at, bool faces_right, double now, eng::Vec2& px);
    // A point to touch for this attacker: ahead of it, or for a gun anywhere on the line of fire.
    bool touch_point(const Track& t, eng::Vec2 weapon_at, eng::Vec2& px);
    // Open sky at this world point, as a screen point off every control.
    bool open_sky(eng::Vec2 at, eng::Vec2& px);
    // The highest roof (shields included) or ground: nothing below it is touched.
    void find_sky_floor();

    std::string weapon_;
    bool holds_ = false;   // a held gun: the finger stays down on the target
    bool gun_ = false;     // its rounds fly straight: lead by the round's flight
    eng::Ref<eng::GameObject> weapon_obj_;
    eng::Ref<Tutorials> tutorials_;
    std::vector<Track> tracks_;
    std::vector<eng::GameObject*> scratch_;
    std::vector<Track*> order_;  // this frame's candidates, lowest first
    float sky_floor_ = -1e9f;  // world y
    double next_tap_ = 0;
    bool down_ = false;
};

// Stores the three tutorial panels as shown, so the next battle starts without one and unfrozen
// (benchmarks and tests that play a battle without the test player).
void mark_tutorials_shown();
