// Misbehaviour on purpose, for tests of clients under bad network conditions.
//
// A request picks a fault with the query parameter "fault=<name>"; `--fault <name>` makes
// it the default of every API answer. The names:
//   slow      the normal answer after "delay_ms" milliseconds (default 3000, at most 120000)
//   truncate  the whole length announced, half the body sent, then the connection closed
//   garbage   status 200 with a body that is not JSON
//   error500  status 500 with a short JSON body
//   close     the headers sent, then the connection closed before any body byte
// and the hostile ones, which a client must survive with bounded memory and time:
//   endless      status 200 and a body that never ends (chunked), until the client hangs up
//   huge_length  the same under a Content-Length of a terabyte
//   drip         the normal answer, one byte every "delay_ms" milliseconds (default 1000)
//   redirect     a 302 to "location" (default file:///etc/passwd): file: and other schemes
//   bad_utf8     the normal answer with bytes that are not UTF-8 at the start of every title
//   nul_text     the normal answer with a zero byte at the start of every title
//   deep_json    a catalogue answer whose "data" nests 100000 arrays deep
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

namespace lumo_demo {

enum class Fault {
  kNone,
  kSlow,
  kTruncate,
  kGarbage,
  kServerError,
  kClose,
  kEndless,
  kHugeLength,
  kDrip,
  kRedirect,
  kBadUtf8,
  kNulText,
  kDeepJson,
};

// The fault a name stands for ("none" included); nothing for an unknown name.
std::optional<Fault> FaultFromName(std::string_view name);

// Answers with `body` of `contentType`, misbehaving as the request's "fault" parameter, or
// else `defaultFault`, asks. An unknown fault name is answered with status 400.
void Respond(const httplib::Request& request, httplib::Response& response, Fault defaultFault,
             std::string body, const std::string& contentType);

}  // namespace lumo_demo
