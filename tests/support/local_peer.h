// A web server on 127.0.0.1 for client tests, plain or with TLS, serving what the test
// sets up, including bodies that never end.
//
//   LocalPeer peer;
//   peer.Routes().Get("/x", [](const httplib::Request&, httplib::Response& r) { ... });
//   peer.Start();
//   HttpGetText(peer.Url("/x"), ...);
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace lumo::testing {

// What an endless answer has sent so far, and whether the client has gone.
struct StreamRecord {
  std::atomic<uint64_t> sent{0};
  std::atomic<bool> ended{false};
};

class LocalPeer {
 public:
  // Plain http; https with `certificate` and its `key` (borrowed for the constructor).
  explicit LocalPeer(X509* certificate = nullptr, EVP_PKEY* key = nullptr);
  ~LocalPeer();
  LocalPeer(const LocalPeer&) = delete;
  LocalPeer& operator=(const LocalPeer&) = delete;

  // Set the routes up before Start().
  httplib::Server& Routes() { return *server_; }
  // Listens on a free port of `host` (any address of the loopback net 127.0.0.0/8); throws
  // std::runtime_error when it cannot.
  void Start(const std::string& host = "127.0.0.1");
  // "http(s)://<host>:<port>" + `path`.
  std::string Url(const std::string& path) const;

  // Answers GET and POST at `path` with a body that never ends, in pieces of `piece` bytes,
  // recording into `record`. With `announcedLength` the answer claims that Content-Length, else it
  // is chunked. The body ends only when the client hangs up.
  void ServeEndlessBody(const std::string& path, StreamRecord& record,
                        std::optional<uint64_t> announcedLength = std::nullopt);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string scheme_;
  std::string host_;
  int port_ = 0;
};

// Waits until the client has hung up on `record`'s answer; false after `seconds`.
bool WaitUntilEnded(const StreamRecord& record, int seconds);

}  // namespace lumo::testing
