/*
 * Fetches a configuration document and falls back to the last good one, or to empty values, when
 * that fails. fetch() queues a request whose outcome is settled at once (a refusal or a script),
 * awaited from HTTP or the game-services core, or left to a file read. poll(), run by the
 * ServiceQueue, passes requests that are due to finish(), which updates current_ and cache_ and
 * then tells the subscribers through deliver(); no subscriber runs inside fetch(). Answer
 * callbacks hold raw pointers to queued requests, so a request has to stay in requests_ until it
 * is decided.
 */
#include "services/platform/local_remote_config.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "services/platform/atomic_file.h"
#include "services/platform/game_services_client.h"
#include "services/platform/http_client.h"
#include "services/platform/service_queue.h"
#include "services/platform/services_core.h"

namespace platform {

namespace {

constexpr std::string_view kAddressSetting = "services.remote_config_url";
constexpr std::string_view kEnvironmentSetting = "services.environment";
constexpr std::string_view kDefaultEnvironment = "production";
constexpr std::string_view kCacheFileName = "remote_config_cache.json";
// A configuration document is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxDocumentBytes = 1 << 20;
constexpr int kTimeoutMs = 10000;

// Subscriptions are unique across clients, so a handle kept from a replaced client never
// unsubscribes someone else's handler from its successor.
RemoteConfig::Subscription g_next_subscription = 1;

// An environment as the core names them: 1 to 64 of [A-Za-z0-9_.-].
bool is_environment(std::string_view name) {
    // The name becomes one segment of the request path in ask_core(), so a slash, a space or a
    // question mark is refused here, as is an empty name.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

// The match is case-sensitive. A non-empty address without either prefix is left for finish() to
// open as a file path.
bool is_http(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

bool read_file(const std::filesystem::path& path, std::string& out, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot read " + path.string();
        return false;
    }
    // The size is checked before anything is loaded. The limit is inclusive: 1048576 bytes pass,
    // 1048577 are refused.
    if (size > kMaxDocumentBytes) {
        why = path.string() + " is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Returns null with the reason in why, or the document with why left untouched. A valid JSON array
// or number is refused too, since callers expect an object at the top.
std::shared_ptr<const eng::Json> parse_document(std::string_view text, std::string& why) {
    eng::Json doc;
    std::string refused;
    if (!eng::parse_json(text, doc, {.max_bytes = kMaxDocumentBytes}, &refused)) {
        why = "the answer is not usable JSON (" + refused + ")";
        return nullptr;
    }
    if (!doc.is_object()) {
        why = "the answer is not a JSON object";
        return nullptr;
    }
    return std::make_shared<const eng::Json>(std::move(doc));
}

}  // namespace

// One fetch from the call to its delivery. Once decided, a set doc means success and a null doc
// means failure, with error saying why. It lives on the heap, so its address holds while requests_
// grows or is compacted.
struct LocalRemoteConfig::Request {
    std::uint64_t due_pump = 0;  // completes no sooner than this pump
    bool decided = false;        // the outcome is known (failure or document)
    std::string error;
    std::shared_ptr<const eng::Json> doc;
    std::string address;         // a file to read when the request comes due
    std::uint64_t transfer = 0;  // the HTTP read under way (decided when it answers)
    bool core_asked = false;     // the game-services core's answer is awaited (decided then)
};

LocalRemoteConfig::LocalRemoteConfig() {
    poller_ = ServiceQueue::instance().add_poller([this] { poll(); });
}

LocalRemoteConfig::~LocalRemoteConfig() {
    // The poller captures this, so it has to go before any member does.
    ServiceQueue::instance().remove_poller(poller_);
    // The core's callbacks point into requests_, so the transport goes while the requests still
    // exist. The shared HTTP client outlives this object, so its undecided reads are cancelled one
    // by one below.
    core_.reset();  // no answer after this
    for (auto& req : requests_)
        if (req->transfer && !req->decided) HttpClient::shared().cancel(req->transfer);
}

RemoteConfig::Subscription LocalRemoteConfig::subscribe_fetch_completed(Handler handler) {
    // 0 stands for no subscription: ids start at 1, so passing 0 to unsubscribe() matches nothing.
    if (!handler) return 0;
    Subscription id = g_next_subscription++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void LocalRemoteConfig::unsubscribe(Subscription subscription) {
    std::erase_if(handlers_, [subscription](const auto& h) { return h.first == subscription; });
}

void LocalRemoteConfig::script_failure(std::string why) {
    // fetch() does not reset outcome_, so a script applies to every following fetch, not just the
    // next one.
    outcome_ = Outcome::Fail;
    scripted_error_ = std::move(why);
}

void LocalRemoteConfig::script_document(eng::Json document) {
    outcome_ = Outcome::Serve;
    scripted_doc_ = std::make_shared<const eng::Json>(std::move(document));
}

void LocalRemoteConfig::fetch(const eng::Json& user_attributes, const eng::Json& app_attributes) {
    const std::uint64_t now = ServiceQueue::instance().pumps();
    // Recorded before any check, so refused fetches are listed too.
    fetch_calls_.push_back({user_attributes, app_attributes, now});

    auto req = std::make_unique<Request>();
    // At least one pump lies between the call and its answer, even for an outcome known at once.
    // Asked at pump 7 with a latency of 2, the request comes due at pump 10.
    req->due_pump = now + 1 + std::uint64_t(latency_frames_);

    // The server is asked only through a signed-in core that is online.
    const ServicesCore& core = services_core();
    // The first condition that holds gives the error, and the scripts come after the sign-in and
    // online checks: a scripted document is not served while offline.
    if (!core.is_initialized()) {
        req->decided = true;
        req->error = "services core not initialised";
    } else if (!core.is_signed_in()) {
        req->decided = true;
        req->error = "not signed in";
    } else if (!core.is_online()) {
        req->decided = true;
        req->error = "offline";
    } else if (outcome_ == Outcome::Fail) {
        req->decided = true;
        req->error = scripted_error_;
    } else if (outcome_ == Outcome::Serve) {
        req->decided = true;
        if (scripted_doc_ && scripted_doc_->is_object()) {
            req->doc = scripted_doc_;
        } else {
            req->error = "the answer is not a JSON object";
        }
    } else {
        req->address = eng::Settings::instance().get_string(kAddressSetting);
        if (req->address.empty()) {
            ask_core(*req);
        } else if (is_http(req->address)) {
            start_read(*req);
        }
    }
    requests_.push_back(std::move(req));
}

void LocalRemoteConfig::start_read(Request& req) {
    HttpClient::Request r;
    r.url = req.address;
    r.follow_redirects = true;
    r.max_response_bytes = kMaxDocumentBytes;
    r.timeout_ms = kTimeoutMs;
    // The request stays in requests_ until it is decided, and a client that goes cancels it.
    Request* target = &req;
    // The handler only records the outcome. Subscribers hear of it from poll(), so a quick answer
    // still waits for due_pump.
    req.transfer = HttpClient::shared().send(std::move(r), [target](const HttpResponse& response) {
        target->decided = true;
        if (!response.ok) {
            // curl calls any complete answer a success; a 503 page is no configuration.
            target->error = response.error;
        } else {
            target->doc = parse_document(response.body, target->error);
        }
    });
}

void LocalRemoteConfig::ask_core(Request& req) {
    // Read again on each fetch, whereas the transport in core_ is made on first use and then kept.
    const std::string environment =
        eng::Settings::instance().get_string(kEnvironmentSetting, kDefaultEnvironment);
    if (!is_environment(environment)) {
        // Deciding here without sending leaves core_asked false; the request still goes through
        // poll() and ends in fallback().
        req.decided = true;
        req.error = "the environment \"" + environment + "\" is not a name";
        return;
    }
    // The game-services core itself: in-process, or the server the settings name.
    if (!core_) core_ = GameServicesClient::default_transport();
    backend::Request r;
    r.method = "GET";
    r.path = "/v1/config/" + environment;
    req.core_asked = true;
    Request* target = &req;
    core_->send(std::move(r), [target](const TransportAnswer& a) {
        target->decided = true;
        // A transport failure carries no usable status, so it is told apart before the status is
        // looked at.
        if (a.failure != TransportAnswer::Failure::None) {
            target->error = a.failure == TransportAnswer::Failure::Timeout
                                ? "the game services did not answer in time"
                                : "the game services are out of reach";
        } else if (a.status < 200 || a.status > 299) {
            target->error = "HTTP " + std::to_string(a.status);
        } else {
            target->doc = parse_document(a.body, target->error);
        }
    });
}

void LocalRemoteConfig::poll() {
    if (requests_.empty()) return;
    const std::uint64_t now = ServiceQueue::instance().pumps();
    // Handlers may fetch again: the new requests wait for the next pump.
    const std::size_t count = requests_.size();
    std::vector<std::unique_ptr<Request>> done;
    for (std::size_t i = 0; i < count; ++i) {
        Request& req = *requests_[i];
        if (now < req.due_pump) continue;
        // A file request has neither a transfer nor core_asked, so it passes undecided and
        // finish() reads the file. An unanswered read stays queued without holding up later
        // requests, which may therefore finish first.
        if ((req.transfer || req.core_asked) && !req.decided) continue;
        done.push_back(std::move(requests_[i]));
    }
    if (done.empty()) return;
    // The moved-out slots are null and are removed before any handler runs. A handler that fetches
    // appends to requests_ while the loop below walks the separate done list.
    std::erase_if(requests_, [](const std::unique_ptr<Request>& r) { return !r; });
    for (auto& req : done) finish(*req);
}

void LocalRemoteConfig::finish(Request& req) {
    // Only file addresses get here undecided. The file is read now, not at the fetch() call, so
    // its content at delivery time counts.
    if (!req.decided) {
        std::string path_text = req.address;
        if (path_text.starts_with("file://")) path_text.erase(0, 7);
        std::filesystem::path path(path_text);
        if (path.is_relative()) path = eng::paths::assets_dir() / path;
        std::string text;
        if (read_file(path, text, req.error)) req.doc = parse_document(text, req.error);
        req.decided = true;
    }

    FetchResult result;
    if (req.doc) {
        // current_ and the cache are updated before deliver(), so they already match the result
        // when a handler runs.
        current_ = ConfigValues(req.doc);
        cache_ = current_;
        store_cache(req.doc);
        result.origin = ConfigOrigin::Remote;
        result.config = current_;
        eng::log::info("Remote configuration fetched");
    } else {
        result = fallback(req.error);
    }
    deliver(result);
}

FetchResult LocalRemoteConfig::fallback(std::string why) {
    // The cache file is tried at most once per client, and only while nothing is cached in memory.
    // A missing or unusable file is not reported through ignored; the result keeps the reason the
    // fetch itself failed.
    if (cache_.empty() && !cache_file_tried_) {
        cache_file_tried_ = true;
        const auto file = cache_file();
        std::string text, ignored;
        if (!file.empty() && read_file(file, text, ignored)) {
            if (auto doc = parse_document(text, ignored)) cache_ = ConfigValues(std::move(doc));
        }
    }
    FetchResult result;
    result.error = std::move(why);
    if (!cache_.empty()) {
        result.origin = ConfigOrigin::Cached;
        current_ = cache_;
    } else {
        result.origin = ConfigOrigin::Default;
        // Values from an earlier state are cleared, so current_ agrees with the Default origin
        // reported.
        current_ = ConfigValues();
    }
    result.config = current_;
    eng::log::warning("Remote configuration not fetched (" + result.error + "), using " +
                      std::string(origin_name(result.origin)) + " values");
    return result;
}

void LocalRemoteConfig::deliver(const FetchResult& result) {
    // Handlers may subscribe or unsubscribe while hearing it: walk a copy of the ids and skip
    // any that left meanwhile.
    std::vector<Subscription> ids;
    // A handler subscribed during this delivery is not among the ids and first hears the next
    // result.
    ids.reserve(handlers_.size());
    for (const auto& h : handlers_) ids.push_back(h.first);
    for (Subscription id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const auto& h) { return h.first == id; });
        if (it == handlers_.end()) continue;
        // Called through a copy: the handler may unsubscribe itself or add others, which would
        // destroy or move the stored function while it runs.
        Handler handler = it->second;
        handler(result);
    }
}

void LocalRemoteConfig::store_cache(const std::shared_ptr<const eng::Json>& doc) {
    const auto file = cache_file();
    if (file.empty()) return;
    // A failed write is only logged; the fetch still counts as Remote and cache_ keeps the
    // document in memory.
    if (!write_file_atomically(file, doc->dump()))
        eng::log::warning("Remote configuration cache not written");
}

// Empty without a data folder; store_cache() then writes nothing and fallback() skips the file.
std::filesystem::path LocalRemoteConfig::cache_file() {
    const auto& dir = eng::paths::data_dir();
    if (dir.empty()) return {};
    return dir / kCacheFileName;
}

}  // namespace platform
