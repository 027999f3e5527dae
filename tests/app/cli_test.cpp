// The executable's command line, run as a player or CI would run it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

struct RunResult {
    // The exit status, or -1 when the command couldn't be started or didn't exit normally.
    int code;
    std::string out;  // stdout and stderr together
};

RunResult run_cli(const std::string& args) {
    // popen hands the line to a shell, which splits args at spaces, so paths passed in them must
    // have none.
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
    // Finds the last line that opens with a brace; the + 1 then skips the newline. When there is
    // none, the whole output is parsed.
    size_t start = out.rfind("\n{");
    std::string line = out.substr(start == std::string::npos ? 0 : start + 1);
    // With exceptions off, bad text gives a discarded value that is not an object, so the caller's
    // assertion fails and prints the output.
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
                          Case{"--headless --input /nonexistent/script", "cannot read"},
                          // A length must be finite and its frame count must fit.
                          Case{"--headless --seconds nan", "--seconds"},
                          Case{"--headless --seconds inf", "--seconds"},
                          Case{"--headless --seconds -inf", "--seconds"},
                          Case{"--headless --seconds 1e30", "--seconds"},
                          Case{"--headless --seconds -1", "--seconds"},
                          Case{"--headless --seconds 5s", "--seconds"},
                          Case{"--headless --seconds ' 5'", "--seconds"},
                          Case{"--headless --frames -1", "--frames"},
                          Case{"--headless --frames 18446744073709551616", "--frames"},
                          Case{"--headless --frames 1e3", "--frames"},
                          Case{"--headless --seed -1", "--seed"},
                          Case{"--headless --scene 8x", "--scene"},
                          Case{"--headless --scene 8 --level 2.5", "--level"},
                          Case{"--headless --scene 8 --waves 99999999999", "--waves"},
                          Case{"--headless --scene 8 --turret nan", "--turret"}}) {
        RunResult r = run_cli(c.args + data);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Cli, SecondsCountFramesAtTheFixedFrameTime) {
    testing_support::TempDir dir;
    for (auto [seconds, frames] : {std::pair{"0.5", 30}, std::pair{"0", 0}, std::pair{"1e-3", 0}}) {
        RunResult r = run_cli(std::string("--headless --report --seconds ") + seconds +
                              " --data-dir " + dir.path().string());
        ASSERT_EQ(r.code, 0) << seconds << "\n" << r.out;
        EXPECT_EQ(report_of(r.out)["frames"], frames) << seconds;
    }
}

// A bad pointer script names the line, by number and as written, or the path it could not use.
TEST(Cli, BadInputScriptsNameTheLineOrThePath) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    auto script = dir.path() / "taps.txt";
    struct Case { std::string text, message; };
    for (const Case& c : {Case{"frame 1 tap 5 5\nframe 2 up junk\n", "line 2 \"frame 2 up junk\""},
                          Case{"frame 2 tap 640 200 7\n", "line 1 \"frame 2 tap 640 200 7\""},
                          Case{"# taps\n\nframe 2 tap 640 200x\n", "line 3"},
                          Case{"frame 2x tap 1 1\n", "line 1"},
                          Case{"frame nan tap 1 1\n", "line 1"},
                          Case{"time 1 move 3\n", "line 1"},
                          Case{"frame 4 up 1 2 # released there\nframe 5 down 1 2 up\n",
                               "line 2 \"frame 5 down 1 2 up\""}}) {
        std::ofstream(script) << c.text;
        RunResult r = run_cli("--headless --frames 3 --input " + script.string() + data);
        EXPECT_EQ(r.code, 2) << c.text;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.text << "\n" << r.out;
    }
    RunResult r = run_cli("--headless --frames 3 --input " + dir.path().string() + data);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(dir.path().string() + " is a directory"), std::string::npos) << r.out;
}

// A long battle stopped by SIGTERM or SIGINT ends after its frame as a normal end would: the
// report is printed, the profile is closed cleanly (no journal left beside it) and holds the
// run's values, and the exit status is 128 + the signal. Headless and in a window alike (the
// window on SDL's dummy video driver).
TEST(Cli, SignalEndsALongRunCleanly) {
    const std::string binary = std::string(AD_TEST_BINARY_DIR) + "/air-defence";
    struct Case { int sig; bool headless; };
    for (const Case c : {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGTERM, false}}) {
        const int sig = c.sig;
        SCOPED_TRACE(std::to_string(sig) + (c.headless ? " headless" : " window"));
        testing_support::TempDir dir;
        const std::string data = dir.path().string();
        std::vector<const char*> args = {binary.c_str(), "--scene", "8", "--level", "1",
                                         "--waves", "1000", "--weapon", "Patriot", "--frames",
                                         "1000000000000", "--report", "--data-dir", data.c_str()};
        if (c.headless) args.push_back("--headless");
        args.push_back(nullptr);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
            execv(binary.c_str(), const_cast<char* const*>(args.data()));
            _exit(127);
        }
        close(out[1]);
        // The journal appears when the first scene has loaded; the frames run right after.
        const auto journal = dir.path() / "profile.db-wal";
        for (int i = 0; i < 200 && !std::filesystem::exists(journal); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(kill(pid, sig), 0);

        std::string text;
        bool ended = false;
        for (int waited = 0; waited < 30000;) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                waited += 100;
                continue;
            }
            char buf[4096];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) {
                ended = true;
                break;
            }
            text.append(buf, size_t(n));
        }
        close(out[0]);
        if (!ended) kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(ended) << "the run went on after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending";
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);

        auto j = report_of(text);
        ASSERT_TRUE(j.is_object()) << text;
        EXPECT_GT(j["frames"].get<int64_t>(), 0);
        EXPECT_LT(j["frames"].get<int64_t>(), 1000000000000);

        EXPECT_FALSE(std::filesystem::exists(journal)) << "the profile was not closed";
        eng::PrefStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.get_string("equiped_Weapon"), "Patriot");
        store.close();
    }
}

TEST(Cli, ScreenshotAndInputScriptHeadless) {
    testing_support::TempDir dir;
    auto png = dir.path() / "shot.png";
    auto script = dir.path() / "taps.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program reads it.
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

// The whole loop by clicks on the screen, from a fresh profile: the main menu's PLAY, the USA
// card, level 1, the battle (the test player defends it and dismisses its first-battle panel),
// the results and their MENU button.
TEST(Cli, AScriptedPlayerWalksFromTheMenuThroughABattleBackToTheMenu) {
    testing_support::TempDir dir;
    const std::string script = std::string(AD_SOURCE_DIR) + "/tests/scenes/scripts/walk.txt";
    RunResult r = run_cli("--headless --autoplay --input " + script +
                          " --seconds 310 --report --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto j = report_of(r.out);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["scenes_visited"],
              nlohmann::ordered_json({"menu", "levels", "USA Levels", "USA", "MissionStats", "menu"}));
    EXPECT_EQ(j["mission_end_state"], 1) << "level 1 won";
    EXPECT_EQ(j["scene_name"], "menu");

    // The win opened level 2, and the profile holds it after the run.
    eng::PrefStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.get_int("USlevelReached", 1), 2);
    EXPECT_GT(std::stoll(store.get_string("MyCash", "0")), 0);
}
