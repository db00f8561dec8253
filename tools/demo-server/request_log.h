// The demo server's request log (--request-log FILE): one line per answered request,
// "<method> <target as sent, keys and signatures masked> <status>", written whole and flushed at
// once, so that a test watching the file sees each request as soon as it has been answered.
#pragma once

#include <httplib.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "ui/base/unique_freed.h"

namespace lumo_demo {

class RequestLog {
 public:
  // Appends to `path`; IsOpen() tells whether the file could be opened.
  explicit RequestLog(const std::string& path);

  bool IsOpen() const { return file_ != nullptr; }
  // Called by the server's threads once a request has been answered; needs IsOpen().
  void Write(const httplib::Request& request, const httplib::Response& response);

 private:
  std::mutex mutex_;
  Nimbo::UniqueFreed<std::FILE, std::fclose> file_;
};

}  // namespace lumo_demo
