/*
 * Serves a loopback httplib endpoint on its own thread. It records the headers and every multipart
 * field of each POST to /router/rest, and replies with the JSON that the caller's answer function
 * builds from that record. The constructor binds a free port, builds the URL from it and waits
 * until the server runs; the destructor stops the server and joins the thread. The handler thread
 * and LastPost share lastPost_ only under mutex_.
 */
#include "tests/app/openplatform/scripted_gateway.h"

#include <stdexcept>

namespace lumo {

ScriptedGateway::ScriptedGateway(Answer answer, X509* certificate, EVP_PKEY* key) {
  if (certificate != nullptr) {
    server_ = std::make_unique<httplib::SSLServer>(certificate, key);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  server_->Post("/router/rest",
                [this, answer](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) {
                  ReceivedPost post;
                  post.headers = request.headers;
                  // Fields arrive as a stream: the first callback opens a field, and the second
                  // appends each chunk to the field opened last.
                  reader(
                      [&post](const httplib::MultipartFormData& field) {
                        post.fields.push_back({field.name, field.filename, ""});
                        return true;
                      },
                      [&post](const char* data, size_t length) {
                        post.fields.back().content.append(data, length);
                        return true;
                      });
                  {
                    std::lock_guard<std::mutex> lock(mutex_);
                    lastPost_ = post;
                  }
                  response.set_content(answer(post), "application/json;charset=UTF-8");
                });
  // Takes any free port; a result of zero or below means binding failed.
  int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("ScriptedGateway: cannot listen on 127.0.0.1");
  url_ = std::string(certificate != nullptr ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port) + "/router/rest";
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping a server that has not started listening yet would leave it listening.
  while (!server_->is_running())
    std::this_thread::yield();
}

ScriptedGateway::~ScriptedGateway() {
  server_->stop();
  thread_.join();
}

ReceivedPost ScriptedGateway::LastPost() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastPost_;
}

}  // namespace lumo
