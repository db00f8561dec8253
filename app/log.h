// Lumo's log: one line per event on stderr, with a timestamp. LUMO_LOG chooses how much:
// "debug", "info" or "warn" (the default, also for unknown values). Addresses are
// written without the values of their key and signature parameters.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

enum class LogLevel { kDebug, kInfo, kWarn };

// "debug", "info", "warn" (any case); nothing for other text.
std::optional<LogLevel> ParseLogLevel(std::string_view text);

// Whether lines of `level` are written, by LUMO_LOG as read on first use.
bool LogEnabled(LogLevel level);

// Writes "<UTC time> lumo <level>: <message>" to stderr when `level` is enabled.
// Thread-safe: lines from several threads never mix.
void Log(LogLevel level, std::string_view message);

// One log line, without its end of line: "2026-05-01T12:00:00.250Z lumo info: text".
std::string FormatLogLine(LogLevel level, std::string_view message,
                          std::chrono::system_clock::time_point when);

// `address` with the values of its query parameters that carry keys, secrets, signatures
// or sessions replaced by "***": "…?app_key=***&q=tea".
std::string RedactAddress(std::string_view address);

// Logs a finished transfer at info level (a failed one as a warning): method, the
// redacted address, the status (0 when no answer came) and what failed, if anything.
void LogTransfer(std::string_view method, std::string_view address, long status,
                 std::string_view failure);

}  // namespace lumo
