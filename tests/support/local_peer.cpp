/*
 * Runs an httplib server, plain or TLS, on its own thread. The constructor picks the server type
 * and scheme, Start binds a free port and waits until the thread listens, and the destructor stops
 * and joins it. ServeEndlessBody installs GET and POST handlers whose providers write pieces until
 * the sink refuses, counting bytes into a StreamRecord and flagging it ended; WaitUntilEnded polls
 * that flag.
 */
#include "tests/support/local_peer.h"

#include <chrono>
#include <stdexcept>

namespace lumo::testing {
namespace {

constexpr size_t kPiece = 64 * 1024;

// Writes one piece, pacing the stream so that a client which never stops still takes a
// moment to swallow much memory.
bool WritePiece(httplib::DataSink& sink, StreamRecord& record) {
  // Built once and shared by every stream.
  static const std::string piece(kPiece, 'x');
  // A refused write returns false, which ends the provider's stream.
  if (!sink.write(piece.data(), piece.size())) return false;
  record.sent += piece.size();
  // At one piece per millisecond, a stream sends at most about 64 MiB a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

}  // namespace

LocalPeer::LocalPeer(X509* certificate, EVP_PKEY* key) {
  if (certificate != nullptr) {
    server_ = std::make_unique<httplib::SSLServer>(certificate, key);
    scheme_ = "https";
  } else {
    server_ = std::make_unique<httplib::Server>();
    scheme_ = "http";
  }
}

LocalPeer::~LocalPeer() {
  // Only a started peer has a thread; one never started has nothing to stop.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

void LocalPeer::Start(const std::string& host) {
  host_ = host;
  // Returns the port chosen by the system; zero or less means binding failed.
  port_ = server_->bind_to_any_port(host);
  if (port_ <= 0) throw std::runtime_error("LocalPeer: cannot listen on " + host);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping a server that has not started listening yet would leave it listening.
  while (!server_->is_running())
    std::this_thread::yield();
}

std::string LocalPeer::Url(const std::string& path) const {
  return scheme_ + "://" + host_ + ":" + std::to_string(port_) + path;
}

void LocalPeer::ServeEndlessBody(const std::string& path, StreamRecord& record,
                                 std::optional<uint64_t> announcedLength) {
  // `record` is captured by reference, so it must outlive the peer's handling of requests at
  // `path`.
  auto serve = [&record, announcedLength](const httplib::Request&, httplib::Response& response) {
    auto done = [&record](bool) { record.ended = true; };
    if (announcedLength) {
      response.set_content_provider(
          *announcedLength, "application/octet-stream",
          [&record](size_t, size_t, httplib::DataSink& sink) { return WritePiece(sink, record); },
          done);
    } else {
      response.set_chunked_content_provider(
          "application/octet-stream",
          [&record](size_t, httplib::DataSink& sink) { return WritePiece(sink, record); }, done);
    }
  };
  server_->Get(path, serve);
  server_->Post(path, serve);
}

bool WaitUntilEnded(const StreamRecord& record, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!record.ended) {
    // Polls every 5 ms until the flag is set or the deadline passes.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace lumo::testing
