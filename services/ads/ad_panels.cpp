/*
 * Builds two full-screen panels in code and runs them until they are answered. Each build() makes
 * the canvas and its controls, wires the buttons to the panel through a Ref and returns the
 * component, on which the caller then sets the callback and autoplay. The house ad's update()
 * counts down in real time while game time is stopped, and its button and autoplay both end in
 * Close(); the consent form's end in Answer(). Those two methods let only their first call
 * through, destroy the canvas and report the result last.
 */
#include "services/ads/ad_panels.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"

namespace platform {

using namespace eng;
namespace menu = scenes::menu;

namespace {

// The house ad's card. Its art is 896 wide, which leaves (960 - 896) / 2 = 32 on each side, equal
// to the art's offset from the top.
constexpr Vec2 kCard{960, 560};
constexpr Vec2 kButton{240, 72};

// A canvas over every screen, kept across loads while it is up, with a dim backdrop that takes
// every press meant for the screen below.
GameObject& overlay(World& w, const char* name, int order) {
    GameObject& canvas = ui::make_canvas(w, name, order);
    w.dont_destroy_on_load(canvas);
    ui::make_panel(canvas, "Dim", ui::fill(), {0.01f, 0.02f, 0.06f, 0.92f});
    return canvas;
}

// Returns the Text component rather than its object, so that the caller can go on to align it or
// keep a Ref to it.
Text& text(GameObject& parent, std::string name, const ui::Place& p, std::string_view entry,
           float size, bool bold, Color color = Color::white()) {
    Text& t = *ui::make_text(parent, std::move(name), p, ui::Loc{texts::kAds, entry}, size, color)
                   .get_component<Text>();
    t.bold = bold;
    return t;
}

}  // namespace

// ------------------------------------------------------------------------------ house ad

HouseAdPanel& HouseAdPanel::build(World& w) {
    GameObject& canvas = overlay(w, "HouseAd", kCanvasOrder);
    GameObject& card = ui::make_image(canvas, "HouseAdCard", ui::at(ui::kCenter, {0, 0}, kCard),
                                      "ui/card_wide");
    // The game's own art: a battle sky with an interceptor battery and a jet over it. A tap on it
    // counts as a click on the ad.
    GameObject& art = ui::make_button(card, "HouseAdArt", std::string_view(),
                                      ui::at(ui::kTop, {0, -32}, {896, 280}), "battle/sky_dusk");
    // Both pictures lie over the art button, so they are taken out of raycasts; otherwise a tap on
    // one of them would not reach the button below.
    ui::make_image(art, "Battery", ui::at(ui::kBottomLeft, {64, 8}, {280, 182}),
                   "weapons/patriot_body")
        .get_component<Image>()
        ->raycast_target = false;
    ui::make_image(art, "Jet", ui::at(ui::kTopRight, {-96, -48}, {240, 80}), "battle/jet")
        .get_component<Image>()
        ->raycast_target = false;

    text(card, "HouseAdHeading", ui::at(ui::kTop, {0, -324}, {896, 56}), texts::ads::kHouseAdHeading,
         menu::kHeadingSize, true, menu::kGold);
    text(card, "HouseAdLine", ui::at(ui::kTop, {0, -380}, {896, 64}), texts::ads::kHouseAdLine,
         menu::kBodySize, false);

    Text& countdown = text(card, "HouseAdCountdown", ui::at(ui::kBottomLeft, {48, 32}, {480, 72}),
                           texts::ads::kCountdown, menu::kBodySize, true, menu::kSecondaryText);
    countdown.h_align = HAlign::Left;
    GameObject& button = menu::secondary_button(card, "HouseAdCloseButton",
                                                ui::Loc{texts::kAds, texts::ads::kSkip},
                                                ui::at(ui::kBottomRight, {-48, 32}, kButton));

    auto& panel = canvas.add_component<HouseAdPanel>();
    panel.countdown = &countdown;
    panel.button_label = ui::label_of(button);
    // The listeners hold a Ref, not a pointer: a press that comes after the panel is gone gets
    // null and does nothing.
    Ref<HouseAdPanel> ref(&panel);
    button.get_component<Button>()->on_click.add_listener([ref] {
        if (HouseAdPanel* p = ref.get()) p->Close();
    });
    art.get_component<Button>()->on_click.add_listener([ref] {
        if (HouseAdPanel* p = ref.get()) p->Click();
    });
    // Needs countdown assigned above. shown_seconds_ starts at -1, so this first call with 5
    // counts as a change and fills in the number before the first update.
    panel.show_seconds(int(kCountdownSeconds));
    // The old scale must be read before it is set to 0, since release_game() gives back exactly
    // this value.
    panel.held_time_scale_ = Time::time_scale();
    panel.holding_game_ = true;
    Time::set_time_scale(0);
    return panel;
}

// Skip closes on the first update with all 5 seconds left, so nothing is earned. WatchToEnd closes
// in the same update that brings left_ to 0 or below, so the reward is earned.
void HouseAdPanel::update() {
    if (closed_) return;
    if (autoplay == Auto::Skip) {
        Close();
        return;
    }
    if (left_ > 0) {
        // Unscaled time, because the panel itself has set the time scale to 0 and scaled time
        // would never count down.
        left_ -= Time::unscaled_delta_time();
        // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; 0 appears only once the reward
        // is really due. An overshoot below zero is passed on as 0.
        show_seconds(left_ > 0 ? int(std::ceil(left_)) : 0);
    }
    if (left_ <= 0 && autoplay == Auto::WatchToEnd) Close();
}

void HouseAdPanel::show_seconds(int seconds) {
    // update() calls this every frame of the countdown, but the label is bound again only when the
    // whole second changes.
    if (seconds == shown_seconds_) return;
    shown_seconds_ = seconds;
    Text* label = countdown.get();
    if (seconds > 0) {
        if (label)
            LocalizedText::bind(*label, texts::kAds, texts::ads::kCountdown,
                                {{std::string(texts::arg::kSeconds), std::to_string(seconds)}});
        return;
    }
    // At zero the countdown gives way to the reward text and the button's label turns from skip to
    // close. The button's listener stays the same; counted_down() decides what the press means.
    if (label) LocalizedText::bind(*label, texts::kAds, texts::ads::kRewardReady);
    if (Text* b = button_label.get()) LocalizedText::bind(*b, texts::kAds, texts::ads::kClose);
}

// Gives the scale back once only. Close() calls this and on_destroy() calls it again, and by then
// a callback may have set a scale of its own that must stand.
void HouseAdPanel::release_game() {
    if (!holding_game_) return;
    holding_game_ = false;
    Time::set_time_scale(held_time_scale_);
}

// Covers a panel destroyed without Close(): the game runs on, but on_finished is not called.
void HouseAdPanel::on_destroy() { release_game(); }

void HouseAdPanel::Click() {
    if (!closed_ && on_clicked) on_clicked();
}

void HouseAdPanel::Close() {
    if (closed_) return;
    // Set before anything else, so a second press or a later update changes nothing.
    closed_ = true;
    const bool earned = counted_down();
    // Before the callback, so that a reward handler that stops game time is not overruled by the
    // old scale.
    release_game();
    World::current().destroy(game_object());
    // Moved to a local, so the call does not depend on the panel still existing. The member is
    // cleared because a moved-from function has no specified content.
    std::function<void(bool)> finished = std::move(on_finished);
    on_finished = nullptr;
    if (finished) finished(earned);
}

// -------------------------------------------------------------------------- consent form

ConsentFormPanel& ConsentFormPanel::build(World& w) {
    GameObject& canvas = overlay(w, "ConsentForm", kCanvasOrder);
    GameObject& card = menu::card(canvas, "ConsentCard", ui::at(ui::kCenter, {0, 0}, {880, 400}),
                                  ui::Loc{texts::kAds, texts::ads::kConsentHeading}, "ui/card_wide");
    text(card, "ConsentText", ui::at(ui::kTop, {0, -112}, {800, 120}), texts::ads::kConsentText,
         menu::kBodySize, false);
    GameObject& yes = menu::primary_button(card, "ConsentButton",
                                           ui::Loc{texts::kAds, texts::ads::kConsent},
                                           ui::at(ui::kBottom, {-200, 48}, {320, 80}));
    GameObject& no = menu::secondary_button(card, "NoConsentButton",
                                            ui::Loc{texts::kAds, texts::ads::kNoConsent},
                                            ui::at(ui::kBottom, {200, 48}, {320, 80}));
    auto& panel = canvas.add_component<ConsentFormPanel>();
    Ref<ConsentFormPanel> ref(&panel);
    yes.get_component<Button>()->on_click.add_listener([ref] {
        if (ConsentFormPanel* p = ref.get()) p->Answer(true);
    });
    no.get_component<Button>()->on_click.add_listener([ref] {
        if (ConsentFormPanel* p = ref.get()) p->Answer(false);
    });
    return panel;
}

// Autoplay answers on the first update after it is set; with None the form waits for a button.
void ConsentFormPanel::update() {
    if (autoplay == Auto::Consent) Answer(true);
    if (autoplay == Auto::Decline) Answer(false);
}

// Same order as HouseAdPanel::Close(): flag, destroy, then the callback from a local. A form
// destroyed without an answer reports nothing.
void ConsentFormPanel::Answer(bool consent) {
    if (answered_) return;
    answered_ = true;
    World::current().destroy(game_object());
    std::function<void(bool)> answered = std::move(on_answered);
    on_answered = nullptr;
    if (answered) answered(consent);
}

}  // namespace platform
