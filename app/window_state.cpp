/*
 * Keeps the window placement as five key=value lines, which Parse and Format convert to and from
 * WindowPlacement. Load reads at most 1024 bytes and parses them. Save writes a ".new" file and
 * renames it over the old one, so a failed write leaves the old file in place. IsOnSomeMonitor
 * tests restored bounds against the monitors present.
 */
#include "app/window_state.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/folders.h"
#include "app/settings.h"
#include "ui/base/win_constants.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

constexpr int kLargestSide = 16384;
// The part of the title bar that must be on a monitor, from the window's top.
constexpr int kTitleBarMiddle = 12;

std::optional<int> ReadNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes an optional minus but no plus or spaces, and the end check rejects trailing
  // characters, so "12 " or a line ended by CR gives nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string WindowStateFile() {
  return XdgFolder("XDG_STATE_HOME", ".local/state") + "/lumo/window.conf";
}

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
  std::optional<int> x, y, width, height, maximised;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::optional<int> value = ReadNumber(line.substr(equals + 1));
    // A repeated key takes its last value, so a bad value there clears a good earlier one.
    if (key == "x") x = value;
    if (key == "y") y = value;
    if (key == "width") width = value;
    if (key == "height") height = value;
    if (key == "maximised") maximised = value;
  }
  if (!x || !y || !width || !height || !maximised) return std::nullopt;
  // With every field within ±16384, x + width stays at most 32768, so no edge overflows an int.
  if (*width < 1 || *height < 1 || *width > kLargestSide || *height > kLargestSide)
    return std::nullopt;
  if (*x < -kLargestSide || *x > kLargestSide || *y < -kLargestSide || *y > kLargestSide)
    return std::nullopt;
  WindowPlacement placement;
  placement.bounds = Nimbo::RECT{*x, *y, *x + *width, *y + *height};
  // Any nonzero number counts as maximised.
  placement.maximised = *maximised != 0;
  return placement;
}

std::string FormatWindowPlacement(const WindowPlacement& placement) {
  const Nimbo::RECT& b = placement.bounds;
  std::ostringstream text;
  text << "x=" << b.left << "\ny=" << b.top << "\nwidth=" << b.right - b.left
       << "\nheight=" << b.bottom - b.top << "\nmaximised=" << (placement.maximised ? 1 : 0)
       << "\n";
  return text.str();
}

std::optional<WindowPlacement> LoadWindowPlacement(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  // A placement is five short lines; anything longer is not one.
  std::string text(1024, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  return ParseWindowPlacement(text);
}

bool SaveWindowPlacement(const std::string& path, const WindowPlacement& placement) {
  CreateFolderTree(ParentFolder(path));
  const std::string partial = path + ".new";
  {
    std::ofstream file(partial, std::ios::trunc);
    file << FormatWindowPlacement(placement);
    if (!file.flush()) return false;
  }
  // When the rename fails, the temporary file is removed and the old one stays as it was.
  if (std::rename(partial.c_str(), path.c_str()) == 0) return true;
  std::remove(partial.c_str());
  return false;
}

bool IsOnSomeMonitor(const Nimbo::RECT& bounds) {
  // Example: bounds 3000–4000 across with top 100 test the point (3500, 112); with only a
  // 1920-wide monitor, no monitor holds that point and the result is false.
  const Nimbo::POINT titleBar{(bounds.left + bounds.right) / 2, bounds.top + kTitleBarMiddle};
  return Nimbo::MonitorFromPoint(titleBar, Nimbo::MONITOR_DEFAULTTONULL) != nullptr;
}

}  // namespace lumo
