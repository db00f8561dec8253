// Pango text for the render engine: one fixed set of font options, so that measuring and
// drawing agree on every surface, and a single-line run painter for markup text.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "ui/base/gobject_ptr.h"
#include "ui/base/scoped_ref.h"
#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

struct FontInfo;

// How glyph edges are smoothed.
enum class TextSmoothing { Gray, None };

using PangoAttrListPtr = ScopedRef<PangoAttrList, pango_attr_list_ref, pango_attr_list_unref>;

// The pango context text is laid out in, one per thread and smoothing mode.
PangoContext* RenderPangoContext(TextSmoothing smoothing = TextSmoothing::Gray);

// UTF-8 for `length` characters of `text` (all of it when negative); `offsets`, when
// given, receives the byte offset of every character and of the end.
std::string ToUtf8(const UIChar* text, int length, std::vector<int>* offsets = nullptr);

// A pango layout with the font's face, size, weight, slant and underline.
GObjectPtr<PangoLayout> CreateFontLayout(const FontInfo& font,
                                         TextSmoothing smoothing = TextSmoothing::Gray);

// Pixels from pango units, rounded to nearest.
inline int PangoToPixels(int units) {
  return PANGO_PIXELS(units);
}

// Draws `layout` with its first baseline `ascent` pixels below `top`, as GDI places text
// whose cell starts at `top`, whatever fallback fonts pango chose.
void ShowLayoutAt(cairo_t* cr, PangoLayout* layout, double x, double top, int ascent);

// Single lines of text in one font at a time: measured and drawn the way GDI measures
// (GetTextExtentPoint32) and draws (TextOut, top-aligned) them.
class TextRunPainter {
 public:
  TextRunPainter() = default;
  TextRunPainter(const TextRunPainter&) = delete;
  TextRunPainter& operator=(const TextRunPainter&) = delete;

  void SetFont(const FontInfo& font) { font_ = &font; }
  const FontInfo* Font() const { return font_; }

  // Width in pixels of `length` characters of `text` on one line.
  int Measure(const UIChar* text, int length);
  // How many leading characters of `text` end within `width` pixels when all `length`
  // are laid out on one line: `length` when they all fit, else the first character of
  // the cluster that crosses `width`. One layout, however long the text.
  int CountWithin(const UIChar* text, int length, int width);
  // Draws them with the cell's top-left corner at (x, top) in an opaque colour; with
  // `background`, the cell (width × font height) is filled with it first.
  void Draw(cairo_t* cr, int x, int top, const UIChar* text, int length, DWORD color,
            const DWORD* background);
  // The space after the character's ink up to its advance (GDI's C width).
  int TrailingWidth(UIChar ch);

 private:
  // The run laid out on one line, from the thread's layout cache: measuring a run and
  // then drawing it shapes it once.
  PangoLayout* Layout(const UIChar* text, int length);

  const FontInfo* font_ = nullptr;
};

}  // namespace Nimbo
