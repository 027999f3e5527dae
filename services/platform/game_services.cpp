/*
 * Supplies what does not depend on the installed client: the base answer to a display-name change
 * and the text for both status enums.
 */
#include "services/platform/game_services.h"

#include <utility>

#include "services/platform/service_queue.h"

namespace platform {

void GameServices::set_display_name(const std::string&, DoneHandler handler) {
    // Posted and not called directly, so that even this fixed answer arrives after the call
    // returns. An empty handler is allowed.
    ServiceQueue::instance().post([handler = std::move(handler)] {
        if (handler) handler(false);
    });
}

std::string_view status_name(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::NetworkError: return "NetworkError";
        case SignInStatus::InvalidCredentials: return "InvalidCredentials";
        case SignInStatus::InternalError: return "InternalError";
    }
    // Gives a value outside the enumerators a name too, so callers can log any status.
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
    // The same fallback as for sign-in: an unknown value reads as an internal error.
    return "InternalError";
}

}  // namespace platform
