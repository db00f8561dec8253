// Programs the end-to-end tests start: short desktop tools whose output is read
// (xdotool, import, xclip), and long-running ones that live beside the test (the program
// under test, the compositor).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace lumo::e2e {

struct CommandOutput {
  bool finished = false;  // false: killed at the time limit, or not started
  int exitCode = -1;
  std::string output;  // standard output, bytes as written
};

// Runs a program found on PATH and collects its standard output; kills it after
// `timeoutMs`.
CommandOutput RunCommand(const std::vector<std::string>& arguments, int timeoutMs = 10000);

class ChildProcess {
 public:
  // Starts a program found on PATH with this process's environment, where each
  // "NAME=value" of `environment` replaces or adds a variable. Standard output and error
  // go to the end of `logFile`.
  ChildProcess(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& logFile);
  // Ends the program if it still runs (SIGTERM, SIGKILL when that is not enough).
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool IsStarted() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Waits for the program to end by itself: its exit code, or 128 + signal number when a
  // signal ended it; nothing when it still runs after `timeoutMs`.
  std::optional<int> WaitForExit(int timeoutMs);
  bool HasExited();

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace lumo::e2e
