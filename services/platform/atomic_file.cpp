/*
 * Carries one ok flag from the temporary file's creation to the rename, so a failure on the way
 * skips the rename and removes the temporary file.
 */
#include "services/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace platform {

bool write_file_atomically(const std::filesystem::path& file, std::string_view text, mode_t mode) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto tmp = file;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // A temporary file left by an earlier run keeps its old permissions unless set again.
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        // write may take only part: with 4 of 10 bytes written, the next round asks for the
        // remaining 6.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ok = false;
        } else {
            done += std::size_t(n);
        }
    }
    // The call stands before "&& ok" so that it runs even after a failure; for close below, that
    // releases the descriptor.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        std::filesystem::rename(tmp, file, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

}  // namespace platform
