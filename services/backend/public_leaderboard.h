#pragma once
// The public leaderboards: a few boards addressed by public keys (64 hexadecimal digits, set in
// the settings), each holding one entry per install of the game. The core routes these two paths
// here (backend::Service::handle), and the game's in-process leaderboard client asks it directly:
//
//   GET  /v1/leaderboards/<public key>?max=N  -> {"entries": [{"name","score","rank"}...]}
//        the top in rank order (rank from 1): higher score first, an equal score reached earlier
//        first; max from 1 to kMaxEntries, which is also the default
//   GET  /v1/leaderboards/<public key>?around=<install>  -> {"entries": [...]}
//        the window around the install's entry: up to kWindowAbove entries above it, the entry,
//        up to kWindowBelow below, with their true ranks; the top kWindowAbove + 1 + kWindowBelow
//        when the install has no entry on the board (max and around do not go together)
//   POST /v1/leaderboards/<public key>  {"name","score","install"} -> {"name","score","rank"}
//        the install's entry on that board: the latest upload's name, the higher of the scores
//
// Refusals carry {"error": "<plain text>"}: 400 a key that is not one of the boards, a query, body
// or field that does not check (a name must be 1 to 32 characters of printable text, a score a whole
// number, an install 1 to 64 of [A-Za-z0-9_-]); 404 no key in the path; 405 another method;
// 413 a body over kMaxBodyBytes. No token is needed: a board is public.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/service.h"

struct sqlite3;

namespace backend {

// The game's five boards, in board order (level, missiles, bombs, aircraft, nukes): the keys the
// game and the server use unless the settings (or the server's flag) name others.
inline constexpr std::array<std::string_view, 5> kDefaultPublicKeys = {
    "e3a7a43434dcc64aba7f8a9e60aeff38e453c91a1bd06110961b29f03b0f9028",
    "7cecc4db6b736f0ced6fed89c05301ebc4bba33afdab68087dc732f5582c138f",
    "f973e857a9dc969cd896a93d2cfaecf9301274da255b868e1513dd4436f5b4e6",
    "e4a350d934088845a7c09eaa4b802d55a13f284246836675dc213e2853cfd193",
    "d13da9531ef54dd91e7230b17d450a7ac7b4d55c3bfef7de172c16490b7f7e1f",
};
std::vector<std::string> default_public_keys();

class PublicLeaderboard {
public:
    static constexpr std::string_view kPathPrefix = "/v1/leaderboards/";
    static constexpr std::size_t kMaxNameCharacters = 32;
    static constexpr std::size_t kMaxInstallBytes = 64;
    static constexpr std::size_t kMaxEntries = 1000;
    static constexpr std::size_t kWindowAbove = 20;
    static constexpr std::size_t kWindowBelow = 9;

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
    // 1 to kMaxInstallBytes of [A-Za-z0-9_-].
    static bool is_install_id(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
