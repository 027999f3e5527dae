// 0 "menu": the first screen of a plain start. Play, settings and quit at the left, the hint
// toggle in the corner and the jet crossing the sky; the right half holds the experience bar and
// the mission board. The level-up chest comes up over the whole screen. The game-services manager
// starts here (and stays for the run); the first-run cloud load shows its panel at the bottom.
#include "battle/events/event_manager.h"
#include "battle/scenery/object_deactivate_timer.h"
#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/experience/xp_level_up_reward_manager.h"
#include "campaign/missions/mission_localization.h"
#include "campaign/missions/mission_manager.h"
#include "campaign/menu/menu_jet.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/online/analytics_init.h"
#include "campaign/online/free_offers.h"
#include "campaign/online/game_update.h"
#include "engine/core/camera.h"
#include "engine/core/particles.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/texts.h"
#include "scenes/kit/chest_show.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"
#include "services/ads/admanager.h"
#include "services/ads/gdpr_script.h"
#include "services/game_services/gpgs_manager.h"
#include "services/time/time_api.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

namespace {

constexpr int kJetOrder = -80;  // over the backdrop's sky and hills
constexpr float kJetHeight = 2.0f;
constexpr Vec2 kJetSize{6, 2};

// The left column: the buttons sit in it, centred, clear of the right half.
constexpr float kColumnWidth = 624;
constexpr float kColumnCentre = kEdge + kColumnWidth / 2;  // from the left edge

void jet(World& w) {
    GameObject& j = w.create("MenuJet");
    j.transform().set_position(Vec3{MenuJet::kStartX, kJetHeight, 0});
    kit::sprite(j, "battle/jet", kJetSize, kJetOrder);
    // The jet turns its own noise on when it starts, and off again 10 s later.
    AudioSource& noise = kit::sound(j, "jet_flyby", true);
    noise.set_enabled(false);
    j.add_component<MenuJet>();
}

// How to play, under the "?" button; shown and hidden by it, hidden at first.
void hint(GameObject& canvas) {
    using namespace texts::menu;
    GameObject& h = card(canvas, "Hint", ui::at(ui::kTopLeft, {kEdge, -128}, {kColumnWidth, 240}),
                         ui::Loc{texts::kMenu, kHintHeading}, "ui/card_hint");
    h.set_tag(ids::tag::kHint);
    for (std::size_t i = 0; i < kHints.size(); ++i)
        label(h, "HintLine" + std::to_string(i + 1),
              ui::at(ui::kTopLeft, {24, -84 - 32.0f * float(i)}, {kColumnWidth - 48, 32}),
              ui::Loc{texts::kMenu, kHints[i]}, kBodySize, false, Color::white(), HAlign::Left);
    h.set_active(false);
}

// The notice of a newer version, in the left column under the hint button; the hint card, when
// shown, lies over it. GameUpdate shows and hides it.
void update_notice(World& w, GameObject& canvas) {
    namespace gu = texts::game_update;
    GameObject& notice =
        card(canvas, "GameUpdatePanel", ui::at(ui::kTopLeft, {kEdge, -128}, {kColumnWidth, 128}),
             ui::Loc{texts::kGameUpdate, gu::kHeading}, "ui/card_hint");
    label(notice, "GameUpdateText", ui::at(ui::kBottom, {0, 20}, {kColumnWidth - 48, 32}),
          ui::Loc{texts::kGameUpdate, gu::kBody}, kBodySize, false, kSecondaryText);
    notice.set_active(false);

    auto& update = w.create("GameUpdate").add_component<GameUpdate>();
    update.gameUpdatePanel = &notice;
    w.create("AnalyticsInit").add_component<AnalyticsInit>();
}

// The free-offers panel over the whole menu, opened by its button under settings and quit: the
// promotion-code field, the redeem button, and the result's note under them for 2 s.
constexpr int kOffersCanvasOrder = 5;
constexpr Vec2 kOffersPanel{720, 432};

void free_offers(World& w, Screen& s) {
    namespace fo = texts::free_offers;
    GameObject& button = secondary_button(
        *s.canvas, "FreeOffersButton", ui::Loc{texts::kFreeOffers, fo::kButton},
        ui::at(ui::kTopLeft, {kColumnCentre, -624}, {2 * kSecondary.x + 24, kSecondary.y},
               {0.5f, 1}));

    GameObject& canvas = ui::make_canvas(w, "FreeOffersCanvas", kOffersCanvasOrder);
    GameObject& popup = ui::make_popup(canvas, "FreeOffersPanel",
                                       ui::at(ui::kCenter, {0, 0}, kOffersPanel), {0, 0, 0, 0.6f},
                                       "ui/card_solid");
    GameObject& panel = popup.transform().find("Panel")->game_object();
    const float inner = kOffersPanel.x - 48;
    label(panel, "Heading", ui::at(ui::kTop, {0, -24}, {inner, 44}),
          ui::Loc{texts::kFreeOffers, fo::kHeading}, kHeadingSize);
    label(panel, "Info", ui::at(ui::kTop, {0, -84}, {inner, 32}),
          ui::Loc{texts::kFreeOffers, fo::kInfo}, kBodySize, false, kSecondaryText);

    GameObject& field_obj = ui::make_input_field(panel, "PromoCodeField",
                                                 ui::at(ui::kTop, {0, -136}, {480, 64}), "",
                                                 kButtonSize, 32);
    GameObject& placeholder = field_obj.transform().find("Placeholder")->game_object();
    LocalizedText::bind(*placeholder.get_component<Text>(), texts::kFreeOffers, fo::kPlaceholder);
    InputField& field = *field_obj.get_component<InputField>();

    // The result's note, where the player looks after pressing redeem.
    GameObject& reward = ui::make_panel(panel, "PromoRewardPanel",
                                        ui::at(ui::kTop, {0, -216}, {inner, 56}), {0, 0, 0, 0.35f});
    kit::sound(reward, "coins");
    Text& reward_text = *ui::make_text(reward, "PromoRewardText", ui::fill(), std::string_view(),
                                       kButtonSize, kGold)
                             .get_component<Text>();
    reward_text.bold = true;
    reward.set_active(false);

    GameObject& redeem = primary_button(panel, "RedeemButton",
                                        ui::Loc{texts::kFreeOffers, fo::kRedeem},
                                        ui::at(ui::kBottom, {-136, 32}, kSecondary));
    GameObject& close = secondary_button(panel, "CloseFreeOffersButton",
                                         ui::Loc{texts::kFreeOffers, fo::kClose},
                                         ui::at(ui::kBottom, {136, 32}, kSecondary));
    popup.set_active(false);

    // On an object that stays active, so the note's timer runs on while the panel is closed.
    auto& offers = w.create("FreeOffers").add_component<FreeOffers>();
    offers.freeOffersPanel = &popup;
    offers.promo_code_input_field_text = &field;
    offers.promo_reward_panel = &reward;
    offers.promo_reward_text = &reward_text;
    kit::on_click(button, offers, [](FreeOffers& f) { f.OpenPanel(); });
    kit::on_click(close, offers, [](FreeOffers& f) { f.OpenPanel(); });
    kit::on_click(redeem, offers, [](FreeOffers& f) { f.SubmitPromoCode(); });
}

// The right half: the experience bar under the title, the mission board below it, clear of the
// hint card at the left.
constexpr float kRightX = kEdge + kColumnWidth + 16;
constexpr float kRightWidth = 1280 - kEdge - kRightX;

// The chest panel's canvas is drawn over the menu's; the glow, the chest and the burst over it.
constexpr int kChestCanvasOrder = 10, kGlowOrder = 11, kChestOrder = 12, kBurstOrder = 13;
// From the screen's centre; the text rises 45 px and grows, still clear of the title.
constexpr Vec2 kChestAt{0, -72}, kChestSize{192, 192};
constexpr Vec2 kRewardTextAt{0, 96}, kRewardTextSize{720, 160};
constexpr float kRewardTextFont = 18;  // it grows 3.5 times when the chest opens

// A rounded track with its gold fill over it; returns the fill.
Image& bar(GameObject& parent, std::string name, const ui::Place& p) {
    GameObject& track = ui::make_image(parent, std::move(name), p, "ui/ammo_bar_bg");
    Image& fill = *ui::make_image(track, "Fill", ui::fill(3, 3, 3, 3), "ui/ammo_bar_fill")
                       .get_component<Image>();
    fill.fill_method = FillMethod::Horizontal;
    fill.fill_amount = 0;
    return fill;
}

Text& value(GameObject& parent, std::string name, const ui::Place& p, Color color, HAlign align,
            bool bold) {
    Text& t =
        *ui::make_text(parent, std::move(name), p, std::string_view(), kBodySize, color, align)
             .get_component<Text>();
    t.bold = bold;
    return t;
}

// The level-up chest over the whole screen: hidden until a reward. It lets presses through, so
// the tap that closes it also reaches what lies under it (the chest sits where no control is).
XPLevelUpRewardManager& reward_panel(World& w) {
    GameObject& canvas = ui::make_canvas(w, "RewardCanvas", kChestCanvasOrder);
    GameObject& panel = ui::make_group(canvas, "chest_and_particles", ui::fill());
    ui::make_panel(panel, "Dim", ui::fill(), {0, 0, 0, 0.55f})
        .get_component<Image>()
        ->raycast_target = false;

    GameObject& chest_obj = ui::make_image(
        panel, "RewardChest", ui::at(ui::kCenter, kChestAt, kChestSize), "ui/xp_chest");
    Image& chest = *chest_obj.get_component<Image>();
    chest.raycast_target = false;
    chest.set_alpha(0);  // ChestShow draws it, turned as it wobbles
    kit::sound(chest_obj, "level_up");

    Text& text = label(panel, "RewardText", ui::at(ui::kCenter, kRewardTextAt, kRewardTextSize),
                       ui::Loc{texts::kExperienceBar, texts::experience_bar::kLevelUp},
                       kRewardTextFont, true, kGold);

    // The effects are world renderers drawn after the canvases, at the chest's world point.
    const Camera* cam = w.main_camera();
    const Vec3 eye = cam ? cam->transform().position() : Vec3{};
    const Vec3 at{eye.x + kChestAt.x / ChestShow::kPixelsPerUnit,
                  eye.y + kChestAt.y / ChestShow::kPixelsPerUnit, 0};

    GameObject& glow_obj = w.create("RewardGlow", &panel.transform());
    glow_obj.transform().set_position(at);
    auto& glow = glow_obj.add_component<ParticleSystem>("ui/xp_chest_spark");
    glow.screen_space = true;
    glow.sorting_order = kGlowOrder;
    glow.simulation_space = ParticleSystem::Space::Local;  // the sparks turn with the spin
    glow.shape = ParticleSystem::Shape::Circle;
    glow.shape_radius = 7;
    glow.rate_over_time = 16;
    glow.max_particles = 48;
    glow.start_lifetime = {1.2f, 2.0f};
    glow.start_speed = {0.1f, 0.4f};
    glow.start_size = {0.4f, 0.9f};
    glow.start_color = kGold;
    glow.color_over_lifetime = true;
    glow.end_color = {kGold.r, kGold.g, kGold.b, 0};

    GameObject& burst_obj = w.create("RewardBurst", &panel.transform());
    burst_obj.transform().set_position(at);
    auto& burst = burst_obj.add_component<ParticleSystem>("ui/xp_chest_spark");
    burst.screen_space = true;
    burst.sorting_order = kBurstOrder;
    burst.play_on_awake = false;
    burst.looping = false;
    burst.duration = 1;
    burst.rate_over_time = 0;
    burst.bursts = {{0, 40}};
    burst.max_particles = 40;
    burst.shape = ParticleSystem::Shape::Circle;
    burst.shape_radius = 1;
    burst.start_lifetime = {0.5f, 0.9f};
    burst.start_speed = {6, 12};
    burst.start_size = {0.4f, 0.8f};
    burst.start_color = kDiamondCyan;
    burst.color_over_lifetime = true;
    burst.end_color = {1, 1, 1, 0};
    burst.size_end_multiplier = 0.3f;

    auto& show = panel.add_component<ChestShow>();
    show.sorting_order = kChestOrder;
    show.chest = &chest;
    show.text = &text;
    show.take_text_base();

    auto& rewards = w.create("XPLevelUpRewardManager").add_component<XPLevelUpRewardManager>();
    rewards.chest_and_particles = &panel;
    rewards.reward_chest = &chest;
    rewards.reward_chest_open = "ui/xp_chest_open";
    rewards.reward_text = &text;
    rewards.reward_particle1 = &glow;
    rewards.reward_particle2 = &burst;
    panel.set_active(false);
    return rewards;
}

// The level, alternating with the XP, and its bar, under the title.
void experience_bar(World& w, GameObject& canvas) {
    GameObject& row = ui::make_group(canvas, "ExperienceRow",
                                     ui::at(ui::kTopLeft, {kRightX, -128}, {kRightWidth, 48}));
    kit::icon(row, "XPIcon", ui::at(ui::kLeft, {0, 0}, {48, 48}), "ui/icon_xp");
    Text& level = value(row, "LevelText", ui::at(ui::kLeft, {56, 0}, {240, 48}), Color::white(),
                        HAlign::Left, true);
    Image& fill = bar(row, "ExperienceBar", ui::at(ui::kRight, {0, 0}, {kRightWidth - 312, 24}));

    auto& xp = w.create("ExperienceBar").add_component<ExperienceBar>();
    xp.Experiencebar = &fill;
    xp.levelText = &level;
    xp.xPLevelUpRewardManager = &reward_panel(w);
}

// The board: three missions, each with its description, its progress or claim button, its score
// and its reward.
void mission_board(World& w, Screen& s) {
    constexpr float kRowHeight = 120, kRowGap = 16, kFirstRow = 80;
    const float row_width = kRightWidth - 48;
    GameObject& board = card(*s.canvas, "MissionBoard",
                             ui::at(ui::kTopLeft, {kRightX, -192}, {kRightWidth, 496}),
                             ui::Loc{texts::kMenu, texts::menu::kMissions});
    auto& missions = w.create("MissionManager").add_component<MissionManager>();
    struct Slot {
        Ref<Text> MissionManager::*description;
        Ref<Text> MissionManager::*reward;
        Ref<Text> MissionManager::*score;
        Ref<Image> MissionManager::*icon;
        Ref<Image> MissionManager::*task_bar;
        Ref<GameObject> MissionManager::*container;
        Ref<GameObject> MissionManager::*claim;
        void (MissionManager::*claim_reward)();
    };
    const Slot slots[MissionManager::kVisible] = {
        {&MissionManager::description_text1, &MissionManager::reward_text1, &MissionManager::score1,
         &MissionManager::reward_icon_Image1, &MissionManager::task_bar1,
         &MissionManager::task_bar_container1, &MissionManager::claim_btn1,
         &MissionManager::ClaimReward1},
        {&MissionManager::description_text2, &MissionManager::reward_text2, &MissionManager::score2,
         &MissionManager::reward_icon_Image2, &MissionManager::task_bar2,
         &MissionManager::task_bar_container2, &MissionManager::claim_btn2,
         &MissionManager::ClaimReward2},
        {&MissionManager::description_text3, &MissionManager::reward_text3, &MissionManager::score3,
         &MissionManager::reward_icon_Image3, &MissionManager::task_bar3,
         &MissionManager::task_bar_container3, &MissionManager::claim_btn3,
         &MissionManager::ClaimReward3},
    };
    for (int i = 0; i < MissionManager::kVisible; ++i) {
        const Slot& slot = slots[i];
        const std::string n = std::to_string(i + 1);
        GameObject& row = ui::make_panel(
            board, "Mission" + n,
            ui::at(ui::kTopLeft, {24, -(kFirstRow + float(i) * (kRowHeight + kRowGap))},
                   {row_width, kRowHeight}),
            {0, 0, 0, 0.3f});

        // The description follows the mission's kind and the language.
        Text& description =
            value(row, "Description" + n, ui::at(ui::kTopLeft, {16, -12}, {row_width - 32, 36}),
                  Color::white(), HAlign::Left, false);
        auto& loc = description.game_object().add_component<MissionLocalization>();
        loc.text_component = &description;

        GameObject& container =
            ui::make_group(row, "TaskBar" + n, ui::at(ui::kTopLeft, {16, -60}, {200, 56}));
        Image& fill = bar(container, "Track", ui::at(ui::kLeft, {0, 0}, {200, 24}));

        GameObject& claim = primary_button(row, "ClaimButton" + n,
                                           ui::Loc{texts::kMenu, texts::menu::kClaim},
                                           ui::at(ui::kTopLeft, {16, -56}, {200, 56}), kBodySize);
        kit::with_click(claim);
        kit::on_click(claim, missions, [fn = slot.claim_reward](MissionManager& m) { (m.*fn)(); });
        claim.set_active(false);

        // Numbers only: the board writes them.
        Text& score = value(row, "MissionScore" + n,
                            ui::at(ui::kTopLeft, {232, -60}, {128, 56}), kSecondaryText,
                            HAlign::Left, false);
        Text& reward = value(row, "MissionReward" + n,
                             ui::at(ui::kTopLeft, {360, -60}, {104, 56}), kGold, HAlign::Right,
                             true);
        GameObject& icon = ui::make_image(row, "RewardIcon" + n,
                                          ui::at(ui::kTopLeft, {472, -68}, {40, 40}));
        icon.get_component<Image>()->raycast_target = false;

        missions.*slot.description = &description;
        missions.*slot.reward = &reward;
        missions.*slot.score = &score;
        missions.*slot.icon = icon.get_component<Image>();
        missions.*slot.task_bar = &fill;
        missions.*slot.container = &container;
        missions.*slot.claim = &claim;
    }
}

// The game-services manager, with the start-up load panel it writes to: a card at the bottom
// over the menu, hidden at first, whose deactivation timer runs once the manager enables it.
constexpr int kStartupCanvasOrder = 9;  // under the level-up chest
constexpr float kStartupPanelSeconds = 4;

void game_services_manager(World& w) {
    GameObject& canvas = ui::make_canvas(w, "StartupLoadCanvas", kStartupCanvasOrder);
    GameObject& panel =
        card(canvas, "StartupLoadPanel", ui::at(ui::kBottom, {0, kEdge}, {640, 88}));
    panel.get_component<Image>()->raycast_target = false;  // the menu under it stays usable
    Text& text = *ui::make_text(panel, "StartupLoadText", ui::fill(24, 0, 24, 0),
                                std::string_view(), kBodySize)
                      .get_component<Text>();
    text.bold = true;
    auto& timer = panel.add_component<ObjectDeactivateTimer>();
    timer.time_to_deactivate = kStartupPanelSeconds;
    timer.set_enabled(false);
    panel.set_active(false);

    GameObject& obj = w.create("GPGSManager");
    obj.set_tag(ids::tag::kGpgsManager);
    auto& manager = obj.add_component<GPGSManager>();
    manager.startup_load_panel = &panel;
    manager.startup_load_text = &text;
}

}  // namespace

void build_main_menu(World& w) {
    // Before any battle: the battle adds to the experience copies and expects them loaded.
    ExperienceBar::LoadWorkingCopies();
    // The event hub stays for the rest of the run, so screens outside battles can subscribe.
    w.create("EventManager").add_component<EventManager>();
    // The network time is asked once, from the first menu, and kept for the rest of the run.
    w.create("TimeAPI").add_component<TimeAPI>();
    Screen s = build_screen(w);
    jet(w);
    GameObject& canvas = *s.canvas;
    // The wallet is shown where the mission claims pay into it; its Gmaster also moves an old
    // install's cash, before anything can pay.
    top_bar(s, ui::Loc{texts::kMenu, texts::menu::kTitle}, nullptr, true);

    GameObject& hints = icon_button(canvas, "HintButton", "ui/icon_help",
                                    ui::at(ui::kTopLeft, {kEdge, -kEdge}, kIcon));
    kit::with_click(hints);
    on_menu_click(hints, s, [](mainmenuplay& m) { m.Hints(); });
    update_notice(w, canvas);
    hint(canvas);

    GameObject& play = primary_button(
        canvas, "PlayButton", ui::Loc{texts::kMenu, texts::menu::kPlay},
        ui::at(ui::kTopLeft, {kColumnCentre, -400}, kBigPlay, {0.5f, 1}), kHeadingSize);
    on_menu_click(play, s, [](mainmenuplay& m) { m.NationSelect(); });

    GameObject& row = ui::make_row(canvas, "MoreButtons",
                                   ui::at(ui::kTopLeft, {kColumnCentre, -536},
                                          {2 * kSecondary.x + 24, kSecondary.y}, {0.5f, 1}),
                                   24);
    GameObject& settings =
        secondary_button(row, "SettingsButton", ui::Loc{texts::kCommon, texts::common::kSettings},
                         ui::at(ui::kTopLeft, {}, kSecondary));
    on_menu_click(settings, s, [](mainmenuplay& m) { m.Settings(); });
    GameObject& quit = danger_button(row, "QuitButton", ui::Loc{texts::kMenu, texts::menu::kQuit},
                                     ui::at(ui::kTopLeft, {}, kSecondary));
    on_menu_click(quit, s, [](mainmenuplay& m) { m.QuitGame(); });

    experience_bar(w, canvas);
    mission_board(w, s);

    // The ad manager and the consent flow, for the whole run: the copy a later visit brings
    // removes itself before it does anything.
    GameObject& ads = w.create("Ad");
    ads.set_tag(ids::tag::kAd);
    ads.add_component<Admanager>();
    ads.add_component<GDPRScript>();
    game_services_manager(w);
    free_offers(w, s);
}

}  // namespace scenes::menus
