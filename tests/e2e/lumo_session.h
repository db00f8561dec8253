// One run of the real lumo on the test desktop (scripts/with-desktop.sh), set apart from
// the user's own: a private home whose settings point Lumo at a demo server started for
// the run, whose default handler for http, https and tencent links writes each link it is
// given into a file, a compositor (xcompmgr) for the window's shadow, and the program
// itself. The demo server's request log is what the tests watch; the window is driven
// with xdotool, read with import and the clipboard with xclip.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/demo_server_fixture.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/screenshot.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace lumo::e2e {

// The catalogue app key the run's settings give Lumo (not the built-in one).
inline constexpr char kTestAppKey[] = "5e2e0f7a91c3d4b6";
// The app key as the demo server's request log shows it: masked. A wrong key is refused
// (403), so the list a test sees is the proof that the right one was sent.
inline constexpr char kLoggedAppKey[] = "***";

// Polls `done` until it holds; false when `timeoutMs` has passed first.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// The main window on the screen.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class LumoSession {
 public:
  // Prepares the home and starts the demo server with `serverArguments` besides its
  // request log (e.g. {"--fault", "error500", "--fault-count", "1"}).
  explicit LumoSession(const std::vector<std::string>& serverArguments = {});
  ~LumoSession();
  LumoSession(const LumoSession&) = delete;
  LumoSession& operator=(const LumoSession&) = delete;

  // Starts the compositor and Lumo and waits for its window; an error text when that
  // fails, empty otherwise. Once Lumo has ended, Start runs it again in the same home
  // (its settings, cache and kept window state).
  std::string Start();

  const testing::DemoServer& Server() const { return *server_; }
  // The picture cache of the run's settings, with a trailing "/".
  std::string PictureCache() const;
  // What Lumo wrote to its standard output and error so far.
  std::string ProgramLog() const;
  // The most memory Lumo's process has held so far (VmHWM), in bytes; 0 when unknown.
  size_t ProgramPeakMemory() const;

  // --- The demo server's request log ---
  // The targets of the answered requests, in order ("/api/v1/search?app_key=...").
  std::vector<std::string> Requests() const;
  // The catalogue queries among them, without "/api/v1/" ("search?app_key=...").
  std::vector<std::string> CatalogueQueries() const;
  // How many requests `Requests()` holds now; a mark for the Wait... functions below.
  size_t RequestCount() const { return Requests().size(); }
  // Waits until a request after the first `from` ones satisfies `wanted`; its target, or
  // nothing after `timeoutMs`.
  std::optional<std::string> WaitForRequest(size_t from,
                                            const std::function<bool(const std::string&)>& wanted,
                                            int timeoutMs = 15000) const;
  // Waits until no request has come for `quietMs` (at most `timeoutMs`).
  void WaitForQuiet(int quietMs, int timeoutMs = 10000) const;
  // The same for the next catalogue query, without "/api/v1/".
  std::optional<std::string> WaitForCatalogueQuery(size_t from, int timeoutMs = 15000) const;

  // --- The link handler ---
  // The links the desktop's handler was given, in order.
  std::vector<std::string> OpenedLinks() const;
  bool WaitForOpenedLinks(size_t count, int timeoutMs = 10000) const;

  // --- The window ---
  const std::string& WindowId() const { return windowId_; }
  WindowGeometry Geometry() const;
  // Pointer and keys, at positions relative to the window's top-left corner.
  void MoveTo(int x, int y) const;
  void ClickAt(int x, int y) const;
  void DoubleClickAt(int x, int y) const;
  // Rolls the mouse wheel over the window's current pointer position.
  void Scroll(int clicks, bool down) const;
  // Types text found on the keyboard map (xdotool fakes other characters by remapping
  // keys on the fly, which a busy program can read too late).
  void TypeText(const std::string& utf8) const;
  // Enters any text the way an input method commits it: whole, here through the
  // clipboard and Ctrl+V into the focused field.
  void PasteText(const std::string& utf8);
  void PressKey(const std::string& keys) const;  // xdotool key names, e.g. "Return", "End"
  // The screen, also written as <build>/tests/e2e/screens/<test>-<name>.png to look at.
  Screenshot Shoot(const std::string& name) const;

  // --- The clipboard ---
  std::string ClipboardTargets() const;
  std::string ClipboardData(const std::string& target) const;

  // --- The end ---
  // Lumo's exit code once it has ended by itself within `timeoutMs`.
  std::optional<int> WaitForExit(int timeoutMs) { return program_->WaitForExit(timeoutMs); }

 private:
  std::string Path(const std::string& name) const { return root_.NativePath(name); }
  void WriteSettings() const;
  void WriteLinkHandler() const;
  std::string FindWindow(int timeoutMs) const;

  test_support::TempFolder root_;
  test_support::ScopedEnvironmentVariable config_;  // LUMO_CONFIG, read by the demo server
  std::unique_ptr<testing::DemoServer> server_;
  std::unique_ptr<ChildProcess> compositor_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<ChildProcess> clipboardOwner_;  // xclip, serving PasteText's text
  std::string windowId_;
};

}  // namespace lumo::e2e
