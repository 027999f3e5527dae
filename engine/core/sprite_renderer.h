#pragma once
// A sprite from assets/sprites/<name>.svg drawn at a size in world units.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/renderer2d.h"

namespace eng {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// The part of a sprite drawn (see engine/render/fill_geometry.h for the meaning of the fields).
struct SpriteFill {
    FillMethod method = FillMethod::None;
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
};

class SpriteRenderer : public Renderer2D {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, Vec2 world_size = {1, 1}) : size(world_size) {
        sprite_ = std::move(sprite);
    }

    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string name) {
        sprite_ = std::move(name);
        sprite_id_ = 0;
    }
    Vec2 size{1, 1};       // world units
    Vec2 pivot{0.5f, 0.5f};
    // Turns the picture inside its object (degrees), for art drawn facing another way than the
    // object's own axes.
    float local_angle = 0;
    Color color = Color::white();
    bool flip_x = false, flip_y = false;
    // A wipe over the sprite (cooldowns, fills).
    FillMethod fill_method = FillMethod::None;
    float fill_amount = 1;
    int fill_origin = 0;
    bool fill_clockwise = true;

    // Per-object material values: each renderer owns its copy, so animating one touches only
    // this sprite.
    float get_float(std::string_view name, float def = 0) const;
    void set_float(std::string_view name, float value);
    // A radial mask material: names the float that removes a wedge of the sprite, clockwise from
    // the top. 0 removes nothing, 0.25 a quarter, 1 (and anything above) the whole sprite; below
    // 0 reads as 0. While set it takes the place of the fill fields. Empty: no mask.
    std::string radial_mask;

    // The wipe drawn: the radial mask's when one is set, else the fill fields.
    SpriteFill drawn_fill() const;

    // Draws only a convex part of the picture (a fracture fragment): points in the picture's unit
    // square (u right, v up), in order around it. Fewer than 3 clear it (the whole picture shows);
    // past kMaxRegionPoints the rest are dropped.
    static constexpr int kMaxRegionPoints = 8;
    void set_region(const Vec2* points, int count);
    int region_count() const { return region_count_; }
    const Vec2* region() const { return region_.data(); }

    bool world_bounds(Rect& out) const override;
    void draw(DrawContext& ctx) override;
    // The sprite's four world corners: bottom-left, bottom-right, top-right, top-left.
    void world_corners(Vec2 out[4]) const;
    // Where a point of the picture (u right, v up, 0..1) lies in the world.
    Vec2 world_point(Vec2 uv) const;

private:
    std::string sprite_;
    std::vector<std::pair<std::string, float>> floats_;
    std::array<Vec2, kMaxRegionPoints> region_{};
    int region_count_ = 0;
    uint32_t sprite_id_ = 0;
    const void* sprite_device_ = nullptr;
};

}  // namespace eng
