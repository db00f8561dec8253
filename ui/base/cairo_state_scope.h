// A cairo context's drawing state kept for the length of a scope: saved on entry and
// restored on exit, so an operator, clip or transform set inside cannot leak out.
#pragma once

#include <cairo.h>

#include "ui/base/canvas.h"

namespace Nimbo {

class CairoStateScope {
 public:
  explicit CairoStateScope(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  explicit CairoStateScope(const Canvas& canvas) : CairoStateScope(canvas.Cairo()) {}
  ~CairoStateScope() { cairo_restore(cr_); }
  CairoStateScope(const CairoStateScope&) = delete;
  CairoStateScope& operator=(const CairoStateScope&) = delete;

  // Moves the origin until the scope ends.
  void Translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }

 private:
  cairo_t* cr_;
};

}  // namespace Nimbo
