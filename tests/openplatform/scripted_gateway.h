// A gateway stand-in on 127.0.0.1 for the client tests: it records each multipart POST
// field by field, in the order sent, and answers what the test says.
#pragma once

#include <httplib.h>

#include <functional>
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

  explicit ScriptedGateway(Answer answer);
  ~ScriptedGateway();
  ScriptedGateway(const ScriptedGateway&) = delete;
  ScriptedGateway& operator=(const ScriptedGateway&) = delete;

  // http://127.0.0.1:<port>/router/rest
  std::string Url() const { return url_; }
  // The last request received; empty before the first.
  ReceivedPost LastPost() const;

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string url_;
  mutable std::mutex mutex_;
  ReceivedPost lastPost_;
};

}  // namespace lumo
