// Starts lumo-demo-server for a test on a free loopback port and stops it again.
//
//   static lumo::testing::DemoServer* server;   // e.g. in SetUpTestSuite:
//   server = new lumo::testing::DemoServer({"--fault", "slow"});
//   ASSERT_TRUE(server->IsRunning());
//   HttpGetText(server->CatalogueUrl() + "search?app_key=...", ...);
//
// Link the CMake target lumo_test_demo_server; it knows where the built server is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lumo::testing {

class DemoServer {
 public:
  // Starts the server with "--port 0" and `extraArguments` (e.g. {"--fault", "slow"}) and
  // waits until it listens (at most 10 s). The server reads the same settings file as the
  // test process, so both agree on keys.
  explicit DemoServer(const std::vector<std::string>& extraArguments = {});
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;
  // Stops the server and waits for it.
  ~DemoServer();

  bool IsRunning() const { return port_ > 0; }
  int Port() const { return port_; }
  std::string BaseUrl() const;       // "http://127.0.0.1:<port>/"
  std::string CatalogueUrl() const;  // BaseUrl() + "api/v1/"
  std::string GatewayUrl() const;    // BaseUrl() + "router/rest"
  // What went wrong when the server is not running.
  const std::string& Error() const { return error_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // the server's standard output; kept open so it never writes into a void
  int port_ = 0;
  std::string error_;
};

}  // namespace lumo::testing
