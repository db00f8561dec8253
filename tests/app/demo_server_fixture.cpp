/*
 * Starts the demo server as a child process with its standard output on a pipe, reads its first
 * line to learn the port it chose, and ends it with SIGTERM on destruction. A failed start leaves
 * port_ at zero and error_ set, so IsRunning() is false.
 */
#include "tests/app/demo_server_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace lumo::testing {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr char kListening[] = "listening on http://127.0.0.1:";

// Reads the server's first line, waiting at most until `deadline`.
std::string ReadFirstLine(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  char c = 0;
  // Reading one byte at a time stops at the first newline. On timeout, end of file or error it
  // returns whatever was read.
  while (line.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    if (::read(fd, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

}  // namespace

DemoServer::DemoServer(const std::vector<std::string>& extraArguments) {
  // Port 0 lets the server take a free port and report it in its first line.
  std::vector<std::string> arguments = {LUMO_DEMO_SERVER_PATH, "--port", "0"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  for (std::string& a : arguments)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // O_CLOEXEC keeps the pipe out of other children; dup2 in the spawn actions still gives this
  // child the write end as its stdout.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  output_ = pipeFds[0];
  if (spawned != 0) {
    pid_ = -1;
    error_ = std::string("cannot start ") + LUMO_DEMO_SERVER_PATH;
    return;
  }

  std::string line = ReadFirstLine(
      output_, std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs));
  size_t at = line.find(kListening);
  if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + sizeof kListening - 1);
  if (port_ <= 0) error_ = "the demo server did not start: \"" + line + "\"";
}

DemoServer::~DemoServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (output_ >= 0) ::close(output_);
}

std::string DemoServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string DemoServer::CatalogueUrl() const {
  return BaseUrl() + "api/v1/";
}

std::string DemoServer::GatewayUrl() const {
  return BaseUrl() + "router/rest";
}

}  // namespace lumo::testing
