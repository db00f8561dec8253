#include "tools/demo-server/faults.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <thread>

namespace lumo_demo {
namespace {

constexpr long kDefaultDelayMs = 3000;
constexpr long kMaxDelayMs = 120000;

long DelayMs(const httplib::Request& request) {
  std::string text = request.get_param_value("delay_ms");
  long delay = kDefaultDelayMs;
  std::from_chars(text.data(), text.data() + text.size(), delay);
  return std::clamp(delay, 0L, kMaxDelayMs);
}

// Announces all of `body` but sends only its first `sent` bytes before giving up, which
// makes the server close the connection.
void SendCut(httplib::Response& response, std::string body, size_t sent,
             const std::string& contentType) {
  auto shared = std::make_shared<std::string>(std::move(body));
  size_t length = shared->size();
  response.set_content_provider(length, contentType,
                                [shared, sent](size_t, size_t, httplib::DataSink& sink) {
                                  if (sent > 0) sink.write(shared->data(), sent);
                                  return false;
                                });
}

}  // namespace

std::optional<Fault> FaultFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    Fault fault;
  };
  static constexpr Named kFaults[] = {
      {"none", Fault::kNone},
      {"slow", Fault::kSlow},
      {"truncate", Fault::kTruncate},
      {"garbage", Fault::kGarbage},
      {"error500", Fault::kServerError},
      {"close", Fault::kClose},
  };
  for (const Named& f : kFaults) {
    if (f.name == name) return f.fault;
  }
  return std::nullopt;
}

void Respond(const httplib::Request& request, httplib::Response& response, Fault defaultFault,
             std::string body, const std::string& contentType) {
  Fault fault = defaultFault;
  if (request.has_param("fault")) {
    std::optional<Fault> asked = FaultFromName(request.get_param_value("fault"));
    if (!asked) {
      response.status = 400;
      response.set_content("{\"code\":400,\"msg\":\"unknown fault\"}", "application/json");
      return;
    }
    fault = *asked;
  }

  switch (fault) {
    case Fault::kNone:
      response.set_content(body, contentType);
      return;
    case Fault::kSlow:
      std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs(request)));
      response.set_content(body, contentType);
      return;
    case Fault::kTruncate:
      SendCut(response, body, body.size() / 2, contentType);
      return;
    case Fault::kGarbage:
      response.set_content("<html><body>upstream hiccup, not JSON {\"code\":200,</body></html>",
                           "text/html");
      return;
    case Fault::kServerError:
      response.status = 500;
      response.set_content("{\"code\":500,\"msg\":\"internal server error\"}", "application/json");
      return;
    case Fault::kClose:
      SendCut(response, body, 0, contentType);
      return;
  }
}

}  // namespace lumo_demo
