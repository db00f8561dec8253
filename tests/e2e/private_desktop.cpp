/*
 * Starts Xvfb, which picks a free display and writes its number into xvfb.log, then openbox on
 * that display, and sets DISPLAY only once both are ready. A failure at either step leaves
 * `error_` set and DISPLAY as it was. MergeResources adds X resources to the running server
 * through xrdb.
 */
#include "tests/e2e/private_desktop.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/e2e/lumo_session.h"

namespace lumo::e2e {
namespace {

// The display number Xvfb writes once it accepts connections (-displayfd 1), among
// whatever else it says in its log.
std::string AnnouncedDisplay(const std::string& logPath) {
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) {
    // Only a line made wholly of digits counts, e.g. "99" gives ":99"; empty lines are skipped by
    // the `!line.empty()` test.
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
      return ":" + line;
  }
  // Empty while Xvfb has not yet written the number, which keeps WaitUntil polling.
  return {};
}

}  // namespace

PrivateDesktop::PrivateDesktop(int width, int height) {
  const std::string serverLog = folder_.NativePath("xvfb.log");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ =
      std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen",
                                                              "0", screen, "-nolisten", "tcp"},
                                     std::vector<std::string>{}, serverLog);
  std::string display;
  if (!server_->IsStarted() ||
      !WaitUntil([&] { return !(display = AnnouncedDisplay(serverLog)).empty(); }, 20000)) {
    error_ = "Xvfb did not start";
    return;
  }
  windowManager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"},
                                                  std::vector<std::string>{"DISPLAY=" + display},
                                                  folder_.NativePath("openbox.log"));
  // openbox announces itself before it is ready; the work area comes last.
  const bool managed = WaitUntil(
      [&] {
        const CommandOutput area =
            RunCommand({"xprop", "-display", display, "-root", "_NET_WORKAREA"});
        // An '=' appears only once the property holds values.
        return area.output.find('=') != std::string::npos;
      },
      20000);
  if (!managed) {
    error_ = "openbox did not take the private desktop";
    return;
  }
  // Set last, so programs started from here on reach the private screen only when it is ready.
  display_.emplace("DISPLAY", display.c_str());
}

bool PrivateDesktop::MergeResources(const std::string& lines) const {
  const std::string file = folder_.NativePath("resources");
  // The temporary stream closes at the end of this statement, so the file is complete before xrdb
  // reads it.
  std::ofstream(file) << lines;
  return RunCommand({"xrdb", "-merge", file}).exitCode == 0;
}

}  // namespace lumo::e2e
