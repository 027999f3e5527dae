#pragma once
// The web time service's answer, as the game-services core gives it: a JSON object whose member
// "datetime" is the wall-clock time of the caller's zone with its offset from UTC,
//     {"datetime": "2024-05-01T14:34:56.500+02:00"}
// (milliseconds as the fraction; "+00:00" for UTC).
#include <cstdint>
#include <string>

namespace backend {

// The answer for the instant utc_ms (milliseconds since 1970-01-01 UTC) on a clock offset_minutes
// east of UTC.
std::string time_answer(std::int64_t utc_ms, int offset_minutes);

// The answer from this machine's clock and time zone.
std::string time_answer_now();

}  // namespace backend
