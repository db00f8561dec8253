/*
 * Builds the process settings: compiled-in defaults, then a key=value file that is read under a
 * size cap and applied line by line. Keys are found in two tables of pointers to members, one for
 * texts and one for byte sizes, so ApplySettingsText and PrintSettings share one list of names in
 * one order. AppSettings loads them on first use and keeps them for the life of the process.
 */
#include "app/settings.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace lumo {
namespace {

struct SettingsKey {
  std::string_view name;
  std::string Settings::*member;
  bool webAddress = false;  // only http:// or https:// addresses are taken
  bool secret = false;      // never shown: app keys and the signing secret
};

// PrintSettings writes in this order; a text setting that has no entry here can be neither read
// from the file nor shown.
constexpr SettingsKey kKeys[] = {
    {"catalogue_url", &Settings::catalogueUrl, true},
    {"catalogue_app_key", &Settings::catalogueAppKey, false, true},
    {"top_gateway_url", &Settings::topGatewayUrl, true},
    {"top_app_key", &Settings::topAppKey, false, true},
    {"top_app_secret", &Settings::topAppSecret, false, true},
    {"affiliate_pid", &Settings::affiliatePid},
    {"picture_cache", &Settings::pictureCache},
    {"stats_url", &Settings::statsUrl, true},
    {"support_qq", &Settings::supportQq},
};

// "http://" or "https://" (any case) and something after it. Other schemes would reach
// local files or the desktop's handlers.
bool IsWebAddress(std::string_view text) {
  auto startsWith = [text](std::string_view prefix) {
    if (text.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

struct SizeKey {
  std::string_view name;
  uint64_t Settings::*member;
};

constexpr SizeKey kSizeKeys[] = {
    {"max_answer_bytes", &Settings::maxAnswerBytes},
    {"max_picture_bytes", &Settings::maxPictureBytes},
};

// A positive whole number of bytes, digits only.
std::optional<uint64_t> ReadSize(std::string_view text) {
  uint64_t size = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // Signs, trailing characters and 0 are refused: "10MB", "-1" and "0" fail, and so does any value
  // above 2^64-1.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || size == 0)
    return std::nullopt;
  return size;
}

// An unset variable and an empty one are treated alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string_view Trim(std::string_view text) {
  // Removing '\r' lets files with CRLF line ends read the same as LF ones.
  const char* spaces = " \t\r";
  size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(spaces);
  return text.substr(first, last - first + 1);
}

// Returns 0, or the errno of the failure: EFBIG for a file longer than `maxBytes`, which
// is not read past that (a device such as /dev/zero never ends).
int ReadWholeFile(const std::string& path, size_t maxBytes, std::string* content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno;
  char buffer[4096];
  size_t n;
  // Reading stops once the content is longer than maxBytes, so at most maxBytes+4096 bytes are
  // read. A file of exactly maxBytes reads whole; one byte more gives EFBIG.
  while (content->size() <= maxBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    content->append(buffer, n);
  int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error == 0 && content->size() > maxBytes) return EFBIG;
  return error;
}

}  // namespace

// When HOME is unset as well, the result is "/" plus the fallback, e.g. "/.cache".
std::string XdgFolder(const char* variable, const char* fallback) {
  std::string folder = Env(variable);
  if (!folder.empty()) return folder;
  return Env("HOME") + "/" + fallback;
}

Settings Settings::Defaults() {
  Settings s;
  s.catalogueUrl = "http://127.0.0.1:8765/api/v1/";
  s.catalogueAppKey = "3b7c8f38620552a8";
  s.topGatewayUrl = "http://127.0.0.1:8765/router/rest";
  s.topAppKey = "70318264";
  s.topAppSecret = "5fc7462da42f8ef041abea3093967d47";
  s.affiliatePid = "mm_40817263_51928374_60718293041";
  // The path ends in "/", as the pictureCache setting requires.
  s.pictureCache = XdgFolder("XDG_CACHE_HOME", ".cache") + "/lumo/imgs/";
  s.statsUrl = "http://127.0.0.1:8765/stats";
  s.supportQq = "800018888";
  return s;
}

std::string SettingsFilePath() {
  std::string path = Env("LUMO_CONFIG");
  if (!path.empty()) return path;
  return XdgFolder("XDG_CONFIG_HOME", ".config") + "/lumo/lumo.conf";
}

void ApplySettingsText(std::string_view text, std::string_view source, Settings& settings,
                       std::ostream& diagnostics) {
  // Blank and comment lines are counted too, so reported numbers match the file's lines.
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without '\n' is still handled; a trailing '\n' ends the loop without an extra
    // empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;

    // The split is at the first '=', so "a=b=c" sets key "a" to "b=c".
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      diagnostics << source << ":" << lineNumber << ": expected key=value, line skipped\n";
      continue;
    }
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    bool known = false;
    for (const SettingsKey& k : kKeys) {
      if (k.name != key) continue;
      known = true;
      if (!k.webAddress || IsWebAddress(value)) {
        // An empty value is taken for a key that is not an address and clears its default. A later
        // line for the same key replaces an earlier one.
        settings.*k.member = std::string(value);
      } else {
        diagnostics << source << ":" << lineNumber << ": \"" << key
                    << "\" needs an http:// or https:// address, line skipped\n";
      }
      break;
    }
    for (const SizeKey& k : kSizeKeys) {
      if (k.name != key) continue;
      known = true;
      if (std::optional<uint64_t> size = ReadSize(value)) {
        settings.*k.member = *size;
      } else {
        diagnostics << source << ":" << lineNumber << ": \"" << key
                    << "\" needs a positive whole number of bytes, line skipped\n";
      }
      break;
    }
    if (!known) {
      diagnostics << source << ":" << lineNumber << ": unknown key \"" << key
                  << "\", line skipped\n";
    }
  }
}

Settings LoadSettings(const std::string& path, bool mustExist, std::ostream& diagnostics) {
  Settings settings = Settings::Defaults();
  std::string content;
  int error = ReadWholeFile(path, kMaxSettingsFileBytes, &content);
  if (error == EFBIG) {
    diagnostics << "lumo: settings file " << path << " is longer than " << kMaxSettingsFileBytes
                << " bytes; using the defaults\n";
    return settings;
  }
  if (error != 0) {
    // A missing file is reported only when it was named explicitly; any other read error is always
    // reported.
    if (mustExist || error != ENOENT) {
      diagnostics << "lumo: cannot read settings file " << path << ": " << std::strerror(error)
                  << "; using the defaults\n";
    }
    return settings;
  }
  ApplySettingsText(content, path, settings, diagnostics);
  return settings;
}

// A secret that is empty prints as "key=" with nothing after it.
void PrintSettings(const Settings& settings, std::ostream& out) {
  for (const SettingsKey& k : kKeys) {
    const std::string& value = settings.*k.member;
    out << k.name << "=";
    if (!k.secret) {
      out << value;
    } else if (!value.empty()) {
      // A fixed mask: not even the length of a secret is shown.
      out << kHiddenValue;
    }
    out << "\n";
  }
  for (const SizeKey& k : kSizeKeys)
    out << k.name << "=" << settings.*k.member << "\n";
}

const Settings& AppSettings() {
  // Never destroyed: detached workers may still read it while exit() runs the destructors
  // of statics.
  static const Settings& settings =
      *new Settings(LoadSettings(SettingsFilePath(), !Env("LUMO_CONFIG").empty(), std::cerr));
  return settings;
}

}  // namespace lumo
