/*
 * Turns the game's requests for sign-in, saved games, scores and achievements into messages for a
 * ServiceTransport, and hands the answers back on a later pump of the service queue. A typical
 * call is recorded, reserves a pending entry with begin(), and passes a scripted result, the
 * offline flag and its own checks before anything is sent. The transport's answer goes to
 * finish(), which only stores the handler; poll() runs it once its pump has come. The account's
 * token and player id are kept in a file in the data folder and shared by all calls, while
 * signed_in_ changes only when a sign-in answer is delivered. At the end stand the functions that
 * own the one installed client.
 */
#include "services/platform/game_services_client.h"

#include <algorithm>
#include <system_error>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "services/platform/atomic_file.h"
#include "services/platform/service_queue.h"
#include "services/platform/ui/platform_screens.h"

namespace platform {

namespace {

constexpr std::string_view kAddressSetting = "services.game_services_url";
constexpr std::string_view kAccountFileName = "services_account.json";
constexpr std::string_view kDatabaseFileName = "services.db";
// Ample for what store_account() writes: 64 boards of 64 characters take about 4,300 bytes with
// quotes and commas, against a limit of 65,536.
constexpr std::size_t kMaxAccountFileBytes = 64 * 1024;
// Also bounds the leaderboards screen, which sends one request for each remembered board besides
// those the settings name.
constexpr std::size_t kMaxRememberedBoards = 64;
constexpr int kScreenRows = 10;  // top rows of each board on the leaderboards screen

namespace gs = texts::game_services;
using Failure = TransportAnswer::Failure;

// Save, board and achievement names as the service takes them; anything else never becomes part
// of a request's path.
bool valid_name(std::string_view name) {
    // The bound is inclusive: 64 characters pass, 65 do not. An empty name would leave a path such
    // as "/v1/saves/" with nothing after the slash.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        // Plain ASCII ranges keep the result independent of the locale, and leave out the slash,
        // the question mark and the percent sign, which have a meaning of their own in a path.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

// Decodes each sequence and checks the resulting code point, not just the bit pattern of the
// bytes. Empty input passes, so an empty save can be committed.
bool valid_utf8(const std::vector<std::uint8_t>& bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const std::uint8_t c = bytes[i];
        // The leading bits of the first byte give the length. A stray continuation byte such as
        // 0x80 matches no pattern, gets 0 and is refused below.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        // Keeps the payload bits of the first byte. For E2 82 AC the length is 3 and the mask
        // 0x0F, leaving 2; the loop then makes 0x82 and at last 0x20AC.
        std::uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (bytes[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0 in two
        // bytes, below 0x80, and is refused as overlong.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // Surrogates and values above 0x10FFFF are no characters even when their bytes are well
        // formed.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// The status counts only when the transport reports no failure, so both have to be tested.
bool ok_status(const TransportAnswer& a) {
    return a.failure == Failure::None && a.status >= 200 && a.status <= 299;
}

// Any transport failure becomes TimeoutError, whatever its cause. A 404 ends as InternalError
// here, which is why opening and reading a save look for it before they call this.
SavedGameRequestStatus saved_status(const TransportAnswer& a) {
    if (a.failure != Failure::None) return SavedGameRequestStatus::TimeoutError;
    if (a.status >= 200 && a.status <= 299) return SavedGameRequestStatus::Success;
    if (a.status == 401) return SavedGameRequestStatus::AuthenticationError;
    if (a.status == 400 || a.status == 413) return SavedGameRequestStatus::BadInputError;
    return SavedGameRequestStatus::InternalError;
}

// The service's answer body as an object (an empty one when it is not one).
eng::Json answer_object(const TransportAnswer& a) {
    eng::Json j;
    // With an empty object in place of a bad body, the reads that follow fall back to their
    // defaults. Callers that cannot do without a field, such as the token, test it for being
    // empty.
    if (!eng::parse_json(a.body, j, {.max_bytes = 4 * backend::kMaxBodyBytes}) || !j.is_object())
        return eng::Json::object();
    return j;
}

std::string dump(const eng::Json& j) {
    // Typed names may hold broken UTF-8: replaced, never thrown on.
    return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

LeaderboardScore score_row(const eng::Json& j) {
    LeaderboardScore s;
    s.player_id = eng::read_string(j, "player_id", "");
    s.user_name = eng::read_string(j, "name", "");
    s.value = eng::read_int(j, "score", 0);
    // Clamped while still 64 bits wide, so the cast to int cannot change the value: a rank of
    // 5,000,000,000 becomes 1,073,741,824 and a negative one becomes 0.
    s.rank = int(std::clamp<std::int64_t>(eng::read_int(j, "rank", 0), 0, 1 << 30));
    return s;
}

// Gives out the owning pointer itself, so the install functions and the reset can replace or empty
// it. Being a local static, it exists from the first call on, whatever the order in which other
// statics are set up.
std::unique_ptr<GameServices>& installed_client() {
    static std::unique_ptr<GameServices> client;
    return client;
}
// A launch starts on the default client, made on first use.
const eng::StaticReset client_reset{[] { installed_client().reset(); }};

}  // namespace

std::string_view GameServicesClient::kind_name(CallKind kind) {
    switch (kind) {
        case CallKind::Authenticate: return "authenticate";
        case CallKind::ManuallyAuthenticate: return "manually_authenticate";
        case CallKind::Open: return "open";
        case CallKind::Read: return "read";
        case CallKind::Commit: return "commit";
        case CallKind::ReportScore: return "report_score";
        case CallKind::IncrementAchievement: return "increment_achievement";
        case CallKind::LoadScores: return "load_scores";
        case CallKind::ShowAchievements: return "show_achievements_ui";
        case CallKind::ShowLeaderboards: return "show_leaderboard_ui";
        case CallKind::SetDisplayName: return "set_display_name";
    }
    // Reached only by a value that matches none of the enumerators above.
    return "?";
}

GameServicesClient::GameServicesClient(std::unique_ptr<ServiceTransport> transport)
    : transport_(std::move(transport)) {
    // The poller holds a bare this, so the destructor has to take it off the queue.
    poller_ = ServiceQueue::instance().add_poller([this] { poll(); });
}

// The flag goes down first: a poll() that is running this client's handler, and panel callbacks
// still held elsewhere, read it to learn that the client is gone. Answers still pending are
// dropped without calling their handlers.
GameServicesClient::~GameServicesClient() {
    *alive_ = false;
    ServiceQueue::instance().remove_poller(poller_);
    // The panel and the screens are objects of the world. Without a current world there is nothing
    // to destroy them through, and the references are simply let go.
    if (eng::World::has_current()) {
        eng::World& w = eng::World::current();
        if (SignInPanel* p = panel_.get()) w.destroy(p->game_object());
        if (eng::GameObject* s = achievements_screen_.get()) w.destroy(*s);
        if (eng::GameObject* s = leaderboards_screen_.get()) w.destroy(*s);
    }
    transport_.reset();  // no answer after this
}

// --- the plumbing: calls, scripting, answers from the pump ---

void GameServicesClient::record(CallKind kind, std::string target, std::int64_t value) {
    // The pump count is stored with the call, so the log tells in which frame of the queue it was
    // made.
    calls_.push_back({kind, std::move(target), value, ServiceQueue::instance().pumps()});
}

// Reserves the place of an answer and returns the id that finish() needs. Ids count up and are not
// used twice, so a late finish() cannot hit another call's entry.
std::uint64_t GameServicesClient::begin() {
    auto p = std::make_unique<Pending>();
    p->id = next_pending_++;
    // The extra 1 keeps an answer out of the pump in which the call was made, even at zero
    // latency. At pump 100 with a latency of 3 frames it is due from pump 104.
    p->due_pump = ServiceQueue::instance().pumps() + 1 + std::uint64_t(latency_frames_);
    const std::uint64_t id = p->id;
    pending_.push_back(std::move(p));
    return id;
}

// Marks an entry as answered without running anything, so it may be called from inside the very
// call being answered. An id no longer pending is ignored, and a second finish() before delivery
// replaces the first.
void GameServicesClient::finish(std::uint64_t id, std::function<void()> deliver) {
    for (auto& p : pending_) {
        if (p->id != id) continue;
        p->deliver = std::move(deliver);
        p->ready = true;
        return;
    }
}

void GameServicesClient::script_sign_in(SignInStatus status) {
    // Both status enums share one list as plain ints; the kind stored beside the number tells
    // which enum to cast it back to.
    scripted_.push_back({CallKind::Authenticate, int(status)});
}

void GameServicesClient::script_next(CallKind kind, SavedGameRequestStatus status) {
    scripted_.push_back({kind, int(status)});
}

// Uses up the oldest scripted result of this kind, so several scripts for one kind play in the
// order they were added. Returns true only when the caller has to answer with that status instead
// of going on.
bool GameServicesClient::take_script(CallKind kind, int& status) {
    // Sign-in scripts serve both kinds of sign-in.
    const CallKind key = kind == CallKind::ManuallyAuthenticate ? CallKind::Authenticate : kind;
    auto it = std::find_if(scripted_.begin(), scripted_.end(),
                           [key](const Scripted& s) { return s.kind == key; });
    if (it == scripted_.end()) return false;
    status = it->status;
    // Erased even when the status is Success, so a scripted Success lets exactly one call through
    // before the next script of the kind applies.
    scripted_.erase(it);
    return status != 0;  // Success (0 in both kinds): the call goes through as usual
}

// Runs on each pump of the queue. An entry needs both its answer and its pump: an early answer
// waits for the pump, and a late one goes out at the first poll after it arrives.
void GameServicesClient::poll() {
    // The panel went with its scene: the sign-in it asked for is cancelled.
    if (panel_handler_ && !panel_.get()) close_sign_in(SignInStatus::Canceled);
    if (pending_.empty()) return;
    const std::uint64_t now = ServiceQueue::instance().pumps();
    // The ids are gathered before any handler runs, because a handler that starts a new call grows
    // pending_ and would invalidate iterators into it.
    due_.clear();
    for (const auto& p : pending_)
        if (p->ready && p->due_pump <= now) due_.push_back(p->id);
    if (due_.empty()) return;
    // A copy of the shared flag, which stays readable after a handler has destroyed the client.
    auto alive = alive_;
    // Handlers may call again (answered from a later pump) or let the client go.
    for (std::uint64_t id : due_) {
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [id](const auto& p) { return p->id == id; });
        if (it == pending_.end()) continue;
        // The handler is moved out and its entry erased before it runs, so nothing here refers to
        // pending_ while the handler changes it.
        std::function<void()> deliver = std::move((*it)->deliver);
        pending_.erase(it);
        if (deliver) deliver();
        // After a handler has let the client go, no member may be touched, due_ included, so the
        // loop is left at once.
        if (!*alive) return;
    }
}

void GameServicesClient::request(std::string method, std::string path, std::string query,
                                 std::string body, ServiceTransport::Done done) {
    backend::Request r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.query = std::move(query);
    // The token is taken at the moment of sending and is empty before there is an account.
    // create_anonymous() builds its own request to go without it.
    r.token = account_.token;
    r.body = std::move(body);
    transport_->send(std::move(r), std::move(done));
}

// --- the account ---

std::filesystem::path GameServicesClient::account_file() {
    const auto& dir = eng::paths::data_dir();
    // An empty path stands for having no data folder. Loading and storing then do nothing, and the
    // account lasts only as long as the client.
    return dir.empty() ? std::filesystem::path() : dir / kAccountFileName;
}

std::filesystem::path GameServicesClient::database_file() {
    const auto& dir = eng::paths::data_dir();
    return dir.empty() ? std::filesystem::path() : dir / kDatabaseFileName;
}

void GameServicesClient::load_account() {
    if (account_loaded_) return;
    // Set before the file is read, so an absent or damaged file is looked at once and cannot later
    // overwrite an account adopted in the meantime.
    account_loaded_ = true;
    const auto file = account_file();
    std::error_code ec;
    // The error_code overload reports a file system error as not existing instead of throwing.
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    eng::Json j;
    if (!eng::read_json_file(file, j, {.max_bytes = kMaxAccountFileBytes}) || !j.is_object()) {
        // A damaged file is a first start: a new anonymous account replaces it.
        eng::log::warning("Game services account file is damaged; starting a new account");
        return;
    }
    // Fields that are not there keep their defaults. An empty token is what makes authenticate()
    // ask for a new anonymous account.
    account_.token = eng::read_string(j, "token", "");
    account_.player_id = eng::read_string(j, "player_id", "");
    account_.name = eng::read_string(j, "name", "");
    account_.named = eng::read_bool(j, "named", false);
    if (auto it = j.find("boards"); it != j.end() && it->is_array()) {
        for (const auto& b : *it) {
            // The file can be edited by hand, so its entries pass the same name rule, limit and
            // duplicate check as boards added while playing. These names become part of request
            // paths.
            if (!b.is_string() || account_.boards.size() >= kMaxRememberedBoards) continue;
            const std::string name = b.get<std::string>();
            if (valid_name(name) && std::find(account_.boards.begin(), account_.boards.end(),
                                              name) == account_.boards.end())
                account_.boards.push_back(name);
        }
    }
}

void GameServicesClient::store_account() const {
    const auto file = account_file();
    // Nothing is reported back to the caller: whether there is no folder or the write fails, the
    // account in memory stays in use.
    if (file.empty()) return;
    eng::Json j = eng::Json::object();
    j["token"] = account_.token;
    j["player_id"] = account_.player_id;
    j["name"] = account_.name;
    j["named"] = account_.named;
    j["boards"] = account_.boards;

    // The token is the account: readable by the user alone.
    if (!write_file_atomically(file, dump(j), 0600))
        eng::log::warning("Game services account not stored in the data folder");
}

void GameServicesClient::adopt_account(const std::string& token, const std::string& player_id,
                                       const std::string& name, bool named) {
    // Compared before the id is overwritten. Boards belong to a player, so another player starts
    // with an empty list, while naming the same anonymous player keeps it.
    if (player_id != account_.player_id) account_.boards.clear();
    account_.token = token;
    account_.player_id = player_id;
    account_.name = name;
    account_.named = named;
    store_account();
}

// Writes the file only when the list really grows. A known board, or a new one once 64 are held,
// changes nothing.
void GameServicesClient::remember_board(const std::string& board) {
    if (std::find(account_.boards.begin(), account_.boards.end(), board) != account_.boards.end())
        return;
    if (account_.boards.size() >= kMaxRememberedBoards) return;
    account_.boards.push_back(board);
    store_account();
}

// --- sign-in ---

void GameServicesClient::authenticate(SignInHandler handler) {
    // Silent sign-in: the stored token is checked with the service, and an anonymous account is
    // made when there is no token or the service rejects it.
    record(CallKind::Authenticate);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](SignInStatus status) {
        finish(id, [this, handler, status] {
            // Set on delivery, not when the service answers, so a save opened before that pump
            // still sees the old state. Any result but Success signs the player out.
            signed_in_ = status == SignInStatus::Success;
            if (handler) handler(status);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::Authenticate, scripted)) return answer(SignInStatus(scripted));
    if (offline_) return answer(SignInStatus::NetworkError);

    load_account();
    if (account_.token.empty()) return create_anonymous(answer);
    request("GET", "/v1/accounts/me", {}, {}, [this, answer](const TransportAnswer& a) {
        // Being unreachable must not cost the player the account: only a 401 leads to a new one,
        // while other errors keep the stored token for the next try.
        if (a.failure != Failure::None) return answer(SignInStatus::NetworkError);
        if (a.status == 401) return create_anonymous(answer);  // a token the service forgot
        if (!ok_status(a)) return answer(SignInStatus::InternalError);
        const eng::Json j = answer_object(a);
        const std::string player = eng::read_string(j, "player_id", "");
        if (player.empty()) return answer(SignInStatus::InternalError);
        const std::string name = eng::read_string(j, "name", "");
        // Stores the file only when the service knows a different id or name. The token and the
        // named flag carry over as they are.
        if (player != account_.player_id || name != account_.name)
            adopt_account(account_.token, player, name, account_.named);
        answer(SignInStatus::Success);
    });
}

// Goes to the transport directly because request() would attach the stored token, which at this
// point is empty or has just been refused.
void GameServicesClient::create_anonymous(std::function<void(SignInStatus)> answer) {
    backend::Request r;
    r.method = "POST";
    r.path = "/v1/accounts/anonymous";
    r.body = "{}";
    transport_->send(std::move(r), [this, answer](const TransportAnswer& a) {
        if (a.failure != Failure::None) return answer(SignInStatus::NetworkError);
        if (!ok_status(a)) return answer(SignInStatus::InternalError);
        const eng::Json j = answer_object(a);
        const std::string token = eng::read_string(j, "token", "");
        const std::string player = eng::read_string(j, "player_id", "");
        // An account needs both values, so a success answer lacking either leaves the current one
        // untouched.
        if (token.empty() || player.empty()) return answer(SignInStatus::InternalError);
        adopt_account(token, player, eng::read_string(j, "name", ""), false);
        answer(SignInStatus::Success);
    });
}

// Shows the sign-in panel and answers when it closes. No pending entry exists while the player
// types; begin() is called at the moment of answering, so the latency counts from there.
void GameServicesClient::manually_authenticate(SignInHandler handler) {
    record(CallKind::ManuallyAuthenticate);
    auto now = [this, handler](SignInStatus status) {
        finish(begin(), [this, handler, status] {
            // Cancelling leaves the state alone, so a player who was signed in and closes the
            // panel stays signed in.
            if (status != SignInStatus::Canceled) signed_in_ = status == SignInStatus::Success;
            if (handler) handler(status);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::ManuallyAuthenticate, scripted)) return now(SignInStatus(scripted));
    if (offline_) return now(SignInStatus::NetworkError);
    if (!eng::World::has_current()) return now(SignInStatus::InternalError);
    load_account();

    // One panel at a time: a second request takes it over, the first hears Canceled.
    if (panel_handler_ && panel_.get()) {
        // The panel and a sign-in already on its way are left running, so their result goes to the
        // new handler. The old one is moved out first, because the next line overwrites it.
        SignInHandler previous = std::move(panel_handler_);
        panel_handler_ = std::move(handler);
        finish(begin(), [previous] {
            if (previous) previous(SignInStatus::Canceled);
        });
        return;
    }
    SignInPanel& panel = open_sign_in_panel(eng::World::current());
    panel_ = eng::Ref<SignInPanel>(&panel);
    // A stored handler is also the sign that a sign-in is open, which poll() tests to notice a
    // lost panel. An empty one is therefore replaced by one that does nothing.
    panel_handler_ = handler ? std::move(handler) : SignInHandler([](SignInStatus) {});
    panel_busy_ = false;
    // The panel belongs to the world, and its callbacks carry a bare this. The weak pointer and
    // the flag behind it make them do nothing once the client is gone.
    std::weak_ptr<bool> alive = alive_;
    panel.on_submit = [this, alive](const std::string& name, const std::string& password) {
        if (auto a = alive.lock(); a && *a) submit_sign_in(name, password);
    };
    panel.on_cancel = [this, alive] {
        if (auto a = alive.lock(); a && *a) cancel_sign_in();
    };
}

void GameServicesClient::submit_sign_in(const std::string& name, const std::string& password) {
    SignInPanel* panel = panel_.get();
    // One submission at a time: further ones are ignored until the service has answered.
    if (!panel || panel_busy_) return;
    if (name.empty() || password.empty()) {
        panel->show_message(gs::kBadAccount);
        return;
    }
    panel_busy_ = true;
    panel->set_busy(true);
    eng::Json body = {{"name", name}, {"password", password}};
    // With the anonymous account's token, so a new name keeps what it played.
    request("POST", "/v1/accounts/sign-in", {}, dump(body), [this](const TransportAnswer& a) {
        panel_busy_ = false;
        // Looked up again instead of captured, since the scene may have destroyed the panel while
        // the request was out.
        SignInPanel* p = panel_.get();
        if (p) p->set_busy(false);
        if (ok_status(a)) {
            const eng::Json j = answer_object(a);
            const std::string token = eng::read_string(j, "token", "");
            const std::string player = eng::read_string(j, "player_id", "");
            // Adopted even when the panel is gone, because the service has already signed the
            // player in. Without a token or an id, control falls through to the messages below.
            if (!token.empty() && !player.empty()) {
                adopt_account(token, player, eng::read_string(j, "name", ""), true);
                close_sign_in(SignInStatus::Success);
                return;
            }
        }
        if (!p) return;  // gone with its scene: poll() answers Canceled
        if (a.failure == Failure::None && a.status == 401) {
            p->show_message(gs::kWrongPassword);
        } else if (a.failure == Failure::None && (a.status == 400 || a.status == 413)) {
            p->show_message(gs::kBadAccount);
        } else {
            // Takes in transport failures, other error statuses and a success answer that had no
            // usable account in it. The panel stays open for another try.
            p->show_message(gs::kUnreachable);
        }
    });
}

void GameServicesClient::cancel_sign_in() { close_sign_in(SignInStatus::Canceled); }

// The common way out for success, cancelling and a lost scene. The caller's handler is not run
// here but on a later pump, so it may be called from poll() or a panel callback.
void GameServicesClient::close_sign_in(SignInStatus status) {
    if (SignInPanel* p = panel_.get(); p && eng::World::has_current())
        eng::World::current().destroy(p->game_object());
    panel_.reset();
    SignInHandler handler = std::move(panel_handler_);
    // A moved-from std::function may still hold something, so it is cleared explicitly; otherwise
    // poll() could take the sign-in for still open and answer it twice.
    panel_handler_ = nullptr;
    panel_busy_ = false;
    finish(begin(), [this, handler, status] {
        // Only Success touches the flag, so cancelling keeps an earlier sign-in.
        if (status == SignInStatus::Success) signed_in_ = true;
        if (handler) handler(status);
    });
}

eng::GameObject* GameServicesClient::sign_in_panel() const {
    SignInPanel* p = panel_.get();
    return p ? &p->game_object() : nullptr;
}

// --- saved games ---

void GameServicesClient::open_with_automatic_conflict_resolution(const std::string& filename,
                                                                 DataSource source,
                                                                 ConflictResolutionStrategy strategy,
                                                                 OpenHandler handler) {
    // The service keeps one version of each saved game, the last committed: it is always read
    // from the network and is always the most recently saved.
    record(CallKind::Open, filename);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](SavedGameRequestStatus status, SavedGameMetadata meta) {
        finish(id, [handler, status, meta = std::move(meta)] {
            if (handler) handler(status, meta);
        });
    };
    int scripted = 0;
    // The order of these checks decides the answer when several apply: a bad name while signed out
    // gives BadInputError, and offline hides both.
    if (take_script(CallKind::Open, scripted)) return answer(SavedGameRequestStatus(scripted), {});
    if (offline_) return answer(SavedGameRequestStatus::TimeoutError, {});
    if (!valid_name(filename)) return answer(SavedGameRequestStatus::BadInputError, {});
    if (!signed_in_) return answer(SavedGameRequestStatus::AuthenticationError, {});
    request("GET", "/v1/saves/" + filename, {}, {}, [answer, filename](const TransportAnswer& a) {
        SavedGameMetadata meta;
        meta.filename = filename;
        // Tested before saved_status(), which would turn it into InternalError. A first save thus
        // opens like any other, with an empty description and a time of 0.
        if (a.failure == Failure::None && a.status == 404) {
            // None yet: it opens empty and never committed.
            meta.is_open = true;
            return answer(SavedGameRequestStatus::Success, meta);
        }
        const SavedGameRequestStatus status = saved_status(a);
        if (status != SavedGameRequestStatus::Success) return answer(status, {});
        // Only the metadata is taken from the answer; read_binary_data() requests the same path
        // again for the content.
        const eng::Json j = answer_object(a);
        meta.description = eng::read_string(j, "description", "");
        meta.last_modified_ms = eng::read_int(j, "modified_ms", 0);
        meta.is_open = true;
        answer(status, meta);
    });
}

// Needs metadata that came from a successful open. A saved game that was never committed reads as
// Success with no bytes, so the caller has to tell empty from failed by the status.
void GameServicesClient::read_binary_data(const SavedGameMetadata& game, ReadHandler handler) {
    record(CallKind::Read, game.filename);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](SavedGameRequestStatus status, std::vector<std::uint8_t> data) {
        finish(id, [handler, status, data = std::move(data)] {
            if (handler) handler(status, data);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::Read, scripted)) return answer(SavedGameRequestStatus(scripted), {});
    if (offline_) return answer(SavedGameRequestStatus::TimeoutError, {});
    if (!game.is_open || !valid_name(game.filename))
        return answer(SavedGameRequestStatus::BadInputError, {});
    if (!signed_in_) return answer(SavedGameRequestStatus::AuthenticationError, {});
    request("GET", "/v1/saves/" + game.filename, {}, {}, [answer](const TransportAnswer& a) {
        if (a.failure == Failure::None && a.status == 404)
            return answer(SavedGameRequestStatus::Success, {});  // never committed: no bytes
        const SavedGameRequestStatus status = saved_status(a);
        if (status != SavedGameRequestStatus::Success) return answer(status, {});
        // The bytes of the UTF-8 text are handed over one for one, the reverse of what
        // commit_update() sends.
        const std::string text = eng::read_string(answer_object(a), "data", "");
        answer(status, std::vector<std::uint8_t>(text.begin(), text.end()));
    });
}

void GameServicesClient::commit_update(const SavedGameMetadata& game,
                                       const SavedGameMetadataUpdate& update,
                                       std::vector<std::uint8_t> data, CommitHandler handler) {
    record(CallKind::Commit, game.filename, std::int64_t(data.size()));
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](SavedGameRequestStatus status, SavedGameMetadata meta) {
        finish(id, [handler, status, meta = std::move(meta)] {
            if (handler) handler(status, meta);
        });
    };
    int scripted = 0;
    // Failures give back the caller's own metadata, still open, so the commit can be tried again
    // without a new open.
    if (take_script(CallKind::Commit, scripted)) return answer(SavedGameRequestStatus(scripted), game);
    if (offline_) return answer(SavedGameRequestStatus::TimeoutError, game);
    // The service keeps a saved game as text: bytes that are no text cannot travel.
    if (!game.is_open || !valid_name(game.filename) || !valid_utf8(data))
        return answer(SavedGameRequestStatus::BadInputError, game);
    if (!signed_in_) return answer(SavedGameRequestStatus::AuthenticationError, game);
    eng::Json body = {{"description", update.description},
                      {"data", std::string(data.begin(), data.end())}};
    // The data has passed valid_utf8(), so replacing broken bytes can only affect the description.
    std::string text = dump(body);
    // Measured after JSON escaping, which can make the body much larger than the data: a quote or
    // line break takes two bytes, and a control byte such as 0x01 takes six.
    if (text.size() > backend::kMaxBodyBytes) return answer(SavedGameRequestStatus::BadInputError, game);
    request("PUT", "/v1/saves/" + game.filename, {}, std::move(text),
            [answer, game](const TransportAnswer& a) {
                const SavedGameRequestStatus status = saved_status(a);
                if (status != SavedGameRequestStatus::Success) return answer(status, game);
                const eng::Json j = answer_object(a);
                SavedGameMetadata meta;
                meta.filename = game.filename;
                meta.description = eng::read_string(j, "description", "");
                meta.last_modified_ms = eng::read_int(j, "modified_ms", 0);
                meta.is_open = false;  // a commit closes the saved game
                answer(status, meta);
            });
}

// --- scores and achievements ---

void GameServicesClient::report_score(std::int64_t score, const std::string& board,
                                      DoneHandler handler) {
    record(CallKind::ReportScore, board, score);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](bool ok) {
        finish(id, [handler, ok] {
            if (handler) handler(ok);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::ReportScore, scripted)) return answer(false);
    // The handler gets just a bool, so being offline, a bad name, being signed out and a refusal
    // by the service all look alike to the caller.
    if (offline_ || !valid_name(board) || !signed_in_) return answer(false);
    eng::Json body = {{"score", score}};
    request("POST", "/v1/boards/" + board + "/scores", {}, dump(body),
            [this, answer, board](const TransportAnswer& a) {
                const bool ok = ok_status(a);
                // Remembered only once the service has accepted a score, so the leaderboards
                // screen does not ask for boards that were refused.
                if (ok) remember_board(board);
                answer(ok);
            });
}

void GameServicesClient::increment_achievement(const std::string& achievement, int steps,
                                               DoneHandler handler) {
    // The step count is logged and sent as given; this call sets no range for it.
    record(CallKind::IncrementAchievement, achievement, steps);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](bool ok) {
        finish(id, [handler, ok] {
            if (handler) handler(ok);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::IncrementAchievement, scripted)) return answer(false);
    if (offline_ || !valid_name(achievement) || !signed_in_) return answer(false);
    eng::Json body = {{"steps", steps}};
    request("POST", "/v1/achievements/" + achievement + "/increment", {}, dump(body),
            [answer](const TransportAnswer& a) { answer(ok_status(a)); });
}

void GameServicesClient::load_scores(const std::string& board, LeaderboardTimeSpan span,
                                     int max_rows, ScoresHandler handler) {
    record(CallKind::LoadScores, board, max_rows);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](SavedGameRequestStatus status, LeaderboardScoreData data) {
        finish(id, [handler, status, data = std::move(data)] {
            if (handler) handler(status, data);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::LoadScores, scripted))
        return answer(SavedGameRequestStatus(scripted), {});
    if (offline_) return answer(SavedGameRequestStatus::TimeoutError, {});
    // There is no sign-in check here, unlike for the saved games: scores can be loaded before
    // signing in, and the token goes along if there is one.
    if (!valid_name(board) || max_rows < 1) return answer(SavedGameRequestStatus::BadInputError, {});
    // Any span other than Weekly asks for all time. Weekly with 25 rows gives
    // "span=weekly&max=25".
    std::string query = span == LeaderboardTimeSpan::Weekly ? "span=weekly" : "span=all_time";
    query += "&max=" + std::to_string(max_rows);
    request("GET", "/v1/boards/" + board + "/scores", std::move(query), {},
            [answer](const TransportAnswer& a) {
                const SavedGameRequestStatus status = saved_status(a);
                if (status != SavedGameRequestStatus::Success) return answer(status, {});
                const eng::Json j = answer_object(a);
                LeaderboardScoreData data;
                // A body without a list of entries still answers Success, with no rows. Entries
                // that are no objects are skipped, not counted as errors.
                if (auto it = j.find("entries"); it != j.end() && it->is_array()) {
                    for (const auto& e : *it)
                        if (e.is_object()) data.scores.push_back(score_row(e));
                }
                if (auto it = j.find("player"); it != j.end() && it->is_object())
                    data.player = score_row(*it);
                data.reset_ms = eng::read_int(j, "reset_ms", 0);
                answer(status, std::move(data));
            });
}

void GameServicesClient::set_display_name(const std::string& name, DoneHandler handler) {
    record(CallKind::SetDisplayName, name);
    const std::uint64_t id = begin();
    auto answer = [this, id, handler](bool ok) {
        finish(id, [handler, ok] {
            if (handler) handler(ok);
        });
    };
    int scripted = 0;
    if (take_script(CallKind::SetDisplayName, scripted)) return answer(false);
    // The name is not held to valid_name(), because it travels in the body and not in the path; it
    // may hold spaces and other scripts.
    if (offline_ || !signed_in_ || name.empty()) return answer(false);
    eng::Json body = {{"name", name}};
    request("PUT", "/v1/accounts/me", {}, dump(body), [this, answer](const TransportAnswer& a) {
        if (!ok_status(a)) return answer(false);
        const eng::Json j = answer_object(a);
        const std::string player = eng::read_string(j, "player_id", "");
        // The account may have changed meanwhile (a sign-in as someone else): only its own
        // answer renames it.
        if (player == account_.player_id) {
            // Keeps the present name when the answer has none, so a bare success does not blank
            // it.
            account_.name = eng::read_string(j, "name", account_.name);
            store_account();
        }
        answer(true);
    });
}

// --- the platform's screens ---

namespace {
// The game's own achievements or boards as its services project names them in the settings
// ("game_services.ids"), in their order: the screens list every one, not only those the account
// has reached.
std::vector<std::string> project_ids(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& [name, id] : eng::Settings::instance().get_strings("game_services.ids")) {
        // rfind with position 0 tests only the start: for "leaderboard_", the name
        // "leaderboard_best" matches and "old_leaderboard_x" does not. A name with an empty id is
        // passed over, as there is nothing to ask the service for.
        if (name.rfind(prefix, 0) != 0 || id.empty()) continue;
        // Two names may point to the same id, which is then listed once, at its first place.
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    return out;
}
}  // namespace

// Opens one of the platform's screens (once: a second call while it is up does nothing). Returns
// what its answer needs, or none when the screen is already up, or its answer is already a
// message (offline, scripted, signed out).
std::optional<GameServicesClient::OpenedScreen> GameServicesClient::open_screen(
    CallKind kind, eng::Ref<eng::GameObject>& shown, ServiceListScreen& (*open)(eng::World&)) {
    record(kind);
    // Left before begin(), so a call that opens nothing leaves no entry waiting. The reference is
    // empty again once the screen is destroyed, and the next call can open a new one.
    if (!eng::World::has_current() || shown.get()) return std::nullopt;
    ServiceListScreen& screen = open(eng::World::current());
    shown = eng::Ref<eng::GameObject>(&screen.game_object());
    eng::Ref<ServiceListScreen> ref(&screen);
    const std::uint64_t id = begin();
    std::function<void(std::string_view)> message = [this, id, ref](std::string_view entry) {
        // The entry is a view kept until a later pump, so it must refer to text that lives at
        // least that long. The screen may be closed by then, hence the test of the reference.
        finish(id, [ref, entry] {
            if (ServiceListScreen* s = ref.get()) s->show_message(entry);
        });
    };
    int scripted = 0;
    // The script is asked first, so a scripted result is used up even while offline.
    if (take_script(kind, scripted) || offline_) {
        message(gs::kUnreachable);
        return std::nullopt;
    }
    if (!signed_in_) {
        message(gs::kNotSignedIn);
        return std::nullopt;
    }
    // The pending entry is still unanswered here: the caller has to complete it, either with this
    // message or by calling finish() with the rows.
    return OpenedScreen{id, ref, std::move(message)};
}

void GameServicesClient::show_achievements_ui() {
    auto opened = open_screen(CallKind::ShowAchievements, achievements_screen_,
                              open_achievements_screen);
    if (!opened) return;
    auto [id, ref, message] = *opened;
    request("GET", "/v1/achievements", {}, {}, [this, id, ref, message](const TransportAnswer& a) {
        if (!ok_status(a)) return message(a.status == 401 ? gs::kNotSignedIn : gs::kUnreachable);
        std::vector<ServiceListScreen::AchievementRow> rows;
        // The project's achievements come first with 0 steps, so those the player has not begun
        // are shown too.
        for (const std::string& id : project_ids("achievement_")) rows.push_back({id, 0});
        const eng::Json j = answer_object(a);
        if (auto it = j.find("achievements"); it != j.end() && it->is_array()) {
            for (const auto& e : *it) {
                if (!e.is_object()) continue;
                const std::string id = eng::read_string(e, "id", "");
                const std::int64_t steps = eng::read_int(e, "steps", 0);
                auto row = std::find_if(rows.begin(), rows.end(),
                                        [&](const auto& r) { return r.id == id; });
                // Merges by id. If the project lists a and b, and the service answers b with 3
                // steps and c with 1, the rows are a 0, b 3, c 1.
                if (row != rows.end()) {
                    row->steps = steps;
                } else {
                    rows.push_back({id, steps});
                }
            }
        }
        // This is the pending entry's id from the capture; the strings of the same name above live
        // only inside their loops.
        finish(id, [ref, rows = std::move(rows)] {
            if (ServiceListScreen* s = ref.get()) s->show_achievements(rows);
        });
    });
}

void GameServicesClient::show_leaderboard_ui() {
    auto opened = open_screen(CallKind::ShowLeaderboards, leaderboards_screen_,
                              open_leaderboards_screen);
    if (!opened) return;
    auto [id, ref, message] = *opened;

    // Every board of the game, and any other the account posted to, all time, each with its top
    // rows; shown together.
    std::vector<std::string> boards = project_ids("leaderboard_");
    for (const std::string& b : account_.boards)
        if (std::find(boards.begin(), boards.end(), b) == boards.end()) boards.push_back(b);
    // Shared by all the board requests of one screen. Each answer fills the slot of its own index,
    // so the order on screen does not depend on the order of arrival.
    struct Gather {
        std::vector<ServiceListScreen::Board> boards;
        std::size_t waiting = 0;
        bool any_answer = false;
    };
    auto gather = std::make_shared<Gather>();
    gather->boards.resize(boards.size());
    // Set to the full count before the first request goes out, so an answer that comes at once
    // cannot bring it to zero early.
    gather->waiting = boards.size();
    auto done = [this, id, ref, gather, message] {
        // The message appears only when every board failed. With one failure among three, the
        // other two are shown.
        if (!gather->any_answer && !gather->boards.empty()) return message(gs::kUnreachable);
        std::vector<ServiceListScreen::Board> shown;
        // The board's name is filled in only by a good answer, so an empty one marks a failed
        // request. A board that answered without scores is kept.
        for (auto& b : gather->boards)
            if (!b.board.empty()) shown.push_back(std::move(b));
        finish(id, [ref, shown = std::move(shown)] {
            if (ServiceListScreen* s = ref.get()) s->show_boards(shown);
        });
    };
    // With no boards there is no answer to wait for, and the screen gets an empty list instead of
    // staying unanswered.
    if (gather->waiting == 0) return done();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const std::string board = boards[i];
        request("GET", "/v1/boards/" + board + "/scores",
                "span=all_time&max=" + std::to_string(kScreenRows), {},
                [gather, i, board, done](const TransportAnswer& a) {
                    if (ok_status(a)) {
                        gather->any_answer = true;
                        ServiceListScreen::Board& b = gather->boards[i];
                        b.board = board;
                        const eng::Json j = answer_object(a);
                        if (auto it = j.find("entries"); it != j.end() && it->is_array()) {
                            for (const auto& e : *it)
                                if (e.is_object()) b.rows.push_back(score_row(e));
                        }
                    }
                    // Counted down for failures as well; otherwise a single failed board would
                    // keep the whole screen waiting.
                    if (--gather->waiting == 0) done();
                });
    }
}

// --- installation ---

std::unique_ptr<ServiceTransport> GameServicesClient::default_transport() {
    // An address in the settings selects HTTP. Without one the service runs in this process on a
    // database in the data folder, or on ":memory:" when there is no folder, and then nothing
    // outlasts the transport.
    const std::string url = eng::Settings::instance().get_string(kAddressSetting);
    if (!url.empty()) return make_http_transport(url);
    const auto db = database_file();
    return make_in_process_transport(db.empty() ? std::filesystem::path(":memory:") : db);
}

GameServicesClient& GameServicesClient::install() { return install(default_transport()); }

// Replaces the installed client and returns the new one. The reference holds until the next
// install or reset, so it is not for keeping.
GameServicesClient& GameServicesClient::install(std::unique_ptr<ServiceTransport> transport) {
    installed_client().reset();  // the old client's worker and files go first
    auto client = std::make_unique<GameServicesClient>(std::move(transport));
    // Taken before the pointer is moved; moving the pointer does not move the client, so the
    // reference stays good.
    GameServicesClient& ref = *client;
    installed_client() = std::move(client);
    return ref;
}

// Creates the default client on first use, and again after a reset. Callers should ask each time
// instead of holding the reference, which ends with the client.
GameServices& game_services() {
    auto& client = installed_client();
    if (!client) client = std::make_unique<GameServicesClient>(GameServicesClient::default_transport());
    return *client;
}

void install_game_services(std::unique_ptr<GameServices> client) {
    // A null client leaves none installed, and the next game_services() makes the default one. The
    // old client is destroyed only after the new pointer is in place.
    installed_client() = std::move(client);
}

}  // namespace platform
