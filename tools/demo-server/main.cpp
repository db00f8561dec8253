// lumo-demo-server: the catalogue API and the Open Platform gateway on loopback, for
// running Lumo out of the box and as the peer of every network test.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>

#include "app/settings.h"
#include "tools/demo-server/catalogue_routes.h"
#include "tools/demo-server/demo_config.h"
#include "tools/demo-server/gateway_routes.h"
#include "tools/demo-server/request_log.h"
#include "tools/demo-server/site_routes.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: lumo-demo-server [--port N] [--fault none|slow|truncate|garbage|"
               "error500|close|endless|huge_length|drip|redirect|bad_utf8|nul_text|deep_json] "
               "[--fault-count N] [--request-log FILE]\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The keys come from the app's settings, so the server accepts what the app sends without extra
  // setup.
  const lumo::Settings& settings = lumo::AppSettings();
  lumo_demo::DemoConfig config;
  config.catalogueAppKey = settings.catalogueAppKey;
  config.topAppKey = settings.topAppKey;
  config.topAppSecret = settings.topAppSecret;
  std::string requestLogPath;

  for (int i = 1; i < argc; ++i) {
    // Every option needs a following argument; an option given last without one falls through to
    // the usage error, exit 2.
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long port = std::strtol(argv[++i], &end, 10);
      // The end check rejects text such as "80x"; 0 is allowed and means any free port.
      if (*end != '\0' || port < 0 || port > 65535) {
        Usage();
        return 2;
      }
      config.port = static_cast<int>(port);
    } else if (std::strcmp(argv[i], "--fault") == 0 && i + 1 < argc) {
      std::optional<lumo_demo::Fault> fault = lumo_demo::FaultFromName(argv[++i]);
      if (!fault) {
        Usage();
        return 2;
      }
      config.defaultFault = *fault;
    } else if (std::strcmp(argv[i], "--fault-count") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long count = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || count < 0) {
        Usage();
        return 2;
      }
      // 0 makes every answer clean from the start; without this option the pointer stays null and
      // every answer gets the default fault.
      config.faultyAnswersLeft = std::make_shared<std::atomic<long>>(count);
    } else if (std::strcmp(argv[i], "--request-log") == 0 && i + 1 < argc) {
      requestLogPath = argv[++i];
    } else {
      Usage();
      return 2;
    }
  }

  httplib::Server server;
  std::unique_ptr<lumo_demo::RequestLog> requestLog;
  if (!requestLogPath.empty()) {
    requestLog = std::make_unique<lumo_demo::RequestLog>(requestLogPath);
    // The log is opened before any route exists, so an unwritable path stops the server before it
    // listens.
    if (!requestLog->IsOpen()) {
      std::fprintf(stderr, "lumo-demo-server: cannot write %s\n", requestLogPath.c_str());
      return 1;
    }
    // A raw pointer is enough, because requestLog lives in main until listen_after_bind returns.
    server.set_logger([log = requestLog.get()](const httplib::Request& request,
                                               const httplib::Response& response) {
      log->Write(request, response);
    });
  }
  lumo_demo::RegisterSiteRoutes(server);
  lumo_demo::RegisterCatalogueRoutes(server, config);
  lumo_demo::RegisterGatewayRoutes(server, config);

  // Port 0 picks a free port; tests read it from this line.
  int port = config.port;
  if (port == 0) {
    // bind_to_any_port returns the chosen port, or a negative value on failure.
    port = server.bind_to_any_port(config.host);
  } else if (!server.bind_to_port(config.host, port)) {
    // -1 lets both bind failures share the error path below.
    port = -1;
  }
  if (port < 0) {
    std::fprintf(stderr, "lumo-demo-server: cannot listen on %s:%d\n", config.host.c_str(),
                 config.port);
    return 1;
  }
  std::printf("lumo-demo-server listening on http://%s:%d/\n", config.host.c_str(), port);
  // Flushed so that a test reading stdout through a pipe sees the port before listening blocks.
  std::fflush(stdout);
  // Blocks serving requests until the server stops; the exit status reflects whether listening
  // ended cleanly.
  return server.listen_after_bind() ? 0 : 1;
}
