/*
 * Keeps accounts, tokens, saved games, scores and achievement steps in SQLite, and answers ranks
 * from in-memory indexes beside the tables. The constructor opens the connection, creates or
 * checks the tables, then prepares kStatements into statements_, where the Statement enum picks
 * them. Methods wrap a statement in a Use, which binds, steps and resets it for the next call.
 * Scores take a longer path: check_fresh drops indexes that another connection's write made stale,
 * rank_index builds one when player_score needs it, and post_score updates the built ones after
 * its own write.
 */
#include "services/backend/store.h"

#include <sodium.h>
#include <sqlite3.h>

#include <string_view>

namespace backend {

namespace {

// Written to meta when the tables are created and compared at each later opening, so a changed
// value makes existing files unreadable to this code.
constexpr const char* kFormat = "air-defence-services";
constexpr int kSchemaVersion = 1;

// Run in order inside one transaction. A scores row holds a player's all-time best and the best of
// one week, the last one posted in. The two score indexes list their columns in the ORDER BY order
// of the top and order queries, ending in player_id so that no two rows of a board tie.
constexpr const char* kSchema[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
    "CREATE TABLE accounts(player_id TEXT PRIMARY KEY, display_name TEXT NOT NULL, "
    "login_name TEXT UNIQUE, password_hash TEXT, created_ms INTEGER NOT NULL)",
    "CREATE TABLE tokens(token_hash BLOB PRIMARY KEY, player_id TEXT NOT NULL "
    "REFERENCES accounts(player_id), created_ms INTEGER NOT NULL) WITHOUT ROWID",
    "CREATE TABLE saves(player_id TEXT NOT NULL REFERENCES accounts(player_id), name TEXT NOT NULL, "
    "description TEXT NOT NULL, modified_ms INTEGER NOT NULL, data TEXT NOT NULL, "
    "PRIMARY KEY(player_id, name))",
    // best_ms and week_best_ms: when the kept score was posted, the tie-break of the order.
    "CREATE TABLE scores(board TEXT NOT NULL, player_id TEXT NOT NULL "
    "REFERENCES accounts(player_id), best INTEGER NOT NULL, best_ms INTEGER NOT NULL, "
    "week_start_ms INTEGER NOT NULL, week_best INTEGER NOT NULL, week_best_ms INTEGER NOT NULL, "
    "PRIMARY KEY(board, player_id)) WITHOUT ROWID",
    "CREATE INDEX scores_all_time ON scores(board, best DESC, best_ms, player_id)",
    "CREATE INDEX scores_weekly ON scores(board, week_start_ms, week_best DESC, week_best_ms, "
    "player_id)",
    "CREATE TABLE achievements(player_id TEXT NOT NULL REFERENCES accounts(player_id), "
    "id TEXT NOT NULL, steps INTEGER NOT NULL, PRIMARY KEY(player_id, id)) WITHOUT ROWID",
};

}  // namespace

// The values index both kStatements and statements_, so a new entry goes at the same position in
// the enum and in the array. kStatementCount stays last because it is the size.
enum Store::Statement : int {
    kInsertAccount,
    kFindLogin,
    kClaim,
    kInsertToken,
    kFindToken,
    kGetSave,
    kPutSave,
    kPostScore,
    kTopAllTime,
    kTopWeekly,
    kOwnAllTime,
    kOwnWeekly,
    kIncrement,
    kAchievements,
    kSetDisplayName,
    kScoreRow,
    kOrderAllTime,
    kOrderWeekly,
    kDataVersion,
    kStatementCount,
};

namespace {

constexpr const char* kStatements[] = {
    // kInsertAccount
    "INSERT INTO accounts(player_id, display_name, login_name, password_hash, created_ms) "
    "VALUES(?1, ?2, ?3, ?4, ?5)",
    // kFindLogin
    "SELECT player_id, display_name, password_hash FROM accounts WHERE login_name = ?1",
    // kClaim
    "UPDATE accounts SET login_name = ?2, display_name = ?2, password_hash = ?3 "
    "WHERE player_id = ?1 AND login_name IS NULL",
    // kInsertToken
    "INSERT INTO tokens(token_hash, player_id, created_ms) VALUES(?1, ?2, ?3)",
    // kFindToken
    "SELECT t.token_hash, a.player_id, a.display_name, a.login_name IS NOT NULL "
    "FROM tokens t JOIN accounts a ON a.player_id = t.player_id WHERE t.token_hash = ?1",
    // kGetSave
    "SELECT description, modified_ms, data FROM saves WHERE player_id = ?1 AND name = ?2",
    // kPutSave
    "INSERT INTO saves(player_id, name, description, modified_ms, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(player_id, name) DO UPDATE SET description = excluded.description, "
    "modified_ms = excluded.modified_ms, data = excluded.data",
    // kPostScore: the right-hand sides all read the row as it was. An equal score keeps the
    // earlier post's time, so the player who got there first stays ahead.
    "INSERT INTO scores(board, player_id, best, best_ms, week_start_ms, week_best, week_best_ms) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?3, ?4) "
    "ON CONFLICT(board, player_id) DO UPDATE SET "
    "best = MAX(best, excluded.best), "
    "best_ms = CASE WHEN excluded.best > best THEN excluded.best_ms ELSE best_ms END, "
    "week_best = CASE WHEN week_start_ms <> excluded.week_start_ms OR excluded.week_best > week_best "
    "THEN excluded.week_best ELSE week_best END, "
    "week_best_ms = CASE WHEN week_start_ms <> excluded.week_start_ms "
    "OR excluded.week_best > week_best THEN excluded.week_best_ms ELSE week_best_ms END, "
    "week_start_ms = excluded.week_start_ms "
    "RETURNING best",
    // kTopAllTime
    "SELECT s.player_id, a.display_name, s.best FROM scores s "
    "JOIN accounts a ON a.player_id = s.player_id WHERE s.board = ?1 "
    "ORDER BY s.best DESC, s.best_ms, s.player_id LIMIT ?2",
    // kTopWeekly
    "SELECT s.player_id, a.display_name, s.week_best FROM scores s "
    "JOIN accounts a ON a.player_id = s.player_id WHERE s.board = ?1 AND s.week_start_ms = ?2 "
    "ORDER BY s.week_best DESC, s.week_best_ms, s.player_id LIMIT ?3",
    // kOwnAllTime
    "SELECT s.best, s.best_ms, a.display_name FROM scores s "
    "JOIN accounts a ON a.player_id = s.player_id WHERE s.board = ?1 AND s.player_id = ?2",
    // kOwnWeekly
    "SELECT s.week_best, s.week_best_ms, a.display_name FROM scores s "
    "JOIN accounts a ON a.player_id = s.player_id "
    "WHERE s.board = ?1 AND s.player_id = ?2 AND s.week_start_ms = ?3",
    // kIncrement
    "INSERT INTO achievements(player_id, id, steps) VALUES(?1, ?2, MIN(?3, ?4)) "
    "ON CONFLICT(player_id, id) DO UPDATE SET steps = CASE WHEN steps > ?4 - excluded.steps "
    "THEN ?4 ELSE steps + excluded.steps END RETURNING steps",
    // kAchievements
    "SELECT id, steps FROM achievements WHERE player_id = ?1 ORDER BY id",
    // kSetDisplayName
    "UPDATE accounts SET display_name = ?2 WHERE player_id = ?1",
    // kScoreRow
    "SELECT best, best_ms, week_start_ms, week_best, week_best_ms FROM scores "
    "WHERE board = ?1 AND player_id = ?2",
    // kOrderAllTime: the board's order, for its rank index
    "SELECT best, best_ms, player_id FROM scores WHERE board = ?1 "
    "ORDER BY best DESC, best_ms, player_id",
    // kOrderWeekly
    "SELECT week_best, week_best_ms, player_id FROM scores WHERE board = ?1 AND week_start_ms = ?2 "
    "ORDER BY week_best DESC, week_best_ms, player_id",
    // kDataVersion
    "PRAGMA data_version",
};
// Catches an entry missing from one of the two lists, but not two entries in a different order.
static_assert(std::size(kStatements) == Store::kStatementCount);

// One use of a prepared statement: binds, steps, and resets it when it goes out of scope. The
// bound texts must outlive the use (they are not copied).
class Use {
public:
    Use(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st) {}
    // The reset ends the statement's hold on the database and lets it be bound again. Clearing the
    // bindings drops the pointers to the caller's texts, which may die soon after. The reset's
    // result is ignored because step has already reported any failure.
    ~Use() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    // A copy would reset the shared statement while the other object was still reading rows from
    // it.
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // Parameters count from 1, while the columns read below count from 0. A view with a null data
    // pointer would bind SQL NULL; an empty std::string binds an empty text.
    Use& text(int i, std::string_view value) {
        check(sqlite3_bind_text(st_, i, value.data(), int(value.size()), SQLITE_STATIC));
        return *this;
    }
    Use& blob(int i, const void* data, std::size_t size) {
        check(sqlite3_bind_blob(st_, i, data, int(size), SQLITE_STATIC));
        return *this;
    }
    Use& int64(int i, std::int64_t value) {
        check(sqlite3_bind_int64(st_, i, value));
        return *this;
    }
    Use& null(int i) {
        check(sqlite3_bind_null(st_, i));
        return *this;
    }

    // True for a row, false when done; a broken constraint is reported, not thrown, when asked.
    bool step(bool* constraint = nullptr) {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // open turns extended codes on, so the low byte has to be masked out to get the general
        // kind: a UNIQUE failure is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        if (constraint && (rc & 0xff) == SQLITE_CONSTRAINT) {
            *constraint = true;
            return false;
        }
        throw StoreError(sqlite3_errmsg(db_));
    }

    // The text is fetched before its length, so that the byte count is that of the UTF-8 form. SQL
    // NULL comes back as an empty string.
    std::string column_text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return p ? std::string(p, std::size_t(sqlite3_column_bytes(st_, i))) : std::string();
    }
    std::int64_t column_int(int i) const { return sqlite3_column_int64(st_, i); }
    // The view points into SQLite's own memory and is good only until the next step or reset, so
    // it must be used while the Use is alive.
    std::string_view column_blob(int i) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* st_;
};

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw StoreError(why);
    }
}

}  // namespace

Store::Store(const std::filesystem::path& file) {
    try {
        open(file);
        create_or_check_schema();
        // Filled with null first: if a prepare fails halfway, the handler below can finalize the
        // whole vector, since finalizing null does nothing. The tables must exist by now, because
        // preparing a statement looks them up.
        statements_.assign(kStatementCount, nullptr);
        for (int i = 0; i < kStatementCount; ++i) {
            if (sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT,
                                   &statements_[std::size_t(i)], nullptr) != SQLITE_OK)
                throw StoreError(sqlite3_errmsg(db_));
        }
    } catch (const std::exception& e) {
        // The destructor does not run for an object whose constructor throws, so the statements
        // and the connection are released here.
        for (auto* st : statements_) sqlite3_finalize(st);
        if (db_) sqlite3_close(db_);
        throw std::runtime_error("game-services database " + file.string() + ": " + e.what());
    }
}

Store::~Store() {
    // Statements go before the connection, as sqlite3_close refuses to close while any are left.
    for (auto* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
}

void Store::open(const std::filesystem::path& file) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    // SQLite usually hands back a connection even when opening fails, and it carries the fuller
    // message. It is null only when there was no memory for it.
    if (rc != SQLITE_OK) throw StoreError(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // Milliseconds: a statement that meets another connection's lock keeps retrying for up to 5
    // seconds before it fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    // WAL with NORMAL sync: a commit survives the process being killed; only a power cut can
    // take the last few.
    exec(db_, "PRAGMA journal_mode=WAL");
    exec(db_, "PRAGMA synchronous=NORMAL");
    // This setting belongs to the connection and is not stored in the file, so it is needed at
    // every opening for the REFERENCES clauses to be enforced.
    exec(db_, "PRAGMA foreign_keys=ON");
}

void Store::create_or_check_schema() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        throw StoreError(sqlite3_errmsg(db_));
    std::int64_t objects = 0;
    {
        // The inner scope makes Use reset the statement before it is finalized; the other order
        // would touch a freed statement.
        Use use(db_, st);
        if (use.step()) objects = use.column_int(0);
    }
    sqlite3_finalize(st);

    if (objects == 0) {
        // One transaction around all the tables and the meta rows: a creation cut short leaves the
        // file empty, to be created anew, rather than half filled and refused by the check below.
        exec(db_, "BEGIN IMMEDIATE");
        try {
            for (const char* sql : kSchema) exec(db_, sql);
            exec(db_, ("INSERT INTO meta(key, value) VALUES('format', '" + std::string(kFormat) +
                       "'), ('schema_version', '" + std::to_string(kSchemaVersion) + "')")
                          .c_str());
            exec(db_, "COMMIT");
        } catch (...) {
            // Called directly rather than through exec, so that a failing rollback cannot throw
            // over the error being passed on.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }

    // A file with tables but no meta table already fails at the prepare, hence the message there.
    // A missing key gives an empty string, which matches neither expected value.
    auto meta = [&](const char* key) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key = ?1", -1, &q, nullptr) !=
            SQLITE_OK)
            throw StoreError("not a game-services database");
        std::string value;
        {
            Use use(db_, q);
            use.text(1, key);
            if (use.step()) value = use.column_text(0);
        }
        sqlite3_finalize(q);
        return value;
    };
    if (meta("format") != kFormat) throw StoreError("not a game-services database");
    const std::string version = meta("schema_version");
    // Compared as text and for equality, so an older version is refused just as a newer one is;
    // nothing here converts between versions.
    if (version != std::to_string(kSchemaVersion))
        throw StoreError("schema version " + version + " is not one this build knows (" +
                         std::to_string(kSchemaVersion) + ")");
}

sqlite3_stmt* Store::statement(Statement which) { return statements_[std::size_t(which)]; }

bool Store::insert_account(const Account& account, const std::string* login_name,
                           const char* password_hash, std::int64_t now_ms) {
    Use use(db_, statement(kInsertAccount));
    use.text(1, account.player_id).text(2, account.display_name).int64(5, now_ms);
    // A null login_name or password_hash is stored as SQL NULL. The UNIQUE column accepts any
    // number of NULLs, so accounts without a login name do not collide.
    if (login_name) use.text(3, *login_name);
    else use.null(3);
    if (password_hash) use.text(4, password_hash);
    else use.null(4);
    bool taken = false;
    use.step(&taken);
    return !taken;
}

std::optional<Login> Store::find_login(const std::string& login_name) {
    Use use(db_, statement(kFindLogin));
    use.text(1, login_name);
    if (!use.step()) return std::nullopt;
    Login login;
    login.account.player_id = use.column_text(0);
    login.account.display_name = use.column_text(1);
    // The row was found by its login name, so it must have one.
    login.account.named = true;
    login.password_hash = use.column_text(2);
    return login;
}

Store::Claim Store::claim(const std::string& player_id, const std::string& login_name,
                          const char* password_hash) {
    // The statement's "login_name IS NULL" condition makes the test and the change a single step,
    // so a name once set is not overwritten. The login name becomes the display name too.
    Use use(db_, statement(kClaim));
    use.text(1, player_id).text(2, login_name).text(3, password_hash);
    bool taken = false;
    use.step(&taken);
    // Told apart before the row count is looked at, since the count alone cannot separate a taken
    // name from an account that no longer qualifies.
    if (taken) return Claim::NameTaken;
    return sqlite3_changes(db_) == 1 ? Claim::Done : Claim::Gone;
}

void Store::insert_token(const TokenHash& hash, const std::string& player_id, std::int64_t now_ms) {
    Use use(db_, statement(kInsertToken));
    use.blob(1, hash.data(), hash.size()).text(2, player_id).int64(3, now_ms);
    // No constraint flag is passed, so a repeated hash or an unknown player throws StoreError.
    use.step();
}

std::optional<Account> Store::account_for_token(const TokenHash& hash) {
    Use use(db_, statement(kFindToken));
    use.blob(1, hash.data(), hash.size());
    if (!use.step()) return std::nullopt;
    // The index found the row; the hashes are still compared in constant time before it counts.
    const std::string_view stored = use.column_blob(0);
    // The sizes are compared first because sodium_memcmp reads hash.size() bytes from both sides.
    if (stored.size() != hash.size() || sodium_memcmp(stored.data(), hash.data(), hash.size()) != 0)
        return std::nullopt;
    Account account;
    account.player_id = use.column_text(1);
    account.display_name = use.column_text(2);
    account.named = use.column_int(3) != 0;
    return account;
}

bool Store::set_display_name(const std::string& player_id, const std::string& display_name) {
    Use use(db_, statement(kSetDisplayName));
    use.text(1, player_id).text(2, display_name);
    use.step();
    // SQLite counts the rows matched, so setting the name an account already has still returns
    // true.
    return sqlite3_changes(db_) == 1;
}

std::optional<SavedGame> Store::get_save(const std::string& player_id, const std::string& name) {
    Use use(db_, statement(kGetSave));
    use.text(1, player_id).text(2, name);
    if (!use.step()) return std::nullopt;
    SavedGame save;
    save.description = use.column_text(0);
    save.modified_ms = use.column_int(1);
    save.data = use.column_text(2);
    return save;
}

void Store::put_save(const std::string& player_id, const std::string& name, const SavedGame& save) {
    // An existing save of the same player and name is overwritten whole. The modified time is the
    // caller's and is not compared with the stored one, so the last write wins.
    Use use(db_, statement(kPutSave));
    use.text(1, player_id).text(2, name).text(3, save.description).int64(4, save.modified_ms);
    use.text(5, save.data);
    use.step();
}

namespace {

// Its fields stand in the column order of kScoreRow, which post_score relies on when it fills them
// by position.
struct ScoreRow {
    std::int64_t best, best_ms, week_start_ms, week_best, week_best_ms;
};

}  // namespace

// Reads the row before and after the write, so that the built indexes can swap the old key for the
// new one. Say the row holds best 500 and 300 for week A, and 400 is posted in week B: best stays
// 500 with its old time, while the week part becomes 400 in week B. The index of week A then loses
// the player and that of week B gains them.
std::int64_t Store::post_score(const std::string& board, const std::string& player_id,
                               std::int64_t score, std::int64_t now_ms,
                               std::int64_t week_start_ms) {
    // Comes before the updates below, so that they are applied only to indexes that have seen
    // other connections' writes.
    check_fresh();
    auto row = [&]() -> std::optional<ScoreRow> {
        Use use(db_, statement(kScoreRow));
        use.text(1, board).text(2, player_id);
        if (!use.step()) return std::nullopt;
        return ScoreRow{use.column_int(0), use.column_int(1), use.column_int(2), use.column_int(3),
                        use.column_int(4)};
    };
    const std::optional<ScoreRow> before = row();
    std::int64_t best = 0;
    {
        Use use(db_, statement(kPostScore));
        use.text(1, board).text(2, player_id).int64(3, score).int64(4, now_ms).int64(5, week_start_ms);
        if (!use.step()) throw StoreError("a posted score returned no row");
        best = use.column_int(0);
        // Runs the statement to its end, so that a failure while finishing the write is thrown
        // here; the reset in Use would ignore it.
        use.step();
    }
    const std::optional<ScoreRow> after = row();
    if (!after) throw StoreError("a posted score left no row");
    // Only built indexes are touched. One not built yet will read the new row from the table when
    // it is first needed.
    if (RankIndex* all = built_index(board, std::nullopt)) {
        if (before) all->erase({before->best, before->best_ms, player_id});
        all->insert({after->best, after->best_ms, player_id});
    }
    // The old key is removed from the week it was stored under, which may differ from the week of
    // this post. A first post has no old key.
    if (before)
        if (RankIndex* week = built_index(board, before->week_start_ms))
            week->erase({before->week_best, before->week_best_ms, player_id});
    if (RankIndex* week = built_index(board, after->week_start_ms))
        week->insert({after->week_best, after->week_best_ms, player_id});
    return best;
}

// SQLite's data_version changes when another connection commits, but not for writes on this one.
// That is why post_score has to keep the indexes in step itself, and why any new code here that
// changes scores must do so too.
void Store::check_fresh() {
    Use use(db_, statement(kDataVersion));
    const std::int64_t version = use.step() ? use.column_int(0) : -1;
    if (version != data_version_) ranks_.clear();
    data_version_ = version;
}

namespace {
// Board "b" gives "b\nall" for all time and "b\n1000" for the week starting at 1000; a number
// never reads as "all".
std::string index_name(const std::string& board, std::optional<std::int64_t> week) {
    return board + (week ? "\n" + std::to_string(*week) : std::string("\nall"));
}
}  // namespace

// Looks up without building. The pointer stays good until its entry is erased or check_fresh
// clears the map.
RankIndex* Store::built_index(const std::string& board, std::optional<std::int64_t> week) {
    auto it = ranks_.find(index_name(board, week));
    return it == ranks_.end() ? nullptr : &it->second;
}

// Call check_fresh first, since an index already built is returned as it is. Otherwise the keys
// are read from the table already in rank order and handed over whole.
RankIndex& Store::rank_index(const std::string& board, std::optional<std::int64_t> week) {
    if (RankIndex* built = built_index(board, week)) return *built;
    std::vector<RankKey> order;
    {
        Use use(db_, statement(week ? kOrderWeekly : kOrderAllTime));
        use.text(1, board);
        if (week) use.int64(2, *week);
        while (use.step()) order.push_back({use.column_int(0), use.column_int(1), use.column_text(2)});
    }
    // A new week's order replaces the earlier weeks' of the board: they are asked no more.
    if (week) {
        const std::string prefix = board + "\n";
        std::erase_if(ranks_, [&](const auto& entry) {
            // The newline in the prefix keeps board "b" from matching the entries of "b2", and the
            // all-time index is spared because a new week does not outdate it.
            return entry.first.starts_with(prefix) && entry.first != prefix + "all";
        });
    }
    RankIndex& index = ranks_[index_name(board, week)];
    index.assign(std::move(order));
    return index;
}

std::vector<BoardRow> Store::top_scores(const std::string& board, std::optional<std::int64_t> week,
                                        int max_rows) {
    Use use(db_, statement(week ? kTopWeekly : kTopAllTime));
    use.text(1, board);
    // The week takes parameter 2 in the weekly query and moves the row limit to 3.
    if (week) use.int64(2, *week).int64(3, max_rows);
    else use.int64(2, max_rows);
    std::vector<BoardRow> rows;
    while (use.step()) {
        BoardRow row;
        // The rank is the row's place in the result. Equal scores are already ordered by time and
        // then player_id, so they get successive ranks, not a shared one.
        row.rank = std::int64_t(rows.size()) + 1;
        row.player_id = use.column_text(0);
        row.name = use.column_text(1);
        row.score = use.column_int(2);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<BoardRow> Store::player_score(const std::string& board, const std::string& player_id,
                                            std::optional<std::int64_t> week) {
    BoardRow row;
    std::int64_t posted_ms = 0;
    {
        // A weekly lookup finds nothing unless the player's latest post on the board fell in that
        // week, since the row keeps one week only.
        Use use(db_, statement(week ? kOwnWeekly : kOwnAllTime));
        use.text(1, board).text(2, player_id);
        if (week) use.int64(3, *week);
        if (!use.step()) return std::nullopt;
        row.score = use.column_int(0);
        posted_ms = use.column_int(1);
        row.name = use.column_text(2);
    }
    row.player_id = player_id;
    check_fresh();
    // The key must hold the same score, time and player as the index does. With 4 keys ahead, the
    // rank is 5.
    row.rank = rank_index(board, week).ahead({row.score, posted_ms, row.player_id}) + 1;
    return row;
}

std::int64_t Store::increment(const std::string& player_id, const std::string& id,
                              std::int64_t steps, std::int64_t cap) {
    // The statement compares with the room left instead of adding first, so the sum cannot run
    // past the cap or overflow on the way. With cap 10 and 7 stored, adding 5 finds 7 > 10 - 5 and
    // stores 10; with 4 stored, it stores 9. A single addition larger than the cap is first cut
    // down to it.
    Use use(db_, statement(kIncrement));
    use.text(1, player_id).text(2, id).int64(3, steps).int64(4, cap);
    if (!use.step()) throw StoreError("an increment returned no row");
    const std::int64_t total = use.column_int(0);
    use.step();
    return total;
}

// Sorted by id; a player without any gives an empty vector.
std::vector<std::pair<std::string, std::int64_t>> Store::achievements(const std::string& player_id) {
    Use use(db_, statement(kAchievements));
    use.text(1, player_id);
    std::vector<std::pair<std::string, std::int64_t>> out;
    while (use.step()) out.emplace_back(use.column_text(0), use.column_int(1));
    return out;
}

}  // namespace backend
