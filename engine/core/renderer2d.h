#pragma once
// What the world draws: renderers with world bounds (for visibility and culling) and a sort key.
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

namespace gfx { class RenderDevice; }

struct DrawContext {
    gfx::RenderDevice* device = nullptr;
    Vec2 screen{1280, 720};  // pixels
    Rect view{};             // world rectangle the main camera sees
    Vec2 to_screen(Vec2 w) const {
        return {(w.x - view.x) / view.w * screen.x, (view.y + view.h - w.y) / view.h * screen.y};
    }
    float pixels_per_unit() const { return view.h > 0 ? screen.y / view.h : 1.0f; }
};

class Renderer2D : public Component {
public:
    Renderer2D() = default;
    Renderer2D(const Renderer2D& o)
        : Component(o),
          sorting_layer(o.sorting_layer),
          sorting_order(o.sorting_order),
          screen_space(o.screen_space) {}
    ~Renderer2D() override;

    int sorting_layer = 0;
    int sorting_order = 0;
    // Drawn after the world, in screen pixels (UI canvases); never culled or tested for visibility.
    bool screen_space = false;

    // World-space bounds; false when there is nothing to show.
    virtual bool world_bounds(Rect& out) const = 0;
    virtual void draw(DrawContext& ctx) = 0;

    bool is_visible() const { return visible_; }
    bool was_seen() const { return seen_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class World;
    bool registered_ = false;
    bool seen_ = false;
    bool visible_ = false;
};

}  // namespace eng
