#pragma once
// What a UI element shows: an image (a sprite, or a solid panel of its colour) or a text label.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/sprite_renderer.h"
#include "engine/core/ui/ui_component.h"

namespace eng {

class Graphic : public UiComponent {
public:
    Color color = Color::white();
    // Blocks the pointer over the element's rectangle (and makes it count as over a control).
    bool raycast_target = true;
    void set_alpha(float a) { color.a = a; }

protected:
    bool ui_raycast() const override { return raycast_target; }
};

// assets/sprites/<sprite>.svg stretched over the element's rectangle; without a sprite, a solid
// rectangle of its colour (panels, bars).
class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string sprite, Color c = Color::white()) : sprite_(std::move(sprite)) {
        color = c;
    }

    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string name) {
        if (name == sprite_) return;
        sprite_ = std::move(name);
        sprite_id_ = 0;
    }

    // A wipe (ammunition bars, cooldowns). A solid image honours Horizontal and Vertical only.
    FillMethod fill_method = FillMethod::None;
    float fill_amount = 1;
    int fill_origin = 0;  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    bool fill_clockwise = true;

    // Multiplies the colour; a button sets it for its pressed and disabled looks.
    Color tint() const { return tint_; }
    void set_tint(Color c) { tint_ = c; }
    Color drawn_color() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }

protected:
    void ui_draw(DrawContext& ctx, const Rect& screen, float scale) override;

private:
    std::string sprite_;
    Color tint_ = Color::white();
    uint32_t sprite_id_ = 0;
    const void* sprite_device_ = nullptr;
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// A label. Single lines unless the text holds '\n'; it is not wrapped to the rectangle.
class Text : public Graphic {
public:
    Text() { raycast_target = false; }
    explicit Text(std::string_view text, float size = 24) : font_size(size) {
        raycast_target = false;
        text_.assign(text);
    }

    const std::string& text() const { return text_; }
    // Setting the same text again costs a compare (labels refreshed every frame stay cheap).
    void set_text(std::string_view text) {
        if (text == text_) return;
        text_.assign(text);
        measured_valid_ = false;
    }

    float font_size = 24;  // reference pixels
    bool bold = false;
    // Colour, bold and size tags. Text from outside the game (names, remote texts) must set false
    // so it is drawn as written.
    bool rich = true;
    HAlign h_align = HAlign::Center;
    VAlign v_align = VAlign::Middle;

protected:
    void ui_draw(DrawContext& ctx, const Rect& screen, float scale) override;

private:
    std::string text_;
    // The laid-out size is only needed to centre vertically; kept until the text or look changes.
    Vec2 measured_{};
    const void* measured_device_ = nullptr;
    float measured_px_ = 0;
    bool measured_valid_ = false;
    bool measured_bold_ = false, measured_rich_ = true;
};

}  // namespace eng
