// A game process killed mid-battle loses at most the frame it had not flushed yet.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerRun = 5000;
constexpr int kCheckpointEvery = 64;  // scene loads, so some kills land near a checkpoint

// The child: plays frames from the stored counter on, flushing once per frame and reporting each
// flushed frame through the pipe; once out of frames it waits to be killed. Never returns.
[[noreturn]] void play_until_killed(const fs::path& folder, int report_fd) {
    log::set_echo(false);
    PrefStore store;
    if (!store.open(folder)) _exit(2);
    const int first = store.get_int("frame") + 1;
    for (int frame = first; frame < first + kFramesPerRun; ++frame) {
        store.set_int("frame", frame);
        store.set_string("frame_text", std::to_string(frame));
        store.set_float("frame_half", float(frame) * 0.5f);
        if (!store.flush()) _exit(3);
        if (frame % kCheckpointEvery == 0 && !store.checkpoint()) _exit(4);
        if (write(report_fd, &frame, sizeof frame) != sizeof frame) _exit(5);
    }
    for (;;) pause();
}

// Reads one report; false at end of stream or after 30 s of silence.
bool read_report(int fd, int& frame) {
    char* out = reinterpret_cast<char*>(&frame);
    std::size_t got = 0;
    while (got < sizeof frame) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) return false;
        const ssize_t n = read(fd, out + got, sizeof frame - got);
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

TEST(PrefStoreCrash, KilledProcessKeepsEveryFlushedFrame) {
    test::TempFolder dir;
    int last_checked = 0;
    // Each run resumes from what the previous kill left, so recovery itself is exercised too.
    for (int kill_after : {1, 25, 64, 200, 777}) {
        SCOPED_TRACE("killed after " + std::to_string(kill_after) + " reports");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            play_until_killed(dir.path(), fds[1]);
        }
        close(fds[1]);

        int reported = 0;
        int frame = 0;
        for (int i = 0; i < kill_after; ++i) {
            ASSERT_TRUE(read_report(fds[0], frame)) << "child stopped early";
            reported = frame;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        while (read_report(fds[0], frame)) reported = frame;  // reports already in the pipe
        close(fds[0]);
        ASSERT_GE(reported, last_checked + kill_after);
        EXPECT_TRUE(fs::exists(dir / "profile.db-wal"));  // it died with the file open

        log::Capture capture;
        PrefStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
        // The last reported frame was flushed; the child may have flushed one more before it
        // could report it. Every key comes from the same frame's transaction.
        const int stored = store.get_int("frame", -1);
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        EXPECT_EQ(store.get_string("frame_text"), std::to_string(stored));
        EXPECT_EQ(store.get_float("frame_half"), float(stored) * 0.5f);
        last_checked = stored;
    }
}

}  // namespace
}  // namespace eng
