// Stands in for the installed game-services client until the platform's own client is merged: a
// signed-in player whose saved games live in memory for the run, every answer delivered through
// the ServiceQueue like the real one.
// Delete this file when services/platform/game_services.cpp arrives (its definitions replace
// these ones; the linker reports both).
#include <map>
#include <memory>
#include <utility>

#include "engine/core/static_reset.h"
#include "services/platform/game_services.h"
#include "services/platform/service_queue.h"

namespace platform {

std::string_view status_name(SignInStatus status) {
    // There is no default label, so a compiler that checks enum switches can point out a new
    // status without a name.
    switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::NetworkError: return "NetworkError";
    case SignInStatus::InvalidCredentials: return "InvalidCredentials";
    case SignInStatus::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enumerators, which a cast can produce.
    return "InternalError";
}

std::string_view status_name(SavedGameRequestStatus status) {
    switch (status) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
    }
    return "InternalError";
}

namespace {

// One signed-in player whose saved games, scores and steps live in memory for the run.
class MemoryGameServices : public GameServices {
public:
    // Both sign-ins succeed, so the failure branch of GPGSManager::ProcessAuthentication does not
    // run with this client.
    void authenticate(SignInHandler h) override { later([h] { h(SignInStatus::Success); }); }
    void manually_authenticate(SignInHandler h) override {
        later([h] { h(SignInStatus::Success); });
    }
    // is_anonymous() keeps the base class's false, so after the first answer GPGSManager counts
    // the player as signed in by name.
    bool is_authenticated() const override { return true; }
    std::string user_name() const override { return "Pilot"; }
    std::string user_id() const override { return "local"; }
    void open_with_automatic_conflict_resolution(const std::string& filename, DataSource,
                                                 ConflictResolutionStrategy,
                                                 OpenHandler h) override {
        // A name without a save answers with an empty description and time 0. Opening adds nothing
        // to saves_; only a commit does.
        SavedGameMetadata game{filename, {}, 0, true};
        if (const auto it = saves_.find(filename); it != saves_.end()) game = it->second.meta;
        // commit_update stores its metadata as closed, so the copy handed out is marked open while
        // the stored one stays closed.
        game.is_open = true;
        later([h, game] { h(SavedGameRequestStatus::Success, game); });
    }
    void read_binary_data(const SavedGameMetadata& game, ReadHandler h) override {
        // An unknown name still answers Success, with no bytes, which GPGSManager::OnLoadRead
        // takes as an account that never saved.
        std::vector<std::uint8_t> data;
        if (const auto it = saves_.find(game.filename); it != saves_.end()) data = it->second.data;
        later([h, data] { h(SavedGameRequestStatus::Success, data); });
    }
    void commit_update(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                       std::vector<std::uint8_t> data, CommitHandler h) override {
        // Makes the entry on the first commit under this name; later commits overwrite it.
        Save& save = saves_[game.filename];
        // The time is a count of commits over all names, not milliseconds: the first gets 1, the
        // second 2. Counting up before use keeps 0 for a game never committed.
        save.meta = {game.filename, update.description, ++clock_, false};
        save.data = std::move(data);
        // Copied because the answer is delivered later, when another commit may have changed the
        // entry.
        const SavedGameMetadata meta = save.meta;
        later([h, meta] { h(SavedGameRequestStatus::Success, meta); });
    }
    // The score and board are not kept, so load_scores has no rows to give.
    void report_score(std::int64_t, const std::string&, DoneHandler h) override {
        later([h] { h(true); });
    }
    void increment_achievement(const std::string&, int steps, DoneHandler h) override {
        // Steps of 0 are accepted and -1 is refused.
        later([h, steps] { h(steps >= 0); });
    }
    void load_scores(const std::string&, LeaderboardTimeSpan, int, ScoresHandler h) override {
        later([h] { h(SavedGameRequestStatus::Success, {}); });
    }
    void show_achievements_ui() override {}
    void show_leaderboard_ui() override {}

private:
    struct Save {
        SavedGameMetadata meta;
        std::vector<std::uint8_t> data;
    };
    // The handlers passed in are called without a check for empty, so callers must give one.
    static void later(ServiceQueue::Callback fn) { ServiceQueue::instance().post(std::move(fn)); }
    std::map<std::string, Save> saves_;
    std::int64_t clock_ = 0;
};

std::unique_ptr<GameServices>& installed() {
    // Built on the first call, so it is ready whatever order the static objects of other source
    // files are set up in.
    static std::unique_ptr<GameServices> client;
    return client;
}
// Every test starts from a fresh service.
const eng::StaticReset client_reset{[] { installed().reset(); }};

}  // namespace

// After a reset the next call makes a new client with no saves, so the reference is not to be kept
// across a reset or an install.
GameServices& game_services() {
    auto& client = installed();
    if (!client) client = std::make_unique<MemoryGameServices>();
    return *client;
}

// Destroys the client it replaces. Installing null makes the next game_services() call create the
// in-memory one.
void install_game_services(std::unique_ptr<GameServices> client) { installed() = std::move(client); }

}  // namespace platform
