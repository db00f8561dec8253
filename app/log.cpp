/*
 * Writes timestamped log lines to stderr, filtered by a level threshold read once from LUMO_LOG,
 * and builds transfer lines whose addresses have secret-looking query values masked. LogTransfer
 * picks a level and checks it, then redacts and formats the message and passes it to Log. Log
 * formats the line outside its lock and writes it with one fwrite under a mutex.
 */
#include "app/log.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace lumo {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// kWarn, and any value outside the enum, fall through to "warn".
std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return "debug";
    case LogLevel::kInfo:
      return "info";
    case LogLevel::kWarn:
      break;
  }
  return "warn";
}

// Unset or unrecognised values (for example LUMO_LOG=verbose) give kWarn; LUMO_LOG=INFO gives
// kInfo.
LogLevel ThresholdFromEnvironment() {
  const char* value = std::getenv("LUMO_LOG");
  return value ? ParseLogLevel(value).value_or(LogLevel::kWarn) : LogLevel::kWarn;
}

// Parameter names whose values must never reach a log: app keys, secrets, signatures,
// sessions and tokens, however a server spells them.
bool IsSecretParameter(std::string_view name) {
  // Matched as substrings of the lower-cased name, so "app_key", "Sign_Method" and "passport" all
  // count as secret.
  constexpr std::array<std::string_view, 7> kSecretParts = {"key",   "secret",   "sign", "session",
                                                            "token", "password", "pass"};
  std::string lower;
  for (char c : name)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view part : kSecretParts) {
    if (lower.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  for (LogLevel level : {LogLevel::kDebug, LogLevel::kInfo, LogLevel::kWarn}) {
    if (EqualsIgnoringCase(text, LevelName(level))) return level;
  }
  return std::nullopt;
}

bool LogEnabled(LogLevel level) {
  // Initialised once, on the first call from any thread; later changes to LUMO_LOG are ignored.
  // Because of the enum order, a kInfo threshold passes both info and warn.
  static const LogLevel threshold = ThresholdFromEnvironment();
  return level >= threshold;
}

std::string FormatLogLine(LogLevel level, std::string_view message,
                          std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(when);
  // The millisecond remainder: 1500 ms after the epoch gives "1970-01-01T00:00:01.500Z". A
  // negative remainder is shifted into 0..999 below.
  const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ",
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  std::string line(stamp, length);
  line += fraction;
  line += " lumo ";
  line += LevelName(level);
  line += ": ";
  line += message;
  return line;
}

void Log(LogLevel level, std::string_view message) {
  if (!LogEnabled(level)) return;
  static std::mutex writing;
  std::string line = FormatLogLine(level, message, std::chrono::system_clock::now());
  line += '\n';
  std::lock_guard lock(writing);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string RedactAddress(std::string_view address) {
  const size_t query = address.find('?');
  if (query == std::string_view::npos) return std::string(address);
  const size_t fragment = address.find('#', query);
  std::string redacted(address.substr(0, query + 1));
  // The query runs to the fragment or to the end of the address, and the fragment is left out of
  // the result. Example: "h/p?app_key=abc&q=tea#x" becomes "h/p?app_key=***&q=tea".
  std::string_view parameters = address.substr(query + 1, fragment - query - 1);
  while (true) {
    const size_t end = parameters.find('&');
    std::string_view parameter = parameters.substr(0, end);
    const size_t equals = parameter.find('=');
    // A parameter without "=" is copied unchanged.
    if (equals != std::string_view::npos && IsSecretParameter(parameter.substr(0, equals))) {
      redacted += parameter.substr(0, equals + 1);
      redacted += "***";
    } else {
      redacted += parameter;
    }
    if (end == std::string_view::npos) break;
    redacted += '&';
    parameters.remove_prefix(end + 1);
  }
  // A fragment never travels to the server; it is not worth logging.
  return redacted;
}

void LogTransfer(std::string_view method, std::string_view address, long status,
                 std::string_view failure) {
  // The level is decided first, so a disabled level skips redaction and formatting.
  const LogLevel level = failure.empty() ? LogLevel::kInfo : LogLevel::kWarn;
  if (!LogEnabled(level)) return;
  std::string message(method);
  message += ' ';
  message += RedactAddress(address);
  message += " -> ";
  // A zero or negative status reads "no answer".
  message += status > 0 ? std::to_string(status) : std::string("no answer");
  if (!failure.empty()) {
    message += " (";
    message += failure;
    message += ')';
  }
  Log(level, message);
}

}  // namespace lumo
