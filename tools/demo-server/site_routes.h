// The demo server's own pages: "/" (a line that scripts probe) and the statistics page
// "/stats" that Lumo's hidden statistics browser loads.
#pragma once

#include <httplib.h>

namespace lumo_demo {

void RegisterSiteRoutes(httplib::Server& server);

}  // namespace lumo_demo
