/*
 * Runs one test session of the program: the constructor prepares a private folder tree, the
 * program's settings and a link recorder, and starts the demo server; Start then launches the
 * compositor and the program and finds its window. Start must succeed before any call that acts on
 * the window, since windowId_ is only set there. Every query re-reads a log file written by
 * another process (the server's request log, the program's output, the recorded links), and every
 * wait polls it with WaitUntil. Input goes through xdotool, at coordinates relative to the
 * window's top-left corner.
 */
#include "tests/e2e/lumo_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace lumo::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Matched whole, with ^ and $ anchors, so a longer title containing it is not taken.
constexpr char kWindowTitle[] = "Lumo v1.0";
// Removed from catalogue targets; sizeof minus one is its length without the terminator, 8
// characters.
constexpr char kCataloguePrefix[] = "/api/v1/";
// A 15000 ms wait therefore polls about 600 times.
constexpr int kPollMs = 25;

// A file that does not exist yet reads as empty, so a log not yet written counts as no lines.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empty lines are dropped, so a trailing newline adds no empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

CommandOutput Xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  return RunCommand(arguments);
}

}  // namespace

// The condition is tested before the deadline, so one that already holds returns true without
// sleeping, even with a zero timeout.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return true;
}

// The settings are written twice: first only the key, which the server reads as it starts, then,
// once server_ exists, the full file with its addresses.
LumoSession::LumoSession(const std::vector<std::string>& serverArguments)
    : config_("LUMO_CONFIG", (root_.Root() / "lumo.conf").c_str()) {
  for (const char* folder : {"home", "config", "data/applications", "cache"})
    fs::create_directories(root_.Root() / folder);
  // The server reads the keys from the settings; the addresses follow once it listens.
  std::ofstream(Path("lumo.conf")) << "catalogue_app_key=" << kTestAppKey << "\n";
  // The request log comes first; the caller's arguments, such as fault options, follow it.
  std::vector<std::string> arguments = {"--request-log", Path("requests.log")};
  arguments.insert(arguments.end(), serverArguments.begin(), serverArguments.end());
  server_ = std::make_unique<testing::DemoServer>(arguments);
  WriteSettings();
  WriteLinkHandler();
}

// The children are reset in this explicit order rather than in member order, and the log is read
// only after they are.
LumoSession::~LumoSession() {
  clipboardOwner_.reset();
  program_.reset();
  compositor_.reset();
  // What the program said explains most failures (and holds the sanitizers' reports).
  if (::testing::Test::HasFailure())
    std::fprintf(stderr, "lumo's output:\n%s\n", ProgramLog().c_str());
}

// Truncates and rewrites the whole file, replacing the key-only version written before the server
// started.
void LumoSession::WriteSettings() const {
  std::ofstream(Path("lumo.conf")) << "catalogue_url=" << server_->CatalogueUrl() << "\n"
                                   << "catalogue_app_key=" << kTestAppKey << "\n"
                                   << "top_gateway_url=" << server_->GatewayUrl() << "\n"
                                   << "picture_cache=" << PictureCache() << "\n"
                                   << "stats_url=" << server_->BaseUrl() << "stats\n";
}

// Ends in a slash, so callers append a file name directly, as in PictureCache() + id + ".jpg".
std::string LumoSession::PictureCache() const {
  return Path("cache/imgs") + "/";
}

void LumoSession::WriteLinkHandler() const {
  const std::string recorder = Path("record-link");
  // One write per link, appended: whole lines even if two handlers run at once.
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Path("opened-links")
                          << "'\n";
  chmod(recorder.c_str(), 0755);
  // The desktop entry lists each scheme followed by a semicolon, and mimeapps.list makes that
  // entry the default handler for each one.
  const char* kSchemes[] = {"http", "https", "tencent"};
  std::ofstream entry(Path("data/applications/lumo-e2e-links.desktop"));
  entry << "[Desktop Entry]\nType=Application\nName=Lumo test links\nNoDisplay=true\nExec="
        << recorder << " %u\nMimeType=";
  std::ofstream defaults(Path("config/mimeapps.list"));
  defaults << "[Default Applications]\n";
  for (const char* scheme : kSchemes) {
    entry << "x-scheme-handler/" << scheme << ";";
    defaults << "x-scheme-handler/" << scheme << "=lumo-e2e-links.desktop\n";
  }
  entry << "\n";
}

// Returns an empty string on success, otherwise the first step that failed: server, compositor,
// program, then window.
std::string LumoSession::Start() {
  if (!server_->IsRunning()) return "the demo server does not run: " + server_->Error();
  compositor_ = std::make_unique<ChildProcess>(std::vector<std::string>{"xcompmgr"},
                                               std::vector<std::string>{}, Path("xcompmgr.log"));
  if (!compositor_->IsStarted()) return "xcompmgr cannot be started";
  // HOME and every XDG folder point into the session, so the program reads and writes none of the
  // user's files.
  program_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{LUMO_EXECUTABLE_PATH},
      std::vector<std::string>{"HOME=" + Path("home"), "XDG_CONFIG_HOME=" + Path("config"),
                               "XDG_DATA_HOME=" + Path("data"), "XDG_CACHE_HOME=" + Path("cache"),
                               "XDG_STATE_HOME=" + Path("state"),
                               "LUMO_CONFIG=" + Path("lumo.conf")},
      Path("lumo.log"));
  if (!program_->IsStarted()) return std::string("cannot start ") + LUMO_EXECUTABLE_PATH;
  windowId_ = FindWindow(30000);
  if (windowId_.empty()) return "no window titled \"Lumo v1.0\" showed up";
  return {};
}

// Stops early once the program has exited; found is then empty and Start reports that no window
// appeared.
std::string LumoSession::FindWindow(int timeoutMs) const {
  std::string found;
  WaitUntil(
      [&] {
        if (program_->HasExited()) return true;
        const CommandOutput search =
            Xdotool({"search", "--onlyvisible", "--name", std::string("^") + kWindowTitle + "$"});
        if (search.exitCode != 0) return false;
        // Of several windows of the title (the shadow may carry it too) the biggest.
        int biggest = 0;
        for (const std::string& id : Lines(search.output)) {
          const CommandOutput shape = Xdotool({"getwindowgeometry", "--shell", id});
          int w = 0, h = 0;
          for (const std::string& line : Lines(shape.output)) {
            // The numbers start after the prefixes "WIDTH=" (6 characters) and "HEIGHT=" (7).
            if (line.starts_with("WIDTH=")) w = std::stoi(line.substr(6));
            if (line.starts_with("HEIGHT=")) h = std::stoi(line.substr(7));
          }
          // Between a 1010 × 740 window and a smaller window of the same title, the larger area
          // wins.
          if (w * h > biggest) {
            biggest = w * h;
            found = id;
          }
        }
        return !found.empty();
      },
      timeoutMs);
  return found;
}

size_t LumoSession::ProgramPeakMemory() const {
  if (!program_ || !program_->IsStarted()) return 0;
  std::ifstream status("/proc/" + std::to_string(program_->Pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    // For "VmHWM:   51200 kB", stoull skips the spaces and stops at " kB", giving 51200 × 1024 =
    // 52428800 bytes.
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;  // in kB
  }
  return 0;
}

std::string LumoSession::ProgramLog() const {
  return ReadFile(Path("lumo.log"));
}

// Returns the request targets in the order the server logged them; their indices match
// RequestCount marks.
std::vector<std::string> LumoSession::Requests() const {
  std::vector<std::string> targets;
  for (const std::string& line : Lines(ReadFile(Path("requests.log")))) {
    // "<method> <target> <status>"; the target holds no spaces.
    const size_t first = line.find(' ');
    const size_t last = line.rfind(' ');
    // A line with fewer than two spaces has last equal to first and is skipped.
    if (first != std::string::npos && last > first)
      targets.push_back(line.substr(first + 1, last - first - 1));
  }
  return targets;
}

// "/api/v1/search?app_key=k" becomes "search?app_key=k"; other requests, such as pictures or
// stats, are left out.
std::vector<std::string> LumoSession::CatalogueQueries() const {
  std::vector<std::string> queries;
  for (const std::string& target : Requests()) {
    if (target.starts_with(kCataloguePrefix))
      queries.push_back(target.substr(sizeof kCataloguePrefix - 1));
  }
  return queries;
}

// from is usually a RequestCount taken before an action, so only later requests match; returns the
// first match, or nullopt on timeout.
std::optional<std::string> LumoSession::WaitForRequest(
    size_t from, const std::function<bool(const std::string&)>& wanted, int timeoutMs) const {
  std::optional<std::string> match;
  WaitUntil(
      [&] {
        const std::vector<std::string> requests = Requests();
        for (size_t i = from; i < requests.size(); ++i) {
          if (wanted(requests[i])) {
            match = requests[i];
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return match;
}

// Each new request restarts the quiet period: with quietMs 500 and a request at 300 ms, it returns
// no earlier than 800 ms, and timeoutMs bounds the whole wait.
void LumoSession::WaitForQuiet(int quietMs, int timeoutMs) const {
  auto lastChange = Clock::now();
  size_t count = RequestCount();
  WaitUntil(
      [&] {
        const size_t now = RequestCount();
        if (now != count) {
          count = now;
          lastChange = Clock::now();
        }
        return Clock::now() - lastChange >= std::chrono::milliseconds(quietMs);
      },
      timeoutMs);
}

std::optional<std::string> LumoSession::WaitForCatalogueQuery(size_t from, int timeoutMs) const {
  std::optional<std::string> target = WaitForRequest(
      from, [](const std::string& t) { return t.starts_with(kCataloguePrefix); }, timeoutMs);
  if (!target) return std::nullopt;
  return target->substr(sizeof kCataloguePrefix - 1);
}

std::vector<std::string> LumoSession::OpenedLinks() const {
  return Lines(ReadFile(Path("opened-links")));
}

bool LumoSession::WaitForOpenedLinks(size_t count, int timeoutMs) const {
  return WaitUntil([&] { return OpenedLinks().size() >= count; }, timeoutMs);
}

// A field missing from xdotool's output stays at its default; atoi turns an unreadable value into
// 0.
WindowGeometry LumoSession::Geometry() const {
  WindowGeometry geometry;
  for (const std::string& line :
       Lines(Xdotool({"getwindowgeometry", "--shell", windowId_}).output)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X") geometry.x = value;
    if (name == "Y") geometry.y = value;
    if (name == "WIDTH") geometry.width = value;
    if (name == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

void LumoSession::MoveTo(int x, int y) const {
  const WindowGeometry at = Geometry();
  // The window's origin is added to turn window coordinates into screen ones; --sync waits until
  // the pointer has arrived.
  Xdotool({"mousemove", "--sync", std::to_string(at.x + x), std::to_string(at.y + y)});
}

void LumoSession::ClickAt(int x, int y) const {
  MoveTo(x, y);
  Xdotool({"click", "1"});
}

void LumoSession::DoubleClickAt(int x, int y) const {
  MoveTo(x, y);
  // Two clicks of button 1, 80 ms apart, at the pointer's new place.
  Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
}

void LumoSession::Scroll(int clicks, bool down) const {
  // Buttons 4 and 5 are the wheel's up and down; it scrolls wherever the pointer already is.
  Xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "30", down ? "5" : "4"});
}

void LumoSession::TypeText(const std::string& utf8) const {
  Xdotool({"type", "--delay", "40", "--", utf8});
}

// The previous clipboard owner is replaced by a new xclip that keeps serving the file's text;
// Ctrl+V is pressed only once the clipboard reads back that text, or after 5 s, so an older
// clipboard is not pasted.
void LumoSession::PasteText(const std::string& utf8) {
  const std::string file = Path("paste.txt");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << utf8;
  clipboardOwner_.reset();
  clipboardOwner_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-in", file},
      std::vector<std::string>{}, Path("xclip.log"));
  WaitUntil([&] { return ClipboardData("UTF8_STRING") == utf8; }, 5000);
  PressKey("ctrl+v");
}

void LumoSession::PressKey(const std::string& keys) const {
  Xdotool({"key", "--delay", "40", keys});
}

Screenshot LumoSession::Shoot(const std::string& name) const {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path folder = fs::path(LUMO_BINARY_DIR) / "tests" / "e2e" / "screens";
  fs::create_directories(folder);
  // Files are named "<test>-<name>.png"; outside a running test, the prefix is left out.
  const std::string prefix = test != nullptr ? std::string(test->name()) + "-" : std::string();
  return Screenshot::OfScreen((folder / (prefix + name + ".png")).string());
}

std::string LumoSession::ClipboardTargets() const {
  // Lists the formats the clipboard's owner currently offers, one per line.
  return RunCommand({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}).output;
}

std::string LumoSession::ClipboardData(const std::string& target) const {
  return RunCommand({"xclip", "-selection", "clipboard", "-t", target, "-o"}).output;
}

}  // namespace lumo::e2e
