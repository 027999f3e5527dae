#pragma once
// The game-services core: accounts, saved games, score boards, achievement steps and the public
// boards on one SQLite file, with the remote configuration and the web time answer beside them. The same core answers in-process (the game's default, on a file in the data folder) and
// behind the air-defence-services server; both speak the requests below, so the game's clients
// have one protocol and two transports.
//
// Every body is a JSON object (requests and answers); an answer that is not 2xx carries
// {"error": "<plain text>"}. Anything of an account needs the token from its sign-in
// (Request::token; over HTTP the header "Authorization: Bearer <token>").
//
//   POST /v1/accounts/anonymous  {}                               -> {"player_id","name","token"}
//        a new account with a generated display name ("Pilot 4821")
//   POST /v1/accounts/sign-in    {"name","password"}              -> {"player_id","name","token"}
//        a known name needs its password (401 otherwise); a new name creates the account, or
//        claims the caller's anonymous account when the request carries its token (its saved
//        games and scores stay with it; a named account is never renamed). Names are exact
//        (case counts); the display name of a named account is its name. Each sign-in gives a
//        new token; earlier tokens stay valid.
//   GET  /v1/accounts/me                                          -> {"player_id","name"}
//   PUT  /v1/accounts/me         {"name"}                         -> {"player_id","name"}
//        changes the display name (1 to 32 characters of printable text) the boards show; the
//        login name of a named account stays as it is
//   GET  /v1/saves/<save>                                         -> {"name","description",
//                                                                     "modified_ms","data"}, 404
//   PUT  /v1/saves/<save>        {"description","data"}           -> {"name","description",
//                                                                     "modified_ms"}
//        both texts; the description at most 1024 bytes; "modified_ms" is the service's clock
//   POST /v1/boards/<board>/scores {"score": int}                 -> {"best": int}
//        a board keeps each player's best score, for all time and for the running week;
//        scores are whole numbers from 0 to 2^53 - 1
//   GET  /v1/boards/<board>/scores?span=all_time|weekly&max=N     -> {"entries": [{"rank",
//        "player_id","name","score"}...], "player": {...} or null, "reset_ms": int}
//        entries in rank order (from 1): higher score first, then the earlier post (an equal
//        score posted again keeps its first time); span defaults to all_time, max (1 to 100) to
//        25; "player" is the caller's own row, with its rank, when a token is given (a token is
//        optional here, a wrong one is still 401); the week runs from Monday 00:00 UTC,
//        "reset_ms" is when the running week ends (for either span)
//   POST /v1/achievements/<id>/increment {"steps": int >= 0}      -> {"steps": total}
//        steps at most 2^31 - 1 a call
//   GET  /v1/achievements                                         -> {"achievements":
//                                                                     [{"id","steps"}...]}
//        sorted by id
//   GET  /v1/leaderboards/<public key>, POST the same             the public boards, no token
//        (services/backend/public_leaderboard.h), kept in the same database file
//   GET  /v1/config/<environment>                                 -> the remote configuration
//        document of that environment (404 for one the service has none of), no token
//   GET  /api/ip                                                  -> {"datetime": ...}
//        the web time answer (services/backend/time_answer.h) by the service's clock, in this
//        machine's time zone, no token
//
// Statuses: 400 a body or field that does not check, 401 no or a wrong token or password,
// 404 nothing there, 405 wrong method, 413 a body over kMaxBodyBytes, 500 the database failed.
// Save, board and achievement names are 1 to 64 of [A-Za-z0-9_.-]; account names are 1 to 32
// characters of printable text (UTF-8, no control characters); passwords 1 to 128 bytes. A token
// is 64 hex digits. An empty body reads as {}; fields beyond the named ones are ignored.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace backend {

inline constexpr std::size_t kMaxBodyBytes = 1 << 20;

struct Request {
    std::string method;  // "GET", "POST", "PUT"
    std::string path;    // "/v1/saves/MySaveFile"
    std::string query;   // "span=weekly&max=30", without the "?"
    std::string token;   // empty when the caller has none
    std::string body;    // JSON text, empty for GET
};

struct Response {
    int status = 200;
    std::string body;  // JSON object text
};

class Service {
public:
    // Milliseconds since 1970-01-01 UTC; the weekly spans follow this clock.
    using Clock = std::function<std::int64_t()>;

    struct Options {
        Clock clock;  // empty: this machine's clock
        // The public boards' keys; empty: backend::kDefaultPublicKeys.
        std::vector<std::string> public_keys;
        // The remote configuration by environment: its name -> the document's JSON object text.
        std::map<std::string, std::string> config_documents;
    };

    // Opens (creating when absent) the database file; ":memory:" keeps it in memory. Throws
    // std::runtime_error when the file cannot be opened or is not the service's database.
    explicit Service(const std::filesystem::path& db_file, Clock clock = {});
    Service(const std::filesystem::path& db_file, Options options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Answers one request. Safe to call from several threads at once.
    Response handle(const Request& request);

    // The environments of a remote-configuration file: a JSON object whose members are the
    // environments' names (1 to 64 of [A-Za-z0-9_.-]), each a JSON object, the document. False
    // (with why) for a file that cannot be read or is not one.
    static bool read_config_file(const std::filesystem::path& file,
                                 std::map<std::string, std::string>& documents, std::string& why);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
