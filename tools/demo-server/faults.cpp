/*
 * Implements the fault switches. Respond takes the fault from the request's "fault" parameter,
 * else the default, and shapes the response, mostly through httplib content providers. The cut,
 * endless and drip bodies are written by callbacks that run after the handler has returned, so
 * those callbacks own their body through a shared_ptr. FaultFromName also serves the `--fault`
 * option, so both places accept the same names.
 */
#include "tools/demo-server/faults.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace lumo_demo {
namespace {

constexpr long kDefaultDelayMs = 3000;
constexpr long kDefaultDripMs = 1000;
// Caps how long one handler thread may sleep.
constexpr long kMaxDelayMs = 120000;
// The Content-Length announced by huge_length; no body of that size is ever built.
constexpr uint64_t kTerabyte = uint64_t{1} << 40;
constexpr size_t kEndlessPiece = 64 * 1024;
constexpr size_t kDeepJsonLevels = 100000;

// An absent or unparsable delay_ms leaves the fallback, and the result is clamped to [0, 120000].
// Example: 500000 gives 120000, and -5 gives 0.
long DelayMs(const httplib::Request& request, long fallback = kDefaultDelayMs) {
  std::string text = request.get_param_value("delay_ms");
  long delay = fallback;
  std::from_chars(text.data(), text.data() + text.size(), delay);
  return std::clamp(delay, 0L, kMaxDelayMs);
}

// Announces all of `body` but sends only its first `sent` bytes before giving up, which
// makes the server close the connection.
void SendCut(httplib::Response& response, std::string body, size_t sent,
             const std::string& contentType) {
  // A shared_ptr, because the provider lambda outlives this call and may be copied by httplib.
  auto shared = std::make_shared<std::string>(std::move(body));
  size_t length = shared->size();
  response.set_content_provider(length, contentType,
                                [shared, sent](size_t, size_t, httplib::DataSink& sink) {
                                  // Returning false after the partial write makes httplib give up,
                                  // so the client sees fewer bytes than the announced length.
                                  // Example: for a 1000-byte body with sent 500, 1000 is announced
                                  // and 500 arrive.
                                  if (sent > 0) sink.write(shared->data(), sent);
                                  return false;
                                });
}

// The start of a catalogue answer, then element after element for as long as the client
// reads: pieces of "{}," paced a little, so that a client which never stops still takes a
// moment to swallow much.
bool WriteEndlessPiece(size_t offset, httplib::DataSink& sink) {
  static const std::string start = R"({"code":200,"total":1200,"data":[)";
  static const std::string piece = [] {
    std::string elements;
    // Whole "{}," triples up to 64 KiB: 21845 of them, 65535 bytes.
    while (elements.size() + 3 <= kEndlessPiece)
      elements += "{},";
    return elements;
  }();
  // Offset 0 occurs only on the first call, so the opening is sent once and pieces follow.
  const std::string& next = offset == 0 ? start : piece;
  // A failed write means the client hung up, which ends the stream.
  if (!sink.write(next.data(), next.size())) return false;
  // Paces the stream to at most one piece, about 64 KiB, per millisecond.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void SendEndless(httplib::Response& response, const std::string& contentType, bool announced) {
  // huge_length announces a terabyte as the length; endless sends chunks with no length at all.
  if (announced) {
    response.set_content_provider(kTerabyte, contentType,
                                  [](size_t offset, size_t, httplib::DataSink& sink) {
                                    return WriteEndlessPiece(offset, sink);
                                  });
  } else {
    response.set_chunked_content_provider(contentType, [](size_t offset, httplib::DataSink& sink) {
      return WriteEndlessPiece(offset, sink);
    });
  }
}

// The body a byte at a time, `pauseMs` apart; stops when the client hangs up.
void SendDrip(httplib::Response& response, std::string body, long pauseMs,
              const std::string& contentType) {
  auto shared = std::make_shared<std::string>(std::move(body));
  response.set_content_provider(shared->size(), contentType,
                                [shared, pauseMs](size_t offset, size_t, httplib::DataSink& sink) {
                                  // One byte per call, so the offset advances by one each time.
                                  // Example: a 2000-byte body at 1000 ms takes over half an hour.
                                  std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                                  return sink.write(shared->data() + offset, 1);
                                });
}

// `body` with `inserted` put at the start of every value of `key`.
std::string InsertIntoTexts(std::string body, std::string_view key, std::string_view inserted) {
  std::string member = "\"" + std::string(key) + "\":\"";
  // The next search starts past the text just inserted, so that text is never scanned again. Only
  // string values written with no space after the colon match.
  for (size_t at = body.find(member); at != std::string::npos;
       at = body.find(member, at + member.size() + inserted.size())) {
    body.insert(at + member.size(), inserted);
  }
  return body;
}

std::string DeepJson() {
  std::string body = R"({"code":200,"total":1200,"data":[)";
  // Balanced brackets, so the JSON is valid, but it is 100000 levels deep.
  body.append(kDeepJsonLevels, '[');
  body.append(kDeepJsonLevels, ']');
  return body + "]}";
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
      {"endless", Fault::kEndless},
      {"huge_length", Fault::kHugeLength},
      {"drip", Fault::kDrip},
      {"redirect", Fault::kRedirect},
      {"bad_utf8", Fault::kBadUtf8},
      {"nul_text", Fault::kNulText},
      {"deep_json", Fault::kDeepJson},
  };
  for (const Named& f : kFaults) {
    // Linear search over the table; "none" maps to kNone, so a request can switch a default fault
    // off.
    if (f.name == name) return f.fault;
  }
  return std::nullopt;
}

void Respond(const httplib::Request& request, httplib::Response& response, Fault defaultFault,
             std::string body, const std::string& contentType) {
  Fault fault = defaultFault;
  // A present but empty "fault=" looks up "", is unknown, and gets 400.
  if (request.has_param("fault")) {
    std::optional<Fault> asked = FaultFromName(request.get_param_value("fault"));
    if (!asked) {
      response.status = 400;
      // The 400 is set directly and never passes through a fault.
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
      // Half rounded down, so a 1-byte body sends nothing, as close does.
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
    case Fault::kEndless:
    case Fault::kHugeLength:
      SendEndless(response, contentType, fault == Fault::kHugeLength);
      return;
    case Fault::kDrip:
      SendDrip(response, std::move(body), DelayMs(request, kDefaultDripMs), contentType);
      return;
    case Fault::kRedirect: {
      std::string location = request.get_param_value("location");
      // An empty or absent location falls back to the default target.
      response.set_redirect(location.empty() ? "file:///etc/passwd" : location);
      return;
    }
    case Fault::kBadUtf8:
      // The bytes go in at the start of every goods_title value; other members are untouched.
      response.set_content(InsertIntoTexts(std::move(body), "goods_title", "\xFF\xC3\x28"),
                           contentType);
      return;
    case Fault::kNulText:
      response.set_content(
          InsertIntoTexts(std::move(body), "goods_title", std::string_view("\0", 1)), contentType);
      return;
    case Fault::kDeepJson:
      // The handler's body is ignored; a fixed deep document is sent instead.
      response.set_content(DeepJson(), contentType);
      return;
  }
}

}  // namespace lumo_demo
