// The executable's command line, run as a player or CI would run it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

struct RunResult {
    int code;
    std::string out;  // stdout and stderr together
};

RunResult run_cli(const std::string& args) {
    std::string cmd = std::string(AD_TEST_BINARY_DIR) + "/air-defence " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The report is the last line of output that parses as a JSON object.
nlohmann::ordered_json report_of(const std::string& out) {
    size_t start = out.rfind("\n{");
    std::string line = out.substr(start == std::string::npos ? 0 : start + 1);
    return nlohmann::ordered_json::parse(line, nullptr, false);
}

TEST(Cli, HeadlessRunPrintsReport) {
    testing_support::TempDir dir;
    RunResult r = run_cli("--headless --frames 10 --report --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto j = report_of(r.out);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["scene_index"], 0);
    EXPECT_EQ(j["scene_name"], "menu");
    EXPECT_EQ(j["frames"], 10);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 10.0 / 60.0, 1e-6);
}

TEST(Cli, BadCommandLinesFailClearly) {
    testing_support::TempDir dir;
    std::string data = " --data-dir " + dir.path().string();
    struct Case { std::string args, message; };
    for (const Case& c : {Case{"--headless --scene 99", "scene 99 is not registered"},
                          Case{"--headless --frames ten", "--frames"},
                          Case{"--headless --frames 1 --seconds 1", "not both"},
                          Case{"--headless --bogus", "unknown option --bogus"},
                          Case{"--headless --input /nonexistent/script", "cannot read"}}) {
        RunResult r = run_cli(c.args + data);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Cli, ScreenshotAndInputScriptHeadless) {
    testing_support::TempDir dir;
    auto png = dir.path() / "shot.png";
    auto script = dir.path() / "taps.txt";
    std::ofstream(script) << "# a tap and a drag\nframe 2 tap 640 200\ntime 0.05 down 10 10\n"
                             "frame 5 move 20 20\nframe 6 up\n";
    RunResult r = run_cli("--headless --frames 8 --data-dir " + dir.path().string() + " --input " +
                script.string() + " --screenshot " + png.string());
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    std::ofstream(script) << "frame 2 jump 1 2\n";
    r = run_cli("--headless --frames 3 --data-dir " + dir.path().string() + " --input " +
            script.string());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("line 1"), std::string::npos) << r.out;
}

// A battle reached before the menu ever ran stores its pay as text; the menu's first wallet must
// keep it, not move an int that is not there.
TEST(Cli, CashWonBeforeTheFirstMenuSurvivesIt) {
    testing_support::TempDir dir;
    const std::string data = " --report --data-dir " + dir.path().string();
    RunResult battle = run_cli("--headless --scene 8 --level 1 --waves 3 --weapon Patriot "
                               "--autoplay --seconds 300" + data);
    ASSERT_EQ(battle.code, 0) << battle.out;
    const auto won = report_of(battle.out)["MyCash"];
    ASSERT_TRUE(won.is_number_integer()) << battle.out;
    ASSERT_GT(won.get<std::int64_t>(), 0);

    RunResult menu = run_cli("--headless --scene 0 --frames 5" + data);
    ASSERT_EQ(menu.code, 0) << menu.out;
    EXPECT_EQ(report_of(menu.out)["MyCash"], won);
}

// Two copies of the game on one data folder would each overwrite the other's progress.
TEST(Cli, SecondCopyOnTheSameDataFolderIsRefused) {
    testing_support::TempDir dir;
    eng::PrefStore running;  // the first copy, as far as the folder can tell
    ASSERT_TRUE(running.open(dir.path()));
    running.set_string("MyCash", "777");
    running.set_int("IsCashStorageMoved", 1);
    ASSERT_TRUE(running.flush());

    RunResult r = run_cli("--headless --frames 5 --report --data-dir " + dir.path().string());
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("air-defence: the data folder " + dir.path().string() +
                         " is in use by another copy of the game\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(report_of(r.out).is_object()) << "it did not run";
    EXPECT_EQ(running.get_string("MyCash"), "777");

    running.close();
    r = run_cli("--headless --frames 5 --report --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(report_of(r.out)["MyCash"], 777);
}

}  // namespace
