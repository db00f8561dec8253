// A gateway stand-in on 127.0.0.1 for the client tests: it records each multipart POST
// field by field, in the order sent, and answers what the test says.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumo {

struct ReceivedField {
  std::string name;
  std::string filename;  // set for file fields
  std::string content;
};

struct ReceivedPost {
  std::vector<ReceivedField> fields;
  httplib::Headers headers;
};

class ScriptedGateway {
 public:
  using Answer = std::function<std::string(const ReceivedPost&)>;

  // Plain http; https with `certificate` and its `key` (borrowed for the constructor).
  explicit ScriptedGateway(Answer answer, X509* certificate = nullptr, EVP_PKEY* key = nullptr);
  ~ScriptedGateway();
  ScriptedGateway(const ScriptedGateway&) = delete;
  ScriptedGateway& operator=(const ScriptedGateway&) = delete;

  // http(s)://127.0.0.1:<port>/router/rest
  std::string Url() const { return url_; }
  // The last request received; empty before the first.
  ReceivedPost LastPost() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string url_;
  mutable std::mutex mutex_;
  ReceivedPost lastPost_;
};

}  // namespace lumo
