/*
 * Chooses who answers a time request, and implements the in-process and scripted sources.
 * time_source prefers an installed source and otherwise decides by the address that
 * resolve_time_url yields. Both sources implemented here hand their answer to the ServiceQueue
 * instead of calling the handler directly.
 */
#include "services/time/time_source.h"

#include <utility>

#include "engine/base/settings.h"
#include "engine/core/static_reset.h"
#include "services/backend/time_answer.h"
#include "services/platform/service_queue.h"

namespace timeapi {

namespace {

std::unique_ptr<TimeSource>& installed() {
    static std::unique_ptr<TimeSource> source;
    return source;
}
// The reset destroys the installed source, so references to it end there.
const eng::StaticReset source_reset{[] { installed().reset(); }};

// Posts fn so that it runs `pumps` pumps after the next one.
void post_after(int pumps, std::function<void()> fn) {
    if (pumps <= 0) {
        platform::ServiceQueue::instance().post(std::move(fn));
        return;
    }
    // Each pump peels off one layer: with 2, two pumps only post again and the third runs fn.
    platform::ServiceQueue::instance().post(
        [pumps, fn = std::move(fn)]() mutable { post_after(pumps - 1, std::move(fn)); });
}

}  // namespace

void LocalTimeSource::get(const std::string&, Handler handler) {
    // The clock is read when the answer is delivered, as a server would read it on arrival.
    platform::ServiceQueue::instance().post([handler = std::move(handler)] {
        if (handler) handler({true, {}, backend::time_answer_now()});
    });
}

void ScriptedTimeSource::get(const std::string& url, Handler handler) {
    calls_.push_back({url, platform::ServiceQueue::instance().pumps()});
    // Stands as the outcome when the script has run out.
    TimeAnswer answer{false, "no answer", {}};
    if (!script_.empty()) {
        answer = std::move(script_.front());
        script_.pop_front();
    }
    post_after(latency_, [handler = std::move(handler), answer = std::move(answer)] {
        if (handler) handler(answer);
    });
}

void ScriptedTimeSource::push_answer(std::string body) {
    script_.push_back({true, {}, std::move(body)});
}

void ScriptedTimeSource::push_failure(std::string error) {
    script_.push_back({false, std::move(error), {}});
}

std::string resolve_time_url(const std::string& url) {
    if (!url.empty()) return url;
    std::string server = eng::Settings::instance().get_string("services.game_services_url");
    if (server.empty()) return {};
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server + "/api/ip";
}

TimeSource& time_source(const std::string& url) {
    if (installed()) return *installed();
    static LocalTimeSource local;
    static HttpTimeSource http;
    // The choice uses the resolved address, but the caller still passes its own url to get, so
    // HttpTimeSource resolves it again.
    if (resolve_time_url(url).empty()) return local;
    return http;
}

void install_time_source(std::unique_ptr<TimeSource> source) { installed() = std::move(source); }

ScriptedTimeSource& install_scripted_time_source() {
    auto source = std::make_unique<ScriptedTimeSource>();
    // Taken before the move, since ownership then passes to installed(); the reference holds until
    // another source is installed or the reset runs.
    ScriptedTimeSource& s = *source;
    install_time_source(std::move(source));
    return s;
}

}  // namespace timeapi
