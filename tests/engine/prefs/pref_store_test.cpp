/*
 * Drives PrefStore through real files in temporary folders and checks what a caller sees in
 * memory, what a later open reads back, and what the flush counters say. Many tests open the
 * store, write, close and open again before comparing, so a value that lived in memory alone would
 * show up as missing. Setters mark changed keys dirty, flush() writes those in one transaction,
 * and checkpoint() folds the WAL into profile.db. Some tests also open the file through SQLite
 * directly, to lock it or to change a row.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/engine/prefs/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Lets floats be compared bit for bit: == would take -0.0f for 0.0f and call a NaN unequal to
// itself. memcpy reads the representation without breaking the aliasing rules.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float from_bits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

class PrefStoreTest : public ::testing::Test {
protected:
    // close() writes what is pending and open() loads it again, so reads after this show what
    // reached the file.
    void reopen() {
        store.close();
        ASSERT_TRUE(store.open(dir.path()));
    }

    TempFolder dir;
    // Declared after dir and so destroyed before it: the store is finished with its file while the
    // folder object is still alive.
    PrefStore store;
};

// ---- typed values -------------------------------------------------------------------------------

struct TypedCase {
    const char* name;
    std::function<void(PrefStore&)> write;
    // What get_int(k, -7), get_float(k, -7.5f) and get_string(k, "def") return afterwards.
    int as_int;
    float as_float;
    std::string as_text;
};

TEST_F(PrefStoreTest, TypedValuesReadBackOnlyAsTheirTypeBeforeAndAfterReopen) {
    // -7, -7.5f and "def" are the defaults passed in, so they mean "not stored as this type". (1LL
    // << 33) + 5 would come out as 5 if cut to 32 bits, and -(1LL << 31) - 1 is one below the
    // smallest int. Nothing is converted on reading: neither 3.0f nor "12" is an int.
    const std::vector<TypedCase> cases = {
        {"int", [](PrefStore& s) { s.set_int("k", 42); }, 42, -7.5f, "def"},
        {"int max", [](PrefStore& s) { s.set_int("k", std::numeric_limits<int>::max()); },
         std::numeric_limits<int>::max(), -7.5f, "def"},
        {"int min", [](PrefStore& s) { s.set_int("k", std::numeric_limits<int>::min()); },
         std::numeric_limits<int>::min(), -7.5f, "def"},
        // An int past the int range is no int to get_int: the default, as for another type.
        {"int beyond 32 bits", [](PrefStore& s) { s.set_int64("k", (1LL << 33) + 5); }, -7,
         -7.5f, "def"},
        {"int below 32 bits", [](PrefStore& s) { s.set_int64("k", -(1LL << 31) - 1); }, -7,
         -7.5f, "def"},
        {"float", [](PrefStore& s) { s.set_float("k", 2.9f); }, -7, 2.9f, "def"},
        {"integral float", [](PrefStore& s) { s.set_float("k", 3.0f); }, -7, 3.0f, "def"},
        {"numeric text", [](PrefStore& s) { s.set_string("k", "12"); }, -7, -7.5f, "12"},
        {"empty text", [](PrefStore& s) { s.set_string("k", ""); }, -7, -7.5f, ""},
        {"int then text",
         [](PrefStore& s) {
             s.set_int("k", 5);
             s.set_string("k", "five");
         },
         -7, -7.5f, "five"},
        {"text then float",
         [](PrefStore& s) {
             s.set_string("k", "x");
             s.set_float("k", 0.25f);
         },
         -7, 0.25f, "def"},
        {"float then int",
         [](PrefStore& s) {
             s.set_float("k", 1.5f);
             s.set_int("k", 0);
         },
         0, -7.5f, "def"},
        {"type changed across a flush",
         [](PrefStore& s) {
             // The text reaches the file before the int replaces it, so the row must be rewritten
             // as an int; the old text must not win on the next open.
             s.set_string("k", "long enough to leave text behind in the row");
             s.flush();
             s.set_int("k", 9);
         },
         9, -7.5f, "def"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder and store of its own, since they share the key "k" and expect a
        // size of 1.
        TempFolder folder;
        PrefStore s;
        ASSERT_TRUE(s.open(folder.path()));
        c.write(s);
        // Pass 0 reads what the setters left in memory; the close and open at its end make pass 1
        // read the file.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
            EXPECT_TRUE(s.has_key("k"));
            EXPECT_EQ(s.get_int("k", -7), c.as_int);
            EXPECT_EQ(bits(s.get_float("k", -7.5f)), bits(c.as_float));
            EXPECT_EQ(s.get_string("k", "def"), c.as_text);
            EXPECT_EQ(s.size(), 1u);
            s.close();
            ASSERT_TRUE(s.open(folder.path()));
        }
    }
}

TEST_F(PrefStoreTest, WideIntsSurviveReopenWhole) {
    // Each value lies outside the int range: 1LL << 31 is one past the largest int, and 45100LL *
    // 100000 is 4,510,000,000. get_int() must therefore give its default of 1, while get_int64()
    // gives the whole number.
    const std::int64_t values[] = {(1LL << 31), 45100LL * 100000, -(1LL << 40) - 3,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    ASSERT_TRUE(store.open(dir.path()));
    for (std::size_t i = 0; i < std::size(values); ++i)
        store.set_int64("wide" + std::to_string(i), values[i]);
    store.set_int("narrow", -12);
    reopen();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string key = "wide" + std::to_string(i);
        EXPECT_EQ(store.get_int64(key, 1), values[i]) << key;
        EXPECT_EQ(store.get_int(key, 1), 1) << key;
    }
    EXPECT_EQ(store.get_int64("narrow"), -12);
    EXPECT_EQ(store.get_int("narrow"), -12);
    EXPECT_EQ(store.get_int64("absent", 77), 77);

    // Written by another program straight into the file: read whole too.
    store.close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "profile.db").c_str(), &other), SQLITE_OK);
    // 6000000000 needs more than 32 bits; cut to 32 it would read as 1705032704.
    ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET ival = 6000000000 WHERE key = 'narrow'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.get_int64("narrow"), 6000000000LL);
}

TEST_F(PrefStoreTest, KeysAreListedWithTheirStoredForm) {
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(store.keys().empty());
    store.set_string("MyCash", "45100");
    store.set_int("diamond", 3);
    store.set_float("volume", 0.5f);
    store.set_int64("big", 1LL << 40);
    store.set_int("MyCash", 5000);  // a new form replaces the old one
    EXPECT_EQ(store.type_of("MyCash"), PrefStore::Type::Int);
    EXPECT_EQ(store.type_of("volume"), PrefStore::Type::Float);
    EXPECT_EQ(store.type_of("absent"), std::nullopt);
    store.set_string("MyCash", "5000");
    reopen();
    const auto keys = store.keys();
    std::vector<std::pair<std::string, PrefStore::Type>> listed;
    for (const auto& k : keys) listed.emplace_back(k.key, k.type);
    // Keys come back in byte order, not in the order of writing: 'M' sorts before the lower-case
    // letters. The wide value is listed as Int like the narrow one.
    const std::vector<std::pair<std::string, PrefStore::Type>> expected = {
        {"MyCash", PrefStore::Type::Text},
        {"big", PrefStore::Type::Int},
        {"diamond", PrefStore::Type::Int},
        {"volume", PrefStore::Type::Float},
    };
    EXPECT_EQ(listed, expected);
}

TEST_F(PrefStoreTest, MissingKeysReadAsDefaults) {
    ASSERT_TRUE(store.open(dir.path()));
    store.set_int("present", 1);
    EXPECT_FALSE(store.has_key("absent"));
    EXPECT_EQ(store.get_int("absent"), 0);
    EXPECT_EQ(store.get_int("absent", 17), 17);
    EXPECT_EQ(store.get_float("absent"), 0.0f);
    EXPECT_EQ(store.get_float("absent", 1.25f), 1.25f);
    EXPECT_EQ(store.get_string("absent"), "");
    EXPECT_EQ(store.get_string("absent", "none"), "none");
    // Lookups are exact: no prefix, case or trailing-NUL matches.
    EXPECT_FALSE(store.has_key("Present"));
    EXPECT_FALSE(store.has_key("presen"));
    // The explicit length 8 takes the NUL into the view; a lookup that stopped at the NUL would
    // find "present".
    EXPECT_FALSE(store.has_key(std::string_view("present\0", 8)));
}

TEST_F(PrefStoreTest, FloatsSurviveReopenBitForBit) {
    // SQLite turns a NaN bound as a REAL into NULL, so the two NaN entries would be lost in a
    // plain round trip through a REAL column.
    const std::vector<float> values = {
        2.9f,
        0.1f,
        -0.0f,
        0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        from_bits(0x7fc00001u),  // a quiet NaN with a payload
        from_bits(0xffbfffffu),  // a signalling-pattern NaN
        16777216.0f,
        -123456.78f,
    };
    ASSERT_TRUE(store.open(dir.path()));
    for (std::size_t i = 0; i < values.size(); ++i)
        store.set_float("f" + std::to_string(i), values[i]);
    reopen();
    // The default of 99.0f is not among the values, so a lost key cannot pass for a stored zero.
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(bits(store.get_float("f" + std::to_string(i), 99.0f)), bits(values[i])) << i;
}

TEST_F(PrefStoreTest, TextAndKeysSurviveReopenByteForByte) {
    // Quotes and SQL in keys and values must arrive as plain data, which fails if they are pasted
    // into a statement. The length 4 keeps both NULs in the text value; without it the string
    // would end after "a".
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"empty", ""},
        {"unicode", "Zürich ✔ 東京 ★ 🚀"},
        {"ключ", "значение"},
        {"", "the empty key"},
        {"with\0nul", std::string("a\0b\0", 4)},
        {"quote'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"long", std::string(100000, 'x')},
    };
    ASSERT_TRUE(store.open(dir.path()));
    for (const auto& [key, value] : pairs) store.set_string(key, value);
    reopen();
    EXPECT_EQ(store.size(), pairs.size());
    for (const auto& [key, value] : pairs)
        EXPECT_EQ(store.get_string(key, "missing"), value) << key;
}

// ---- dirty tracking -----------------------------------------------------------------------------

TEST_F(PrefStoreTest, RewritingStoredValuesIsANoOp) {
    ASSERT_TRUE(store.open(dir.path()));
    // The NaN is the telling value: compared with ==, it would differ from itself and make its key
    // dirty in each frame.
    const float nan = from_bits(0x7fc00001u);
    auto write_all = [&] {
        store.set_int("wallet", 1500);
        store.set_float("volume", 0.8f);
        store.set_float("odd", nan);
        store.set_string("name", "Ana");
        store.set_string("empty", "");
    };
    write_all();
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.flushes(), 1u);
    EXPECT_EQ(store.rows_written(), 5u);

    for (int frame = 0; frame < 3; ++frame) {
        write_all();
        EXPECT_FALSE(store.dirty());
        // With nothing dirty flush() still returns true but counts neither a flush nor a row.
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(store.flushes(), 1u);
    EXPECT_EQ(store.rows_written(), 5u);

    // Equal bits only: -0 differs from 0, and a value of another type is a change.
    store.set_float("zero", 0.0f);
    ASSERT_TRUE(store.flush());
    store.set_float("zero", -0.0f);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    store.set_string("wallet", "1500");
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    // One flush for write_all, then one each for 0.0f, -0.0f and the text wallet: 4 flushes and 5
    // + 3 = 8 rows.
    EXPECT_EQ(store.flushes(), 4u);
    EXPECT_EQ(store.rows_written(), 8u);
}

TEST_F(PrefStoreTest, FlushWritesOnlyChangedKeysInOneTransaction) {
    ASSERT_TRUE(store.open(dir.path()));
    for (int i = 0; i < 50; ++i) store.set_int("key" + std::to_string(i), i);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.flushes(), 1u);
    EXPECT_EQ(store.rows_written(), 50u);

    // A frame that changes ten keys, one of them several times.
    for (int i = 0; i < 10; ++i) store.set_int("key" + std::to_string(i * 3), -i - 1);
    // The loop changed key0, key3 and so on up to key27, to the values -1 to -10. key0 changes
    // twice more here but stays one dirty key.
    store.set_int("key0", 1000);
    store.set_int("key0", 1001);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.flushes(), 2u);
    // 50 rows from the first flush plus 10 changed keys; writing key0 once per set would give 62.
    EXPECT_EQ(store.rows_written(), 60u);

    reopen();
    EXPECT_EQ(store.size(), 50u);
    EXPECT_EQ(store.get_int("key0"), 1001);
    EXPECT_EQ(store.get_int("key27"), -10);
    EXPECT_EQ(store.get_int("key28"), 28);
}

// ---- durability and failures --------------------------------------------------------------------

TEST_F(PrefStoreTest, CloseWritesPendingValues) {
    ASSERT_TRUE(store.open(dir.path()));
    store.set_int("stars", 3);
    store.close();  // no flush() first
    PrefStore other;
    ASSERT_TRUE(other.open(dir.path()));
    EXPECT_EQ(other.get_int("stars"), 3);
}

TEST_F(PrefStoreTest, WalIsFoldedInOnlyByCheckpoint) {
    ASSERT_TRUE(store.open(dir.path()));
    store.set_int("frame", 0);
    ASSERT_TRUE(store.checkpoint());

    // Far more commits than SQLite's default automatic checkpoint would allow.
    for (int frame = 1; frame <= 1500; ++frame) {
        // By default SQLite checkpoints on a commit once the WAL reaches 1000 pages. Each flush
        // here changes a row and adds at least one page, so with that default the first copy below
        // would hold a later frame than 0.
        store.set_int("frame", frame);
        ASSERT_TRUE(store.flush());
    }
    // The database file alone (as a copy without its WAL) still holds the value of the last
    // checkpoint; after checkpoint() it holds the latest.
    auto main_file_value = [&](const char* name) {
        // The copy gets a folder of its own because store still holds dir. EXPECT is used since
        // ASSERT cannot return from a lambda that yields a value; -1 would mean the key is missing
        // from the main file.
        TempFolder copy;
        fs::copy_file(dir / "profile.db", copy / "profile.db");
        PrefStore s;
        EXPECT_TRUE(s.open(copy.path())) << name;
        return s.get_int("frame", -1);
    };
    EXPECT_EQ(main_file_value("before"), 0);
    store.set_int("frame", 1501);  // pending: checkpoint() flushes it first
    ASSERT_TRUE(store.checkpoint());
    EXPECT_EQ(main_file_value("after"), 1501);
    // A stretch that long is not kept on disk once checkpointed.
    EXPECT_EQ(fs::file_size(dir / "profile.db-wal"), 0u);
}

TEST_F(PrefStoreTest, LockedFileKeepsValuesDirtyAndWarnsOnce) {
    ASSERT_TRUE(store.open(dir.path()));
    store.set_int("wallet", 10);
    ASSERT_TRUE(store.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "profile.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store's
    // commits fail until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    log::Capture capture;
    store.set_int("wallet", 20);
    store.set_string("name", "Ana");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.dirty());
    }
    EXPECT_EQ(store.get_int("wallet"), 20);  // memory stays the truth
    // Three failed flushes, one line in the log: a caller that flushes each frame must not fill
    // it.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "retrying"));
    EXPECT_EQ(store.flushes(), 1u);

    // A write while failing joins the retry.
    store.set_int("level", 4);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    // One row from the first flush, then wallet, name and level; the failed attempts add nothing.
    EXPECT_EQ(store.rows_written(), 4u);

    reopen();
    EXPECT_EQ(store.get_int("wallet"), 20);
    EXPECT_EQ(store.get_string("name"), "Ana");
    EXPECT_EQ(store.get_int("level"), 4);
}

TEST_F(PrefStoreTest, UnusableFolderKeepsTheProfileInMemory) {
    // A plain file where a parent folder is needed makes creating the folder fail whatever rights
    // the user has; taking away permissions would not stop root.
    std::FILE* f = std::fopen((dir / "plain-file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    log::Capture capture;
    EXPECT_FALSE(store.open(dir / "plain-file" / "profile"));
    EXPECT_FALSE(store.is_open());
    EXPECT_TRUE(capture.contains(log::Level::Warning, "memory only"));
    // Reads and writes go on in memory, but flush() and checkpoint() return false because no file
    // took the values.
    store.set_int("wallet", 5);
    EXPECT_EQ(store.get_int("wallet"), 5);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.checkpoint());
    store.close();
}

TEST_F(PrefStoreTest, EngineStoreOpensInAGivenFolder) {
    PrefStore& p = prefs();
    EXPECT_EQ(&p, &prefs());
    ASSERT_TRUE(p.open(dir.path()));
    EXPECT_EQ(p.folder(), dir.path());
    p.set_string("language", "de");
    // p refers to the shared object behind prefs(), which does not go away with this scope, so it
    // is closed here to free the folder for store.
    p.close();
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.get_string("language"), "de");
}

}  // namespace
}  // namespace eng
