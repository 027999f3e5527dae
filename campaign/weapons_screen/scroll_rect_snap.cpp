/*
 * Finds the carousel button nearest the centre mark each frame, eases the panel towards it unless
 * the user is dragging, and passes the matching weapon id to the Upgrades component. The button
 * order must follow the catalogue, since the button's number is used as the carousel position.
 */
#include "campaign/weapons_screen/scroll_rect_snap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign/weapon_catalogue.h"
#include "campaign/weapons_screen/upgrades.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui_rect.h"

namespace {
// Where an element's pivot lies across the canvas (canvas units).
float pivot_x(const eng::UiRect& r) {
    const eng::Rect box = r.rect_in_canvas();
    // A box at x 100, 200 wide with pivot 0.5, gives 200.
    return box.x + box.w * r.pivot.x;
}
}  // namespace

void ScrollRectSnap::awake() {
    if (!upgrades) upgrades = eng::Ref<Upgrades>(game_object().get_component<Upgrades>());
}

void ScrollRectSnap::start() {
    // Added at run time before its panel: the panel is there by now.
    awake();
    distance.assign(bttn.size(), 0.0f);
}

void ScrollRectSnap::update() {
    const eng::UiRect* mid = center.get();
    if (!mid) return;
    if (distance.size() != bttn.size()) distance.assign(bttn.size(), 0.0f);
    const float centre_x = pivot_x(*mid);
    // A button that is gone is never the nearest.
    float nearest = distance.empty() ? 0.0f : std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < bttn.size(); ++i) {
        const eng::UiRect* b = bttn[i].get();
        distance[i] =
            b ? std::fabs(centre_x - pivot_x(*b)) : std::numeric_limits<float>::infinity();
        nearest = std::min(nearest, distance[i]);
    }
    // Exact comparison works because nearest is a copy of one of these distances. On a tie the
    // highest index wins.
    for (std::size_t i = 0; i < distance.size(); ++i)
        if (distance[i] == nearest) minButtonNum = int(i);

    // The nearest button is still tracked during a drag; the pull and the weapon change wait for
    // its end.
    if (dragging) return;
    if (minButtonNum < 0 || std::size_t(minButtonNum) >= bttn.size()) return;
    const eng::UiRect* chosen = bttn[std::size_t(minButtonNum)].get();
    if (!chosen || !std::isfinite(distance[std::size_t(minButtonNum)])) return;
    // The panel moves opposite to the button: one at x 600 is centred with the panel at -600.
    LerpToBttn(-chosen->anchored_position.x);
}

void ScrollRectSnap::LerpToBttn(float position) {
    if (eng::UiRect* p = panel.get()) {
        // A 0.02 s frame covers 2% of the remaining way; the upper limit stops a frame longer than
        // a second from overshooting.
        const float t = std::clamp(eng::Time::delta_time(), 0.0f, 1.0f);
        p->anchored_position.x += (position - p->anchored_position.x) * t;
    }
    const std::string_view id = weapon_catalogue::id_at(minButtonNum);
    if (id.empty()) return;
    if (Upgrades* u = upgrades.get(); u && u->weapon != id) u->weapon.assign(id);
}
