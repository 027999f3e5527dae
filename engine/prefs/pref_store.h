#pragma once
// The player's profile: typed values by key. The in-memory map is the truth; changed keys are
// written through to <folder>/profile.db (SQLite, WAL) by flush(), once per frame at most.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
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

    // Opens (or creates) <folder>/profile.db, checks it and loads every value. A damaged file is
    // set aside and the previous good copy restored (or an empty profile started), with a warning.
    // Closes any profile open before. Returns false only when no file can be used at all: the
    // store then keeps its values in memory only.
    bool open(const std::filesystem::path& folder);
    bool is_open() const { return db_ != nullptr; }
    // Flushes what is pending and closes the file; the in-memory values are dropped.
    void close();

    // A missing key, or a key holding another type, reads as the default.
    int get_int(std::string_view key, int def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = "") const;
    bool has_key(std::string_view key) const;

    // Writing the stored value again (same type, same value; floats compared bitwise) is free and
    // leaves the store clean. Writing another type replaces the value and its type.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    bool dirty() const { return !dirty_.empty(); }
    // Writes every changed key in one transaction. On failure (disk full, file locked) the keys
    // stay dirty for the next frame's retry, one warning is logged per run of failures, and false
    // is returned. Returns true when nothing is left pending.
    bool flush();
    // Flushes, then moves the WAL into the database file. Scene loads only, never mid-battle.
    bool checkpoint();

    // For tests and tools: committed flush transactions and rows they wrote since open().
    std::uint64_t flushes() const { return flushes_; }
    std::uint64_t rows_written() const { return rows_written_; }
    std::size_t size() const { return values_.size(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    enum class Type : std::uint8_t { Int = 1, Float = 2, Text = 3 };
    struct Value {
        Type type = Type::Int;
        bool dirty = false;
        std::int32_t i = 0;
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

    bool attach(const std::filesystem::path& file, std::string& why);
    bool load(std::string& why);
    void detach();
    void make_backup();

    std::filesystem::path folder_;
    Map values_;
    // Node pointers stay valid as the map grows, and keys are never erased while open.
    std::vector<Entry*> dirty_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;

    bool flush_failing_ = false;
    std::uint64_t flushes_ = 0;
    std::uint64_t rows_written_ = 0;
};

// The engine's profile. The app opens it in the data folder at start-up and closes it at quit;
// tests open it (or a PrefStore of their own) in a temporary folder.
PrefStore& prefs();

}  // namespace eng
