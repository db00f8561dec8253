#include "tools/demo-server/gateway_routes.h"

namespace lumo_demo {

void RegisterGatewayRoutes(httplib::Server&, const DemoConfig&) {}

}  // namespace lumo_demo
