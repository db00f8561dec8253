#include "tools/demo-server/request_log.h"

#include "app/log.h"

namespace lumo_demo {

RequestLog::RequestLog(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

void RequestLog::Write(const httplib::Request& request, const httplib::Response& response) {
  // The target is logged as sent, percent-encoding and all, but for the values of its
  // keys, secrets and signatures, masked as in Lumo's own log; control characters cannot
  // reach it (the request line would not parse), so a line is always one request.
  const std::string line = request.method + " " + lumo::RedactAddress(request.target) + " " +
                           std::to_string(response.status) + "\n";
  std::lock_guard<std::mutex> lock(mutex_);
  std::fputs(line.c_str(), file_.get());
  std::fflush(file_.get());
}

}  // namespace lumo_demo
