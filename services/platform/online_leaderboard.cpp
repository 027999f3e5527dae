/*
 * Turns reads and uploads of a public board into queued requests that go, once due, to an HTTP
 * server, a given Core or an in-process transport. send() builds and queues a request; poll(),
 * registered with the ServiceQueue, hands it on and later runs its handler, so nobody is answered
 * inside the call that asked. Each route fills the same Pending record, and a request that gets no
 * answer ends as a response with status 0, which the handlers treat like a refusal. Reads and
 * uploads both carry the install id, which is made on first need and then kept.
 */
#include "services/platform/online_leaderboard.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/static_reset.h"
#include "services/backend/public_leaderboard.h"
#include "services/backend/service.h"
#include "services/platform/atomic_file.h"
#include "services/platform/http_client.h"
#include "engine/core/game_object.h"
#include "services/platform/game_services_client.h"
#include "services/platform/service_queue.h"
#include "services/platform/service_transport.h"

namespace platform {

namespace {

constexpr std::string_view kAddressSetting = "services.leaderboard_url";
// Without an address of its own the boards are the game-services server's, when one is named.
constexpr std::string_view kServerSetting = "services.game_services_url";
constexpr std::string_view kInstallIdFile = "install_id";
constexpr std::size_t kInstallIdBytes = 16;  // 32 hexadecimal digits

using backend::kDefaultPublicKeys;
// Indexed by the PublicBoard value, so the order must follow the enum: Bombs is 2 and picks
// "leaderboards.public_key_bombs".
constexpr std::array<std::string_view, kPublicBoardCount> kKeySettings = {
    "leaderboards.public_key_level",     "leaderboards.public_key_missiles",
    "leaderboards.public_key_bombs",     "leaderboards.public_key_aircrafts",
    "leaderboards.public_key_nukes",
};
// The default keys are indexed with the same board number, so a list of another length stops the
// build instead of being read out of step.
static_assert(kDefaultPublicKeys.size() == kPublicBoardCount);

// Takes lowercase digits only, the form make_install_id() writes. A line that ends in a carriage
// return has 33 characters and is refused, after which install_id() makes a new id.
bool is_install_id(std::string_view text) {
    return text.size() == 2 * kInstallIdBytes &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Each random byte gives two digits, high half first: 0xA7 becomes "a7".
std::string make_install_id() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < kInstallIdBytes; ++i) {
        const unsigned byte = rd() & 0xFFu;
        id.push_back(kHex[byte >> 4]);
        id.push_back(kHex[byte & 0xF]);
    }
    return id;
}

std::string base_address() {
    const eng::Settings& settings = eng::Settings::instance();
    std::string url = settings.get_string(kAddressSetting);
    if (url.empty()) url = settings.get_string(kServerSetting);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Status 0 lies outside 200 to 299, so the handlers report failure without a separate error path.
backend::Response no_answer(std::string why) {
    return {0, eng::Json{{"error", std::move(why)}}.dump()};
}

}  // namespace

std::string_view public_key_setting(PublicBoard board) { return kKeySettings[std::size_t(board)]; }

std::string public_key(PublicBoard board) {
    return eng::Settings::instance().get_string(kKeySettings[std::size_t(board)],
                                                kDefaultPublicKeys[std::size_t(board)]);
}

std::vector<std::string> public_keys() {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < kPublicBoardCount; ++i) keys.push_back(public_key(PublicBoard(i)));
    return keys;
}

// Returns false, with out untouched, when the body is not an object holding an "entries" array.
// Malformed rows are skipped one by one, so a true result may still come with an empty list.
bool parse_leaderboard_entries(std::string_view body, std::vector<LeaderboardEntry>& out) {
    eng::Json doc;
    if (!eng::parse_json(body, doc) || !doc.is_object()) return false;
    auto it = doc.find("entries");
    if (it == doc.end() || !it->is_array()) return false;
    out.clear();
    for (const eng::Json& e : *it) {
        // Counts accepted rows, so skipped ones do not use up the limit.
        if (out.size() >= backend::PublicLeaderboard::kMaxEntries) break;
        auto name = e.is_object() ? e.find("name") : e.end();
        if (!e.is_object() || name == e.end() || !name->is_string()) continue;
        std::int64_t score = 0, rank = 0;
        auto s = e.find("score"), r = e.find("rank");
        if (s == e.end() || !eng::json_to_int(*s, score)) continue;
        // The rank is narrowed to int below, so the range is checked first: 2147483648 is skipped
        // rather than wrapped. The score stays 64-bit and needs no such check.
        if (r == e.end() || !eng::json_to_int(*r, rank) || rank < 1 || rank > INT32_MAX) continue;
        out.push_back({name->get<std::string>(), score, int(rank)});
    }
    return true;
}

// One request from send() until its handler runs. It is held by unique_ptr so that its address
// stays fixed while pending_ grows, because the answer callbacks keep a raw pointer to it.
struct LocalOnlineLeaderboard::Pending {
    std::uint64_t due_pump = 0;
    backend::Request request;
    std::function<void(const backend::Response&)> done;
    bool sent = false;      // handed to the HTTP client
    bool answered = false;
    backend::Response response;
    HttpClient::RequestId http_id = 0;
};

LocalOnlineLeaderboard::LocalOnlineLeaderboard() : LocalOnlineLeaderboard(Core{}) {}

LocalOnlineLeaderboard::LocalOnlineLeaderboard(Core core) : core_(std::move(core)) {
    poller_ = ServiceQueue::instance().add_poller([this] { poll(); });
}

// The poller goes first, as it captures this. HTTP requests still under way are then cancelled,
// since their callbacks point into pending_; http_id is 0 for those already answered. Handlers
// still waiting are dropped without a call.
LocalOnlineLeaderboard::~LocalOnlineLeaderboard() {
    ServiceQueue::instance().remove_poller(poller_);
    for (auto& p : pending_)
        if (p->http_id) HttpClient::shared().cancel(p->http_id);
}

// Reached only from the last route in poll(), so a client that uses HTTP or a Core never creates
// the transport. An empty database path is replaced by ":memory:".
ServiceTransport& LocalOnlineLeaderboard::transport() {
    if (!transport_) {
        const auto file = GameServicesClient::database_file();
        transport_ = make_in_process_transport(file.empty() ? std::filesystem::path(":memory:") : file);
    }
    return *transport_;
}

std::filesystem::path LocalOnlineLeaderboard::install_id_file() {
    const auto& dir = eng::paths::data_dir();
    if (dir.empty()) return {};
    return dir / kInstallIdFile;
}

// The file is consulted until an id is held in memory, then no more. If the new id cannot be
// written, it still serves this client for its lifetime.
const std::string& LocalOnlineLeaderboard::install_id() {
    if (!install_id_.empty()) return install_id_;
    const auto file = install_id_file();
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::string text;
        if (in && std::getline(in, text) && is_install_id(text)) install_id_ = text;
    }
    if (install_id_.empty()) {
        install_id_ = make_install_id();
        if (!file.empty() && !write_file_atomically(file, install_id_))
            eng::log::warning("Install id not kept in " + file.string());
    }
    return install_id_;
}

void LocalOnlineLeaderboard::get_entries(const std::string& public_key, EntriesHandler handler) {
    send({"GET", public_key, {}, 0}, [handler = std::move(handler)](const backend::Response& r) {
        std::vector<LeaderboardEntry> entries;
        // Parsing is tried only on a 2xx status, so an error body is never taken for a board. A
        // 2xx answer with an unreadable body counts as failure too.
        const bool ok = r.status >= 200 && r.status <= 299 && parse_leaderboard_entries(r.body, entries);
        if (!ok) {
            entries.clear();
            eng::log::warning("Leaderboard not loaded (status " + std::to_string(r.status) + ")");
        }
        if (handler) handler(ok, entries);
    });
}

void LocalOnlineLeaderboard::upload_entry(const std::string& public_key, const std::string& name,
                                          std::int64_t score, UploadHandler handler) {
    send({"POST", public_key, name, score}, [handler = std::move(handler)](const backend::Response& r) {
        const bool ok = r.status >= 200 && r.status <= 299;
        if (handler) handler(ok);
    });
}

void LocalOnlineLeaderboard::send(Call call, std::function<void(const backend::Response&)> done) {
    auto p = std::make_unique<Pending>();
    // The added 1 keeps a request out of the current pump. With 10 pumps done and a latency of 3,
    // it comes due at pump 14.
    p->due_pump = ServiceQueue::instance().pumps() + 1 + std::uint64_t(latency_frames_);
    p->request.method = call.method;
    // A key is hexadecimal digits; anything else is sent percent-encoded and refused by the service.
    p->request.path = std::string(backend::PublicLeaderboard::kPathPrefix);
    for (unsigned char c : call.public_key) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            p->request.path.push_back(char(c));
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Both halves of the byte are written as digits, so '/' (0x2F) becomes "%2F" and
            // cannot add a segment to the path. The loop variable is unsigned, which keeps the
            // shift right for bytes above 0x7F.
            p->request.path += {'%', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    // The board around this install: the rows above and below its entry, or the top without one.
    if (call.method == "GET") p->request.query = "around=" + install_id();
    // The replace handler swaps invalid UTF-8 in a name for the replacement character; the default
    // handler would throw from dump().
    if (call.method == "POST")
        p->request.body = eng::Json{{"name", call.name}, {"score", call.score},
                                    {"install", install_id()}}
                              .dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    p->done = std::move(done);
    // Moved only now, because the path, query and body above are built from its fields.
    calls_.push_back(std::move(call));
    pending_.push_back(std::move(p));
}

// Runs in two steps: due requests are sent and answered ones moved out, then the handlers run.
// Offline and Core answers are ready in the same pass, while HTTP and transport answers set the
// flag from their callbacks and are collected by whichever pass sees it.
void LocalOnlineLeaderboard::poll() {
    if (pending_.empty()) return;
    const std::uint64_t now = ServiceQueue::instance().pumps();
    const std::string address = base_address();
    // Handlers may ask again: those requests wait for the next pump.
    std::vector<std::unique_ptr<Pending>> done;
    const std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Pending& p = *pending_[i];
        if (!p.answered && !p.sent && now >= p.due_pump) {
            // Checked only when a request comes due, so one already sent still gets its real
            // answer after the client is set offline. It comes before the other routes and
            // overrides them all.
            if (offline_) {
                p.response = no_answer("offline");
                p.answered = true;
            } else if (!address.empty()) {
                HttpClient::Request req;
                req.method = p.request.method;
                req.url = address + p.request.path;
                if (!p.request.query.empty()) req.url += "?" + p.request.query;
                req.body = p.request.body;
                if (!req.body.empty()) req.headers.emplace_back("Content-Type", "application/json");
                Pending* raw = &p;
                // Marks the request as handed over, so later passes do not send it again while the
                // answer is outstanding.
                p.sent = true;
                p.http_id = HttpClient::shared().send(std::move(req), [raw](const HttpResponse& r) {
                    // Cleared so the destructor does not cancel a request that has finished.
                    raw->http_id = 0;
                    raw->answered = true;
                    // A zero status means no HTTP answer came, so the error text takes the place
                    // of the body.
                    raw->response = r.status ? backend::Response{r.status, r.body}
                                             : no_answer(r.error);
                });
            } else if (core_) {
                p.response = core_(p.request);
                p.answered = true;
            } else {
                Pending* raw = &p;
                p.sent = true;
                transport().send(p.request, [raw](const TransportAnswer& a) {
                    raw->answered = true;
                    raw->response = a.failure == TransportAnswer::Failure::None
                                        ? backend::Response{a.status, a.body}
                                        : no_answer(a.failure == TransportAnswer::Failure::Timeout
                                                        ? "no answer in time"
                                                        : "the service could not be reached");
                });
            }
        }
        if (p.answered) done.push_back(std::move(pending_[i]));
    }
    if (done.empty()) return;
    // The moved-out slots are null and must go before the handlers run: the next pass dereferences
    // each slot, and a handler may append to pending_ through send().
    std::erase_if(pending_, [](const std::unique_ptr<Pending>& p) { return !p; });
    // The local vector owns these requests, so each stays alive while its handler runs. Handlers
    // are called in the order the requests were made.
    for (auto& p : done) p->done(p->response);
}

namespace {
std::unique_ptr<OnlineLeaderboard>& installed_client() {
    static std::unique_ptr<OnlineLeaderboard> client;
    return client;
}
// A launch starts on the default client, made on first use.
const eng::StaticReset client_reset{[] { installed_client().reset(); }};
}  // namespace

OnlineLeaderboard& online_leaderboard() {
    auto& client = installed_client();
    if (!client) client = std::make_unique<LocalOnlineLeaderboard>();
    return *client;
}

// The previous client is destroyed here, so references from online_leaderboard() must not be kept
// across this call. Passing null makes the next online_leaderboard() call build the default
// client.
void install_online_leaderboard(std::unique_ptr<OnlineLeaderboard> client) {
    installed_client() = std::move(client);
}

// The reference stays valid after the move because only the pointer changes hands, not the object.
// It lasts until another client is installed or the reset runs.
LocalOnlineLeaderboard& LocalOnlineLeaderboard::install() {
    auto client = std::make_unique<LocalOnlineLeaderboard>();
    LocalOnlineLeaderboard& ref = *client;
    installed_client() = std::move(client);
    return ref;
}

}  // namespace platform
