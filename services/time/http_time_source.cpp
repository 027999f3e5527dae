#include <utility>

#include "services/platform/http_client.h"
#include "services/time/time_source.h"

namespace timeapi {

void HttpTimeSource::get(const std::string& url, Handler handler) {
    // The shared client delivers from the pump; its error text says why a transfer failed.
    platform::HttpClient::shared().get(resolve_time_url(url), [handler = std::move(handler)](
                                                const platform::HttpResponse& r) {
        if (handler) handler({r.ok, r.ok ? std::string() : r.error, r.body});
    });
}

}  // namespace timeapi
