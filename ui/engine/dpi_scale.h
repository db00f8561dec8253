// DpiScale: the per-window scaler every length a control reports and every font height
// passes through. Lengths are stored in 96-DPI units.
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

class DpiScale {
 public:
  enum class Mode : int32_t { None = 0, Custom = 1, System = 2 };

  DpiScale();

  // Sets the system percentage from a DPI value; a custom percentage still 0 follows it.
  void SetDpi(int dpi);
  void SetMode(Mode mode) { mode_ = mode; }
  Mode GetMode() const { return mode_; }
  void SetCustomPercent(int percent) { customPercent_ = percent; }

  int Percent() const;
  int Dpi() const;
  int Scale(int n) const;
  int Unscale(int n) const;
  // Left and top scaled, width and height scaled separately.
  RECT ScaleRect(const RECT& rect) const;
  SIZE ScaleSize(const SIZE& size) const;

 private:
  int32_t systemPercent_ = 0;
  int32_t customPercent_ = 0;
  Mode mode_ = Mode::System;
};

// (a × b) / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

}  // namespace Nimbo
