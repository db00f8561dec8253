// The catalogue API of the demo server: /api/v1/<list> and the product pictures.
#pragma once

#include <httplib.h>

#include "tools/demo-server/demo_config.h"

namespace lumo_demo {

void RegisterCatalogueRoutes(httplib::Server& server, const DemoConfig& config);

}  // namespace lumo_demo
