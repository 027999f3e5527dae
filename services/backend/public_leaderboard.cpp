/*
 * Serves leaderboards over GET and POST from one SQLite table, with one row for each board and
 * install. A request passes the path, method, size and key checks in handle(), then runs under a
 * mutex that guards the connection and the in-memory rank indexes. GET lists the top of a board or
 * a window around one player; POST stores the better score and answers with the resulting rank.
 * Each board's RankIndex mirrors the table's order, so it must be checked for freshness before use
 * and changed in step with every upload. Database failures travel as exceptions and become a 500
 * answer.
 */
#include "services/backend/public_leaderboard.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/base/json.h"
#include "services/backend/query.h"
#include "services/backend/rank_index.h"

namespace backend {

std::vector<std::string> default_public_keys() {
    return {kDefaultPublicKeys.begin(), kDefaultPublicKeys.end()};
}

namespace {

// IF NOT EXISTS lets this run at every start on an existing database. The rank index has the same
// column order as the board queries' sorting, so SQLite can read rows in rank order without a
// separate sort.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS public_leaderboard_entries ("
    " board TEXT NOT NULL, install TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    // When the score was reached, in upload order: an equal score reached earlier ranks first.
    " reached INTEGER NOT NULL,"
    " PRIMARY KEY (board, install));"
    "CREATE INDEX IF NOT EXISTS public_leaderboard_rank"
    " ON public_leaderboard_entries (board, score DESC, reached);"
    // The next upload's time is the latest one plus one.
    "CREATE INDEX IF NOT EXISTS public_leaderboard_reached ON public_leaderboard_entries (reached);";

// The name always changes, the score only rises, and reached moves only on a strictly better
// score. Take a row with score 50 and reached 7 while the table's highest reached is 9: uploading
// 80 stores 80 and 10, whereas uploading 40 or 50 keeps 50 and 7. Unqualified columns in SET mean
// the row before the update, so the order of the assignments does not matter.
constexpr const char* kUpsert =
    "INSERT INTO public_leaderboard_entries (board, install, name, score, reached)"
    " VALUES (?1, ?2, ?3, ?4,"
    "  (SELECT COALESCE(MAX(reached), 0) + 1 FROM public_leaderboard_entries))"
    " ON CONFLICT (board, install) DO UPDATE SET name = excluded.name,"
    "  reached = CASE WHEN excluded.score > score THEN excluded.reached ELSE reached END,"
    "  score = MAX(score, excluded.score)";

constexpr const char* kEntry =
    "SELECT name, score, reached FROM public_leaderboard_entries WHERE board = ?1 AND install = ?2";

constexpr const char* kBoard =
    "SELECT name, score FROM public_leaderboard_entries WHERE board = ?1"
    " ORDER BY score DESC, reached ASC LIMIT ?2";

// The whole board's order, for the rank index.
constexpr const char* kOrder =
    "SELECT score, reached FROM public_leaderboard_entries WHERE board = ?1"
    " ORDER BY score DESC, reached ASC";

// The window's neighbours, nearest first, each an index range: an equal score reached earlier
// (or later), then the higher (or lower) scores.
constexpr const char* kAboveTied =
    "SELECT name, score FROM public_leaderboard_entries WHERE board = ?1 AND score = ?2"
    " AND reached < ?3 ORDER BY reached DESC LIMIT ?4";
// The reverse of the board's order, so that LIMIT keeps the rows closest to the player. Among
// equal higher scores the one reached last ranks lowest and so comes first here.
constexpr const char* kAboveHigher =
    "SELECT name, score FROM public_leaderboard_entries WHERE board = ?1 AND score > ?2"
    " ORDER BY score ASC, reached DESC LIMIT ?3";
constexpr const char* kBelowTied =
    "SELECT name, score FROM public_leaderboard_entries WHERE board = ?1 AND score = ?2"
    " AND reached > ?3 ORDER BY reached ASC LIMIT ?4";
// Runs in the board's own order, since going down from the player is already nearest first.
constexpr const char* kBelowLower =
    "SELECT name, score FROM public_leaderboard_entries WHERE board = ?1 AND score < ?2"
    " ORDER BY score DESC, reached ASC LIMIT ?3";

// The replace handler writes a substitute character for invalid UTF-8, where the default one would
// throw while the answer is being built.
Response json_answer(int status, const eng::Json& body) {
    return {status, body.dump(-1, ' ', false, eng::Json::error_handler_t::replace)};
}

Response refusal(int status, std::string_view why) {
    return json_answer(status, eng::Json{{"error", why}});
}

// Printable text: valid UTF-8 (the JSON reader checked that) without control characters.
// Returns the number of characters, or -1.
long printable_characters(std::string_view text) {
    long count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return -1;
        // Continuation bytes have the form 10xxxxxx and are skipped. C3 A9, one accented letter in
        // two bytes, counts as 1.
        if ((c & 0xC0) != 0x80) ++count;  // a lead byte starts a character
        // C1 controls (U+0080..U+009F) are written C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto n = static_cast<unsigned char>(text[i + 1]);
            if (n >= 0x80 && n <= 0x9F) return -1;
        }
    }
    return count;
}

// Owns one prepared statement for the length of a scope. Copying is disabled because two owners
// would finalize the same statement twice.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // The destructor does not run when a constructor throws, but a failed prepare leaves no
        // statement behind, so there is nothing to release.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("leaderboard query: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the result columns read below count from 0. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, so the text need not outlive this call.
    Statement& bind(int i, std::string_view text) {
        sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    // SQLITE_ROW or SQLITE_DONE; anything else throws.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("leaderboard query: ") +
                                 sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        // The byte count is asked for after the text, as it then describes the UTF-8 form just
        // fetched. A NULL column reads as an empty string.
        return p ? std::string(reinterpret_cast<const char*>(p),
                               std::size_t(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// Everything behind the public class. Apart from the constructors, its members are used with the
// mutex held, which handle() takes; the methods here do not lock by themselves.
struct PublicLeaderboard::Impl {
    sqlite3* db = nullptr;
    // True only when this object opened the connection and so must close it.
    bool owned = false;
    std::vector<std::string> keys;
    std::mutex mutex;
    // Per board, built on first need; all dropped when another connection has written.
    std::map<std::string, RankIndex, std::less<>> ranks;
    // The last value of SQLite's data_version, which changes when another connection commits but
    // not on this connection's own writes. That is why post() has to update the rank index itself.
    std::int64_t data_version = -1;

    void make_tables() {
        char* err = nullptr;
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw std::runtime_error("leaderboard tables: " + why);
        }
    }

    // An exact comparison: the same key in other letter case is a different, unknown key.
    bool known(std::string_view key) const {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    // Drops the rank indexes when someone else wrote since the last look.
    void check_fresh() {
        Statement q(db, "PRAGMA data_version");
        const std::int64_t version = q.step() ? q.integer(0) : -1;
        if (version != data_version) ranks.clear();
        data_version = version;
    }

    // The first use of a board reads all its rows; later calls return the kept index. The
    // reference survives the adding of other boards, as std::map does not move its elements, but
    // not an erase of this one.
    RankIndex& rank_index(const std::string& board) {
        auto it = ranks.find(board);
        if (it != ranks.end()) return it->second;
        std::vector<RankKey> order;
        Statement q(db, kOrder);
        q.bind(1, board);
        while (q.step()) order.push_back({q.integer(0), q.integer(1), {}});
        // The map entry is made only after the query has run to its end, so a read that throws
        // leaves no empty index that would pass for a complete one.
        RankIndex& index = ranks[board];
        index.assign(std::move(order));
        return index;
    }

    struct Entry {
        std::string name;
        std::int64_t score = 0, reached = 0;
    };
    std::optional<Entry> entry(const std::string& board, std::string_view install) {
        Statement e(db, kEntry);
        e.bind(1, board).bind(2, install);
        if (!e.step()) return std::nullopt;
        return Entry{e.text(0), e.integer(1), e.integer(2)};
    }

    // Appends without clearing, so the tied rows and the higher or lower ones can fill one list in
    // turn.
    static void add_rows(Statement& q, std::vector<std::pair<std::string, std::int64_t>>& out) {
        while (q.step()) out.emplace_back(q.text(0), q.integer(1));
    }

    // Without a known player in "around" this lists the board from the top. Otherwise it gathers
    // the neighbours above and below, nearest first, and numbers the rows from the player's own
    // rank.
    Response get(const std::string& board, std::string_view query) {
        const auto around = query_value(query, "around");
        const auto max_text = query_value(query, "max");
        if (around && max_text) return refusal(400, "\"around\" and \"max\" do not go together");
        int max = int(kMaxEntries);
        // Without "max" the limit stays at kMaxEntries. Text that does not parse and numbers out
        // of range get the same refusal.
        if (max_text && (!parse_small_int(*max_text, max) || max < 1 || max > int(kMaxEntries)))
            return refusal(400, "\"max\" must be a whole number from 1 to 1000");
        if (around && !is_install_id(*around))
            return refusal(400, "\"around\" must be 1 to 64 of A-Z, a-z, 0-9, _ and -");

        eng::Json entries = eng::Json::array();
        auto add = [&](const std::string& name, std::int64_t score, std::int64_t rank) {
            entries.push_back({{"name", name}, {"score", score}, {"rank", rank}});
        };
        std::optional<Entry> own;
        if (around) {
            own = entry(board, *around);
            // A player with no entry yet gets the top of the board instead, with as many rows as a
            // full window would have.
            if (!own) max = int(kWindowAbove + 1 + kWindowBelow);
        }
        if (!own) {
            Statement q(db, kBoard);
            q.bind(1, board).bind(2, std::int64_t(max));
            // Rows come from the top in rank order, so counting them gives the rank and no index
            // is needed. Equal scores still get different ranks.
            std::int64_t rank = 0;
            while (q.step()) add(q.text(0), q.integer(1), ++rank);
            return json_answer(200, eng::Json{{"entries", std::move(entries)}});
        }

        check_fresh();
        // ahead() gives the number of entries ranked before this one, so 4 ahead means rank 5.
        const std::int64_t rank = rank_index(board).ahead({own->score, own->reached, {}}) + 1;
        std::vector<std::pair<std::string, std::int64_t>> above, below;  // nearest first
        {
            Statement tied(db, kAboveTied);
            tied.bind(1, board).bind(2, own->score).bind(3, own->reached);
            tied.bind(4, std::int64_t(kWindowAbove));
            add_rows(tied, above);
            if (above.size() < kWindowAbove) {
                Statement higher(db, kAboveHigher);
                higher.bind(1, board).bind(2, own->score);
                // Only the places left over by tied rows are filled from higher scores. Ties must
                // come first, as they stand between the player and any higher score.
                higher.bind(3, std::int64_t(kWindowAbove - above.size()));
                add_rows(higher, above);
            }
        }
        {
            Statement tied(db, kBelowTied);
            tied.bind(1, board).bind(2, own->score).bind(3, own->reached);
            tied.bind(4, std::int64_t(kWindowBelow));
            add_rows(tied, below);
            if (below.size() < kWindowBelow) {
                Statement lower(db, kBelowLower);
                lower.bind(1, board).bind(2, own->score);
                lower.bind(3, std::int64_t(kWindowBelow - below.size()));
                add_rows(lower, below);
            }
        }
        // The rank of the topmost row in the window. With rank 5 and three rows above, numbering
        // starts at 2: the rows above get 2, 3 and 4, the player 5, and those below go on from 6.
        // Near the top, above is shorter and the start moves with it.
        std::int64_t r = rank - std::int64_t(above.size());
        // Read backwards, because above is stored nearest first while the answer runs from best to
        // worst.
        for (auto it = above.rbegin(); it != above.rend(); ++it) add(it->first, it->second, r++);
        add(own->name, own->score, r++);
        for (const auto& [name, score] : below) add(name, score, r++);
        return json_answer(200, eng::Json{{"entries", std::move(entries)}});
    }

    // The whole body is checked before the database is touched, so a refused upload changes
    // nothing. The upload then runs in a transaction, and the rank index is brought in step with
    // the stored row.
    Response post(const std::string& board, const std::string& body) {
        eng::Json doc;
        std::string why;
        if (!eng::parse_json(body, doc, {.max_bytes = kMaxBodyBytes}, &why))
            return refusal(400, "the body is not usable JSON (" + why + ")");
        if (!doc.is_object()) return refusal(400, "the body is not a JSON object");

        auto name_it = doc.find("name");
        if (name_it == doc.end() || !name_it->is_string())
            return refusal(400, "\"name\" must be a text");
        // A reference into doc, like install below, so doc must stay alive and unchanged until the
        // upload is done.
        const std::string& name = name_it->get_ref<const std::string&>();
        const long characters = printable_characters(name);
        if (characters < 0) return refusal(400, "\"name\" must be printable text");
        if (characters == 0) return refusal(400, "\"name\" is empty");
        // The limit counts characters, not bytes, so a name in a multi-byte script may be just as
        // long as one in plain ASCII.
        if (std::size_t(characters) > kMaxNameCharacters)
            return refusal(400, "\"name\" is longer than 32 characters");

        auto score_it = doc.find("score");
        std::int64_t score = 0;
        if (score_it == doc.end() || !score_it->is_number() || !eng::json_to_int(*score_it, score))
            return refusal(400, "\"score\" must be a whole number");

        auto install_it = doc.find("install");
        if (install_it == doc.end() || !install_it->is_string() ||
            !is_install_id(install_it->get_ref<const std::string&>()))
            return refusal(400, "\"install\" must be 1 to 64 of A-Z, a-z, 0-9, _ and -");
        const std::string& install = install_it->get_ref<const std::string&>();

        // The upload and the rank it answers with are one transaction (unless the connection's
        // owner already holds one).
        const bool own = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        try {
            check_fresh();
            // Must come before the upsert. An index built afterwards would already hold the new
            // row, and the insert below would count it a second time.
            RankIndex& index = rank_index(board);
            const std::optional<Entry> before = entry(board, install);
            Statement(db, kUpsert).bind(1, board).bind(2, install).bind(3, name).bind(4, score).step();
            // Read back rather than taken from the request, since the upsert may have kept the
            // older, better score and its time.
            const std::optional<Entry> after = entry(board, install);
            if (!after) throw std::runtime_error("leaderboard entry missing after its upload");
            // Committed before the index is changed, so the index takes in only what the database
            // has accepted.
            if (own && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error("leaderboard upload not committed");
            const RankKey key{after->score, after->reached, {}};
            // Erased with the exact old score and time, as these identify the entry in the index.
            // When the upload did not beat the old score, both keys are equal and the entry is
            // simply put back.
            if (before) index.erase({before->score, before->reached, {}});
            index.insert(key);
            // Computed before the board's index may be erased below, which would leave this
            // reference dangling.
            const std::int64_t rank = index.ahead(key) + 1;
            // Inside someone else's transaction the index cannot follow a rollback.
            if (!own) ranks.erase(board);
            // Reports the stored best, not the uploaded score: sending 40 after 80 answers 80 with
            // the rank of 80.
            return json_answer(200, eng::Json{{"name", after->name}, {"score", after->score},
                                              {"rank", rank}});
        } catch (...) {
            if (own) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // The index may be half updated at this point, so it is dropped and the next request
            // rebuilds it from the table.
            ranks.erase(board);
            throw;
        }
    }
};

// Borrows the caller's connection, which must stay open as long as this object lives and is not
// closed by it. Throws when there is no connection or the tables cannot be made.
PublicLeaderboard::PublicLeaderboard(sqlite3* db, std::vector<std::string> public_keys)
    : impl_(std::make_unique<Impl>()) {
    if (!db) throw std::runtime_error("leaderboard: no database connection");
    impl_->db = db;
    impl_->keys = std::move(public_keys);
    impl_->make_tables();
}

PublicLeaderboard::PublicLeaderboard(const std::filesystem::path& db_file,
                                     std::vector<std::string> public_keys)
    : impl_(std::make_unique<Impl>()) {
    sqlite3* db = nullptr;
    if (sqlite3_open(db_file.string().c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed.
        // The message is copied first because it belongs to that connection; db is null only when
        // memory ran out.
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("leaderboard database " + db_file.string() + ": " + why);
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // Write-ahead logging lets other connections keep reading while one writes.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    impl_->db = db;
    impl_->owned = true;
    impl_->keys = std::move(public_keys);
    try {
        impl_->make_tables();
    } catch (...) {
        // The class destructor does not run when its constructor throws, so the connection is
        // closed here by hand.
        sqlite3_close(db);
        throw;
    }
}

PublicLeaderboard::~PublicLeaderboard() {
    if (impl_ && impl_->owned) sqlite3_close(impl_->db);
}

bool PublicLeaderboard::handles(std::string_view path) {
    // The second test accepts the prefix without its last character; handle() then answers that
    // the key is missing.
    return path.starts_with(kPathPrefix) || path == kPathPrefix.substr(0, kPathPrefix.size() - 1);
}

bool PublicLeaderboard::is_install_id(std::string_view text) {
    if (text.empty() || text.size() > kMaxInstallBytes) return false;
    // Spelled out as ASCII ranges, so the result does not depend on the locale.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool PublicLeaderboard::is_public_key(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

Response PublicLeaderboard::handle(const Request& request) {
    if (!handles(request.path)) return refusal(404, "no such path");
    std::string_view key = request.path;
    // The accepted path may be one character shorter than the prefix, and removing more than the
    // view holds would be undefined behaviour; min() leaves it empty instead.
    key.remove_prefix(std::min(key.size(), kPathPrefix.size()));
    if (key.empty()) return refusal(404, "no leaderboard key in the path");
    if (request.method != "GET" && request.method != "POST")
        return refusal(405, "a leaderboard takes GET and POST");
    // Checked before any parsing, so an oversized body costs no JSON work.
    if (request.body.size() > kMaxBodyBytes) return refusal(413, "the body is too large");
    // Only the configured boards exist; anything else (a slash, a wrong length) is no key.
    if (!is_public_key(key) || !impl_->known(key))
        return refusal(400, "unknown leaderboard key");

    const std::string board(key);
    // Taken only after the checks that need no database, and held for the whole request, since the
    // connection and the rank indexes are shared by all callers.
    std::lock_guard lock(impl_->mutex);
    try {
        return request.method == "GET" ? impl_->get(board, request.query)
                                       : impl_->post(board, request.body);
    } catch (const std::exception& e) {
        // The caller gets a fixed sentence; the exception's own text, which may name database
        // details, is not passed on.
        return refusal(500, "the leaderboard could not be read or written");
    }
}

}  // namespace backend
