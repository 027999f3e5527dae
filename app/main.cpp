// air-defence: the game in a window, or headless for tests, demos and benchmarks.
#include <cstdio>
#include <string>

#include "engine/backends/app.h"
#include "app/game_flags.h"

int main(int argc, char** argv) {
    eng::AppOptions options;
    std::string error;
    if (!eng::parse_app_options(argc, argv, options, error)) {
        if (error == "help") {
            std::printf("%s", eng::app_usage().c_str());
            return 0;
        }
        std::fprintf(stderr, "air-defence: %s\n%s", error.c_str(), eng::app_usage().c_str());
        return 2;
    }
    return eng::run_app(options, app::game_hooks());
}
