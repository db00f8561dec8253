// The demo server's request log (--request-log FILE): one line per answered request,
// "<method> <target as sent> <status>", written whole and flushed at once, so that a test
// watching the file sees each request as soon as it has been answered.
#pragma once

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace lumo_demo {

class RequestLog {
 public:
  // Appends to `path`; IsOpen() tells whether the file could be opened.
  explicit RequestLog(const std::string& path);

  bool IsOpen() const { return file_ != nullptr; }
  // Called by the server's threads once a request has been answered; needs IsOpen().
  void Write(const httplib::Request& request, const httplib::Response& response);

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::mutex mutex_;
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace lumo_demo
