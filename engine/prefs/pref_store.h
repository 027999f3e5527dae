#pragma once
// The player's profile: typed values by key. The in-memory map is the truth; changed keys are
// written through to <folder>/profile.db (SQLite, WAL) by flush(), once per frame at most.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefStore {
public:
    PrefStore() = default;
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    enum class Type : std::uint8_t { Int = 1, Float = 2, Text = 3 };
    struct StoredKey {
        std::string key;
        Type type;
    };

    // Opens (or creates) <folder>/profile.db, checks it and loads every value. A file that SQLite
    // finds corrupt or not a database, or that fails the check, is set aside and the previous good
    // copy restored (or an empty profile started), with a warning. A file that is only busy (held
    // by another program past the wait) or cannot be opened now is left as it is: the store then
    // keeps its values in memory only for this run, with a warning, and never restores the copy
    // over it. Closes any profile open before. Returns false when no file is in use (memory only).
    //
    // The store holds <folder>/profile.lock for as long as it is open. When another store (this
    // process or another) holds it, open() returns false at once with folder_in_use() set and
    // logs nothing: the caller reports it.
    bool open(const std::filesystem::path& folder);
    bool is_open() const { return db_ != nullptr; }
    bool folder_in_use() const { return folder_in_use_; }
    // Flushes what is pending and closes the file; the in-memory values are dropped.
    void close();

    // A missing key, or a key holding another type, reads as the default. So does an int that
    // does not fit an int (ints are kept 64-bit): read those with get_int64.
    int get_int(std::string_view key, int def = 0) const;
    std::int64_t get_int64(std::string_view key, std::int64_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = "") const;
    bool has_key(std::string_view key) const;
    // The form a key is stored in; empty when the key is absent.
    std::optional<Type> type_of(std::string_view key) const;
    // Every stored key with its form, sorted by key.
    std::vector<StoredKey> keys() const;

    // Writing the stored value again (same type, same value; floats compared bitwise) is free and
    // leaves the store clean. Writing another type replaces the value and its type.
    void set_int(std::string_view key, int value);
    void set_int64(std::string_view key, std::int64_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    bool dirty() const { return !dirty_.empty(); }
    // Writes every changed key in one transaction. On failure (disk full, file locked) the keys
    // stay dirty for the next frame's retry, one warning is logged per run of failures, and false
    // is returned. Returns true when nothing is left pending. A frame's flush does not wait for a
    // lock another program holds; opening and the last flush of close() do (see set_lock_wait_ms).
    bool flush();
    // Flushes, then moves the WAL into the database file. Scene loads only, never mid-battle.
    bool checkpoint();

    // For tests and tools: committed flush transactions and rows they wrote since open().
    std::uint64_t flushes() const { return flushes_; }
    std::uint64_t rows_written() const { return rows_written_; }
    std::size_t size() const { return values_.size(); }
    const std::filesystem::path& folder() const { return folder_; }
    // How long opening and closing wait for a lock another program holds on the file.
    void set_lock_wait_ms(int ms) { lock_wait_ms_ = ms < 0 ? 0 : ms; }
    static constexpr int kDefaultLockWaitMs = 5000;

private:
    struct Value {
        Type type = Type::Int;
        bool dirty = false;
        std::int64_t i = 0;
        float f = 0.0f;
        std::string s;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using Entry = Map::value_type;

    const Value* find(std::string_view key) const;
    Entry* lookup(std::string_view key);
    Entry& insert(std::string_view key);
    void mark_dirty(Entry& entry);

    // Damaged: SQLite calls the file corrupt or not a database, it fails the check, or it is
    // another program's database. Unavailable: anything else (busy, locked, no permission).
    enum class Attach : std::uint8_t { Ok, Damaged, Unavailable };
    Attach attach(const std::filesystem::path& file, std::string& why);
    int load(std::string& why);
    void detach();
    void make_backup();
    bool lock_folder();
    void unlock_folder();

    std::filesystem::path folder_;
    Map values_;
    // Node pointers stay valid as the map grows, and keys are never erased while open.
    std::vector<Entry*> dirty_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;

    int lock_fd_ = -1;  // the folder lock, held while open
    bool folder_in_use_ = false;
    int lock_wait_ms_ = kDefaultLockWaitMs;

    bool flush_failing_ = false;
    std::uint64_t flushes_ = 0;
    std::uint64_t rows_written_ = 0;
};

// The engine's profile. The app opens it in the data folder at start-up and closes it at quit;
// tests open it (or a PrefStore of their own) in a temporary folder.
PrefStore& prefs();

}  // namespace eng
