// The Open Platform gateway of the demo server: POST /router/rest.
#pragma once

#include <httplib.h>

#include "tools/demo-server/demo_config.h"

namespace lumo_demo {

void RegisterGatewayRoutes(httplib::Server& server, const DemoConfig& config);

}  // namespace lumo_demo
