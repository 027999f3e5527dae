/*
 * Turns a command line into AppOptions and plays the game from them, in a window or headless.
 * run_app sets up signals, SDL, the data folder, settings, profile and audio in turn, builds the
 * World, lets the game's hooks act on it and hands it to run_headless or run_window. Both loops
 * feed input, step the world and update audio for each frame, and stop on the world's quit
 * request, a caught signal or a spent frame budget. Shutdown goes the other way: the World is
 * destroyed first, then the profile closes, audio stops and SDL quits.
 */
#include "engine/backends/app.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/base/localization.h"
#include "engine/backends/headless/input_script.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/core/camera.h"
#include "engine/core/draw_bridge.h"
#include "engine/core/report.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_device.h"

namespace eng {

namespace {

// True only when the whole string is one number of type T: from_chars stops at the first character
// it can't use, so "12x" leaves r.ptr short of end and fails. Empty text, leading spaces, a
// leading "+" and, for unsigned types, a minus sign fail as well.
template <class T>
bool parse_number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// A run length in seconds as the frame count it stands for. Only a finite, non-negative length
// whose count fits has one: nan, inf or 1e30 would run forever, not at all, or undefined.
bool frames_for_seconds(double seconds, float frame_time, uint64_t& frames) {
    if (!std::isfinite(seconds) || seconds < 0 || !(frame_time > 0)) return false;
    // Adding 0.5 before the cast rounds to the nearest frame. The float 1/60 lies slightly above
    // the true value, so 2 seconds divide to about 119.99999 frames; truncating that would give
    // 119, while 120.49999 gives 120.
    const double count = seconds / double(frame_time) + 0.5;
    // Casting a double that doesn't fit in uint64_t is undefined, so the limit is tested while the
    // count is still a double.
    if (!(count < 18446744073709551616.0)) return false;  // 2^64
    frames = uint64_t(count);
    return true;
}

// SIGTERM and SIGINT end the run at the next frame, so the profile is flushed and the report
// printed as at a normal end. The handler only notes the signal; a second one acts as usual.
volatile std::sig_atomic_t g_stop_signal = 0;

// Runs in signal context, where little is permitted. Storing to a volatile sig_atomic_t is, so
// flushing and printing are left to the normal flow, which polls stop_requested.
void note_stop_signal(int sig) { g_stop_signal = sig; }

void catch_stop_signals() {
    // Clears a signal left from an earlier run_app in the same process, which would otherwise stop
    // this run before its first frame.
    g_stop_signal = 0;
    struct sigaction sa {};
    sa.sa_handler = note_stop_signal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes interrupted system calls that can be resumed, so file reads and writes
    // need not fail with EINTR. SA_RESETHAND restores the default action once the handler has been
    // entered, so repeating the same signal kills a run that is stuck inside a frame.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool stop_requested() { return g_stop_signal != 0; }

// Headless: a fixed frame time, scripted input, an optional software frame for the screenshot.
int run_headless(World& world, const AppOptions& o, uint64_t frames) {
    // With no input file the script stays empty and feed does nothing. A script that can't be
    // loaded returns 2 before any frame is stepped, as bad options do in run_app; failures of the
    // renderer or the screenshot return 1.
    InputScript script;
    if (!o.input_file.empty()) {
        std::string err;
        if (!script.load(o.input_file, err)) {
            std::fprintf(stderr, "air-defence: %s\n", err.c_str());
            return 2;
        }
    }
    for (uint64_t i = 0; i < frames && !world.quit_requested() && !stop_requested(); ++i) {
        // Events are queued before the step, under the number of the frame about to run: a "frame
        // 120" line goes in while world.frame() is still 119.
        script.feed(world.input(), world.frame() + 1, world.time());
        world.step_frame(o.frame_time);
        audio::AudioSystem::instance().update(o.frame_time);
    }
    if (!o.screenshot.empty()) {
        // Nothing is drawn during the loop. The world's final state is drawn once here, and only
        // if a screenshot was asked for, so other headless runs need no renderer.
        auto device = gfx::RenderDevice::create_software(o.width, o.height);
        if (!device) {
            std::fprintf(stderr, "air-defence: cannot create the software renderer\n");
            return 1;
        }
        DrawContext ctx;
        ctx.device = device.get();
        ctx.screen = {float(o.width), float(o.height)};
        Camera* cam = world.main_camera();
        device->begin_frame(cam ? cam->background : Color::black());
        world.draw(ctx);
        device->end_frame();
        if (!device->save_png(o.screenshot)) {
            std::fprintf(stderr, "air-defence: cannot write %s\n", o.screenshot.c_str());
            return 1;
        }
    }
    return 0;
}

// SDL reports the mouse in window units, while the game works in device pixels, and the two differ
// on high-density displays. With a window 1280 wide over a 2560 pixel device, x = 640 becomes
// 1280. A window side of zero uses scale 1 to avoid dividing by it.
Vec2 window_pixels(SDL_Window* w, gfx::RenderDevice& device, int x, int y) {
    int ww, wh;
    SDL_GetWindowSize(w, &ww, &wh);
    float sx = ww > 0 ? float(device.width()) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(device.height()) / float(wh) : 1.0f;
    return {float(x) * sx, float(y) * sy};
}

// Windowed: the mouse is the finger; real frame times; the profile is flushed when the window
// loses focus (the desktop's "going to the background") and at quit.
int run_window(World& world, const AppOptions& o, std::optional<uint64_t> frames) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "air-defence: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Air Defence", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "air-defence: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 640, 360);
    auto device = gfx::RenderDevice::create_for_window(window);
    if (!device) {
        std::fprintf(stderr, "air-defence: cannot create a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    // SDL sends SDL_TEXTINPUT only while text input is on. Typed characters arrive that way;
    // Backspace, Enter and Escape produce no text and are picked out of SDL_KEYDOWN.
    SDL_StartTextInput();
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t count = 0;
    bool running = true;
    // An empty frames means no limit, while a budget of 0 skips the loop altogether.
    while (running && !world.quit_requested() && !stop_requested() &&
           (!frames || count < *frames)) {
        SDL_Event ev;
        Input& in = world.input();
        // The event queue is emptied before the step, so the frame sees all input that has arrived
        // so far.
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                // This only clears the flag: the current frame is still stepped and drawn, and the
                // loop ends at its next test.
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT)
                        in.queue({PointerEvent::Kind::Down,
                                  window_pixels(window, *device, ev.button.x, ev.button.y), 0});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT)
                        in.queue({PointerEvent::Kind::Up,
                                  window_pixels(window, *device, ev.button.x, ev.button.y), 0});
                    break;
                case SDL_MOUSEMOTION:
                    in.queue({PointerEvent::Kind::Move,
                              window_pixels(window, *device, ev.motion.x, ev.motion.y), 0});
                    break;
                case SDL_TEXTINPUT: in.queue_text(ev.text.text); break;
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_BACKSPACE) in.queue_key(Input::Key::Backspace);
                    if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER)
                        in.queue_key(Input::Key::Enter);
                    if (ev.key.keysym.sym == SDLK_ESCAPE) in.queue_key(Input::Key::Escape);
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        prefs().flush();
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND: prefs().flush(); break;
                default: break;
            }
        }
        uint64_t now = SDL_GetPerformanceCounter();
        // The first frame comes straight after start-up: give it a normal frame's length, since
        // components may size their smoothing on it.
        float dt = count == 0 ? 1.0f / 60.0f : float(double(now - last) / freq);
        last = now;
        // The window can be resized between frames, so the size is passed on before each step, and
        // layout and pointer positions share the same pixels.
        world.set_screen_size({float(device->width()), float(device->height())});
        world.step_frame(dt);
        audio::AudioSystem::instance().update(dt);
        DrawContext ctx;
        ctx.device = device.get();
        ctx.screen = {float(device->width()), float(device->height())};
        Camera* cam = world.main_camera();
        device->begin_frame(cam ? cam->background : Color::black());
        world.draw(ctx);
        // count goes up at the end of the loop, so with a budget of 10 the last frame is the one
        // where count is 9.
        bool last_frame = frames && count + 1 >= *frames;
        if (last_frame && !o.screenshot.empty()) device->save_png(o.screenshot);
        device->end_frame();
        ++count;
    }
    SDL_StopTextInput();
    // The renderer was created for this window, so it has to go before the window does.
    device.reset();
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace

// The flags from --level onwards are not known to parse_app_options. They travel through game_args
// to the game's before_first_scene hook, so this text has to be kept in step with that hook.
std::string app_usage() {
    return "usage: air-defence [--headless] [--scene N] [--frames N | --seconds S] [--seed N]\n"
           "                   [--data-dir DIR] [--input FILE] [--screenshot FILE] [--report]\n"
           "                   [--level N] [--waves N] [--rage bank|capital|oilrig]\n"
           "                   [--weapon ID] [--turret N] [--autoplay]\n";
}

bool parse_app_options(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value of the current flag and moves i past it. On a
        // missing value it sets its own message, and the branches below write theirs only if error
        // is still empty, so "--seed needs a value" isn't overwritten. This relies on error being
        // empty on entry.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--scene") {
            if (!value(v) || !parse_number(v, o.scene) || o.scene < 0) {
                if (error.empty()) error = "--scene takes a scene index";
                return false;
            }
        } else if (a == "--frames") {
            uint64_t n;
            if (!value(v) || !parse_number(v, n)) {
                if (error.empty()) error = "--frames takes a whole number";
                return false;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            uint64_t n;
            // n is thrown away: the call only checks that the length has a frame count. run_app
            // converts again with the frame time it is given.
            if (!value(v) || !parse_number(v, s) || !frames_for_seconds(s, o.frame_time, n)) {
                if (error.empty()) error = "--seconds takes a finite number of seconds";
                return false;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v) || !parse_number(v, o.seed)) {
                if (error.empty()) error = "--seed takes a whole number";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(o.data_dir)) return false;
        } else if (a == "--input") {
            if (!value(o.input_file)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--help" || a == "-h") {
            // Asking for help also returns false; the fixed text "help" lets the caller tell it
            // from a mistake.
            error = "help";
            return false;
        } else if (a.rfind("--", 0) == 0) {
            o.game_args.push_back(a);
            // The next word is taken as the flag's value unless it starts with "--". "--autoplay
            // --level 3" gives {"--autoplay", "--level", "3"}, and "-1" counts as a value because
            // it has a single dash.
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                o.game_args.push_back(argv[++i]);
        } else {
            error = "unexpected argument " + a;
            return false;
        }
    }
    // Both are optionals, so this asks whether the flag was given, not whether its value is zero:
    // "--frames 0 --seconds 5" is refused too.
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}

std::string version_text() {
    // A non-empty "version_text" setting takes precedence over the built-in AD_VERSION.
    std::string v = Settings::instance().get_string("version_text", "");
    return v.empty() ? std::string(AD_VERSION) : v;
}

namespace {
// A function-local static is constructed on first use, so the opener can be set or read even while
// other globals are being initialised.
UrlOpener& url_opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

// Handing back the old opener lets a test install its own and restore the earlier one afterwards.
UrlOpener set_url_opener(UrlOpener opener) {
    UrlOpener previous = std::move(url_opener());
    url_opener() = std::move(opener);
    return previous;
}

bool open_url(const std::string& url) {
    // Only web links leave the game; anything else could name a local program or file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log::warning("Refused to open a link that is not a web address");
        return false;
    }
    // The replacement opener ranks above AD_NO_OPEN_URL, so a test can record links in a headless
    // run. With the variable set and no opener, the call reports success without opening anything,
    // and callers carry on as if the link had opened.
    if (const UrlOpener& opener = url_opener()) return opener(url);
    if (std::getenv("AD_NO_OPEN_URL")) return true;  // headless runs and tests
    return SDL_OpenURL(url.c_str()) == 0;
}

namespace {
// Token of the live language subscription; 0 means there is none. forget_language resets it, so
// calling that twice unsubscribes once.
int g_language_token = 0;
void forget_language() {
    if (g_language_token) Localization::instance().unsubscribe(g_language_token);
    g_language_token = 0;
}
const StaticReset language_reset{[] { forget_language(); }};
}  // namespace

// Needs an open profile, which is why run_app calls it after prefs().open. The stored language is
// applied before subscribing, so on a first call restoring it does not trigger a write back.
// Dropping the old subscription first keeps repeated calls from stacking up callbacks.
void remember_language() {
    Localization& loc = Localization::instance();
    const std::string chosen = prefs().get_string(Localization::kChosenLanguageKey, "");
    if (!chosen.empty()) loc.set_current(chosen);  // a language no longer shipped keeps the default
    forget_language();
    g_language_token = loc.subscribe([] {
        prefs().set_string(Localization::kChosenLanguageKey, Localization::instance().current());
    });
}

int run_app(const AppOptions& o, const GameHooks& hooks) {
    catch_stop_signals();
    if (o.headless) {
        // The last argument 0 keeps a value already in the environment, so a driver can still be
        // chosen from outside. These must be set before SDL starts its video or audio, since it
        // reads them then.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("AD_NO_OPEN_URL", "1", 0);
    }
    // Starts SDL without any subsystem; run_window adds video itself, so a headless run never asks
    // for it here.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "air-defence: SDL failed to start: %s\n", SDL_GetError());
        return 1;
    }
    // The folder is the one from the options, else SDL's per-user folder, else one under the
    // system's temporary directory.
    std::filesystem::path data = o.data_dir;
    if (data.empty()) {
        if (char* pref = SDL_GetPrefPath("AirDefence", "air-defence")) {
            data = pref;
            // SDL_GetPrefPath hands over the string, so it is freed here once the path has copied
            // it.
            SDL_free(pref);
        } else {
            data = std::filesystem::temp_directory_path() / "air-defence";
        }
    }
    std::error_code ec;
    // With the error_code overload a failure doesn't throw, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(data, ec);
    paths::set_data_dir(data);
    Settings::instance().load();
    seed_all(o.seed);
    // A profile that fails to open stops the run only when another copy holds the folder. After
    // other failures the game goes on.
    if (!prefs().open(data) && prefs().folder_in_use()) {
        std::fprintf(stderr,
                     "air-defence: the data folder %s is in use by another copy of the game\n",
                     data.string().c_str());
        SDL_Quit();
        return 1;
    }
    audio::AudioSystem::instance().init();
    remember_language();

    // The exit code is 0 for a normal run, 1 when something could not be created or written, and 2
    // for a bad option, script or scene. A clean run ended by a signal gives 143 for SIGTERM (15)
    // or 130 for SIGINT (2), set after the report because that is printed only while code is 0.
    int code = 0;
    {
        // The enclosing block destroys the World before the profile closes and audio and SDL shut
        // down, so its destruction can still use them.
        World world;
        world.set_screen_size({float(o.width), float(o.height)});
        if (hooks.register_scenes) hooks.register_scenes(world);
        world.on_scene_loaded([](int) { prefs().checkpoint(); });
        // Changes made during one frame are written together at its end, so a crash loses at most
        // the frame in progress.
        world.on_end_of_frame([] {
            if (prefs().dirty()) prefs().flush();
        });
        std::string err;
        // Without a before_first_scene hook nobody reads game_args, so a leftover flag is reported
        // as unknown instead of being silently ignored.
        if (!hooks.before_first_scene && !o.game_args.empty()) {
            std::fprintf(stderr, "air-defence: unknown option %s\n%s", o.game_args[0].c_str(),
                         app_usage().c_str());
            code = 2;
        } else if (hooks.before_first_scene && !hooks.before_first_scene(world, o, err)) {
            std::fprintf(stderr, "air-defence: %s\n", err.c_str());
            code = 2;
        } else if (!world.scenes().find(o.scene)) {
            // Checked after the hooks have had the world, so load_scene_now below gets only a
            // registered index.
            std::fprintf(stderr, "air-defence: scene %d is not registered\n", o.scene);
            code = 2;
        } else if (uint64_t n = 0; o.seconds && !frames_for_seconds(*o.seconds, o.frame_time, n)) {
            // Repeats the parser's check, because a caller may fill AppOptions directly or choose
            // another frame_time.
            std::fprintf(stderr, "air-defence: --seconds takes a finite number of seconds\n");
            code = 2;
        } else {
            world.load_scene_now(o.scene);
            std::optional<uint64_t> frames = o.frames;
            // n comes from the initialiser of the condition above, whose scope reaches into this
            // else branch; frames_for_seconds has already filled it when seconds is set.
            if (o.seconds) frames = n;
            // A headless run without a budget gets 600 frames, 10 game seconds at the default
            // frame time, since it has no window to close. A windowed run without one goes on
            // until it is stopped.
            if (o.headless)
                code = run_headless(world, o, frames.value_or(600));
            else
                code = run_window(world, o, frames);
            // Also runs when the loop returned an error code, but not when one of the checks above
            // stopped the run before the scene loaded.
            if (hooks.at_exit) hooks.at_exit(world);
            if (o.report && code == 0) {
                Report::Json out = Report::Json::object();
                out["scene_index"] = world.active_scene_index();
                out["scene_name"] = world.active_scene_name();
                out["frames"] = world.frame();
                out["game_seconds"] = world.time();
                // Merged last, so a game entry with the same key as one of the fields above
                // replaces it.
                for (auto& [k, v] : world.report().data().items()) out[k] = v;
                std::printf("%s\n", out.dump().c_str());
            }
            // Stopped, though cleanly: the shell's convention for a run ended by a signal.
            if (code == 0 && stop_requested()) code = 128 + int(g_stop_signal);
        }
        // Catches changes made after the last end-of-frame flush, for instance in at_exit.
        prefs().flush();
    }
    prefs().close();
    audio::AudioSystem::instance().shutdown();
    SDL_Quit();
    return code;
}

}  // namespace eng
