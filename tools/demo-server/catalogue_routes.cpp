#include "tools/demo-server/catalogue_routes.h"

namespace lumo_demo {

void RegisterCatalogueRoutes(httplib::Server&, const DemoConfig&) {}

}  // namespace lumo_demo
