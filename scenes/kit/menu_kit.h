#pragma once
// The menus' one look: a darkened battle backdrop, a top bar with the back button, the title and
// the wallet, dark cards, and the button sizes every screen uses. Every menu screen also holds
// the two tagged click sounds and a mainmenuplay that finds them, since buttons of every screen
// play them before they act.
#include <functional>
#include <string>

#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/ui.h"

class mainmenuplay;

namespace scenes::menu {

// Palette.
inline constexpr eng::Color kBackdrop{0x18 / 255.0f, 0x10 / 255.0f, 0x37 / 255.0f, 1};
inline constexpr eng::Color kAccent{0x76 / 255.0f, 0x4F / 255.0f, 0xFD / 255.0f, 1};
inline constexpr eng::Color kGold{0xFF / 255.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1};
inline constexpr eng::Color kDiamondCyan{0x5B / 255.0f, 0xD6 / 255.0f, 0xF5 / 255.0f, 1};
inline constexpr eng::Color kDanger{0xE5 / 255.0f, 0x48 / 255.0f, 0x4D / 255.0f, 1};
inline constexpr eng::Color kSecondaryText{0xB8 / 255.0f, 0xB3 / 255.0f, 0xD9 / 255.0f, 1};
inline constexpr eng::Color kLocked{0.5f, 0.5f, 0.5f, 1};

// Type sizes.
inline constexpr float kTitleSize = 56, kHeadingSize = 36, kButtonSize = 28, kBodySize = 24,
                       kSmallSize = 18;
// Control sizes and the margin every control keeps from the screen's edges.
inline constexpr eng::Vec2 kPrimary{320, 80}, kBigPlay{400, 104}, kSecondary{240, 64},
    kIcon{72, 72};
inline constexpr float kEdge = 32;
// The wallet at the right of the top bar; the title between back button and wallet keeps clear
// of both.
inline constexpr eng::Vec2 kWallet{224, 80};

struct Screen {
    eng::GameObject* canvas = nullptr;
    mainmenuplay* menu = nullptr;
};

struct ScreenOptions {
    // Screens without the sound switch apply the stored switch (the settings screen has it).
    bool game_sound = true;
    // The menu music kept across menus; a copy brought by a later menu removes itself.
    bool menu_music = true;
};

// Camera, backdrop, click sounds, mainmenuplay and the screen's canvas.
Screen build_screen(eng::World& w, const ScreenOptions& options = {});

// What build_screen adds besides the look, for a screen with a look of its own (the results):
// the two tagged click sounds, the mainmenuplay that finds them, and as asked GameSound and the
// menu music.
mainmenuplay& add_menu_wiring(eng::World& w, const ScreenOptions& options = {});

// The top bar: the back button at the left (when `back` is set), the title centred and, when
// asked, the wallet at the right (a Gmaster drawing the stored cash and diamonds).
void top_bar(Screen& s, const eng::ui::Loc& title, std::function<void(mainmenuplay&)> back,
             bool wallet);

// The press animation on a button of a look of its own.
eng::GameObject& animated(eng::GameObject& button);

// Buttons with the press animation: green primary, accent secondary, and a square icon.
eng::GameObject& primary_button(eng::GameObject& parent, std::string name,
                                const eng::ui::Loc& label, const eng::ui::Place& p,
                                float font_size = kButtonSize);
eng::GameObject& secondary_button(eng::GameObject& parent, std::string name,
                                  const eng::ui::Loc& label, const eng::ui::Place& p,
                                  float font_size = kButtonSize);
// Red: quit and the like.
eng::GameObject& danger_button(eng::GameObject& parent, std::string name,
                               const eng::ui::Loc& label, const eng::ui::Place& p,
                               float font_size = kButtonSize);
eng::GameObject& icon_button(eng::GameObject& parent, std::string name, const char* art,
                             const eng::ui::Place& p);

// A localised label; bold unless it is body text.
eng::Text& label(eng::GameObject& parent, std::string name, const eng::ui::Place& p,
                 const eng::ui::Loc& text, float font_size, bool bold = true,
                 eng::Color color = eng::Color::white(), eng::HAlign align = eng::HAlign::Center);

// A rounded dark card with its heading at the top (no heading when the entry is empty). The art
// is stretched over the card: a card much wider or taller than 4:3 takes art drawn at its own
// size, so its border keeps its width.
eng::GameObject& card(eng::GameObject& parent, std::string name, const eng::ui::Place& p,
                      const eng::ui::Loc& heading = {}, std::string art = "ui/card");

// Calls fn on the screen's mainmenuplay when the button is clicked.
void on_menu_click(eng::GameObject& button, Screen& s, std::function<void(mainmenuplay&)> fn);

}  // namespace scenes::menu
