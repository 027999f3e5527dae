#pragma once
// The public leaderboards: a few boards addressed by public keys (64 hexadecimal digits, set in
// the settings), each holding one entry per install of the game. The core routes these two paths
// here (backend::Service::handle), and the game's in-process leaderboard client asks it directly:
//
//   GET  /v1/leaderboards/<public key>  -> {"entries": [{"name","score","rank"}...]}
//        in rank order (rank from 1): higher score first, an equal score reached earlier first;
//        at most kMaxEntries of them
//   POST /v1/leaderboards/<public key>  {"name","score","install"} -> {"name","score","rank"}
//        the install's entry on that board: the latest upload's name, the higher of the scores
//
// Refusals carry {"error": "<plain text>"}: 400 a key that is not one of the boards, a body or
// field that does not check (a name must be 1 to 32 characters of printable text, a score a whole
// number, an install 1 to 64 of [A-Za-z0-9_-]); 404 no key in the path; 405 another method;
// 413 a body over kMaxBodyBytes. No token is needed: a board is public.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/service.h"

struct sqlite3;

namespace backend {

class PublicLeaderboard {
public:
    static constexpr std::string_view kPathPrefix = "/v1/leaderboards/";
    static constexpr std::size_t kMaxNameCharacters = 32;
    static constexpr std::size_t kMaxInstallBytes = 64;
    static constexpr std::size_t kMaxEntries = 1000;

    // Over a connection the caller keeps open for this object's lifetime (the core's); the
    // tables are made when absent. Calls are serialised by this object, not across the
    // connection's other users.
    PublicLeaderboard(sqlite3* db, std::vector<std::string> public_keys);
    // Over a database file of its own (made when absent; ":memory:" keeps it in memory). Throws
    // std::runtime_error when the file cannot be opened or its tables made.
    PublicLeaderboard(const std::filesystem::path& db_file, std::vector<std::string> public_keys);
    ~PublicLeaderboard();
    PublicLeaderboard(const PublicLeaderboard&) = delete;
    PublicLeaderboard& operator=(const PublicLeaderboard&) = delete;

    // Whether the path is one of this component's (the router's test).
    static bool handles(std::string_view path);
    // Answers one request for these paths. Safe to call from several threads at once.
    Response handle(const Request& request);

    // 64 hexadecimal digits.
    static bool is_public_key(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
