#pragma once
// The root of a UI: draws the UI parts of the objects below it (parents before children,
// siblings in order) in screen pixels after the world, and routes the pointer to its controls
// in its update. Layout uses a reference resolution scaled to match the screen's height: one
// reference pixel is screen.y / reference.y screen pixels, and the canvas is as wide as the
// screen allows (a wider screen shows more canvas at the sides, never a squashed one).
// Canvases are stacked by sorting layer and order; a press goes to the top-most canvas with a
// raycast target under it.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/renderer2d.h"
#include "engine/core/ui/ui_component.h"

namespace eng {

class GameObject;
class UiRect;
class World;

class Canvas : public Renderer2D {
public:
    Canvas() { screen_space = true; }
    Canvas(const Canvas& o);  // a clone builds its own draw list
    ~Canvas() override;

    Vec2 reference_resolution{1280, 720};
    // Movement in screen pixels after which a press on a scroll view becomes a drag.
    static constexpr float kDragThreshold = 10;

    // For the world's current screen size.
    float scale() const { return scale_for(screen()); }
    float scale_for(Vec2 screen_px) const {
        return reference_resolution.y > 0 && screen_px.y > 0 ? screen_px.y / reference_resolution.y
                                                             : 1.0f;
    }
    Vec2 size() const { return screen() / scale(); }  // canvas units (reference pixels)
    Rect rect() const {
        Vec2 s = size();
        return {0, 0, s.x, s.y};
    }
    Vec2 screen() const;
    World* world_of() const { return world_; }  // set when first enabled
    Vec2 screen_to_canvas(Vec2 px) const;

    // The top-most object with a raycast target under a screen point (null: none).
    GameObject* raycast(Vec2 px);
    bool hit(Vec2 px) { return hit_node(px) >= 0; }
    // Over a raycast target of any active canvas of the world.
    static bool any_hit(World& world, Vec2 px);

    bool is_tracking_press() const { return tracking_; }
    bool is_dragging() const { return dragging_; }

    bool world_bounds(Rect& out) const override { return false; }
    void draw(DrawContext& ctx) override;
    void update() override;
    void on_enable() override;
    void on_disable() override;

private:
    struct Node {
        GameObject* obj;
        Ref<GameObject> ref;   // to notice a destruction
        Transform* parent_tf;  // to notice a move to another parent
        UiRect* rect;          // null: takes its parent's rectangle
        int parent;            // node index; -1 is the canvas
        int clip;              // nearest scroll view above (its rect limits hits and drawing)
        uint32_t first, count;  // parts_
        Rect r;                // canvas units
        Rect view;             // with a clip: what every scroll view above lets through
    };

    void ensure_nodes();
    void rebuild();
    bool visit(GameObject& obj, int parent, int clip);
    void ensure_layout();
    void layout(Vec2 screen_px);
    Rect node_screen_rect(const Node& n) const;
    int hit_node(Vec2 px);
    // The control and scroll view a press at a node reaches (walking up to the canvas).
    void targets_at(int node, Ref<UiComponent>& press, Ref<UiComponent>& drag) const;
    static Canvas* top_canvas_at(World& world, Vec2 px);
    static bool draws_above(const Canvas& a, const Canvas& b);
    void claim_press(Vec2 px);
    void press(Vec2 px);
    void move(Vec2 px);
    void release(Vec2 px);
    void cancel_press();

    std::vector<Node> nodes_;
    std::vector<UiComponent*> parts_;
    std::vector<UiComponent*> prepare_;
    std::vector<UiComponent*> arrange_;  // in node order; run backwards (children first)
    uint64_t built_version_ = 0;
    uint64_t checked_frame_ = UINT64_MAX;
    uint64_t laid_frame_ = UINT64_MAX;
    Vec2 laid_screen_{};
    float laid_scale_ = 1;
    World* world_ = nullptr;
    bool registered_ = false;

    bool tracking_ = false, dragging_ = false;
    Vec2 press_px_{};
    Ref<UiComponent> press_target_, drag_target_;
};

}  // namespace eng
