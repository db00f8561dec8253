/*
 * Starts helper programs with posix_spawnp in two ways. RunCommand captures standard output
 * through a pipe, reading until the end of output or a deadline, then reaps the child and kills it
 * if the same deadline passes. ChildProcess runs a long-lived program with an adjusted environment
 * and its output appended to a log file. It learns of the exit by non-blocking waitpid and caches
 * the code in exitCode_. The argv and envp arrays point into local string vectors, which must stay
 * alive and unchanged until the spawn call returns.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace lumo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

int ExitCodeOf(int status) {
  // For example, a child killed by SIGKILL (9) reports 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The environment with `changes` ("NAME=value") applied.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry)
    result.emplace_back(*entry);
  for (const std::string& change : changes) {
    // The prefix keeps the '=', so "GDK_SCALE=2" removes "GDK_SCALE=…" but not a variable whose
    // name merely starts with GDK_SCALE.
    const std::string prefix = change.substr(0, change.find('=') + 1);
    std::erase_if(result, [&](const std::string& e) { return e.starts_with(prefix); });
    result.push_back(change);
  }
  return result;
}

// The returned pointers refer into `texts`. The closing nullptr is the terminator that argv and
// envp arrays need.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CommandOutput RunCommand(const std::vector<std::string>& arguments, int timeoutMs) {
  CommandOutput result;
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action gives the child a standard
  // output without that flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv = Pointers(texts);
  pid_t pid = 0;
  // posix_spawnp reports failure through its return value, not errno; nonzero means no child
  // exists.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read return 0 once the child closes its output; otherwise
  // reading would only stop at the deadline.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return result;
  }

  // Read until the program closes its output or the time is up.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[65536];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{pipeFds[0], POLLIN, 0};
    // A poll timeout (0) or error (-1) ends reading just as the deadline does.
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    result.output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);

  int status = 0;
  // Waiting shares the reading deadline, so the whole call stays within timeoutMs. A killed child
  // is still reaped, and `finished` stays false.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.finished = true;
  result.exitCode = ExitCodeOf(status);
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::string& logFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_APPEND lets several processes write into one log.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in order, so standard error copies the already opened log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv = Pointers(texts);
  std::vector<std::string> variables = EnvironmentWith(environment);
  std::vector<char*> envp = Pointers(variables);
  // With pid_ at -1, IsStarted is false and the destructor does nothing.
  if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  // Checking HasExited first keeps a child that has already been reaped from being signalled.
  if (pid_ <= 0 || HasExited()) return;
  kill(pid_, SIGTERM);
  if (WaitForExit(5000)) return;
  kill(pid_, SIGKILL);
  WaitForExit(5000);
}

bool ChildProcess::HasExited() {
  // A cached code means the child was already reaped; a second waitpid on it would fail.
  if (exitCode_ || pid_ <= 0) return true;
  int status = 0;
  // 0 (still running) and -1 (error) both count as not exited.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  exitCode_ = ExitCodeOf(status);
  return true;
}

std::optional<int> ChildProcess::WaitForExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!HasExited()) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exitCode_;
}

}  // namespace lumo::e2e
