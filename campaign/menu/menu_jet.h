#pragma once
// The jet that crosses the main menu: its noise plays for the first 10 s, it flies along its own
// x axis a random 0.09 to 0.18 units every physics step, and 16 s after its first step a fresh
// copy takes off from the left edge at a random height while this one goes, taking its pending
// calls with it. The copy flies the same way for as long as the screen stays loaded.
#include "engine/core/component.h"

class MenuJet : public eng::Component {
public:
    static constexpr float kSoundTime = 10.0f;   // game seconds of jet noise
    static constexpr float kFlightTime = 16.0f;  // game seconds from the first step to the next flight
    static constexpr float kMinStep = 0.09f, kMaxStep = 0.18f;  // units per physics step
    static constexpr float kStartX = -38.8f;
    static constexpr float kMinHeight = 0.9f, kMaxHeight = 3.2f;

    void StopSound();
    void RestartFlight();

    void start() override;
    void fixed_update() override;

    MenuJet() = default;
    MenuJet(const MenuJet& other) : eng::Component(other) {}  // the copy schedules its own flight

private:
    // Every step asks for the next flight; only the first request can come due, since the jet is
    // gone by then, so later ones are not queued at all.
    bool restart_requested_ = false;
};
