/*
 * Converts lengths between 96-DPI units and the window's scale. MulDiv does the rounded integer
 * arithmetic, and Percent picks 100, the custom or the system percentage by mode for every other
 * method.
 */
#include "ui/engine/dpi_scale.h"

#include <cstdint>
#include <cstdlib>

namespace Nimbo {

// The product is formed in 64 bits so it cannot overflow; adding half the divisor rounds, e.g.
// MulDiv(3, 150, 100) = (450 + 50) / 100 = 5.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

DpiScale::DpiScale() {
  SetDpi(96);
}

// The constructor's SetDpi(96) already sets the custom percentage to 100, so later calls change it
// only after SetCustomPercent(0).
void DpiScale::SetDpi(int dpi) {
  systemPercent_ = MulDiv(dpi, 100, 96);
  if (customPercent_ == 0) customPercent_ = systemPercent_;
}

int DpiScale::Percent() const {
  switch (mode_) {
    case Mode::None:
      return 100;
    case Mode::Custom:
      return customPercent_;
    case Mode::System:
      return systemPercent_;
  }
  return 100;
}

int DpiScale::Dpi() const {
  return mode_ == Mode::None ? 96 : MulDiv(Percent(), 96, 100);
}

int DpiScale::Scale(int n) const {
  return mode_ == Mode::None ? n : MulDiv(n, Percent(), 100);
}

int DpiScale::Unscale(int n) const {
  return MulDiv(n, 100, Percent());
}

// At 150%, left 1 and width 3 give left 2 and right 2 + 5 = 7; scaling the right edge 4 on its own
// would give 6.
RECT DpiScale::ScaleRect(const RECT& rect) const {
  RECT scaled;
  scaled.left = Scale(rect.left);
  scaled.top = Scale(rect.top);
  scaled.right = scaled.left + Scale(rect.right - rect.left);
  scaled.bottom = scaled.top + Scale(rect.bottom - rect.top);
  return scaled;
}

SIZE DpiScale::ScaleSize(const SIZE& size) const {
  return SIZE{Scale(size.cx), Scale(size.cy)};
}

}  // namespace Nimbo
