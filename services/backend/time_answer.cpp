#include "services/backend/time_answer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/datetime.h"
#include "engine/base/json.h"

namespace backend {

std::string time_answer(std::int64_t utc_ms, int offset_minutes) {
    // The wall clock of the zone is the instant moved by the offset, read on a UTC clock.
    const eng::DateTime wall(utc_ms + std::int64_t(offset_minutes) * 60000);
    const eng::DateTime::Fields f = wall.fields();
    const int off = std::abs(offset_minutes);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", f.year, f.month,
                  f.day, f.hour, f.minute, f.second, f.millisecond, offset_minutes < 0 ? '-' : '+',
                  off / 60 % 100, off % 60);
    eng::Json answer = eng::Json::object();
    answer["datetime"] = std::string(buf);
    return answer.dump();
}

std::string time_answer_now() {
    const eng::DateTime now = eng::DateTime::now_local();
    return time_answer(now.unix_ms(), now.utc_offset_minutes());
}

}  // namespace backend
