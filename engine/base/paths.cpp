/*
 * Finds the asset and data folders on first use and remembers them in two globals, where an empty
 * path means "not settled yet". The setters replace the remembered path, so setting an empty one
 * makes the next call search again.
 */
#include "engine/base/paths.h"

#include <cstdlib>
#include <system_error>

namespace eng::paths {
namespace {
std::filesystem::path g_assets;
std::filesystem::path g_data;

std::filesystem::path find_assets() {
    // The environment variable wins without a check that the folder exists.
    if (const char* env = std::getenv("AD_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    // This link exists on Linux; where it can't be read, the search moves on to the fallback.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef AD_SOURCE_DIR
    return std::filesystem::path(AD_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}
}  // namespace

const std::filesystem::path& assets_dir() {
    if (g_assets.empty()) g_assets = find_assets();
    return g_assets;
}
void set_assets_dir(std::filesystem::path dir) { g_assets = std::move(dir); }

const std::filesystem::path& data_dir() {
    if (g_data.empty()) g_data = std::filesystem::temp_directory_path() / "air-defence-data";
    return g_data;
}
void set_data_dir(std::filesystem::path dir) { g_data = std::move(dir); }

}  // namespace eng::paths
