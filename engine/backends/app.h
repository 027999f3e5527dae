#pragma once
// The application shell: flags, backend choice (window or headless), the frame loop, the report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;

struct AppOptions {
    bool headless = false;
    int scene = 0;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;  // frames = seconds at the fixed frame time (headless)
    uint64_t seed = 1;
    std::string data_dir;      // empty: the per-user data folder
    std::string input_file;    // headless pointer script
    std::string screenshot;    // PNG of the last frame
    bool report = false;
    float frame_time = 1.0f / 60.0f;  // headless fixed frame time
    int width = 1280, height = 720;
    // Flags the engine does not know, for the game ("--level 3" -> {"--level", "3"}).
    std::vector<std::string> game_args;
};

// Parses argv. False with a message for a malformed command line; unknown "--name value" pairs go
// to game_args for the game to read.
bool parse_app_options(int argc, char** argv, AppOptions& out, std::string& error);
std::string app_usage();

struct GameHooks {
    std::function<void(World&)> register_scenes;
    // After the scene list exists and before the first scene loads (game flags apply here).
    // Returns false with a message to stop the run.
    std::function<bool(World&, const AppOptions&, std::string& error)> before_first_scene;
    // Called once at the end, before the report is printed.
    std::function<void(World&)> at_exit;
};

// Runs the game until the frame budget is spent, the window closes, the game quits or SIGTERM or
// SIGINT arrives (the run then ends after its frame, as at a normal end, with 128 + the signal).
// Returns the process exit code.
int run_app(const AppOptions& options, const GameHooks& hooks);

// Puts back the language the player chose in an earlier run (when it still ships) and keeps every
// later change of language in the profile, so the game starts in it next time.
void remember_language();

// The application's version text (a shell service).
std::string version_text();

// Opens an external link in the system's browser. Only http and https addresses leave the game;
// anything else is refused with a warning and false. Headless runs open nothing.
bool open_url(const std::string& url);
// What opens the links that pass the check, in place of the browser (tests record them). An
// empty opener puts the browser back. Returns the opener it replaces.
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener set_url_opener(UrlOpener opener);

}  // namespace eng
