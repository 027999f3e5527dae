#pragma once
// The one way the service clients write a file of the data folder: the text goes to a temporary
// file beside it, reaches the disk, then takes the file's place, so a crash or a full disk leaves
// the old file whole.
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Creates the folder when missing. `mode` is the new file's permissions (0600: the user alone).
// False when the file could not be written; the old one then stays as it was.
bool write_file_atomically(const std::filesystem::path& file, std::string_view text,
                           mode_t mode = 0644);

}  // namespace platform
