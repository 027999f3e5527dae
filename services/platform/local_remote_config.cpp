#include "services/platform/local_remote_config.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "services/platform/service_queue.h"
#include "services/platform/services_core.h"

namespace platform {

namespace {

constexpr std::string_view kAddressSetting = "services.remote_config_url";
constexpr std::string_view kCacheFileName = "remote_config_cache.json";
// A configuration document is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxDocumentBytes = 1 << 20;
constexpr long kTimeoutMs = 10000;
constexpr long kConnectTimeoutMs = 5000;

// Subscriptions are unique across clients, so a handle kept from a replaced client never
// unsubscribes someone else's handler from its successor.
RemoteConfig::Subscription g_next_subscription = 1;

bool is_http(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

void curl_setup_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (body->size() + n > kMaxDocumentBytes) return 0;  // makes curl fail the transfer
    body->append(data, n);
    return n;
}

bool read_file(const std::filesystem::path& path, std::string& out, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot read " + path.string();
        return false;
    }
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

struct LocalRemoteConfig::Transfer {
    CURL* easy = nullptr;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    bool finished = false;
    CURLcode code = CURLE_OK;
};

struct LocalRemoteConfig::Request {
    std::uint64_t due_pump = 0;  // completes no sooner than this pump
    bool decided = false;        // the outcome is known (failure or document)
    std::string error;
    std::shared_ptr<const eng::Json> doc;
    std::string address;         // a file to read when the request comes due
    std::unique_ptr<Transfer> transfer;
};

LocalRemoteConfig::LocalRemoteConfig() {
    poller_ = ServiceQueue::instance().add_poller([this] { poll(); });
}

LocalRemoteConfig::~LocalRemoteConfig() {
    ServiceQueue::instance().remove_poller(poller_);
    for (auto& req : requests_) {
        if (req->transfer && req->transfer->easy) {
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), req->transfer->easy);
            curl_easy_cleanup(req->transfer->easy);
        }
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RemoteConfig::Subscription LocalRemoteConfig::subscribe_fetch_completed(Handler handler) {
    if (!handler) return 0;
    Subscription id = g_next_subscription++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void LocalRemoteConfig::unsubscribe(Subscription subscription) {
    std::erase_if(handlers_, [subscription](const auto& h) { return h.first == subscription; });
}

void LocalRemoteConfig::script_failure(std::string why) {
    outcome_ = Outcome::Fail;
    scripted_error_ = std::move(why);
}

void LocalRemoteConfig::script_document(eng::Json document) {
    outcome_ = Outcome::Serve;
    scripted_doc_ = std::make_shared<const eng::Json>(std::move(document));
}

void LocalRemoteConfig::fetch(const eng::Json& user_attributes, const eng::Json& app_attributes) {
    const std::uint64_t now = ServiceQueue::instance().pumps();
    fetch_calls_.push_back({user_attributes, app_attributes, now});

    auto req = std::make_unique<Request>();
    req->due_pump = now + 1 + std::uint64_t(latency_frames_);

    // The server is asked only through a signed-in core that is online.
    const ServicesCore& core = services_core();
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
            req->decided = true;
            req->error = "no remote configuration address";
        } else if (is_http(req->address)) {
            start_read(*req);
        }
    }
    requests_.push_back(std::move(req));
}

void LocalRemoteConfig::start_read(Request& req) {
    curl_setup_once();
    if (!multi_) multi_ = curl_multi_init();
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        req.decided = true;
        req.error = "cannot start a transfer";
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, req.address.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        req.decided = true;
        req.error = "cannot start a transfer";
        return;
    }
    req.transfer = std::move(t);
}

void LocalRemoteConfig::poll() {
    if (requests_.empty()) return;

    if (multi_) {
        auto* multi = static_cast<CURLM*>(multi_);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (t) {
                t->finished = true;
                t->code = msg->data.result;
            }
        }
    }

    const std::uint64_t now = ServiceQueue::instance().pumps();
    // Handlers may fetch again: the new requests wait for the next pump.
    const std::size_t count = requests_.size();
    std::vector<std::unique_ptr<Request>> done;
    for (std::size_t i = 0; i < count; ++i) {
        Request& req = *requests_[i];
        if (now < req.due_pump) continue;
        if (req.transfer && !req.transfer->finished) continue;
        done.push_back(std::move(requests_[i]));
    }
    if (done.empty()) return;
    std::erase_if(requests_, [](const std::unique_ptr<Request>& r) { return !r; });
    for (auto& req : done) finish(*req);
}

void LocalRemoteConfig::finish(Request& req) {
    if (req.transfer) {
        Transfer& t = *req.transfer;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        req.decided = true;
        if (t.code != CURLE_OK) {
            req.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(t.code));
        } else if (status < 200 || status > 299) {
            // curl calls any complete answer a success; a 503 page is no configuration.
            req.error = "HTTP status " + std::to_string(status);
        } else {
            req.doc = parse_document(t.body, req.error);
        }
    } else if (!req.decided) {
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
    ids.reserve(handlers_.size());
    for (const auto& h : handlers_) ids.push_back(h.first);
    for (Subscription id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const auto& h) { return h.first == id; });
        if (it == handlers_.end()) continue;
        Handler handler = it->second;
        handler(result);
    }
}

void LocalRemoteConfig::store_cache(const std::shared_ptr<const eng::Json>& doc) {
    const auto file = cache_file();
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out << doc->dump();
        if (!out) return;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) eng::log::warning("Remote configuration cache not written: " + ec.message());
}

std::filesystem::path LocalRemoteConfig::cache_file() {
    const auto& dir = eng::paths::data_dir();
    if (dir.empty()) return {};
    return dir / kCacheFileName;
}

}  // namespace platform
