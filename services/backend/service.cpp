/*
 * Turns one request into one JSON answer. Service::handle catches exceptions around Impl::route,
 * which checks size, path, method and names in that order and then calls one handler. A handler
 * checks its fields first, takes the shared mutex just for the work on the store, and builds its
 * answer from the copies it took out. Tokens come from random bytes and reach the store as hashes,
 * so each token check hashes what the caller sent and looks that up. The clock is injected, and
 * score weeks, save times and the time answer all follow it.
 */
#include "services/backend/service.h"

#include <sodium.h>
#include <sqlite3.h>

#include <array>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "services/backend/public_leaderboard.h"
#include "services/backend/query.h"
#include "services/backend/time_answer.h"
#include "services/backend/store.h"

namespace backend {

namespace {

using eng::Json;

// 32 random bytes, which a client holds as 64 hexadecimal digits; parse_token refuses any other
// length.
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kPlayerIdBytes = 16;
constexpr std::size_t kMaxNameLength = 64;       // saves, boards, achievements
// Counted in code points, not bytes: 32 characters of four bytes each make a valid name of 128
// bytes.
constexpr std::size_t kMaxAccountNameChars = 32;  // code points
constexpr std::size_t kMaxPasswordBytes = 128;
constexpr std::size_t kMaxDescriptionBytes = 1024;
constexpr int kMaxBoardRows = 100;
constexpr int kDefaultBoardRows = 25;
// Scores and steps stay whole numbers every JSON reader keeps exactly.
constexpr std::int64_t kMaxWholeNumber = 9007199254740991;  // 2^53 - 1
constexpr std::int64_t kMaxIncrement = 2147483647;
// 604800000 ms; get_scores adds it to the start of the week to find the reset time.
constexpr std::int64_t kWeekMs = 7LL * 24 * 60 * 60 * 1000;

// Bodies are flat objects; anything deep or wide is not one of ours.
const eng::JsonLimits kBodyLimits{kMaxBodyBytes, 8, 256};

Response answer(int status, const Json& body) {
    // Compact output with no indentation. The replace handler swaps malformed UTF-8 for U+FFFD;
    // the strict default would throw, and the request would end as a 500.
    return Response{status, body.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

Response fail(int status, std::string_view text) {
    Json body = Json::object();
    body["error"] = std::string(text);
    return answer(status, body);
}

std::string to_hex(const unsigned char* bytes, std::size_t n) {
    // sodium_bin2hex also writes a terminating NUL, so the buffer is one longer than the digits
    // and pop_back drops that byte. 16 bytes need a buffer of 33 and give 32 digits.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

std::string random_hex(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    randombytes_buf(bytes.data(), n);
    std::string out = to_hex(bytes.data(), n);
    sodium_memzero(bytes.data(), n);
    return out;
}

// The stored form of a token: its keyless hash; the token itself is never kept.
TokenHash hash_token(const unsigned char* token) {
    // Neither a key nor a salt goes in, so equal tokens give equal hashes and the store can look
    // an account up by the hash alone. The pointer must have kTokenBytes readable bytes behind it.
    TokenHash hash{};
    crypto_generichash(hash.data(), hash.size(), token, kTokenBytes, nullptr, 0);
    return hash;
}

// A token is 64 hex digits; anything else is no token of ours.
std::optional<TokenHash> parse_token(std::string_view text) {
    if (text.size() != kTokenBytes * 2) return std::nullopt;
    std::array<unsigned char, kTokenBytes> raw{};
    std::size_t len = 0;
    const char* end = nullptr;
    // With an end pointer given, sodium_hex2bin stops at the first character that is not a digit
    // and can still return 0. For 62 digits followed by "zz" it returns 0 with len 31, so the
    // length and end checks are what refuse it.
    if (sodium_hex2bin(raw.data(), raw.size(), text.data(), text.size(), nullptr, &len, &end) != 0 ||
        len != kTokenBytes || end != text.data() + text.size())
        return std::nullopt;
    TokenHash hash = hash_token(raw.data());
    sodium_memzero(raw.data(), raw.size());
    return hash;
}

// Counts bytes and allows ASCII only, so any byte of a multi-byte character fails. Environment
// names in the configuration file go through the same test as names in a path.
bool is_item_name(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// 1 to 32 code points of well-formed UTF-8 with no control characters.
bool is_account_name(std::string_view name) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size();) {
        // A plain char may be signed, and the range tests on the lead byte need 0 to 255.
        const auto c = static_cast<unsigned char>(name[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read: a lead byte at the end of the name
        // would otherwise send the loop past it.
        if (i + len > name.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(name[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point each length may carry, indexed by len. C0 80 decodes to 0, below
        // 0x80, so this overlong form is refused; without the check one character could be spelled
        // in several ways, and names are compared exactly.
        static constexpr std::uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        // Refuses the control ranges 0x00 to 0x1F and 0x7F to 0x9F, NUL included. An ordinary
        // space passes.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        i += len;
        if (++chars > kMaxAccountNameChars) return false;
    }
    return chars > 0;
}

// The request's path cut at its slashes ("/v1/saves/A" -> "v1", "saves", "A").
std::vector<std::string_view> segments(std::string_view path) {
    // The pieces are views into the caller's path and are valid only as long as it is. A path
    // without a leading slash gives an empty list, which route answers with 404.
    std::vector<std::string_view> out;
    if (path.empty() || path.front() != '/') return out;
    path.remove_prefix(1);
    while (true) {
        const auto slash = path.find('/');
        // With no slash left the count is npos, so the rest is taken whole. A trailing slash
        // yields an empty last piece: "/v1/saves/" gives "v1", "saves" and "", and the empty name
        // is then refused with 400.
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

// The body as an object: an empty body reads as {}. False (with why) otherwise.
bool read_body(const Request& request, Json& out, std::string& why) {
    if (request.body.empty()) {
        out = Json::object();
        return true;
    }
    Json parsed;
    std::string reason;
    if (!eng::parse_json(request.body, parsed, kBodyLimits, &reason)) {
        why = "the body is not valid JSON (" + reason + ")";
        return false;
    }
    if (!parsed.is_object()) {
        why = "the body must be a JSON object";
        return false;
    }
    // out is assigned only on success, and why only on failure.
    out = std::move(parsed);
    return true;
}

// The pointer refers into obj, so it must not outlive it. A member that is present but null gives
// a valid pointer to a null value, which the field readers then refuse by type.
const Json* member(const Json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A whole number from lo to hi; false when absent, not a number, fractional or out of range.
bool whole_field(const Json& obj, std::string_view key, std::int64_t lo, std::int64_t hi,
                 std::int64_t& out) {
    const Json* v = member(obj, key);
    // true and false are turned away before the conversion, so a boolean can never count as 1 or
    // 0.
    if (!v || v->is_boolean()) return false;
    std::int64_t n = 0;
    if (!eng::json_to_int(*v, n) || n < lo || n > hi) return false;
    out = n;
    return true;
}

// Absent and not a string are both false, and out is then left as it was. An empty string is
// accepted, so a caller that needs text must test for it, as sign_in does for the password.
bool text_field(const Json& obj, std::string_view key, std::string& out) {
    const Json* v = member(obj, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

Json account_json(const Account& account) {
    Json body = Json::object();
    body["player_id"] = account.player_id;
    body["name"] = account.display_name;
    return body;
}

// One shape for both the entries and the caller's own row in get_scores.
Json score_json(const BoardRow& row) {
    Json entry = Json::object();
    entry["rank"] = row.rank;
    entry["player_id"] = row.player_id;
    entry["name"] = row.name;
    entry["score"] = row.score;
    return entry;
}

// The clock that the Service constructor puts in when the options bring none.
std::int64_t system_clock_ms() { return eng::DateTime::now_utc().unix_ms(); }

}  // namespace

// Locking rule: handlers take the mutex themselves, and so does caller(), so it must be called
// with the mutex free; std::mutex is not recursive. issue_token() touches the store without
// locking and relies on its caller holding the mutex.
struct Service::Impl {
    // Declared before boards because boards is built on this store's connection. Members are
    // destroyed in reverse order, so the connection also outlives boards.
    Store store;
    PublicLeaderboard boards;  // on the store's connection, under the same lock
    Clock clock;
    // Not changed after construction, so config() reads it without the lock. std::less<> lets find
    // take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> configs;
    std::mutex mutex;  // one connection, many server threads

    Impl(const std::filesystem::path& file, Options options)
        : store(file),
          boards(store.connection(), options.public_keys.empty() ? default_public_keys()
                                                                 : std::move(options.public_keys)),
          clock(std::move(options.clock)),
          configs(options.config_documents.begin(), options.config_documents.end()) {}

    // time_now calls this without the lock, so a clock passed in the options must tolerate calls
    // from several threads.
    std::int64_t now() { return clock(); }

    // The account a token was issued to; nullopt when it is none of ours.
    std::optional<Account> caller(const std::string& token) {
        const auto hash = parse_token(token);
        if (!hash) return std::nullopt;
        std::lock_guard lock(mutex);
        return store.account_for_token(*hash);
    }

    // A new token for the account: the caller gets the token, the store only its hash.
    std::string issue_token(const std::string& player_id) {
        // Call with the mutex held. The raw bytes are wiped once the hash and the hexadecimal text
        // exist; the text goes back to the client and cannot be recovered from the store.
        std::array<unsigned char, kTokenBytes> raw{};
        randombytes_buf(raw.data(), raw.size());
        const TokenHash hash = hash_token(raw.data());
        std::string token = to_hex(raw.data(), raw.size());
        sodium_memzero(raw.data(), raw.size());
        store.insert_token(hash, player_id, now());
        return token;
    }

    Response signed_in(const Account& account, const std::string& token) {
        Json body = account_json(account);
        body["token"] = token;
        return answer(200, body);
    }

    Response anonymous() {
        Account account;
        account.player_id = random_hex(kPlayerIdBytes);
        // randombytes_uniform(9000) gives 0 to 8999, so the number runs from 1000 to 9999. Display
        // names may repeat; the player id is what identifies the account.
        account.display_name = "Pilot " + std::to_string(1000 + randombytes_uniform(9000));
        std::lock_guard lock(mutex);
        // The two null pointers stand where sign_in_as passes a login name and a password hash:
        // this account has neither. The account goes in before its token, under the same lock.
        store.insert_account(account, nullptr, nullptr, now());
        return signed_in(account, issue_token(account.player_id));
    }

    Response sign_in(const Request& request, const Json& body) {
        std::string name, password;
        if (!text_field(body, "name", name) || !is_account_name(name))
            return fail(400, "\"name\" must be 1 to 32 characters of printable text");
        if (!text_field(body, "password", password) || password.empty() ||
            password.size() > kMaxPasswordBytes) {
            // The password is wiped on each return from here on, the refusals included.
            sodium_memzero(password.data(), password.size());
            return fail(400, "\"password\" must be 1 to 128 bytes");
        }
        std::optional<Account> claimant;
        // A token is optional here, but a wrong one stops the sign-in. Carrying on without it
        // would create a separate account instead of claiming the caller's anonymous one.
        if (!request.token.empty()) {
            claimant = caller(request.token);
            if (!claimant) {
                sodium_memzero(password.data(), password.size());
                return fail(401, "the token is not valid; sign in again");
            }
        }
        Response out = sign_in_as(name, password, claimant);
        sodium_memzero(password.data(), password.size());
        return out;
    }

    // The slow hashes run outside the lock so one sign-in does not hold up every other request;
    // a name taken by someone else in between is found on the second pass.
    Response sign_in_as(const std::string& name, const std::string& password,
                        const std::optional<Account>& claimant) {
        for (int pass = 0; pass < 2; ++pass) {
            // Looked up afresh on each pass. If two callers want the same new name, the slower one
            // fails to store it, comes round again, finds the login and has its password checked
            // against the winner's hash.
            std::optional<Login> login;
            {
                std::lock_guard lock(mutex);
                login = store.find_login(name);
            }
            if (login) {
                // The stored string carries its own salt and cost settings, so verifying needs
                // nothing else. For a known name the claimant plays no part: the caller gets the
                // account of that name.
                if (crypto_pwhash_str_verify(login->password_hash.c_str(), password.data(),
                                             password.size()) != 0)
                    return fail(401, "wrong name or password");
                std::lock_guard lock(mutex);
                return signed_in(login->account, issue_token(login->account.player_id));
            }
            char hash[crypto_pwhash_STRBYTES];
            if (crypto_pwhash_str(hash, password.data(), password.size(),
                                  crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
                eng::log::error("services: password hashing ran out of memory");
                return fail(500, "internal error");
            }
            // Held until the end of the pass, so storing the account and its token is one step for
            // other requests. A continue leaves the scope and releases it, which the lookup on the
            // next pass depends on.
            std::lock_guard lock(mutex);
            Account account;
            account.display_name = name;
            bool stored = false;
            // Only an account that has no login name yet can be claimed, and it keeps its player
            // id. A named claimant who gives an unknown name gets a new account instead.
            if (claimant && !claimant->named) {
                account.player_id = claimant->player_id;
                const auto claimed = store.claim(account.player_id, name, hash);
                if (claimed == Store::Claim::NameTaken) continue;
                // Any result other than Done or NameTaken leaves stored false, and the name goes
                // to a new account below.
                stored = claimed == Store::Claim::Done;
            }
            if (!stored) {
                account.player_id = random_hex(kPlayerIdBytes);
                if (!store.insert_account(account, &name, hash, now())) continue;
            }
            account.named = true;
            return signed_in(account, issue_token(account.player_id));
        }
        // Reached when both passes failed to store the name.
        return fail(500, "internal error");
    }

    Response set_display_name(const Account& who, const Json& body) {
        std::string name;
        if (!text_field(body, "name", name) || !is_account_name(name))
            return fail(400, "\"name\" must be 1 to 32 characters of printable text");
        {
            std::lock_guard lock(mutex);
            if (!store.set_display_name(who.player_id, name))
                return fail(401, "the token is not valid; sign in again");
        }
        // The answer is built from the account read at the token check with the new name put in,
        // not from a second read.
        Account changed = who;
        changed.display_name = name;
        return answer(200, account_json(changed));
    }

    Response time_now() {
        const std::int64_t ms = now();
        // The zone is this machine's, at that instant.
        const int offset = eng::DateTime(ms, eng::DateTime::Kind::Local).utc_offset_minutes();
        return Response{200, time_answer(ms, offset)};
    }

    Response config(std::string_view environment) {
        if (!is_item_name(environment))
            return fail(400, "names are 1 to 64 characters of A-Z, a-z, 0-9, '_', '.' and '-'");
        auto it = configs.find(environment);
        if (it == configs.end()) return fail(404, "no configuration for that environment");
        // The text was serialised when the configuration was read, so it is sent as it stands and
        // not passed through answer().
        return Response{200, it->second};
    }

    Response get_save(const Account& who, const std::string& name) {
        std::optional<SavedGame> save;
        {
            std::lock_guard lock(mutex);
            save = store.get_save(who.player_id, name);
        }
        if (!save) return fail(404, "no saved game of that name");
        Json body = Json::object();
        body["name"] = name;
        body["description"] = save->description;
        body["modified_ms"] = save->modified_ms;
        body["data"] = save->data;
        return answer(200, body);
    }

    Response put_save(const Account& who, const std::string& name, const Json& body) {
        SavedGame save;
        if (!text_field(body, "description", save.description) ||
            save.description.size() > kMaxDescriptionBytes)
            return fail(400, "\"description\" must be text of at most 1024 bytes");
        // The text has no limit of its own; the cap on the whole body, checked in route, is what
        // bounds it.
        if (!text_field(body, "data", save.data)) return fail(400, "\"data\" must be text");
        {
            std::lock_guard lock(mutex);
            // The time is read under the lock, so saves are stamped in the order they are written
            // as long as the clock does not step back. The answer reports this same value.
            save.modified_ms = now();
            store.put_save(who.player_id, name, save);
        }
        Json out = Json::object();
        out["name"] = name;
        out["description"] = save.description;
        out["modified_ms"] = save.modified_ms;
        return answer(200, out);
    }

    Response post_score(const Account& who, const std::string& board, const Json& body) {
        std::int64_t score = 0;
        if (!whole_field(body, "score", 0, kMaxWholeNumber, score))
            return fail(400, "\"score\" must be a whole number from 0 to 9007199254740991");
        std::int64_t best = 0;
        {
            std::lock_guard lock(mutex);
            // One reading serves both the post time and its week, so a post at the turn of the
            // week cannot carry a time from one week and the start of another.
            const std::int64_t at = now();
            best = store.post_score(board, who.player_id, score, at, week_start(at));
        }
        Json out = Json::object();
        out["best"] = best;
        return answer(200, out);
    }

    Response get_scores(const Request& request, const std::string& board) {
        bool weekly = false;
        if (auto span = query_value(request.query, "span")) {
            if (*span == "weekly") weekly = true;
            else if (*span != "all_time") return fail(400, "\"span\" must be all_time or weekly");
        }
        int max = kDefaultBoardRows;
        if (auto text = query_value(request.query, "max")) {
            // parse_small_int takes at most nine digits, so the value cannot overflow an int.
            // "max=", "max=0" and "max=101" are all refused, not clamped.
            if (!parse_small_int(*text, max) || max < 1 || max > kMaxBoardRows)
                return fail(400, "\"max\" must be a whole number from 1 to 100");
        }
        std::optional<Account> who;
        if (!request.token.empty()) {
            // Done before the lock below is taken, since caller() locks the same mutex.
            who = caller(request.token);
            if (!who) return fail(401, "the token is not valid; sign in again");
        }
        Json out = Json::object();
        Json entries = Json::array();
        std::optional<BoardRow> own;
        std::int64_t reset_ms = 0;
        {
            std::lock_guard lock(mutex);
            // For a Wednesday noon this is the Monday midnight two and a half days earlier, and
            // the reset falls 604800000 ms after that Monday. Both queries run under this one
            // lock, so the caller's row and the entries show the same state of the board.
            const std::int64_t start = week_start(now());
            reset_ms = start + kWeekMs;
            // An empty week asks the store for the all-time board.
            const std::optional<std::int64_t> week =
                weekly ? std::optional<std::int64_t>(start) : std::nullopt;
            for (const BoardRow& row : store.top_scores(board, week, max))
                entries.push_back(score_json(row));
            if (who) own = store.player_score(board, who->player_id, week);
        }
        out["entries"] = std::move(entries);
        // null when no token came or the caller has no row for this span, so a client can tell
        // both from a score of 0.
        out["player"] = own ? score_json(*own) : Json(nullptr);
        out["reset_ms"] = reset_ms;
        return answer(200, out);
    }

    Response increment(const Account& who, const std::string& id, const Json& body) {
        std::int64_t steps = 0;
        // 0 is accepted, so a client can read the running total without adding to it.
        if (!whole_field(body, "steps", 0, kMaxIncrement, steps))
            return fail(400, "\"steps\" must be a whole number from 0 to 2147483647");
        std::int64_t total = 0;
        {
            std::lock_guard lock(mutex);
            total = store.increment(who.player_id, id, steps, kMaxWholeNumber);
        }
        Json out = Json::object();
        out["steps"] = total;
        return answer(200, out);
    }

    Response achievements(const Account& who) {
        Json list = Json::array();
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, steps] : store.achievements(who.player_id)) {
                Json entry = Json::object();
                entry["id"] = id;
                entry["steps"] = steps;
                list.push_back(std::move(entry));
            }
        }
        Json out = Json::object();
        out["achievements"] = std::move(list);
        return answer(200, out);
    }

    // Monday 00:00 UTC of the week the instant falls in.
    static std::int64_t week_start(std::int64_t ms) {
        return eng::DateTime(ms).start_of_week_monday().unix_ms();
    }

    Response route(const Request& request);
};

// The order of the checks decides the status: size (413), unknown path (404), method (405), name
// (400), body (400), token (401). A malformed body is therefore reported before a missing token.
Response Service::Impl::route(const Request& request) {
    if (request.body.size() > kMaxBodyBytes) return fail(413, "the body is larger than 1 MiB");

    if (PublicLeaderboard::handles(request.path)) {
        // The boards share the store's connection, and their own serialising does not cover the
        // store's calls, so this mutex has to be held around them.
        std::lock_guard lock(mutex);
        return boards.handle(request);
    }
    if (request.path == "/api/ip") {
        if (request.method != "GET") return fail(405, "method not allowed here");
        return time_now();
    }

    enum class Route { None, Anonymous, SignIn, Me, Save, Scores, Increment, Achievements, Config };
    const auto seg = segments(request.path);
    Route route = Route::None;
    std::string_view item;  // the save, board or achievement named in the path
    std::vector<std::string_view> allowed;
    // At least two pieces, so reading seg[1] below is in range. The piece counts are exact:
    // "/v1/saves/A/" has four and matches nothing.
    if (seg.size() >= 2 && seg[0] == "v1") {
        if (seg.size() == 3 && seg[1] == "accounts" && seg[2] == "anonymous") {
            route = Route::Anonymous;
            allowed = {"POST"};
        } else if (seg.size() == 3 && seg[1] == "accounts" && seg[2] == "sign-in") {
            route = Route::SignIn;
            allowed = {"POST"};
        } else if (seg.size() == 3 && seg[1] == "accounts" && seg[2] == "me") {
            route = Route::Me;
            allowed = {"GET", "PUT"};
        } else if (seg.size() == 3 && seg[1] == "saves") {
            route = Route::Save;
            allowed = {"GET", "PUT"};
        } else if (seg.size() == 4 && seg[1] == "boards" && seg[3] == "scores") {
            route = Route::Scores;
            allowed = {"GET", "POST"};
        } else if (seg.size() == 4 && seg[1] == "achievements" && seg[3] == "increment") {
            route = Route::Increment;
            allowed = {"POST"};
        } else if (seg.size() == 2 && seg[1] == "achievements") {
            route = Route::Achievements;
            allowed = {"GET"};
        } else if (seg.size() == 3 && seg[1] == "config") {
            route = Route::Config;
            allowed = {"GET"};
        }
        // For the account paths this is just the last word of the path, which is not used.
        // "/v1/achievements" has no third piece and leaves it empty.
        if (seg.size() >= 3) item = seg[2];
    }
    if (route == Route::None) return fail(404, "no such resource");
    bool method_ok = false;
    for (auto m : allowed) method_ok = method_ok || request.method == m;
    if (!method_ok) return fail(405, "method not allowed here");

    const bool named_item = route == Route::Save || route == Route::Scores || route == Route::Increment;
    if (named_item && !is_item_name(item))
        return fail(400, "names are 1 to 64 characters of A-Z, a-z, 0-9, '_', '.' and '-'");
    const std::string name(item);

    // Reading scores and the configuration needs no account, so both leave before the token check;
    // get_scores deals with its optional token itself.
    if (route == Route::Scores && request.method == "GET") return get_scores(request, name);
    if (route == Route::Config) return config(item);

    Json body;
    // The body of a GET is ignored, and body stays null; the GET handlers do not take it.
    if (request.method != "GET") {
        std::string why;
        if (!read_body(request, body, why)) return fail(400, why);
    }
    if (route == Route::Anonymous) return anonymous();
    if (route == Route::SignIn) return sign_in(request, body);

    // From here on every route acts for an account.
    if (request.token.empty()) return fail(401, "sign in first");
    const auto who = caller(request.token);
    if (!who) return fail(401, "the token is not valid; sign in again");
    switch (route) {
        case Route::Me:
            return request.method == "GET" ? answer(200, account_json(*who))
                                           : set_display_name(*who, body);
        case Route::Save:
            return request.method == "GET" ? get_save(*who, name) : put_save(*who, name, body);
        // Only a POST gets this far; the GET returned above.
        case Route::Scores: return post_score(*who, name, body);
        case Route::Increment: return increment(*who, name, body);
        case Route::Achievements: return achievements(*who);
        default: return fail(404, "no such resource");
    }
}

Service::Service(const std::filesystem::path& db_file, Clock clock)
    : Service(db_file, Options{std::move(clock), {}, {}}) {}

Service::Service(const std::filesystem::path& db_file, Options options) {
    // sodium_init returns 1 when the library is already running, so a second Service in the same
    // process passes. It must run before any random bytes or hashes are asked for.
    if (sodium_init() < 0) throw std::runtime_error("the crypto library failed to start");
    // Checked before the database is opened, so a bad key fails without creating a file.
    for (const std::string& key : options.public_keys)
        if (!PublicLeaderboard::is_public_key(key))
            throw std::runtime_error("a public board key must be 64 hexadecimal digits");
    // Calling an empty std::function throws, so the default has to be in place before Impl takes
    // the options.
    if (!options.clock) options.clock = system_clock_ms;
    impl_ = std::make_unique<Impl>(db_file, std::move(options));
}

bool Service::read_config_file(const std::filesystem::path& file,
                               std::map<std::string, std::string>& documents, std::string& why) {
    Json doc;
    std::string reason;
    if (!eng::read_json_file(file, doc, {.max_bytes = kMaxBodyBytes}, &reason)) {
        why = file.string() + " is not readable JSON (" + reason + ")";
        return false;
    }
    if (!doc.is_object()) {
        why = file.string() + " must be a JSON object of environments";
        return false;
    }
    // Collected aside and moved out at the end, so a file with one bad environment leaves the
    // caller's documents untouched.
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : doc.items()) {
        if (!is_item_name(name)) {
            why = file.string() + ": \"" + name + "\" is not an environment name";
            return false;
        }
        if (!value.is_object()) {
            why = file.string() + ": the environment \"" + name + "\" must be a JSON object";
            return false;
        }
        out[name] = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    documents = std::move(out);
    return true;
}

// Defined here, where Impl is complete; the unique_ptr in the header could not destroy it there.
Service::~Service() = default;

Response Service::handle(const Request& request) {
    try {
        return impl_->route(request);
    } catch (const StoreError& e) {
        // The detail goes to the log only; the client sees a plain "internal error" with status
        // 500.
        eng::log::error(std::string("services: database: ") + e.what());
    } catch (const std::exception& e) {
        eng::log::error(std::string("services: ") + e.what());
    }
    return fail(500, "internal error");
}

}  // namespace backend
