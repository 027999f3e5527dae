// The enemy power bars: the power shown, the two chests judged in whole numbers and at most one a
// visit, the remote power additions applied once per distinct value and only from the server,
// and each nation's keys.
#include "campaign/power/power_bar.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/platform/local_remote_config.h"
#include "services/platform/services_core.h"
#include "tests/campaign/chest_panel.h"

namespace {

using testing_support::ChestPanel;

constexpr int kScreen = 2;  // the index the screen under test loads at
// build() puts this in the report label, so a label that still holds it shows that no remote text
// was written.
constexpr const char* kSceneReport = "report from the scene";

// The bar goes by the scene's name, which decides the nation, its keys and its maximum. Tests load
// at one index and change only the name. Loops that need a clean start call fresh_profile(), so
// that stored power and chest counts do not leak from case to case.
class PowerBarTest : public testing_support::ProfileCasesTest {
protected:
    void SetUp() override {
        ProfileCasesTest::SetUp();
        core_ = &platform::install_local_services_core();
        rc_ = &platform::LocalRemoteConfig::install();
    }

    // The server answers with this document.
    void serve(eng::Json document) {
        // Sets the core's whole state and clears offline as well, so it can be called at any
        // point, even after a case that left the core signed out or offline.
        core_->set_state(true, true);
        core_->set_offline(false);
        rc_->script_document(std::move(document));
    }

    // Loads the screen of this name with its power bar and runs its first frame (the bar's own
    // fetch is answered at the end of it).
    void open(const std::string& scene) {
        // Prefs and the served document have to be in place before open(), because the bar reads
        // its power, judges the chest and has its own fetch answered by the end of the first
        // frame.
        world().scenes().add(kScreen, scene, [this](eng::World& w) { build(w); });
        ASSERT_TRUE(load_scene(kScreen));
        step();
    }
    void build(eng::World& w) {
        namespace ui = eng::ui;
        eng::GameObject& canvas = ui::make_canvas(w, "Canvas");
        fill = ui::make_image(canvas, "PowerFill", ui::at(ui::kTop, {0, -20}, {400, 20}))
                   .get_component<eng::Image>();
        fill->fill_method = eng::FillMethod::Horizontal;
        label = ui::make_text(canvas, "PowerText", ui::at(ui::kTop, {0, -50}, {400, 30}), "")
                    .get_component<eng::Text>();
        report = &ui::make_group(canvas, "CombatReport", ui::fill());
        report_label = ui::make_text(*report, "ReportText", ui::fill(), kSceneReport)
                           .get_component<eng::Text>();
        // Hidden here, so an active report means the bar showed it.
        report->set_active(false);
        chest = ChestPanel::make(w);

        auto& b = w.create("PowerBar").add_component<PowerBar>();
        b.powerBar = fill;
        b.powerText = label;
        b.combatReport = report;
        b.combatReportText = report_label;
        b.chest_and_particles = chest.panel;
        b.reward_chest = chest.chest;
        b.reward_chest_open = ChestPanel::kOpen;
        b.reward_text = chest.text;
        b.reward_particle1 = chest.glow;
        b.reward_particle2 = chest.burst;
        bar = &b;
    }

    static int diamonds() { return eng::prefs().get_int("diamond", 0); }
    // -1 stands for a key never written, and the remote power cases use it in that sense.
    static float stored_float(const std::string& key) { return eng::prefs().get_float(key, -1); }
    static bool stored(const std::string& key) { return eng::prefs().has_key(key); }

    platform::LocalServicesCore* core_ = nullptr;
    platform::LocalRemoteConfig* rc_ = nullptr;
    eng::Image* fill = nullptr;
    eng::Text* label = nullptr;
    eng::GameObject* report = nullptr;
    eng::Text* report_label = nullptr;
    ChestPanel chest;
    PowerBar* bar = nullptr;
};

// --- the bar ---

TEST_F(PowerBarTest, FreshProfileShowsTheFullPowerAndOpensNoChest) {
    // With nothing stored the bar takes the nation's full maximum, which lies above both chest
    // limits. Looking at the screen writes neither the power nor the chest key.
    for (const auto& [scene, shown] :
         {std::pair{"USA Levels", "700,000"}, std::pair{"Rage Mode", "200,000"},
          std::pair{"Iran Levels", "10,000,000"}}) {
        SCOPED_TRACE(scene);
        open(scene);
        step(30);
        EXPECT_EQ(label->text(), shown);
        EXPECT_FLOAT_EQ(fill->fill_amount, 1.0f);
        EXPECT_FALSE(chest.shown());
        EXPECT_EQ(diamonds(), 0);
    }
    EXPECT_FALSE(stored("USA_opened_chest"));
    EXPECT_FALSE(stored("USAEnemy_currentPower"));
}

// fill is the expected share of the USA maximum of 700,000, so 350,000 gives 0.5.
struct ShownCase {
    float stored;
    const char* shown;
    float fill;
};

TEST_F(PowerBarTest, PowerShowsInsideZeroToTheMaximumAndStaysStoredAsItIs) {
    const ShownCase cases[] = {
        {350000, "350,000", 0.5f},
        {-5000, "0", 0.0f},
        {900000, "700,000", 1.0f},
        {1234.5f, "1,234", 1234.5f / 700000},  // "n0": half to even
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.stored);
        fresh_profile();
        eng::prefs().set_float("USAEnemy_currentPower", c.stored);
        // Marks both chests as opened. Most of these powers are under the 60 % limit and would
        // otherwise open a chest during the visit.
        eng::prefs().set_int("USA_opened_chest", 2);
        open("USA Levels");
        // The fill moves toward its target over many frames, so 600 are run to let it settle, and
        // the comparison below leaves a small tolerance.
        EXPECT_FLOAT_EQ(bar->lerpSpeed, 2.0f / 60.0f);
        step(600);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_NEAR(fill->fill_amount, c.fill, 1e-3f);
        // Only the display is kept in range: -5000 shows as "0" with an empty bar, yet -5000 stays
        // stored.
        EXPECT_EQ(stored_float("USAEnemy_currentPower"), c.stored);
    }
}

// --- chests ---

struct ChestCase {
    // opened counts the chests opened so far, so 0 waits for the first and 1 for the second. paid
    // is what the visit adds to the diamonds.
    const char* scene;
    float power;
    int opened;     // -1: none stored
    float usa_max;  // 0: the usual maximum
    int paid;
    int opened_after;
};

TEST_F(PowerBarTest, ChestsOpenAtSixtyAndThirtyPercentInWholeNumbers) {
    // A chest opens when power is at or below its limit. The USA's 700,000 gives 420,000 and
    // 210,000, Rage's 200,000 gives 120,000 and 60,000. Rage pays 200 and 400, the nations here
    // 400 and 1000. For 333333.7 the maximum is cut to 333,333 and its 60 %, 199,999.8, to
    // 199,999. Power itself keeps its fraction, so 199,999.5 is above that limit and opens
    // nothing.
    const ChestCase cases[] = {
        {"USA Levels", 420000, -1, 0, 400, 1},  // exactly 60 %
        {"USA Levels", 419999, 0, 0, 400, 1},
        {"USA Levels", 420001, 0, 0, 0, 0},
        {"USA Levels", 150000, 0, 0, 400, 1},   // past both: only the first this visit
        {"USA Levels", 210000, 1, 0, 1000, 2},  // exactly 30 %
        {"USA Levels", 210001, 1, 0, 0, 1},
        {"USA Levels", 0, 2, 0, 0, 2},
        {"Rage Mode", 120000, 0, 0, 200, 1},
        {"Rage Mode", 120001, 0, 0, 0, 0},
        {"Rage Mode", 60000, 1, 0, 400, 2},
        {"Rage Mode", 60000, 2, 0, 0, 2},
        {"Ukraine Levels", 3600000, 0, 0, 400, 1},
        {"Israel Levels", 120000, 1, 0, 1000, 2},
        // The maximum taken whole (333333) and the thresholds with the remainder dropped:
        // T60 = 199999, where 60 % of the float maximum would be 200000.22.
        {"USA Levels", 199999.5f, 0, 333333.7f, 0, 0},
        {"USA Levels", 199999, 0, 333333.7f, 400, 1},
        {"USA Levels", 99999.5f, 1, 333333.7f, 0, 1},  // T30 = 99999
        {"USA Levels", 99999, 1, 333333.7f, 1000, 2},
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.power) + " opened " +
                     std::to_string(c.opened));
        fresh_profile();
        // USAEnemy_maxPower is static and outlives the scene, so a maximum set by one case is
        // undone before the next. The reset comes before the override, which it would otherwise
        // wipe out.
        PowerBar::launch_values.reset();
        if (c.usa_max > 0) PowerBar::USAEnemy_maxPower = c.usa_max;
        const bool rage = std::string(c.scene) == "Rage Mode";
        // The word before the space names the keys: "USA Levels" gives USAEnemy_currentPower and
        // USA_opened_chest. Rage departs from this for its power, stored as RageXP, but not for
        // its chest, Rage_opened_chest.
        const std::string prefix = std::string(c.scene).substr(0, std::string(c.scene).find(' '));
        const std::string power_key = rage ? "RageXP" : prefix + "Enemy_currentPower";
        const std::string chest_key = prefix + "_opened_chest";
        eng::prefs().set_float(power_key, c.power);
        // A missing key has to act like 0, so the first case leaves it unwritten.
        if (c.opened >= 0) eng::prefs().set_int(chest_key, c.opened);
        // Starting from 50 shows that a chest adds to the diamonds and does not replace them.
        eng::prefs().set_int("diamond", 50);

        open(c.scene);
        EXPECT_EQ(diamonds(), 50 + c.paid);
        EXPECT_EQ(eng::prefs().get_int(chest_key, 0), c.opened_after);
        EXPECT_EQ(bar->opened_chest, c.opened_after);
        EXPECT_EQ(chest.shown(), c.paid > 0);
        if (c.paid > 0) {
            EXPECT_EQ(chest.text->text(), std::to_string(c.paid));
        }
    }
}

TEST_F(PowerBarTest, AtMostOneChestAVisitAndNoneAfterTheSecond) {
    eng::prefs().set_float("USAEnemy_currentPower", 150000);
    // 150,000 is under both USA limits, yet the first visit opens only the first chest and the
    // second visit the other. After 400 + 1000 the total stays at 1,400, however low the power is.
    const int paid_by_visit[] = {400, 1000, 0, 0};
    int total = 0;
    for (int paid : paid_by_visit) {
        SCOPED_TRACE(paid);
        open("USA Levels");
        total += paid;
        EXPECT_EQ(diamonds(), total);
        EXPECT_EQ(chest.shown(), paid > 0);
        // Power that falls while the screen is open is judged on the next visit only.
        eng::prefs().set_float("USAEnemy_currentPower", 100);
        step(5);
        EXPECT_EQ(diamonds(), total);
    }
    EXPECT_EQ(eng::prefs().get_int("USA_opened_chest", -1), 2);
}

TEST_F(PowerBarTest, ChestAddsToTheStoredDiamondsAndSaturates) {
    eng::prefs().set_float("USAEnemy_currentPower", 1000);
    // The first chest pays 400, which would pass INT_MAX by 300. Signed overflow is undefined in
    // C++, so the sum has to stop at the maximum and not wrap.
    eng::prefs().set_int("diamond", INT_MAX - 100);
    open("USA Levels");
    EXPECT_EQ(diamonds(), INT_MAX);
}

TEST_F(PowerBarTest, ChestWobblesOpensAndStaysUntilATap) {
    eng::prefs().set_float("RageXP", 1000);
    open("Rage Mode");
    ASSERT_TRUE(chest.shown());
    // The diamonds are stored when the chest appears and not at the tap, so leaving early loses
    // nothing. The last check of the test shows that the tap does not pay again.
    EXPECT_EQ(diamonds(), 200) << "paid at once";
    EXPECT_EQ(chest.text->color.a, 0.0f);
    EXPECT_TRUE(chest.sound->is_playing());
    step_seconds(1.0f);
    EXPECT_EQ(chest.chest->sprite(), ChestPanel::kClosed);
    // 3.1 s after opening, the wobble is over: the open sprite is in place, the rotation is back
    // at zero and the amount, invisible at first, is fully opaque.
    step_seconds(2.1f);
    EXPECT_EQ(chest.chest->sprite(), ChestPanel::kOpen);
    EXPECT_NEAR(chest.chest->transform().local_euler().z, 0.0f, 1e-3f);
    EXPECT_TRUE(chest.burst->is_playing());
    EXPECT_EQ(chest.text->color.a, 1.0f);
    step_seconds(20.0f);
    EXPECT_TRUE(chest.shown()) << "no timer";
    tap({640, 360});
    step();
    EXPECT_FALSE(chest.shown());
    EXPECT_EQ(diamonds(), 200);
}

// --- remote power ---

TEST_F(PowerBarTest, SubscribesAsksOneFetchHearsEveryResultAndLetsGo) {
    open("USA Levels");
    EXPECT_EQ(rc_->subscribers(), 1u);
    // The bar asks once, on opening, and with empty attributes.
    ASSERT_EQ(rc_->fetch_calls().size(), 1u);
    EXPECT_EQ(rc_->fetch_calls()[0].user_attributes, eng::Json::object());
    EXPECT_EQ(rc_->fetch_calls()[0].app_attributes, eng::Json::object());

    // Another screen's fetch: its server answer reaches this bar too.
    serve({{"USAEnemy_AddedPower", 25000.0}});
    // The bar keeps its own copy of the power, so the stored value and the field are changed
    // together. 600,000 leaves room under the 700,000 maximum; at full power the cap would hide
    // the addition.
    eng::prefs().set_float("USAEnemy_currentPower", 600000);
    bar->currentPower = 600000;
    rc_->fetch();
    step();
    EXPECT_EQ(stored_float("USAEnemy_currentPower"), 625000.0f);

    // The subscription has to end with the object, or a later result would be delivered to a bar
    // that no longer exists.
    world().destroy(bar->game_object());
    step();
    EXPECT_EQ(rc_->subscribers(), 0u);
}

// added is what the server sends, and last is the addition most recently applied, kept under
// LastUSAEnemy_AddedPower.
struct AddCase {
    const char* name;
    float power;
    float last;  // -1: none stored
    float added;
    float power_after;
    float last_after;  // -1: none stored
};

TEST_F(PowerBarTest, ServerAdditionAppliesOncePerDistinctValueCappedAtTheMaximum) {
    // An addition counts when it is above zero and differs from the last one. In the first case
    // 690,000 + 50,000 = 740,000 is cut to 700,000, but 50,000 is stored as the last value and not
    // the 10,000 that fitted. In the second, 20,000 after 50,000 is added whole and gives 520,000.
    // The negative value changes neither the power nor the last value.
    const AddCase cases[] = {
        {"capped at the maximum", 690000, -1, 50000, 700000, 50000},
        {"whole new value, not the difference", 500000, 50000, 20000, 520000, 20000},
        {"same value again adds nothing", 500000, 20000, 20000, 500000, 20000},
        {"nothing to add", 500000, -1, 0, 500000, -1},
        {"a negative addition takes nothing away", 500000, 3000, -5000, 500000, 3000},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_profile();
        eng::prefs().set_float("USAEnemy_currentPower", c.power);
        eng::prefs().set_int("USA_opened_chest", 2);
        if (c.last >= 0) eng::prefs().set_float("LastUSAEnemy_AddedPower", c.last);
        serve({{"USAEnemy_AddedPower", c.added}, {"combatReportText", "<b>Enemy</b> regroups"}});
        open("USA Levels");
        EXPECT_EQ(bar->currentPower, c.power_after);
        EXPECT_EQ(stored_float("USAEnemy_currentPower"), c.power_after);
        EXPECT_EQ(stored_float("LastUSAEnemy_AddedPower"), c.last_after);
        // The report opens only when the power really changed, although its text is set either
        // way.
        EXPECT_EQ(report->active_self(), c.power_after != c.power);
        // The server's text is shown as written, whatever was added.
        EXPECT_EQ(report_label->text(), "<b>Enemy</b> regroups");
        EXPECT_FALSE(report_label->rich);
        // The field holds the value as received, even when nothing was applied.
        EXPECT_FLOAT_EQ(bar->USAEnemy_AddedPower, c.added);
    }
}

struct OriginCase {
    const char* name;
    bool signed_in, offline, cache;
};

TEST_F(PowerBarTest, CachedAndDefaultValuesAddNothing) {
    // The scripted document offers 50,000 in all four cases, and so does the cache where there is
    // one. Power moving away from 500,000 would mean that a value was applied without a server
    // answer.
    const OriginCase cases[] = {
        {"signed out: defaults", false, false, false},
        {"signed out with a cache", false, false, true},
        {"offline: the cache", true, true, true},
        {"offline with no cache: defaults", true, true, false},
    };
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_profile();
        // The order matters: the old cache goes, this case's own is written if it has one, and
        // only then is the config installed, so it starts from this case's file alone.
        std::filesystem::remove(platform::LocalRemoteConfig::cache_file());
        if (c.cache) {
            // An earlier run's server values.
            std::ofstream(platform::LocalRemoteConfig::cache_file())
                << R"({"USAEnemy_AddedPower": 50000, "combatReportText": "cached"})";
        }
        rc_ = &platform::LocalRemoteConfig::install();
        core_->set_state(true, c.signed_in);
        core_->set_offline(c.offline);
        rc_->script_document({{"USAEnemy_AddedPower", 50000.0}});
        eng::prefs().set_float("USAEnemy_currentPower", 500000);
        open("USA Levels");
        step(3);
        EXPECT_EQ(stored_float("USAEnemy_currentPower"), 500000.0f);
        EXPECT_FALSE(stored("LastUSAEnemy_AddedPower"));
        EXPECT_FALSE(report->active_self());
        // The cached report text is not shown either; the label changes only on a server answer.
        EXPECT_EQ(report_label->text(), kSceneReport);
        EXPECT_EQ(bar->USAEnemy_AddedPower, 0.0f);
    }
}

TEST_F(PowerBarTest, EachScreenAppliesOnlyItsOwnNationsAddition) {
    // Both additions travel in one document, so a bar also receives the value of a nation that is
    // not its own and has to leave it unapplied.
    serve({{"USAEnemy_AddedPower", 1000.0}, {"RussiaEnemy_AddedPower", 2000.0}});
    eng::prefs().set_float("RageXP", 100000);
    // 100,000 is under Rage's 120,000 limit, so the chests are marked as opened to keep them out
    // of this test.
    eng::prefs().set_int("Rage_opened_chest", 2);
    open("Rage Mode");
    EXPECT_EQ(stored_float("RageXP"), 100000.0f) << "the Rage enemy gets no remote power";
    EXPECT_FALSE(report->active_self());

    eng::prefs().set_float("USAEnemy_currentPower", 500000);
    eng::prefs().set_float("RussiaEnemy_currentPower", 500000);
    open("USA Levels");
    EXPECT_EQ(stored_float("USAEnemy_currentPower"), 501000.0f);
    EXPECT_EQ(stored_float("RussiaEnemy_currentPower"), 500000.0f);
    EXPECT_FALSE(stored("LastRussiaEnemy_AddedPower"));
    EXPECT_FLOAT_EQ(bar->RussiaEnemy_AddedPower, 2000.0f) << "received, not applied";

    // Russia's comes when its own screen hears a server answer.
    open("Russia Levels");
    // The USA screen did not write Russia's last value, so the 2,000 is still due here. Had it
    // been marked there, this screen would take it for one already applied.
    EXPECT_EQ(stored_float("RussiaEnemy_currentPower"), 502000.0f);
    EXPECT_EQ(stored_float("LastRussiaEnemy_AddedPower"), 2000.0f);
    EXPECT_FLOAT_EQ(bar->LastUSAEnemy_AddedPower, 1000.0f) << "every last value is read";
}

// --- the nations' keys ---

struct KeysCase {
    const char* scene;
    const char* power_key;
    const char* chest_key;
    const char* remote_key;  // null: none
    const char* last_key;
    float max;
};

TEST_F(PowerBarTest, EachScreenReadsAndWritesItsOwnNationsKeys) {
    const KeysCase cases[] = {
        // The USA's keys take the nation id; only its levels-reached key takes the stem "US".
        {"USA Levels", "USAEnemy_currentPower", "USA_opened_chest", "USAEnemy_AddedPower",
         "LastUSAEnemy_AddedPower", 700000},
        {"Russia Levels", "RussiaEnemy_currentPower", "Russia_opened_chest",
         "RussiaEnemy_AddedPower", "LastRussiaEnemy_AddedPower", 1000000},
        {"Israel Levels", "IsraelEnemy_currentPower", "Israel_opened_chest",
         "IsraelEnemy_AddedPower", "LastIsraelEnemy_AddedPower", 400000},
        {"China Levels", "ChinaEnemy_currentPower", "China_opened_chest", "ChinaEnemy_AddedPower",
         "LastChinaEnemy_AddedPower", 600000},
        {"Ukraine Levels", "UkraineEnemy_currentPower", "Ukraine_opened_chest",
         "UkraineEnemy_AddedPower", "LastUkraineEnemy_AddedPower", 6000000},
        {"DPRK Levels", "DPRKEnemy_currentPower", "DPRK_opened_chest", "DPRKEnemy_AddedPower",
         "LastDPRKEnemy_AddedPower", 8000000},
        {"Iran Levels", "IranEnemy_currentPower", "Iran_opened_chest", "IranEnemy_AddedPower",
         "LastIranEnemy_AddedPower", 10000000},
        {"Rage Mode", "RageXP", "Rage_opened_chest", nullptr, nullptr, 200000},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.scene);
        fresh_profile();
        // 1,000 is below 60 % of each maximum in the table, so every visit opens the first chest.
        // The chest key going from missing to 1 then shows which key the bar writes, and 1,000 +
        // 500 = 1,500 shows the same for the power and remote keys.
        eng::prefs().set_float(c.power_key, 1000);
        if (c.remote_key) serve({{c.remote_key, 500.0}});
        open(c.scene);
        EXPECT_EQ(bar->maxPower, c.max);
        EXPECT_EQ(eng::prefs().get_int(c.chest_key, -1), 1);
        if (c.remote_key) {
            EXPECT_EQ(stored_float(c.power_key), 1500.0f);
            EXPECT_EQ(stored_float(c.last_key), 500.0f);
        } else {
            EXPECT_EQ(stored_float(c.power_key), 1000.0f);
        }
    }
    for (const char* key : {"US_opened_chest", "USEnemy_currentPower", "LastUSEnemy_AddedPower",
                            "USlevelReached", "USAlevelReached"})
        EXPECT_FALSE(stored(key)) << key;
}

TEST_F(PowerBarTest, BarOnAnotherScreenShowsAndStoresNothing) {
    // On the USA screen a power of 1 would open a chest and the served 500 would be added.
    // "Arsenal" belongs to no nation, so the stored power has to stay at 1 and no last value may
    // be written.
    eng::prefs().set_float("USAEnemy_currentPower", 1);
    serve({{"USAEnemy_AddedPower", 500.0}});
    open("Arsenal");
    step(3);
    EXPECT_FALSE(chest.shown());
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(stored_float("USAEnemy_currentPower"), 1.0f);
    EXPECT_FALSE(stored("LastUSAEnemy_AddedPower"));
}

}  // namespace
