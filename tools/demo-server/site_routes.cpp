/*
 * Registers two GET handlers on the given server: a fixed plain-text line at "/" and an HTML page
 * at "/stats" that reports how many times it has been served.
 */
#include "tools/demo-server/site_routes.h"

#include <atomic>
#include <string>

namespace lumo_demo {

void RegisterSiteRoutes(httplib::Server& server) {
  server.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "lumo-demo-server: catalogue API under /api/v1/, Open Platform gateway at "
        "/router/rest, statistics page at /stats\n",
        "text/plain; charset=utf-8");
  });

  server.Get("/stats", [](const httplib::Request&, httplib::Response& response) {
    // Handlers may run on several server threads, hence the atomic; ++visits yields the new count,
    // so the first visit shows 1, and the count restarts with the process.
    static std::atomic<long> visits{0};
    response.set_content(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<title>Lumo statistics</title></head><body><p>Visits since start: " +
            std::to_string(++visits) + "</p></body></html>",
        "text/html; charset=utf-8");
  });
}

}  // namespace lumo_demo
