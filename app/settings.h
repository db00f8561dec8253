// Lumo's settings: compiled-in defaults, overridden by a key=value file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace lumo {

// A full page of the catalogue is about 100 KB; a share-token answer a few hundred bytes.
inline constexpr uint64_t kDefaultMaxAnswerBytes = 2ull << 20;    // 2 MB
inline constexpr uint64_t kMaxGatewayAnswerBytes = 256ull << 10;  // 256 KB
inline constexpr uint64_t kDefaultMaxPictureBytes = 10ull << 20;  // 10 MB
// A settings file is a few lines; a longer one is refused whole.
inline constexpr size_t kMaxSettingsFileBytes = 64 << 10;

struct Settings {
  std::string catalogueUrl;     // catalogue_url: base URL, the page's query is appended
  std::string catalogueAppKey;  // catalogue_app_key
  std::string topGatewayUrl;    // top_gateway_url
  std::string topAppKey;        // top_app_key
  std::string topAppSecret;     // top_app_secret: never logged or shown
  std::string affiliatePid;     // affiliate_pid: put into coupon and item links
  std::string pictureCache;     // picture_cache: folder of product pictures, ends in "/"
  std::string statsUrl;         // stats_url: page of the hidden statistics browser
  std::string supportQq;        // support_qq: QQ number of the support contact
  // max_answer_bytes: longest catalogue answer; a longer one fails its transfer. Gateway
  // answers are held to the smaller of this and kMaxGatewayAnswerBytes.
  uint64_t maxAnswerBytes = kDefaultMaxAnswerBytes;
  // max_picture_bytes: longest product picture the copy action downloads
  uint64_t maxPictureBytes = kDefaultMaxPictureBytes;

  // The compiled-in values: the demo server on this machine, and a picture cache under
  // $XDG_CACHE_HOME (else ~/.cache).
  static Settings Defaults();
};

// $<variable> (an XDG base folder such as XDG_STATE_HOME), else ~/<fallback>.
std::string XdgFolder(const char* variable, const char* fallback);

// The settings file in force: $LUMO_CONFIG, else $XDG_CONFIG_HOME/lumo/lumo.conf, else
// ~/.config/lumo/lumo.conf.
std::string SettingsFilePath();

// Applies "key=value" lines to `settings`. Blank lines and lines starting with "#" are
// skipped; spaces around keys and values are trimmed. A line without "=", with an unknown
// key, with a size that is not a positive whole number of bytes, or with an address key
// (catalogue_url, top_gateway_url, stats_url) that is not http(s) is reported on
// `diagnostics` as "<source>:<line>: ..." and skipped; the report never repeats the
// line's value, which may be a secret.
void ApplySettingsText(std::string_view text, std::string_view source, Settings& settings,
                       std::ostream& diagnostics);

// Defaults overridden by the file at `path`. A missing file is silent unless
// `mustExist`; an unreadable one, or one longer than kMaxSettingsFileBytes, leaves the
// defaults and is reported once.
Settings LoadSettings(const std::string& path, bool mustExist, std::ostream& diagnostics);

// What PrintSettings shows instead of an app key or secret that is set.
inline constexpr std::string_view kHiddenValue = "********";

// Writes every setting as a "key=value" line in the order of the settings file's keys;
// app keys and the secret show kHiddenValue (nothing when empty).
void PrintSettings(const Settings& settings, std::ostream& out);

// The process's settings, read from SettingsFilePath() on first use (reports go to
// stderr). Thread-safe; they live until the process ends, exit() included.
const Settings& AppSettings();

}  // namespace lumo
