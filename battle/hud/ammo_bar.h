#pragma once
// The HUD's magazine bar and stock text. The active weapon writes the three counters every frame;
// the bar only draws them (and keeps the magazine count inside 0..maxAmmo).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/graphics.h"

class AmmoBar : public eng::Component {
public:
    // Written by the active weapon; zero until one does, kept across scenes.
    static inline float currentAmmo = 0;  // rounds or missiles in the magazine
    static inline float maxAmmo = 0;      // magazine size
    static inline float ammoTotal = 0;    // stock not yet loaded
    static inline eng::StaticReset launch_values{currentAmmo, maxAmmo, ammoTotal};

    eng::Ref<eng::Image> ammoBar;  // fill amount and colour follow the magazine
    eng::Ref<eng::Text> ammoText;  // the stock
    float lerpSpeed = 0;           // fraction of the remaining distance the fill moves per frame

    void start() override;
    void update() override;

    // Fill share of a magazine (0..1); an empty or unset magazine size reads as empty.
    static float MagazineShare(float current, float max);
    // Yellow (255, 235, 4) when empty, pure green when full.
    static eng::Color BarColor(float share);

private:
    void TakeLerpSpeed();
    bool lerpTaken_ = false;
    bool textShown_ = false;
    float shownTotal_ = 0;
};
