#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/base/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "profile.db";
constexpr const char* kBackup = "profile.db.bak";
constexpr const char* kBackupTemp = "profile.db.bak.tmp";
// One game per data folder: two would each take the other's writes for their own.
constexpr const char* kLockFile = "profile.lock";
// Files SQLite keeps beside a database. A WAL left beside a damaged file must travel with it:
// SQLite would otherwise replay it into the copy restored in its place.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// The type column says which value column counts: ival for integers and float bits, sval for text.
// IF NOT EXISTS leaves the table of an existing profile as it is.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";
// Floats keep their bit pattern in ival: a REAL column turns -0 into 0 and NaN into NULL. fval
// is the readable copy for tools.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival, "
    "fval = excluded.fval, sval = excluded.sval";
// load() reads these columns by position, 0 to 4, so a change of order here must be made there
// too.
constexpr const char* kSelect = "SELECT key, type, ival, fval, sval FROM prefs";

constexpr int kWalKeepFrames = 1024;  // about 4 MB of WAL kept for reuse between checkpoints

// NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use one store
// at the same time.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

// Appends to the file name itself, with no separator: profile.db and "-wal" give profile.db-wal,
// the name SQLite looks for.
fs::path with_suffix(const fs::path& path, const char* suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// Looks at the link and not its target, so a dangling symlink counts as present. A status that
// cannot be read counts as absent.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool any_side_file(const fs::path& file) {
    for (const char* side : kSideFiles)
        if (present(with_suffix(file, side))) return true;
    return false;
}

// Errors are ignored and a missing file is no error, so this can be called without checking what
// is there.
void remove_with_side_files(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* side : kSideFiles) fs::remove(with_suffix(file, side), ec);
}

std::string time_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves a damaged file and its side files to <name>.bad-<time>[-n]. Nothing is deleted: the file
// is the player's progress. Returns the new name, or an empty path when the move failed.
fs::path set_aside(const fs::path& file) {
    // The side files later get their suffix after this whole name, so SQLite can still pair them
    // with the moved database.
    const std::string base = file.filename().string() + ".bad-" + time_stamp();
    fs::path target = file.parent_path() / base;
    // A rename would replace an existing file, so a taken name is skipped. Side files count as
    // well, because an earlier call may have moved only those. A second move within the same
    // second ends in -2, the next in -3.
    for (int n = 2; present(target) || any_side_file(target); ++n)
        target = file.parent_path() / (base + "-" + std::to_string(n));
    std::error_code ec;
    if (present(file)) {
        fs::rename(file, target, ec);
        if (ec) return {};
    }
    for (const char* side : kSideFiles) {
        const fs::path from = with_suffix(file, side);
        if (!present(from)) continue;
        fs::rename(from, with_suffix(target, side), ec);
        if (ec) return {};
    }
    return target;
}

// A failed open can leave no handle at all when memory runs out; the text then comes from the
// result code alone.
std::string errmsg(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// These return SQLite's result code (SQLITE_OK on success) and fill why on failure.
int exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) why = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

// Runs a statement and returns its first column of its first row ("" when there is none).
int query_text(sqlite3* db, const char* sql, std::string& out, std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return rc;
    }
    rc = sqlite3_step(st);
    out.clear();
    if (rc == SQLITE_ROW) {
        if (auto* text = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(text);
    } else if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** st, std::string& why) {
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
    return rc;
}

// Only SQLite's own verdict on the bytes makes a file damaged. Busy, locked, no permission or
// an I/O error say nothing about the profile in it.
bool says_damaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Plain == would not do for the unchanged test in set_float: NaN never equals itself, so it would
// be written again at each set, and -0 equals 0, so a change of sign would be lost.
bool same_bits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

PrefStore::~PrefStore() { close(); }

// ---- values -------------------------------------------------------------------------------------

const PrefStore::Value* PrefStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

PrefStore::Entry* PrefStore::lookup(std::string_view key) {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

PrefStore::Entry& PrefStore::insert(std::string_view key) {
    return *values_.emplace(std::string(key), Value{}).first;
}

// The flag keeps an entry in the list once, however often it is set: setting 1, 2, then 3 between
// flushes writes one row holding 3. The list stores pointers into the map, so an entry must not be
// erased or moved while it is queued.
void PrefStore::mark_dirty(Entry& entry) {
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    dirty_.push_back(&entry);
}

int PrefStore::get_int(std::string_view key, int def) const {
    const Value* v = find(key);
    if (!v || v->type != Type::Int || v->i < INT_MIN || v->i > INT_MAX) return def;
    return int(v->i);
}

std::int64_t PrefStore::get_int64(std::string_view key, std::int64_t def) const {
    const Value* v = find(key);
    return v && v->type == Type::Int ? v->i : def;
}

float PrefStore::get_float(std::string_view key, float def) const {
    const Value* v = find(key);
    return v && v->type == Type::Float ? v->f : def;
}

std::string PrefStore::get_string(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    return v && v->type == Type::Text ? v->s : std::string(def);
}

bool PrefStore::has_key(std::string_view key) const { return find(key) != nullptr; }

std::optional<PrefStore::Type> PrefStore::type_of(std::string_view key) const {
    const Value* v = find(key);
    return v ? std::optional<Type>(v->type) : std::nullopt;
}

std::vector<PrefStore::StoredKey> PrefStore::keys() const {
    std::vector<StoredKey> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value.type});
    std::sort(out.begin(), out.end(),
              [](const StoredKey& a, const StoredKey& b) { return a.key < b.key; });
    return out;
}

void PrefStore::set_int(std::string_view key, int value) { set_int64(key, value); }

void PrefStore::set_int64(std::string_view key, std::int64_t value) {
    Entry* e = lookup(key);
    if (e && e->second.type == Type::Int && e->second.i == value) return;
    if (!e) e = &insert(key);
    Value& v = e->second;
    v.type = Type::Int;
    v.i = value;
    v.s.clear();
    mark_dirty(*e);
}

void PrefStore::set_float(std::string_view key, float value) {
    Entry* e = lookup(key);
    if (e && e->second.type == Type::Float && same_bits(e->second.f, value)) return;
    if (!e) e = &insert(key);
    Value& v = e->second;
    v.type = Type::Float;
    v.f = value;
    v.s.clear();
    mark_dirty(*e);
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    Entry* e = lookup(key);
    if (e && e->second.type == Type::Text && e->second.s == value) return;
    if (!e) e = &insert(key);
    Value& v = e->second;
    v.type = Type::Text;
    v.s.assign(value);
    mark_dirty(*e);
}

// ---- writing ------------------------------------------------------------------------------------

bool PrefStore::flush() {
    if (dirty_.empty()) return true;
    if (!db_) return false;

    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc == SQLITE_DONE) {
        for (Entry* e : dirty_) {
            const Value& v = e->second;
            sqlite3_bind_text(upsert_, 1, e->first.data(), int(e->first.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, int(v.type));
            switch (v.type) {
                case Type::Int:
                    sqlite3_bind_int64(upsert_, 3, v.i);
                    sqlite3_bind_null(upsert_, 4);
                    sqlite3_bind_null(upsert_, 5);
                    break;
                case Type::Float: {
                    std::uint32_t bits;
                    std::memcpy(&bits, &v.f, sizeof bits);
                    sqlite3_bind_int64(upsert_, 3, sqlite3_int64(bits));
                    sqlite3_bind_double(upsert_, 4, double(v.f));
                    sqlite3_bind_null(upsert_, 5);
                    break;
                }
                case Type::Text:
                    sqlite3_bind_null(upsert_, 3);
                    sqlite3_bind_null(upsert_, 4);
                    sqlite3_bind_text(upsert_, 5, v.s.data(), int(v.s.size()), SQLITE_STATIC);
                    break;
            }
            rc = sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
            if (rc != SQLITE_DONE) break;
        }
        if (rc == SQLITE_DONE) {
            rc = sqlite3_step(commit_);
            sqlite3_reset(commit_);
        }
    }

    if (rc != SQLITE_DONE) {
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        if (!flush_failing_) {
            log::warning("prefs: could not save " + std::to_string(dirty_.size()) +
                         " changed values (" + sqlite3_errstr(rc) + "); retrying next frame");
            flush_failing_ = true;
        }
        return false;
    }

    for (Entry* e : dirty_) e->second.dirty = false;
    rows_written_ += dirty_.size();
    ++flushes_;
    dirty_.clear();
    flush_failing_ = false;
    return true;
}

bool PrefStore::checkpoint() {
    // Flushing first puts the pending changes into this checkpoint. If it fails, commits already
    // in the WAL are still folded in, but the result is false.
    const bool flushed = flush();
    if (!db_) return false;
    // The WAL file is kept and rewritten from its start: growing it again costs more than
    // reusing it. Only after a long stretch is it cut back, here and not in a later frame's
    // write.
    int wal_frames = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &wal_frames,
                                       nullptr);
    // 1024 frames are left alone, 1025 cause the truncation. A database not in WAL mode reports -1
    // and never gets here.
    if (rc == SQLITE_OK && wal_frames > kWalKeepFrames)
        rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log::warning(std::string("prefs: checkpoint failed (") + sqlite3_errstr(rc) + ")");
        return false;
    }
    return flushed;
}

// ---- opening ------------------------------------------------------------------------------------

bool PrefStore::open(const fs::path& folder) {
    close();
    folder_ = folder;
    folder_in_use_ = false;
    flushes_ = 0;
    rows_written_ = 0;

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        log::warning("prefs: cannot use the folder " + folder.string() + " (" + ec.message() +
                     "); the profile is kept in memory only");
        return false;
    }
    if (!lock_folder()) return false;

    const fs::path file = folder / kFile;
    const fs::path backup = folder / kBackup;
    std::string why;
    // A frame's write never waits for another program's lock; only opening and closing do.
    auto ready = [this](bool backup_now) {
        if (backup_now) make_backup();
        sqlite3_busy_timeout(db_, 0);
        return true;
    };
    auto memory_only = [&](const std::string& line) {
        log::warning(line + "; this run keeps the profile in memory only");
        return false;
    };

    if (present(file)) {
        // SQLite takes an empty file for a new database; here it means the profile was lost.
        const auto bytes = fs::file_size(file, ec);
        if (!ec && bytes == 0) {
            why = "empty file";
        } else {
            switch (attach(file, why)) {
                case Attach::Ok: return ready(true);
                case Attach::Unavailable:
                    // Busy or out of reach is no damage: the file and the copy stay as they are.
                    return memory_only("prefs: cannot open " + file.string() + " now (" + why +
                                       "); it is left as it is");
                case Attach::Damaged: break;
            }
        }
        const fs::path aside = set_aside(file);
        if (aside.empty()) {
            return memory_only("prefs: " + file.string() + " is damaged (" + why +
                               ") and cannot be set aside");
        }
        log::warning("prefs: " + file.string() + " is damaged (" + why + "); set aside as " +
                     aside.filename().string());
    } else if (present(backup)) {
        log::warning("prefs: " + file.string() + " is missing");
        set_aside(file);  // only stray side files are left to move
    } else {
        // First start. Stray side files of a vanished profile must not be replayed into this one.
        if (any_side_file(file)) set_aside(file);
        if (attach(file, why) == Attach::Ok) return ready(true);
        return memory_only("prefs: cannot create " + file.string() + " (" + why + ")");
    }

    if (present(backup)) {
        std::string backup_why;
        fs::copy_file(backup, file, fs::copy_options::overwrite_existing, ec);
        if (ec) backup_why = ec.message();
        if (!ec && attach(file, backup_why) == Attach::Ok) {
            log::warning("prefs: restored the previous good copy " + backup.filename().string());
            return ready(false);
        }
        remove_with_side_files(file);  // our copy of it
        const fs::path aside = set_aside(backup);
        std::string line = "prefs: the previous copy is damaged too (" + backup_why + ")";
        if (!aside.empty()) line += "; set aside as " + aside.filename().string();
        log::warning(line);
    }

    if (attach(file, why) == Attach::Ok) {
        log::warning("prefs: no good copy to restore; starting an empty profile");
        return ready(true);
    }
    return memory_only("prefs: cannot create " + file.string() + " (" + why + ")");
}

void PrefStore::close() {
    if (db_) {
        sqlite3_busy_timeout(db_, lock_wait_ms_);  // the last save may wait for a lock
        if (!flush()) log::warning("prefs: closing with unsaved values; they are lost");
    }
    detach();
    unlock_folder();
}

// flock, not fcntl: the lock belongs to this open file, so a second store in the same process is
// refused too, and closing another descriptor of the file elsewhere does not drop it.
bool PrefStore::lock_folder() {
    const fs::path path = folder_ / kLockFile;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::warning("prefs: cannot create " + path.string() + " (" + std::strerror(errno) +
                     "); another copy of the game could use this folder at the same time");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            folder_in_use_ = true;
            return false;
        }
        log::warning("prefs: cannot lock " + path.string() + " (" + std::strerror(err) +
                     "); another copy of the game could use this folder at the same time");
        return true;
    }
    lock_fd_ = fd;
    return true;
}

void PrefStore::unlock_folder() {
    if (lock_fd_ >= 0) ::close(lock_fd_);  // closing drops the lock
    lock_fd_ = -1;
}

PrefStore::Attach PrefStore::attach(const fs::path& file, std::string& why) {
    int rc = sqlite3_open_v2(file.c_str(), &db_, kOpenFlags, nullptr);
    auto fail = [&](Attach verdict) {
        detach();
        return verdict;
    };
    if (rc != SQLITE_OK) {
        why = errmsg(db_, rc);
        return fail(says_damaged(rc) ? Attach::Damaged : Attach::Unavailable);
    }
    // Another program holding the file (a backup tool, a sync client) is waited for; past the
    // wait the file is only busy, never damaged.
    sqlite3_busy_timeout(db_, lock_wait_ms_);

    // Nothing is written to the file until it has passed the check and its table has been read:
    // a file that fails is set aside as it was found. That includes its WAL, which SQLite would
    // otherwise fold into the file and delete when the failed connection closes.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string result;
    rc = query_text(db_, "PRAGMA quick_check", result, why);
    if (rc != SQLITE_OK) return fail(says_damaged(rc) ? Attach::Damaged : Attach::Unavailable);
    if (result != "ok") {
        why = result.empty() ? "check failed" : result;
        return fail(Attach::Damaged);
    }
    // synchronous=NORMAL: a killed process loses nothing committed; only power loss can cost the
    // last commits. Without automatic checkpoints the WAL is folded in only at scene loads, never
    // mid-battle.
    for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"}) {
        rc = exec(db_, pragma, why);
        if (rc != SQLITE_OK) return fail(says_damaged(rc) ? Attach::Damaged : Attach::Unavailable);
    }
    // A file that passes the check but holds no table of ours where ours should be (another
    // program's database under our name) cannot be read as a profile: that counts as damage.
    rc = exec(db_, kSchema, why);
    if (rc == SQLITE_OK) rc = prepare(db_, "BEGIN IMMEDIATE", &begin_, why);
    if (rc == SQLITE_OK) rc = prepare(db_, "COMMIT", &commit_, why);
    if (rc == SQLITE_OK) rc = prepare(db_, "ROLLBACK", &rollback_, why);
    if (rc == SQLITE_OK) rc = prepare(db_, kUpsert, &upsert_, why);
    if (rc == SQLITE_OK) rc = load(why);
    if (rc != SQLITE_OK) {
        const bool damaged = says_damaged(rc) || (rc & 0xff) == SQLITE_ERROR;
        return fail(damaged ? Attach::Damaged : Attach::Unavailable);
    }
    // Asked first: setting it, even to what it is, waits for a writer another program holds. A
    // profile that program is reading keeps its journal mode for now; it is still usable.
    std::string mode_why;
    rc = query_text(db_, "PRAGMA journal_mode", result, mode_why);
    if (rc == SQLITE_OK && result != "wal")
        rc = query_text(db_, "PRAGMA journal_mode=WAL", result, mode_why);
    if (rc != SQLITE_OK) {
        log::warning("prefs: " + file.string() + " cannot use WAL now (" + mode_why + ")");
    } else if (result != "wal") {
        log::warning("prefs: " + file.string() + " cannot use WAL (journal mode " + result + ")");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Attach::Ok;
}

int PrefStore::load(std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelect, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return rc;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int key_bytes = sqlite3_column_bytes(st, 0);
        Value v;
        switch (sqlite3_column_int(st, 1)) {
            case int(Type::Int):
                v.type = Type::Int;
                v.i = sqlite3_column_int64(st, 2);
                break;
            case int(Type::Float):
                v.type = Type::Float;
                if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
                    const auto bits = std::uint32_t(sqlite3_column_int64(st, 2));
                    std::memcpy(&v.f, &bits, sizeof bits);
                } else {
                    v.f = float(sqlite3_column_double(st, 3));
                }
                break;
            case int(Type::Text): {
                v.type = Type::Text;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
                if (text) v.s.assign(text, std::size_t(sqlite3_column_bytes(st, 4)));
                break;
            }
            default:
                ++skipped;
                continue;
        }
        if (!key) {
            ++skipped;
            continue;
        }
        values_.emplace(std::string(key, std::size_t(key_bytes)), std::move(v));
    }
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return rc;
    }
    if (skipped > 0)
        log::warning("prefs: skipped " + std::to_string(skipped) + " rows of unknown type");
    return SQLITE_OK;
}

void PrefStore::detach() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some.
    for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    // Must be emptied together with the map, as its pointers lead into it.
    dirty_.clear();
    flush_failing_ = false;
}

// The previous good copy is written beside the profile and renamed over the old one, so a crash
// while writing it never leaves the folder without a good copy.
void PrefStore::make_backup() {
    const fs::path temp = folder_ / kBackupTemp;
    // A crash during an earlier backup may have left a partial copy here.
    remove_with_side_files(temp);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &copy, kOpenFlags, nullptr);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* job = sqlite3_backup_init(copy, "main", db_, "main")) {
            // -1 copies all pages in one call. Reading through the open connection includes
            // commits still in the WAL, which copying the file alone would miss.
            sqlite3_backup_step(job, -1);
            rc = sqlite3_backup_finish(job);
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    // The message belongs to the connection, so it is copied before the close. The close in turn
    // comes before the rename, so no open handle refers to the moved file.
    std::string why = rc == SQLITE_OK ? std::string() : errmsg(copy, rc);
    sqlite3_close(copy);
    std::error_code ec;
    if (rc == SQLITE_OK) {
        fs::rename(temp, folder_ / kBackup, ec);
        if (ec) why = ec.message();
    }
    if (rc != SQLITE_OK || ec) {
        log::warning("prefs: could not refresh the previous good copy (" + why + ")");
        remove_with_side_files(temp);
    }
}

// One store for the whole program, made on the first call and without a database until open(). As
// its destructor never runs, changes not yet flushed at quit are saved only by an explicit
// close().
PrefStore& prefs() {
    // Never destroyed: the app closes it at quit, and no log line may come from static teardown.
    static PrefStore* store = new PrefStore;
    return *store;
}

}  // namespace eng
