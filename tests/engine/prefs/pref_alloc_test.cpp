// Per-frame use of the store allocates nothing: reads that hit, rewrites of the same values, and
// flushes of keys that already exist. (SQLite's own allocations go through malloc, not new.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

namespace {
std::atomic<long> g_news{0};
}

void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace eng {
namespace {

TEST(PrefStoreAlloc, FramePathsDoNotAllocate) {
    test::TempFolder dir;
    PrefStore store;
    ASSERT_TRUE(store.open(dir.path()));
    // Keys longer than any small-string buffer, so a temporary key string would show.
    const std::string gold = "wallet.gold.earned.in.the.current.campaign";
    const std::string volume = "settings.audio.effects.volume.percent";
    const std::string name = "player.profile.display.name.chosen";
    store.set_int(gold, 100);
    store.set_float(volume, 0.5f);
    store.set_string(name, "a name longer than the small buffer");
    ASSERT_TRUE(store.flush());

    const long before = g_news.load();
    long sum = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        sum += store.get_int(gold);
        sum += long(store.get_float(volume));
        sum += store.has_key(name) ? 1 : 0;
        store.set_string(name, "a name longer than the small buffer");  // unchanged
        store.set_int(gold, 100 + frame);
        store.set_float(volume, float(frame) * 0.01f);
        store.set_string(name, frame % 2 ? "short" : "a name longer than the small buffer");
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(g_news.load() - before, 0);
    EXPECT_GT(sum, 0);
    EXPECT_EQ(store.rows_written(), 3u + 300u);
}

}  // namespace
}  // namespace eng
