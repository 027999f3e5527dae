#pragma once
// The game-services core's tables on one SQLite connection. Every statement is prepared once
// with bound parameters. Not thread-safe: Service holds its lock around every call. Failures of
// SQLite throw StoreError (the request then answers 500).
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/rank_index.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TokenHash = std::array<unsigned char, 32>;

struct Account {
    std::string player_id;
    std::string display_name;
    bool named = false;  // has a login name (not the anonymous account)
};

struct Login {
    Account account;
    std::string password_hash;
};

struct SavedGame {
    std::string description;
    std::int64_t modified_ms = 0;
    std::string data;
};

struct BoardRow {
    std::int64_t rank = 0;  // from 1
    std::string player_id;
    std::string name;
    std::int64_t score = 0;
};

class Store {
public:
    // Opens or creates the file (":memory:" keeps it in memory). Throws std::runtime_error when
    // it cannot be opened, is not a database, or holds something other than this service's
    // tables (or a newer schema of them).
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Accounts and tokens. insert_account returns false when the login name is taken.
    bool insert_account(const Account& account, const std::string* login_name,
                        const char* password_hash, std::int64_t now_ms);
    std::optional<Login> find_login(const std::string& login_name);
    enum class Claim { Done, NameTaken, Gone };  // Gone: no longer an anonymous account
    Claim claim(const std::string& player_id, const std::string& login_name,
                const char* password_hash);
    void insert_token(const TokenHash& hash, const std::string& player_id, std::int64_t now_ms);
    std::optional<Account> account_for_token(const TokenHash& hash);
    // False when there is no such account.
    bool set_display_name(const std::string& player_id, const std::string& display_name);

    std::optional<SavedGame> get_save(const std::string& player_id, const std::string& name);
    void put_save(const std::string& player_id, const std::string& name, const SavedGame& save);

    // Keeps the player's best for all time and for the week starting at week_start_ms; returns
    // the all-time best.
    std::int64_t post_score(const std::string& board, const std::string& player_id,
                            std::int64_t score, std::int64_t now_ms, std::int64_t week_start_ms);
    // The board in rank order: all time, or only the scores of the given week.
    std::vector<BoardRow> top_scores(const std::string& board, std::optional<std::int64_t> week,
                                     int max_rows);
    std::optional<BoardRow> player_score(const std::string& board, const std::string& player_id,
                                         std::optional<std::int64_t> week);

    // Adds steps (the total stops at cap) and returns the total.
    std::int64_t increment(const std::string& player_id, const std::string& id, std::int64_t steps,
                           std::int64_t cap);
    std::vector<std::pair<std::string, std::int64_t>> achievements(const std::string& player_id);

    // The connection itself, for the components that keep their tables in the same file (the
    // public boards); they are called under the same lock.
    sqlite3* connection() const { return db_; }

    enum Statement : int;

private:
    sqlite3_stmt* statement(Statement which);
    void open(const std::filesystem::path& file);
    void create_or_check_schema();
    // The rank index of a board's span (built on first need); all of them are dropped first when
    // another connection has written.
    void check_fresh();
    RankIndex& rank_index(const std::string& board, std::optional<std::int64_t> week);
    RankIndex* built_index(const std::string& board, std::optional<std::int64_t> week);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    std::map<std::string, RankIndex> ranks_;  // by board and span
    std::int64_t data_version_ = -1;
};

}  // namespace backend
