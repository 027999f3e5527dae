#pragma once
// Placeholder tween manager; the tween library fills this in.
namespace eng {
class TweenManager {
public:
    void update(float game_dt, float real_dt) {}
    void clear_scene() {}
};
}  // namespace eng
