// 12: the settings. One row each for the sound switch, the languages, the help panel and the
// game's pages (the store page and six social pages, each paying a reward on its first visit).
#include <string>

#include "campaign/menu/help_button.h"
#include "campaign/menu/locale_selector.h"
#include "campaign/menu/open_links.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/sound/music.h"
#include "engine/base/localization.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

namespace {

constexpr float kRowLabelWidth = 240;
constexpr float kControlsX = 24 + kRowLabelWidth + 24;  // from the card's left edge
constexpr float kGap = 16;
constexpr Vec2 kLanguageButton{200, 64};
// Rows, from the card's top.
constexpr float kSoundTop = 32, kHelpTop = 128, kLinksTop = 224, kLanguagesTop = 360;

// A row's name at the card's left, its top `top` below the card's top.
void row_label(GameObject& card, const char* name, std::string_view entry, float top,
               float height) {
    label(card, name, ui::at(ui::kTopLeft, {24, -top}, {kRowLabelWidth, height}),
          ui::Loc{texts::kSettings, entry}, kButtonSize, true, Color::white(), HAlign::Left);
}

struct Link {
    const char* name;
    const char* art;
    void (*open)(OpenLinks&);
};

const Link kSocialLinks[] = {
    {"YoutubeButton", "ui/link_video", [](OpenLinks& l) { l.OpenYoutubePage(); }},
    {"TiktokButton", "ui/link_clips", [](OpenLinks& l) { l.OpenTiktokPage(); }},
    {"FacebookButton", "ui/link_community", [](OpenLinks& l) { l.OpenFaceBookPage(); }},
    {"InstagramButton", "ui/link_photos", [](OpenLinks& l) { l.OpenInstagramPage(); }},
    {"TwitterButton", "ui/link_news", [](OpenLinks& l) { l.OpenTwitterPage(); }},
    {"DiscordButton", "ui/link_chat", [](OpenLinks& l) { l.OpenDiscordServer(); }},
};

// The help: a card over a dim backdrop that takes every press, built last so it covers all.
GameObject& help_panel(GameObject& canvas, HelpButton& help) {
    using namespace texts::settings;
    GameObject& dim = ui::make_panel(canvas, "HelpPanel", ui::fill(), {0, 0, 0, 0.6f});
    const Vec2 size{800, 400};
    GameObject& c = card(dim, "HelpCard", ui::at(ui::kCenter, {}, size),
                         ui::Loc{texts::kSettings, kHelpHeading}, "ui/card_help");
    for (std::size_t i = 0; i < kHelpLines.size(); ++i)
        label(c, "HelpLine" + std::to_string(i + 1),
              ui::at(ui::kTopLeft, {24, -84 - 32.0f * float(i)}, {size.x - 48, 32}),
              ui::Loc{texts::kSettings, kHelpLines[i]}, kBodySize, false, Color::white(),
              HAlign::Left);
    GameObject& close = secondary_button(c, "CloseHelpButton", ui::Loc{texts::kSettings, kClose},
                                         ui::at(ui::kBottom, {0, 24}, kSecondary));
    kit::with_click(close);
    kit::on_click(close, help, [](HelpButton& h) { h.helpPanelControl(); });
    return dim;
}

}  // namespace

void build_settings(World& w) {
    using namespace texts::settings;
    // The switch applies the stored sound state itself.
    Screen s = build_screen(w, {.game_sound = false});
    GameObject& canvas = *s.canvas;
    top_bar(
        s, ui::Loc{texts::kCommon, texts::common::kSettings},
        [](mainmenuplay& m) { m.BacktoMenu(); }, true);

    GameObject& body =
        card(canvas, "Settings", ui::at(ui::kBottom, {0, kEdge}, {1280 - 2 * kEdge, 552}), {},
             "ui/card_wide");

    // Sound: the switch shows a speaker, struck through while the sound is off.
    row_label(body, "SoundLabel", kSound, kSoundTop, kIcon.y);
    GameObject& sound = icon_button(body, "SoundButton", "ui/icon_sound_on",
                                    ui::at(ui::kTopLeft, {kControlsX, -kSoundTop}, kIcon));
    Music& music = w.create("Music").add_component<Music>();
    music.SoundButton = Ref<Button>(sound.get_component<Button>());
    music.soundImage = {"ui/icon_sound_off", "ui/icon_sound_on"};
    kit::on_click(sound, music, [](Music& m) { m.SoundControl(); });

    // Help: the button opens the panel, which closes from its own button.
    row_label(body, "HelpLabel", kHelp, kHelpTop, kIcon.y);
    GameObject& help_button = icon_button(body, "HelpButton", "ui/icon_help",
                                          ui::at(ui::kTopLeft, {kControlsX, -kHelpTop}, kIcon));
    kit::with_click(help_button);
    auto& help = w.create("HelpButton").add_component<HelpButton>();
    help.helpButton = Ref<Button>(help_button.get_component<Button>());
    kit::on_click(help_button, help, [](HelpButton& h) { h.helpPanelControl(); });

    // The game's pages, each paying once.
    row_label(body, "FollowLabel", kFollow, kLinksTop, kIcon.y);
    auto& links = w.create("OpenLinks").add_component<OpenLinks>();
    GameObject& pages = ui::make_row(body, "Links",
                                     ui::at(ui::kTopLeft, {kControlsX, -kLinksTop},
                                            {kSecondary.x + 6 * kIcon.x + 6 * kGap, kIcon.y}),
                                     kGap);
    pages.get_component<LayoutGroup>()->alignment = {0, 0.5f};
    GameObject& store =
        secondary_button(pages, "GamePageButton", ui::Loc{texts::kSettings, kGamePage},
                         ui::at(ui::kTopLeft, {}, kSecondary));
    kit::on_click(store, links, [](OpenLinks& l) { l.OpenQuelmarotPlayStore(); });
    for (const Link& link : kSocialLinks) {
        GameObject& b = icon_button(pages, link.name, link.art, ui::at(ui::kTopLeft, {}, kIcon));
        kit::on_click(b, links, link.open);
    }
    label(body, "LinkRewards",
          ui::at(ui::kTopLeft, {kControlsX, -(kLinksTop + kIcon.y + 8)}, {760, 24}),
          ui::Loc{texts::kSettings, kLinkRewards}, kSmallSize, false, kSecondaryText, HAlign::Left);

    // Languages last, each under its own name, four to a row: more languages only add rows.
    row_label(body, "LanguageLabel", kLanguage, kLanguagesTop, kLanguageButton.y);
    auto& locales = w.create("LocaleSelector").add_component<LocaleSelector>();
    GameObject& languages =
        ui::make_grid(body, "Languages",
                      ui::at(ui::kTopLeft, {kControlsX, -kLanguagesTop},
                             {4 * kLanguageButton.x + 3 * kGap, 2 * kLanguageButton.y + kGap}),
                      kLanguageButton, 4, {kGap, kGap});
    const auto& list = Localization::instance().languages();
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject& b = ui::make_button(languages, "Language_" + list[i].code, list[i].name,
                                        ui::at(ui::kTopLeft, {}, kLanguageButton),
                                        "ui/button_accent", kBodySize);
        Text& name = *ui::label_of(b);
        name.bold = true;
        name.rich = false;  // a language's own name, drawn as written
        animated(b);
        kit::with_click(b);
        const int position = int(i);
        kit::on_click(b, locales, [position](LocaleSelector& l) { l.ChangeLocale(position); });
    }

    help.helpPanel = Ref<GameObject>(help_panel(canvas, help));
}

}  // namespace scenes::menus
