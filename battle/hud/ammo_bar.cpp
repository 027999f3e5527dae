#include "battle/hud/ammo_bar.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/time.h"

namespace {

float clamp01(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v < 1 ? v : 1;
}

// Plain decimal digits, never an exponent: 50 -> "50", 2.5 -> "2.5", 1e7 -> "10000000".
std::string_view stock_text(float value, char (&buf)[64]) {
    if (!std::isfinite(value)) value = 0;
    if (value == 0) value = 0;  // no "-0"
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return "0";
    return std::string_view(buf, size_t(res.ptr - buf));
}

}  // namespace

float AmmoBar::MagazineShare(float current, float max) {
    if (!(max > 0)) return 0;
    return clamp01(current / max);
}

eng::Color AmmoBar::BarColor(float share) {
    float x = clamp01(share);
    return {1 - x, 235.0f / 255.0f + x * (20.0f / 255.0f), (4.0f / 255.0f) * (1 - x), 1};
}

// A battle may start paused: the smoothing follows the first frame that actually moves.
void AmmoBar::TakeLerpSpeed() {
    if (lerpTaken_) return;
    float dt = eng::Time::delta_time();
    if (!(dt > 0)) return;
    lerpSpeed = dt * 4;
    lerpTaken_ = true;
}

void AmmoBar::start() { TakeLerpSpeed(); }

void AmmoBar::update() {
    TakeLerpSpeed();

    // The counter itself is corrected, so the weapon sees the clamped value too.
    if (currentAmmo > maxAmmo) currentAmmo = maxAmmo;
    if (currentAmmo < 0) currentAmmo = 0;

    float share = MagazineShare(currentAmmo, maxAmmo);
    if (eng::Image* bar = ammoBar.get()) {
        float fill = bar->fill_amount;
        if (!std::isfinite(fill)) fill = 0;
        bar->fill_amount = fill + (share - fill) * clamp01(lerpSpeed);
        bar->color = BarColor(share);
    }

    if (eng::Text* text = ammoText.get()) {
        // Reformat only when the stock changed: the label is refreshed every frame.
        if (!textShown_ || shownTotal_ != ammoTotal) {
            char buf[64];
            text->set_text(stock_text(ammoTotal, buf));
            shownTotal_ = ammoTotal;
            textShown_ = true;
        }
    }
}
