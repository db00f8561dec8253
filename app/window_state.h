// The main window's place between runs: its normal bounds and whether it was maximised,
// kept in $XDG_STATE_HOME/lumo/window.conf (else ~/.local/state/lumo/window.conf).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/base/win_types.h"

namespace lumo {

struct WindowPlacement {
  Nimbo::RECT bounds{};  // the normal (not maximised) bounds on the screen
  bool maximised = false;

  bool operator==(const WindowPlacement&) const = default;
};

// The file the placement is kept in.
std::string WindowStateFile();

// "x=…", "y=…", "width=…", "height=…", "maximised=0|1" lines. Nothing for text missing a
// value or holding a size under 1 or over 16384 pixels.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);
std::string FormatWindowPlacement(const WindowPlacement& placement);

// Nothing when the file is missing, unreadable or not a placement.
std::optional<WindowPlacement> LoadWindowPlacement(const std::string& path);
// Writes the file whole (a new file renamed over the old), making its folder. False when
// it cannot be written.
bool SaveWindowPlacement(const std::string& path, const WindowPlacement& placement);

// Whether `bounds` show enough of themselves on some monitor to be reached with the
// mouse (their title bar's middle is on one): a monitor gone since keeps no window.
bool IsOnSomeMonitor(const Nimbo::RECT& bounds);

}  // namespace lumo
