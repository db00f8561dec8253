/*
 * Builds a throwaway XDG data and config home in which a small shell script is the default handler
 * for nimbo-test links, so tests can read back which links were handed to the desktop. The
 * constructor points both XDG variables into the temporary folder and writes the script, its
 * desktop entry and mimeapps.list. Opened reads the script's log back line by line, and Forget
 * deletes that log.
 */
#include "tests/platform/gtk/link_handler_home.h"

#include <sys/stat.h>

#include <fstream>

namespace Nimbo::testing {

namespace fs = std::filesystem;

namespace {

// The log file the recorder script appends to; the constructor, Opened and Forget all derive the
// same path from it.
fs::path LogIn(const fs::path& home) {
  return home / "opened";
}

}  // namespace

LinkHandlerHome::LinkHandlerHome()
    : dataHome_("XDG_DATA_HOME", (Path() / "data").c_str()),
      configHome_("XDG_CONFIG_HOME", (Path() / "config").c_str()) {
  fs::create_directories(Path() / "data/applications");
  fs::create_directories(Path() / "config");
  const fs::path recorder = Path() / "record-link";
  // One write per link: concurrent handlers never interleave their lines.
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << LogIn(Path()).string()
                          << "\"\n";
  // The desktop entry's Exec line runs the script directly, so it needs the execute bits.
  chmod(recorder.c_str(), 0755);
  std::ofstream(Path() / "data/applications/nimbo-test-handler.desktop")
      << "[Desktop Entry]\nType=Application\nName=Nimbo test links\nNoDisplay=true\nExec="
      << recorder.string() << " %u\nMimeType=x-scheme-handler/nimbo-test;\n";
  std::ofstream(Path() / "config/mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/nimbo-test=nimbo-test-handler.desktop\n";
}

std::vector<std::string> LinkHandlerHome::Opened() const {
  std::vector<std::string> links;
  // If nothing has been opened yet, the log file does not exist, the stream fails at once and the
  // result is an empty list.
  std::ifstream log(LogIn(Path()));
  for (std::string line; std::getline(log, line);)
    links.push_back(line);
  return links;
}

void LinkHandlerHome::Forget() const {
  fs::remove(LogIn(Path()));
}

}  // namespace Nimbo::testing
