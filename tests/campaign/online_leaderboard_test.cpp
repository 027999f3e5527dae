// The online leaderboard panel: the refused names, the uploads made when it opens, the window of
// rows around the player, the tabs, and an answer for a board no longer selected.
#include "campaign/online/leaderboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/backend/public_leaderboard.h"
#include "services/platform/online_leaderboard.h"
#include "tests/campaign/click_sound.h"
#include "tests/fixtures/headless.h"

namespace {

using platform::PublicBoard;
constexpr int kScreen = 2;
// build() makes this many rank, name and score texts, and the window test expects a full page of
// 30, so the two have to change together.
constexpr int kRows = 30;

// The panel's requests go through client to boards, an in-process service. A test can therefore
// fill a board before the panel opens and read afterwards what the panel posted. Googletest makes
// a new fixture object for each test, so boards starts empty.
class LeaderboardTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        client = &fresh_client();
    }

    // A client answered by this test's own boards, as the core would answer.
    platform::LocalOnlineLeaderboard& fresh_client() {
        // The handler reaches for boards at each request, so entries from put() and uploads from
        // the panel meet in the same service.
        auto c = std::make_unique<platform::LocalOnlineLeaderboard>(
            [this](const backend::Request& r) { return boards->handle(r); });
        // Taken before the move, because c is null afterwards. The platform becomes the owner and
        // client only borrows the object, so client is assigned again whenever another one is
        // installed.
        platform::LocalOnlineLeaderboard& ref = *c;
        platform::install_online_leaderboard(std::move(c));
        return ref;
    }

    void open() {
        // Registered again on each call, so a test may open the panel several times. Each load
        // runs build(), which points board and help at the new scene's objects.
        world().scenes().add(kScreen, "levels", [this](eng::World& w) { build(w); });
        ASSERT_TRUE(load_scene(kScreen));
        step();  // the board's answer arrives at the end of the first frame
    }
    void build(eng::World& w) {
        namespace ui = eng::ui;
        ordinary_click(w);
        eng::GameObject& canvas = ui::make_canvas(w, "Canvas");
        help = &ui::make_group(canvas, "Help", ui::fill());
        // Hidden in the scene, so a test that finds it active knows the panel turned it on.
        help->set_active(false);
        auto& b = w.create("Leaderboard").add_component<Leaderboard>();
        b.profileTutorialPanel = help;
        for (int i = 0; i < 5; ++i) {
            eng::GameObject& tab = ui::make_button(canvas, "Tab" + std::to_string(i + 1), "tab",
                                                   ui::at(ui::kTopLeft, {100.0f * i, 0}, {90, 40}));
            b.Leaderboardbuttons.emplace_back(tab.get_component<eng::Button>());
            b.LeaderboardbuttonsText.emplace_back(ui::label_of(tab));
            eng::Ref<Leaderboard> ref(&b);
            // The listener passes no tab number. The Ref is checked at each click, so a click does
            // nothing once it yields no panel.
            tab.get_component<eng::Button>()->on_click.add_listener([ref] {
                if (Leaderboard* l = ref.get()) l->SelectLeaderboard();
            });
        }
        b.playerNameDisplayText =
            ui::make_text(canvas, "Shown", ui::at(ui::kTop, {}, {200, 40}), "").get_component<eng::Text>();
        b.playerNameInputField = ui::make_input_field(canvas, "Field", ui::at(ui::kTop, {0, -50}, {200, 40}), "")
                                     .get_component<eng::InputField>();
        for (int i = 0; i < kRows; ++i) {
            // The texts start empty, so the "Loading..." and "**" that tests read were written by
            // the panel. They share one spot because no test looks at the layout.
            auto row = [&](const char* what) {
                return ui::make_text(canvas, what + std::to_string(i), ui::at(ui::kTop, {}, {10, 10}), "")
                    .get_component<eng::Text>();
            };
            b.rankText.emplace_back(row("Rank"));
            b.nameText.emplace_back(row("Name"));
            b.scoreText.emplace_back(row("Score"));
        }
        board = &b;
    }

    // Puts an entry on a board straight into the service, as another install would.
    void put(PublicBoard which, const std::string& name, int score, const std::string& install) {
        // Goes to the service directly and not through client, so client->calls() holds the
        // panel's own requests alone.
        const auto r = boards->handle(
            {"POST", "/v1/leaderboards/" + platform::public_key(which), "", "",
             eng::Json{{"name", name}, {"score", score}, {"install", install}}.dump()});
        ASSERT_EQ(r.status, 200) << r.body;
    }
    // A board of n players: "Player<i>" at position i.
    void fill(PublicBoard which, int n) {
        for (int i = 0; i < n; ++i)
            put(which, "Player" + std::to_string(i), 10000 - i, "p" + std::to_string(i));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& t : board->nameText) out.push_back(t->text());
        return out;
    }
    std::vector<std::string> uploads() const {
        std::vector<std::string> out;
        // Reads are dropped and posts kept in the order made. Each becomes "key name score", the
        // form upload() builds, so one vector comparison checks board, name, score and order
        // together.
        for (const auto& c : client->calls())
            if (c.method == "POST") out.push_back(c.public_key + " " + c.name + " " + std::to_string(c.score));
        return out;
    }
    static std::string upload(PublicBoard which, const std::string& name, int score) {
        return platform::public_key(which) + " " + name + " " + std::to_string(score);
    }

    std::unique_ptr<backend::PublicLeaderboard> boards = std::make_unique<backend::PublicLeaderboard>(
        std::filesystem::path(":memory:"), platform::public_keys());
    platform::LocalOnlineLeaderboard* client = nullptr;
    Leaderboard* board = nullptr;
    eng::GameObject* help = nullptr;
};

TEST_F(LeaderboardTest, NamesWithARefusedWordAreNotSaved) {
    open();
    struct Case {
        const char* name;
        bool valid;
    };
    // Refused words are found inside longer names and in any mix of case. An empty name, other
    // alphabets, accents and spaces pass.
    const Case cases[] = {
        {"Mydickens", false}, {"Sussex", false}, {"BITCHES", false}, {"ShItty", false},
        {"Bob", true},        {"", true},        {"Дмитрий", true},  {"sé x", true},
    };
    for (const Case& c : cases) EXPECT_EQ(board->IsNameValid(c.name), c.valid) << c.name;

    board->playerNameInputField->set_text("Sussex");
    board->SavePlayerName();
    // The fallback "none" tells a key never written from one written with an empty name.
    EXPECT_EQ(eng::prefs().get_string("PlayerName", "none"), "none");
    EXPECT_EQ(board->playerNameDisplayText->text(), "You");

    board->playerNameInputField->set_text("Bob");
    board->SavePlayerName();
    EXPECT_EQ(eng::prefs().get_string("PlayerName", ""), "Bob");
    EXPECT_EQ(board->playerNameDisplayText->text(), "Bob");
    // The uploads keep the name read at the start until the panel starts again.
    EXPECT_EQ(board->playerName, "You");
}

TEST_F(LeaderboardTest, OpeningUploadsEveryValueOfAtLeastOneUnderAChosenName) {
    eng::prefs().set_int("playerlevel", 7);
    eng::prefs().set_int("totalmissilehits", 120);
    eng::prefs().set_int("jethits", 3);
    eng::prefs().set_int("nukes_intercepted", 1);  // and no bombs
    struct Case {
        const char* name;  // nullptr: never chosen
        std::vector<std::string> uploads;
    };
    // The nullptr case comes first because a stored name lasts into the next case. "You" is what
    // an unnamed player is shown as and counts as no choice, but the match is exact, so "you" is a
    // chosen name. Its four uploads leave out the bombs, which have no stored value.
    const Case cases[] = {
        {nullptr, {}},
        {"You", {}},
        {"you",
         {upload(PublicBoard::Level, "you", 7), upload(PublicBoard::Missiles, "you", 120),
          upload(PublicBoard::Aircrafts, "you", 3), upload(PublicBoard::Nukes, "you", 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(none)");
        // A new client starts with an empty call list. It has to be installed before open(),
        // because the uploads are made while the panel opens.
        client = &fresh_client();
        if (c.name) eng::prefs().set_string("PlayerName", c.name);
        open();
        EXPECT_EQ(uploads(), c.uploads);
    }
    // A fresh player with a name uploads the level alone.
    eng::prefs().set_int("playerlevel", 1);
    // Zero is below one, so these are held back just like a missing value, while level 1 still
    // passes.
    for (const char* k : {"totalmissilehits", "jethits", "nukes_intercepted"}) eng::prefs().set_int(k, 0);
    client = &fresh_client();
    eng::prefs().set_string("PlayerName", "Ann");
    open();
    EXPECT_EQ(uploads(), std::vector<std::string>{upload(PublicBoard::Level, "Ann", 1)});
}

TEST_F(LeaderboardTest, TheHelpShowsOnce) {
    open();
    EXPECT_TRUE(help->active_self());
    EXPECT_EQ(eng::prefs().get_int("IsProfileTutorialShown", 0), 1);
    // build() hides the help again, so only the panel could show it a second time, and the 1
    // stored on the first visit stops it.
    open();
    EXPECT_FALSE(help->active_self());
}

TEST_F(LeaderboardTest, APlayerOnTheBoardSeesTheRowsAroundThemWithTheirOwnInRed) {
    eng::prefs().set_int("playerlevel", 0);  // so this install uploads nothing
    struct Case {
        const char* name;
        int own;          // the position of this install's entry, -1: none
        int first, count;  // positions shown from the top row on
    };
    // The window runs from 20 positions above the player to 9 below, cut at both ends of the
    // board. Position 50 gives 30..59, a full 30 rows. Position 5 would start at -15, so it starts
    // at 0 and still ends at 5 + 9 = 14. Position 95 would end at 104 but stops at 99, which
    // leaves 25 rows.
    const Case cases[] = {
        {"Player5", 5, 0, 15},    // 0..14
        {"Player50", 50, 30, 30}, // 30..59
        {"Player95", 95, 75, 25}, // 75..99
        {"Nobody", -1, 0, 30},    // the top of the board
    };
    const eng::Color red{1, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A board of 100 players, "Player<i>" at position i; the board is asked for around this
        // install, so the player's own entry is this install's.
        backend::PublicLeaderboard boards(std::filesystem::path(":memory:"), platform::public_keys());
        // Built by hand because fresh_client() answers from the fixture's boards and this case
        // needs the local one. The handler holds that local by reference, so another client has to
        // be installed before the loop body ends.
        auto fresh = std::make_unique<platform::LocalOnlineLeaderboard>(
            [&boards](const backend::Request& r) { return boards.handle(r); });
        // Read before the client is moved away, then used to post the player's own entry. For
        // "Nobody" the position is -1, which matches no i, so this install has no entry on the
        // board.
        const std::string own_install = fresh->install_id();
        client = fresh.get();
        platform::install_online_leaderboard(std::move(fresh));
        for (int i = 0; i < 100; ++i) {
            const auto r = boards.handle(
                {"POST", "/v1/leaderboards/" + platform::public_key(PublicBoard::Level), "", "",
                 eng::Json{{"name", "Player" + std::to_string(i)},
                           {"score", 10000 - i},
                           {"install", i == c.own ? own_install : "p" + std::to_string(i)}}
                     .dump()});
            ASSERT_EQ(r.status, 200) << r.body;
        }
        eng::prefs().set_string("PlayerName", c.name);
        open();
        const auto shown = names();
        for (int row = 0; row < kRows; ++row) {
            // Rows past the window keep the loading texts. Ranks count from 1, so Player50 at
            // position 50 stands in row 20 with rank 51.
            const bool filled = row < c.count;
            const std::string expected =
                filled ? "Player" + std::to_string(c.first + row) : std::string("Loading...");
            EXPECT_EQ(shown[std::size_t(row)], expected) << "row " << row;
            EXPECT_EQ(board->rankText[std::size_t(row)]->text(),
                      filled ? std::to_string(c.first + row + 1) : "**");
            const bool own = filled && expected == c.name;
            EXPECT_EQ(board->nameText[std::size_t(row)]->color, own ? red : eng::Color::white())
                << "row " << row;
            EXPECT_EQ(board->scoreText[std::size_t(row)]->color, own ? red : eng::Color::white());
        }
        // The top row's score is 10000 minus the first position: "9,970" for Player50 and "9,925"
        // for Player95.
        EXPECT_EQ(board->scoreText[0]->text(),
                  c.first == 0 ? std::string("10,000") : eng::format_n0(10000 - c.first));  // "n0"
        // Names are typed by other players, so markup in one has to stay plain text.
        EXPECT_FALSE(board->nameText[0]->rich);
        client = &fresh_client();  // lets go of this case's board
    }
}

TEST_F(LeaderboardTest, TheFourthTabLoadsTheAircraftBoard) {
    put(PublicBoard::Aircrafts, "Ace", 42, "a1");
    open();
    // Green is 0x36 = 54 of 255, about 0.21. The first tab wears this colour before any click.
    const eng::Color picked{1, 0x36 / 255.0f, 0, 1};
    EXPECT_EQ(board->LeaderboardbuttonsText[0]->color, picked);
    ASSERT_TRUE(board->Leaderboardbuttons[3]->click());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(board->LeaderboardbuttonsText[std::size_t(i)]->color,
                  i == 3 ? picked : eng::Color::white());
    EXPECT_EQ(board->selected_key(), platform::public_key(PublicBoard::Aircrafts));
    EXPECT_EQ(names()[0], "Loading...");  // cleared while it loads
    step();
    EXPECT_EQ(names()[0], "Ace");
    EXPECT_EQ(board->scoreText[0]->text(), "42");
}

TEST_F(LeaderboardTest, AnAnswerForABoardNoLongerSelectedIsDropped) {
    put(PublicBoard::Missiles, "Missileer", 5, "m1");
    put(PublicBoard::Bombs, "Bomber", 6, "b1");
    open();
    // Set after open(), so the first board's answer is not delayed. With one frame of latency a
    // click is answered on the second step() after it. The missiles answer is therefore due when
    // bombs is already selected, and had it been used, row 0 would read "Missileer".
    client->set_latency_frames(1);
    board->Leaderboardbuttons[1]->click();  // missiles
    step();
    board->Leaderboardbuttons[2]->click();  // bombs, before the missiles answer
    step();                                 // the missiles answer arrives: dropped
    EXPECT_EQ(names()[0], "Loading...");
    step();
    EXPECT_EQ(names()[0], "Bomber");
}

TEST_F(LeaderboardTest, NoAnswerLeavesTheRowsLoading) {
    // The board does hold an entry, so "Loading..." means that no answer came and not that the
    // board is empty. Offline has to be set before open(), which makes the first request.
    put(PublicBoard::Level, "Someone", 5, "s1");
    client->set_offline(true);
    open();
    step(3);
    EXPECT_EQ(names()[0], "Loading...");
    EXPECT_EQ(board->rankText[0]->text(), "**");
}

}  // namespace
