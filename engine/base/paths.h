#pragma once
// Where the game finds its read-only assets and its per-user data folder.
#include <filesystem>

namespace eng::paths {

// assets/ of the installation: $AD_ASSETS_DIR if set, else the folder beside the executable, else
// the source tree's assets/ (development builds).
const std::filesystem::path& assets_dir();
void set_assets_dir(std::filesystem::path dir);

// The per-user writable folder (profile, settings override). Set by the app at start-up; tests
// point it at a temporary folder.
const std::filesystem::path& data_dir();
void set_data_dir(std::filesystem::path dir);

}  // namespace eng::paths
