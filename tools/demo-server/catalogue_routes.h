// The catalogue API of the demo server: GET /api/v1/<list> and the product pictures
// GET /pictures/<goods id>.jpg.
#pragma once

#include <httplib.h>

#include "tools/demo-server/demo_config.h"

namespace lumo_demo {

void RegisterCatalogueRoutes(httplib::Server& server, const DemoConfig& config);

}  // namespace lumo_demo
