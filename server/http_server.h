#pragma once
// The game-services core behind cpp-httplib: every request goes to backend::Service as it came
// (the "Authorization: Bearer <token>" header becomes its token), and its status and body go back
// as application/json. air-defence-services serves it; the benchmarks start it in-process.
#include <httplib.h>

#include "services/backend/service.h"

namespace server {

// What the service sees of an HTTP request.
backend::Request to_service_request(const httplib::Request& request);

// Routes every path and method to the service and bounds request bodies at
// backend::kMaxBodyBytes. The service must outlive the server.
void serve(httplib::Server& http, backend::Service& service);

}  // namespace server
