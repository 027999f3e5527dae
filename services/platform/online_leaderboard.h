#pragma once
// The online leaderboard web service's client: the entries of a public board, and an upload of
// this install's entry (a name and a score) to one. Every answer is delivered by the ServiceQueue
// pump, on the main thread, never inside the call that asked.
//
// By default it asks the in-process game-services core (on its worker thread, over the data
// folder's services file, like the game-services client); when the setting "services.leaderboard_url" names an address
// ("http://host:port"), or else "services.game_services_url" does, it speaks HTTP/JSON to the
// server there through the shared HTTP client. The install is named by an id kept in the data
// folder ("install_id"), made on first use; a board is asked for around it (the rows about the
// install's own entry, or the top when it has none).
//
// Tests script it (offline, a latency in frames) and read the calls it got.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace backend {
class PublicLeaderboard;
struct Request;
struct Response;
}  // namespace backend

namespace platform {

class ServiceTransport;

struct LeaderboardEntry {
    std::string name;
    std::int64_t score = 0;
    int rank = 0;  // from 1
};

class OnlineLeaderboard {
public:
    // ok is false when no answer came or the service refused; the entries are then empty.
    using EntriesHandler = std::function<void(bool ok, const std::vector<LeaderboardEntry>&)>;
    using UploadHandler = std::function<void(bool ok)>;

    virtual ~OnlineLeaderboard() = default;
    // The board's entries, in rank order.
    virtual void get_entries(const std::string& public_key, EntriesHandler handler) = 0;
    // This install's entry on the board: the name replaces the one there, the higher score stays.
    virtual void upload_entry(const std::string& public_key, const std::string& name,
                              std::int64_t score, UploadHandler handler) = 0;
};

// The five boards, in board order, and the settings that hold their public keys.
enum class PublicBoard : std::uint8_t { Level, Missiles, Bombs, Aircrafts, Nukes };
inline constexpr std::size_t kPublicBoardCount = 5;
// "leaderboards.public_key_level", "..._missiles", "..._bombs", "..._aircrafts", "..._nukes".
std::string_view public_key_setting(PublicBoard board);
// The key of a board: its setting, or the game's own key (backend::kDefaultPublicKeys) when the
// setting is missing.
std::string public_key(PublicBoard board);
std::vector<std::string> public_keys();

class LocalOnlineLeaderboard : public OnlineLeaderboard {
public:
    // The in-process service answers through this (a router of the core may be given instead of
    // the leaderboard service's own database file in the data folder).
    using Core = std::function<backend::Response(const backend::Request&)>;

    LocalOnlineLeaderboard();
    explicit LocalOnlineLeaderboard(Core core);
    ~LocalOnlineLeaderboard() override;
    LocalOnlineLeaderboard(const LocalOnlineLeaderboard&) = delete;
    LocalOnlineLeaderboard& operator=(const LocalOnlineLeaderboard&) = delete;

    void get_entries(const std::string& public_key, EntriesHandler handler) override;
    void upload_entry(const std::string& public_key, const std::string& name, std::int64_t score,
                      UploadHandler handler) override;

    // This install's id (read from, or made and kept in, the data folder).
    const std::string& install_id();

    // --- scripting ---
    // Offline: every request fails when it comes due, nothing reaches the service.
    void set_offline(bool offline) { offline_ = offline; }
    // An answer comes no sooner than this many pumps after the request (0: the next pump).
    void set_latency_frames(int frames) { latency_frames_ = frames < 0 ? 0 : frames; }

    struct Call {
        std::string method;  // "GET" or "POST"
        std::string public_key;
        std::string name;    // POST only
        std::int64_t score = 0;
    };
    const std::vector<Call>& calls() const { return calls_; }
    std::size_t in_flight() const { return pending_.size(); }

    // Installs a fresh client as online_leaderboard() and returns it (tests).
    static LocalOnlineLeaderboard& install();

    static std::filesystem::path install_id_file();

private:
    struct Pending;
    void send(Call call, std::function<void(const backend::Response&)> done);
    void poll();

    ServiceTransport& transport();

    Core core_;
    std::unique_ptr<ServiceTransport> transport_;  // the in-process core, made on first use
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<Call> calls_;
    std::string install_id_;
    bool offline_ = false;
    int latency_frames_ = 0;
    std::uint32_t poller_ = 0;
};

// The installed client (a LocalOnlineLeaderboard until another is installed). Main thread only.
OnlineLeaderboard& online_leaderboard();
void install_online_leaderboard(std::unique_ptr<OnlineLeaderboard> client);

// The entries of a GET answer's body; false for a body that is not one.
bool parse_leaderboard_entries(std::string_view body, std::vector<LeaderboardEntry>& out);

}  // namespace platform
