#pragma once
// The game-services client: sign-in, the saved games, score boards and incremental achievements,
// and the platform's own achievements and leaderboards screens. Every result is delivered by the
// ServiceQueue pump, on the main thread, never inside the call that asked.
//
// The installed client speaks to the game-services core in-process (on a file in the data folder)
// unless the settings name a server address; then it speaks HTTP to air-defence-services.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SignInStatus : std::uint8_t { Success, Canceled, NetworkError, InvalidCredentials, InternalError };
// "Success", "Canceled", "NetworkError", "InvalidCredentials", "InternalError".
std::string_view status_name(SignInStatus status);

enum class SavedGameRequestStatus : std::uint8_t {
    Success,
    TimeoutError,
    AuthenticationError,
    BadInputError,
    InternalError,
};
// "Success", "TimeoutError", "AuthenticationError", "BadInputError", "InternalError".
std::string_view status_name(SavedGameRequestStatus status);

enum class DataSource : std::uint8_t { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy : std::uint8_t { UseMostRecentlySaved };

struct SavedGameMetadata {
    std::string filename;
    std::string description;
    std::int64_t last_modified_ms = 0;  // 0: never committed
    bool is_open = false;
};

struct SavedGameMetadataUpdate {
    std::string description;
};

enum class LeaderboardTimeSpan : std::uint8_t { AllTime, Weekly };

struct LeaderboardScore {
    std::string player_id;
    std::string user_name;
    std::int64_t value = 0;
    int rank = 0;  // from 1
};

struct LeaderboardScoreData {
    std::vector<LeaderboardScore> scores;    // in rank order
    std::optional<LeaderboardScore> player;  // the signed-in player's own row, when on the board
    std::int64_t reset_ms = 0;               // weekly span: when the running week ends (UTC ms)
};

class GameServices {
public:
    using SignInHandler = std::function<void(SignInStatus)>;
    using OpenHandler = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadHandler = std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)>;
    using CommitHandler = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using DoneHandler = std::function<void(bool success)>;
    using ScoresHandler = std::function<void(SavedGameRequestStatus, const LeaderboardScoreData&)>;

    virtual ~GameServices() = default;

    // Silent sign-in with the account kept in the data folder (a first start makes an anonymous
    // account there).
    virtual void authenticate(SignInHandler handler) = 0;
    // Manual sign-in: opens the sign-in panel (account name and password; a new name creates the
    // account); closing the panel answers Canceled.
    virtual void manually_authenticate(SignInHandler handler) = 0;
    virtual bool is_authenticated() const = 0;
    // The signed-in account's display name and player id (empty when signed out).
    virtual std::string user_name() const = 0;
    virtual std::string user_id() const = 0;
    // Signed in to the account a first start made on this device, with no name chosen for it
    // yet: the player can still sign in by name (to name it, or to reach another device's
    // account).
    virtual bool is_anonymous() const { return false; }

    // The saved game of this name (made empty, never committed, when the account has none).
    virtual void open_with_automatic_conflict_resolution(const std::string& filename, DataSource source,
                                                         ConflictResolutionStrategy strategy,
                                                         OpenHandler handler) = 0;
    virtual void read_binary_data(const SavedGameMetadata& game, ReadHandler handler) = 0;
    virtual void commit_update(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                               std::vector<std::uint8_t> data, CommitHandler handler) = 0;

    virtual void report_score(std::int64_t score, const std::string& board, DoneHandler handler) = 0;
    virtual void increment_achievement(const std::string& achievement, int steps, DoneHandler handler) = 0;
    virtual void load_scores(const std::string& board, LeaderboardTimeSpan span, int max_rows,
                             ScoresHandler handler) = 0;

    // Changes the signed-in account's display name (1 to 32 characters of printable text), the
    // name the boards show; user_name() follows once it succeeded. A client without the call
    // answers false.
    virtual void set_display_name(const std::string& name, DoneHandler handler);

    // The platform's own screens, drawn over the active scene.
    virtual void show_achievements_ui() = 0;
    virtual void show_leaderboard_ui() = 0;
};

// The installed client. Main thread only.
GameServices& game_services();
void install_game_services(std::unique_ptr<GameServices> client);

}  // namespace platform
