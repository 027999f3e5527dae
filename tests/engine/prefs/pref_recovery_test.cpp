// A damaged profile file is set aside and the previous good copy brought back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kFillers = 300;  // enough rows for the file to span several pages

// Files in the folder whose names start with the prefix and are not SQLite side files.
std::vector<fs::path> files_named(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match nowhere but at the start, so "profile.db.bad-" does not
        // pick up "profile.db.bak.bad-" files and the two kinds of set-aside file are counted
        // apart.
        if (name.rfind(prefix, 0) != 0) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"))
            continue;
        out.push_back(entry.path());
    }
    return out;
}

// Overwrites count bytes in place from offset on; the open mode does not truncate, so the other
// bytes survive. The fixed seed gives the same bytes in each run. offset + count must stay within
// the file, or it grows. A failed ASSERT leaves just this helper, not the calling test.
void write_garbage(const fs::path& file, std::uintmax_t offset, std::uintmax_t count) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.is_open());
    f.seekp(std::streamoff(offset));
    std::mt19937 rng(1234);
    for (std::uintmax_t i = 0; i < count; ++i) f.put(char(rng() & 0xff));
}

void replace_with_foreign_database(const fs::path& file) {
    // Without the removal SQLite would open the existing profile, and CREATE TABLE would fail on
    // the prefs table already there. The new file is a valid database with a table of the expected
    // name but a single column x, so looking at the file format or the table name alone would not
    // reveal it.
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class PrefRecoveryTest : public ::testing::Test {
protected:
    fs::path file() const { return dir / "profile.db"; }

    // Session one writes the profile; session two starts from it (so its copy is kept) and
    // earns more gold. The previous good copy is therefore session one's profile.
    void play_two_sessions() {
        PrefStore s;
        ASSERT_TRUE(s.open(dir.path()));
        s.set_int("gold", 1200);
        s.set_string("name", "Ana ✔");
        s.set_float("volume", 0.75f);
        for (int i = 0; i < kFillers; ++i) s.set_int("filler." + std::to_string(i), i);
        s.close();
        ASSERT_TRUE(s.open(dir.path()));
        s.set_int("gold", 5000);
        s.close();
        ASSERT_TRUE(fs::exists(dir / "profile.db.bak"));
        // No WAL may be left after close(), or damaging profile.db would not reach all the data.
        ASSERT_FALSE(fs::exists(dir / "profile.db-wal"));
    }

    void expect_session_one(const PrefStore& s) {
        EXPECT_EQ(s.get_int("gold"), 1200);
        EXPECT_EQ(s.get_string("name"), "Ana ✔");
        EXPECT_EQ(s.get_float("volume"), 0.75f);
        // 300 fillers plus gold, name and volume make 303 rows, so a partly restored table shows
        // as well as a wrong value.
        EXPECT_EQ(s.size(), std::size_t(kFillers + 3));
        EXPECT_EQ(s.get_int("filler." + std::to_string(kFillers - 1)), kFillers - 1);
    }

    // The store carries on normally on the recovered file.
    void expect_usable() {
        {
            PrefStore s;
            ASSERT_TRUE(s.open(dir.path()));
            // No flush() or close() here: leaving the scope has to write the 7 and let go of the
            // folder, or the next open fails or reads the old gold.
            s.set_int("gold", 7);
        }
        log::Capture capture;
        PrefStore s;
        ASSERT_TRUE(s.open(dir.path()));
        EXPECT_EQ(s.get_int("gold"), 7);
        EXPECT_TRUE(capture.lines().empty());
    }

    std::vector<char> bytes_of(const fs::path& f) const {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }

    test::TempFolder dir;
};

// Another program's connection to the profile, holding what the SQL took.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    ~OtherConnection() { release(); }
    void run(const char* sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // Closing with a transaction open rolls it back, so nothing uncommitted stays in the file.
    // Clearing db_ lets the destructor call this again after a test has released early.
    void release() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    bool leaves_file;  // whether there is a damaged file to set aside
};

TEST_F(PrefRecoveryTest, DamagedFileIsSetAsideAndThePreviousCopyRestored) {
    // The case that spares the first 4096 bytes needs a file longer than that, since file_size(f)
    // - 4096 is unsigned and would wrap; the filler rows see to it. A file of zero length still
    // counts as one to set aside, a removed file does not.
    const std::vector<Damage> damages = {
        {"truncated to half",
         [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, true},
        {"garbage bytes",
         [](const fs::path& f) { write_garbage(f, 0, fs::file_size(f)); }, true},
        {"zero length", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
        {"garbage pages behind a good header",
         [](const fs::path& f) { write_garbage(f, 4096, fs::file_size(f) - 4096); }, true},
        {"another program's table", replace_with_foreign_database, true},
        {"missing", [](const fs::path& f) { fs::remove(f); }, false},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Each case starts from an empty folder: a set-aside file from the case before would break
        // the count of one below.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        play_two_sessions();
        // The bytes are read between the damage and the open, since open() moves the file away.
        // For the removed file the stream fails to open and the vector stays empty; that case does
        // not compare it.
        const std::vector<char> damaged_bytes = [&] {
            d.apply(file());
            std::ifstream in(file(), std::ios::binary);
            return std::vector<char>(std::istreambuf_iterator<char>(in), {});
        }();

        log::Capture capture;
        PrefStore s;
        ASSERT_TRUE(s.open(dir.path()));
        expect_session_one(s);
        EXPECT_TRUE(capture.contains(log::Level::Warning, "restored the previous good copy"));
        const auto aside = files_named(dir.path(), "profile.db.bad-");
        if (d.leaves_file) {
            EXPECT_TRUE(capture.contains(log::Level::Warning, "damaged"));
            ASSERT_EQ(aside.size(), 1u);
            std::ifstream in(aside[0], std::ios::binary);
            // The file set aside must match byte for byte: it is kept as found, not repaired or
            // shortened.
            EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}), damaged_bytes);
        } else {
            EXPECT_TRUE(aside.empty());
        }
        // expect_usable() opens its own store on this folder, which is refused while s still holds
        // it.
        s.close();
        expect_usable();
    }
}

TEST_F(PrefRecoveryTest, WalOfTheDamagedFileTravelsWithIt) {
    play_two_sessions();
    // Session three dies with its frames still in the WAL; then the main file is damaged.
    {
        PrefStore s;
        ASSERT_TRUE(s.open(dir.path()));
        s.set_int("gold", 9999);
        ASSERT_TRUE(s.flush());
        // The side files are copied while the store is open, because closing folds the WAL into
        // the main file and removes it. Renaming them back after the scope ends imitates a process
        // that died.
        fs::copy_file(dir / "profile.db-wal", dir / "saved-wal");
        fs::copy_file(dir / "profile.db-shm", dir / "saved-shm");
    }
    fs::rename(dir / "saved-wal", dir / "profile.db-wal");
    fs::rename(dir / "saved-shm", dir / "profile.db-shm");
    write_garbage(file(), 0, fs::file_size(file()));

    log::Capture capture;
    PrefStore s;
    ASSERT_TRUE(s.open(dir.path()));
    // The restored copy is the copy, not the copy with the damaged file's WAL replayed on top.
    EXPECT_EQ(s.get_int("gold"), 5000);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "damaged"));
    const auto aside = files_named(dir.path(), "profile.db.bad-");
    ASSERT_EQ(aside.size(), 1u);
    // files_named leaves side files out, so the WAL is looked for by name: += appends to the path
    // without a separator, giving the set-aside name plus "-wal".
    fs::path wal = aside[0];
    wal += "-wal";
    EXPECT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);
    s.close();
    expect_usable();
}

TEST_F(PrefRecoveryTest, DamagedFileWithoutACopyStartsAnEmptyProfile) {
    {
        std::ofstream out(file(), std::ios::binary);
        out << "definitely not a database, just some bytes a broken sync left behind";
    }
    log::Capture capture;
    PrefStore s;
    ASSERT_TRUE(s.open(dir.path()));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "damaged"));
    EXPECT_TRUE(capture.contains(log::Level::Warning, "empty profile"));
    EXPECT_EQ(files_named(dir.path(), "profile.db.bad-").size(), 1u);
    // Starting empty also leaves a copy in place, although none existed before the open.
    EXPECT_TRUE(fs::exists(dir / "profile.db.bak"));
    s.close();
    expect_usable();
}

TEST_F(PrefRecoveryTest, DamagedCopyIsSetAsideTooAndAnEmptyProfileStarted) {
    play_two_sessions();
    write_garbage(file(), 0, fs::file_size(file()));
    const fs::path backup = dir / "profile.db.bak";
    fs::resize_file(backup, fs::file_size(backup) / 3);

    log::Capture capture;
    PrefStore s;
    ASSERT_TRUE(s.open(dir.path()));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "previous copy is damaged too"));
    EXPECT_TRUE(capture.contains(log::Level::Warning, "empty profile"));
    EXPECT_EQ(files_named(dir.path(), "profile.db.bad-").size(), 1u);
    EXPECT_EQ(files_named(dir.path(), "profile.db.bak.bad-").size(), 1u);
    s.close();
    expect_usable();
}

// ---- a busy file is not a damaged one -----------------------------------------------------------

struct Lock {
    const char* name;
    const char* journal_mode;  // the profile's mode while the other program holds it
    const char* sql;
    bool readable;  // the store can still read the file
};

TEST_F(PrefRecoveryTest, ProfileHeldByAnotherProgramIsLeftInPlaceWithItsValues) {
    // In WAL mode a reader or a writer does not block other readers, and in rollback-journal mode
    // a reader shares its lock. BEGIN EXCLUSIVE alone still admits readers under WAL, so that case
    // sets locking_mode as well.
    const std::vector<Lock> locks = {
        {"reader", "wal", "BEGIN; SELECT count(*) FROM prefs;", true},
        {"writer", "wal", "BEGIN IMMEDIATE; UPDATE prefs SET ival = 1 WHERE key = 'gold';", true},
        {"reader of a rollback-journal file", "delete", "BEGIN; SELECT count(*) FROM prefs;",
         true},
        {"exclusive", "wal", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", false},
        {"exclusive on a rollback-journal file", "delete", "BEGIN EXCLUSIVE;", false},
    };
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        play_two_sessions();
        OtherConnection other(file());
        // The mode is set before the lock SQL, as it cannot be changed inside a transaction. The
        // byte snapshots come after both, because switching the mode rewrites bytes in the file.
        other.run((std::string("PRAGMA journal_mode=") + lock.journal_mode).c_str());
        other.run(lock.sql);
        const auto file_bytes = bytes_of(file());
        const auto backup_bytes = bytes_of(dir / "profile.db.bak");
        {
            log::Capture capture;
            PrefStore s;
            // Nothing lets go of the lock inside this block, so a short wait keeps the refused
            // cases quick.
            s.set_lock_wait_ms(50);
            if (lock.readable) {
                ASSERT_TRUE(s.open(dir.path()));
                // In the writer case the UPDATE to 1 is not committed, so the store must see 5000.
                EXPECT_EQ(s.get_int("gold"), 5000);
                EXPECT_EQ(s.size(), std::size_t(kFillers + 3));
            } else {
                EXPECT_FALSE(s.open(dir.path()));
                EXPECT_FALSE(s.is_open());
                // A locked database and a folder held by another store are told apart:
                // folder_in_use() stands for the second.
                EXPECT_FALSE(s.folder_in_use());
                EXPECT_TRUE(capture.contains(log::Level::Warning, "left as it is"));
                EXPECT_TRUE(capture.contains(log::Level::Warning, "memory only"));
                EXPECT_EQ(bytes_of(file()), file_bytes);
                EXPECT_EQ(bytes_of(dir / "profile.db.bak"), backup_bytes);
            }
            EXPECT_FALSE(capture.contains("damaged"));
            EXPECT_FALSE(capture.contains("restored"));
            EXPECT_TRUE(files_named(dir.path(), "profile.db.bad-").empty());
        }
        other.release();
        PrefStore s;
        ASSERT_TRUE(s.open(dir.path()));
        EXPECT_EQ(s.get_int("gold"), 5000);
        EXPECT_EQ(s.size(), std::size_t(kFillers + 3));
    }
}

TEST_F(PrefRecoveryTest, OpeningWaitsForALockThatIsLetGo) {
    play_two_sessions();
    OtherConnection other(file());
    other.run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;");
    std::thread letting_go([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.release();
    });
    log::Capture capture;
    PrefStore s;  // the default wait, far longer than the lock is held
    const bool opened = s.open(dir.path());
    // Joined before the assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the process.
    letting_go.join();
    ASSERT_TRUE(opened);
    EXPECT_EQ(s.get_int("gold"), 5000);
    EXPECT_TRUE(capture.lines().empty());
}

// ---- one game per data folder -------------------------------------------------------------------

TEST_F(PrefRecoveryTest, SecondStoreOnTheSameFolderIsRefused) {
    play_two_sessions();
    PrefStore first;
    ASSERT_TRUE(first.open(dir.path()));
    EXPECT_FALSE(first.folder_in_use());
    {
        log::Capture capture;
        PrefStore second;
        // The refusal applies even inside one process, and open() logs nothing about it, unlike
        // the case of a locked database.
        EXPECT_FALSE(second.open(dir.path()));
        EXPECT_TRUE(second.folder_in_use());
        EXPECT_FALSE(second.is_open());
        EXPECT_TRUE(capture.lines().empty()) << "the caller reports it";
    }
    // The refused store touched nothing: the first one carries on.
    first.set_int("gold", 6000);
    ASSERT_TRUE(first.flush());
    first.close();

    PrefStore next;
    ASSERT_TRUE(next.open(dir.path()));
    EXPECT_FALSE(next.folder_in_use());
    EXPECT_EQ(next.get_int("gold"), 6000);
}

}  // namespace
}  // namespace eng
