#include "scenes/kit/chest_show.h"

#include <algorithm>
#include <cmath>

#include "campaign/experience/reward_chest.h"
#include "engine/core/draw_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_rect.h"

void ChestShow::take_text_base() {
    if (eng::Image* c = chest.get()) chest_rect_ = c->game_object().get_component<eng::UiRect>();
    eng::Text* t = text.get();
    if (!t) return;
    text_rect_ = t->game_object().get_component<eng::UiRect>();
    if (eng::UiRect* rect = text_rect_.get()) text_position_ = rect->anchored_position;
    text_font_ = t->font_size;
    has_base_ = true;
}

void ChestShow::update() {
    eng::Text* t = text.get();
    if (!t || !has_base_) return;
    const eng::Transform& tf = t->transform();
    // Rewards one frame after another (XP for several levels) each add their jump to the text's
    // transform; it is shown at most one jump high and large, so it stays on the screen.
    const float rise =
        std::clamp(tf.local_position().y, 0.0f, reward_chest::kTextRise) * kPixelsPerUnit;
    const float grow = std::clamp(tf.local_scale().x, 1.0f, 1.0f + reward_chest::kTextGrowth);
    if (eng::UiRect* rect = text_rect_.get())
        rect->anchored_position = {text_position_.x, text_position_.y + rise};
    t->font_size = text_font_ * grow;
}

void ChestShow::draw(eng::DrawContext& ctx) {
    eng::Image* c = chest.get();
    if (!ctx.device || !c || c->sprite().empty()) return;
    eng::UiRect* rect = chest_rect_.get();
    if (!rect) return;
    // A new sprite (the opened chest) is looked up again.
    if (c->sprite() != drawn_name_) {
        drawn_name_ = c->sprite();
        sprite_id_ = 0;
    }
    const eng::Rect r = rect->screen_rect();  // top-left corner, y down
    const eng::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float a = c->transform().local_euler().z * 3.14159265f / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    // Bottom-left, bottom-right, top-right, top-left, turned about the centre (y up, then down).
    const eng::Vec2 local[4] = {{-r.w * 0.5f, -r.h * 0.5f},
                                {r.w * 0.5f, -r.h * 0.5f},
                                {r.w * 0.5f, r.h * 0.5f},
                                {-r.w * 0.5f, r.h * 0.5f}};
    eng::Vec2 q[4];
    for (int i = 0; i < 4; ++i) {
        const float x = local[i].x * cs - local[i].y * sn;
        const float y = local[i].x * sn + local[i].y * cs;
        q[i] = {centre.x + x, centre.y - y};
    }
    draw_sprite_quad(ctx, drawn_name_, sprite_id_, sprite_device_, q, eng::Color::white(), {});
}
