#pragma once
// The game-services client over a ServiceTransport: the core in-process (the default, on
// services.db in the data folder, ":memory:" without one) or air-defence-services over HTTP when
// the setting "services.game_services_url" names an address.
//
// The account: its token is kept in services_account.json in the data folder (written atomically,
// readable by the user alone, never logged). Silent sign-in asks the service who the token belongs
// to; a first start (no token, or a token the service no longer knows) makes an anonymous account.
// Manual sign-in opens the sign-in panel; a new name creates the account and keeps the anonymous
// one's saved games and scores with it. The account file remembers whether the account was signed
// in by name (is_anonymous() is false from then on).
//
// Tests script it on either transport: offline, a latency in pumps, the outcome of the next call
// of a kind, and the calls it got.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "services/platform/game_services.h"
#include "services/platform/service_transport.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace platform {

class SignInPanel;
class ServiceListScreen;

class GameServicesClient : public GameServices {
public:
    enum class CallKind : std::uint8_t {
        Authenticate,
        ManuallyAuthenticate,
        Open,
        Read,
        Commit,
        ReportScore,
        IncrementAchievement,
        LoadScores,
        ShowAchievements,
        ShowLeaderboards,
        SetDisplayName,
    };
    // "authenticate", "manually_authenticate", "open", "read", "commit", "report_score",
    // "increment_achievement", "load_scores", "show_achievements_ui", "show_leaderboard_ui",
    // "set_display_name".
    static std::string_view kind_name(CallKind kind);

    explicit GameServicesClient(std::unique_ptr<ServiceTransport> transport);
    ~GameServicesClient() override;
    GameServicesClient(const GameServicesClient&) = delete;
    GameServicesClient& operator=(const GameServicesClient&) = delete;

    void authenticate(SignInHandler handler) override;
    void manually_authenticate(SignInHandler handler) override;
    bool is_authenticated() const override { return signed_in_; }
    std::string user_name() const override { return signed_in_ ? account_.name : std::string(); }
    std::string user_id() const override { return signed_in_ ? account_.player_id : std::string(); }
    bool is_anonymous() const override { return signed_in_ && !account_.named; }

    void open_with_automatic_conflict_resolution(const std::string& filename, DataSource source,
                                                 ConflictResolutionStrategy strategy,
                                                 OpenHandler handler) override;
    void read_binary_data(const SavedGameMetadata& game, ReadHandler handler) override;
    void commit_update(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                       std::vector<std::uint8_t> data, CommitHandler handler) override;

    void report_score(std::int64_t score, const std::string& board, DoneHandler handler) override;
    void increment_achievement(const std::string& achievement, int steps,
                               DoneHandler handler) override;
    void load_scores(const std::string& board, LeaderboardTimeSpan span, int max_rows,
                     ScoresHandler handler) override;

    void set_display_name(const std::string& name, DoneHandler handler) override;

    void show_achievements_ui() override;
    void show_leaderboard_ui() override;

    // --- scripting ---
    // Offline, no call reaches the service: sign-in answers NetworkError, saved games and scores
    // TimeoutError, reports false.
    void set_offline(bool offline) { offline_ = offline; }
    bool is_offline() const { return offline_; }
    // Every answer comes no sooner than this many pumps after the call (0: the next pump).
    void set_latency_frames(int frames) { latency_frames_ = frames < 0 ? 0 : frames; }
    // The next authenticate or manually_authenticate answers this, without asking the service
    // (Success: the call goes through as usual).
    void script_sign_in(SignInStatus status);
    // The next call of this kind answers this status without asking the service (reports: false;
    // Success: the call goes through as usual).
    void script_next(CallKind kind, SavedGameRequestStatus status);

    struct Call {
        CallKind kind;
        std::string target;       // the saved game, board or achievement
        std::int64_t value = 0;   // the score, steps, bytes committed or rows asked
        std::uint64_t pump = 0;   // ServiceQueue pumps done when it was asked
    };
    const std::vector<Call>& calls() const { return calls_; }
    // Calls not yet answered.
    std::size_t in_flight() const { return pending_.size(); }

    // The platform's screens now over the scene (null when closed).
    eng::GameObject* sign_in_panel() const;
    eng::GameObject* achievements_screen() const { return achievements_screen_.get(); }
    eng::GameObject* leaderboards_screen() const { return leaderboards_screen_.get(); }

    // Installs a fresh client as game_services() and returns it (tests): per the settings, on the
    // data folder; or on the given transport.
    static GameServicesClient& install();
    static GameServicesClient& install(std::unique_ptr<ServiceTransport> transport);
    // The transport the settings ask for.
    static std::unique_ptr<ServiceTransport> default_transport();

    // Where the account and the in-process database live; empty without a data folder.
    static std::filesystem::path account_file();
    static std::filesystem::path database_file();

private:
    struct Account {
        std::string token;
        std::string player_id;
        std::string name;
        bool named = false;  // signed in by name here (false: the first start's own account)
        std::vector<std::string> boards;  // posted to from here, for the leaderboards screen
    };
    struct Pending {
        std::uint64_t id = 0;
        std::uint64_t due_pump = 0;
        bool ready = false;
        std::function<void()> deliver;  // state changes and the handler, run from the pump
    };
    struct Scripted {
        CallKind kind;
        int status;  // a SignInStatus or SavedGameRequestStatus by kind
    };

    void record(CallKind kind, std::string target = {}, std::int64_t value = 0);
    std::uint64_t begin();  // a pending answer, due after the latency
    void finish(std::uint64_t id, std::function<void()> deliver);
    bool take_script(CallKind kind, int& status);
    void poll();

    // Sends with the account's token.
    void request(std::string method, std::string path, std::string query, std::string body,
                 ServiceTransport::Done done);
    void load_account();
    void store_account() const;
    // A sign-in's answer becomes the account (kept in the data folder).
    void adopt_account(const std::string& token, const std::string& player_id,
                       const std::string& name, bool named);
    void create_anonymous(std::function<void(SignInStatus)> answer);
    void remember_board(const std::string& board);

    // The sign-in panel's buttons.
    void submit_sign_in(const std::string& name, const std::string& password);
    void cancel_sign_in();
    void close_sign_in(SignInStatus status);

    void fill_achievements();
    void fill_leaderboards();

    std::unique_ptr<ServiceTransport> transport_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint32_t poller_ = 0;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::uint64_t> due_;  // reused between pumps
    std::uint64_t next_pending_ = 1;
    std::vector<Call> calls_;
    std::vector<Scripted> scripted_;
    bool offline_ = false;
    int latency_frames_ = 0;

    Account account_;
    bool account_loaded_ = false;
    bool signed_in_ = false;

    // The manual sign-in under way: its panel and handler.
    eng::Ref<SignInPanel> panel_;
    SignInHandler panel_handler_;
    bool panel_busy_ = false;
    eng::Ref<eng::GameObject> achievements_screen_, leaderboards_screen_;
    struct OpenedScreen {
        std::uint64_t id;
        eng::Ref<ServiceListScreen> screen;
        std::function<void(std::string_view)> message;
    };
    std::optional<OpenedScreen> open_screen(CallKind kind, eng::Ref<eng::GameObject>& shown,
                                            ServiceListScreen& (*open)(eng::World&));
};

}  // namespace platform
