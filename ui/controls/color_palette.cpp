/*
 * An HSV colour picker drawn with cairo. The selection lives in hue_, saturation_ and brightness_.
 * It is shown as a saturation-by-brightness square at the top, for the current hue, and a hue bar
 * below it after a gap. A press picks which area to drag; each tracked pointer position rewrites
 * the matching HSV parts and sends "colorchanged" when the resulting RGB changes. Painting
 * rebuilds the cached pictures only when their size or the hue changes, then draws a thumb on each
 * area at the current values.
 */
#include "ui/controls/color_palette.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/image_info.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// The drawn thumb: a ring this wide, light inside a dark outline.
constexpr double kThumbRadius = 5.0;

// Maps a pixel offset to 0..1 over length-1, so the last pixel gives exactly 1. A pointer beyond
// either end is clamped, and a length of 0 or 1 gives 0 rather than dividing by zero. Example:
// length 101 and offset 50 give 0.5.
double Fraction(int offset, int length) {
  if (length <= 1) return 0.0;
  return std::clamp(static_cast<double>(offset) / (length - 1), 0.0, 1.0);
}

// The inverse of Fraction: 0.5 over a length of 101 gives pixel 50.
int Along(double fraction, int length) {
  return static_cast<int>(std::lround(fraction * std::max(length - 1, 0)));
}

// Fills the pixels of a fresh picture; empty when it cannot be made.
template <typename PixelOf>
CairoSurfacePtr MakePicture(int width, int height, PixelOf pixelOf) {
  uint32_t* pixels = nullptr;
  CairoSurfacePtr picture = CRenderer::CreateDib32(width, height, &pixels);
  if (!picture) return picture;
  // The stride is in bytes and rows may be padded, so it is turned into pixels per row for
  // indexing.
  const int stride = cairo_image_surface_get_stride(picture.get()) / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * stride + x] = pixelOf(x, y);
  }
  // The pixels were written directly, so cairo must be told the surface changed before it is
  // drawn.
  cairo_surface_mark_dirty(picture.get());
  return picture;
}

void PaintPicture(Canvas& dc, cairo_surface_t* picture, const RECT& rect) {
  if (picture == nullptr) return;
  CairoStateScope state(dc);
  // The source is anchored at the rectangle's corner, so picture pixel (0,0) lands at its
  // top-left. The state scope restores the previous source afterwards.
  cairo_set_source_surface(dc.Cairo(), picture, rect.left, rect.top);
  cairo_rectangle(dc.Cairo(), rect.left, rect.top, WidthOf(rect), HeightOf(rect));
  cairo_fill(dc.Cairo());
}

}  // namespace

DWORD HsvToColor(double hue, double saturation, double value) {
  // Negative hues count as 0 and others wrap into [0,360). The hue then becomes a sector from 0 to
  // 5 with a fraction f within it.
  hue = std::fmod(std::max(hue, 0.0), 360.0) / 60.0;
  saturation = std::clamp(saturation, 0.0, 1.0);
  value = std::clamp(value, 0.0, 1.0);
  const int sector = static_cast<int>(hue);
  const double f = hue - sector;
  const double p = value * (1.0 - saturation);
  const double q = value * (1.0 - saturation * f);
  const double t = value * (1.0 - saturation * (1.0 - f));
  // These starting values serve sector 0, which the default case keeps.
  double r = value, g = t, b = p;
  switch (sector) {
    case 1:
      r = q, g = value, b = p;
      break;
    case 2:
      r = p, g = value, b = t;
      break;
    case 3:
      r = p, g = q, b = value;
      break;
    case 4:
      r = t, g = p, b = value;
      break;
    case 5:
      r = value, g = p, b = q;
      break;
    default:
      break;
  }
  // Example: hue 90 at full saturation and value gives sector 1, f 0.5 and q 0.5. That makes red
  // lround(127.5) = 128, green 255 and blue 0, so 0xFF80FF00; alpha is always opaque.
  auto channel = [](double c) { return static_cast<DWORD>(std::lround(c * 255.0)); };
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

CColorPaletteUI::CColorPaletteUI() = default;
CColorPaletteUI::~CColorPaletteUI() = default;

const UIChar* CColorPaletteUI::ClassName() const {
  return L"ColorPaletteUI";
}

void* CColorPaletteUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ColorPalette")) return this;
  return CControlUI::QueryInterfaceByName(name);
}

UINT CColorPaletteUI::ControlFlags() const {
  return IsEnabled() ? kControlFlagSetCursor : 0;
}

void CColorPaletteUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"palletheight")) {
    SetPaletteHeight(ParseIntValue(value));
  } else if (NameIs(name, L"barheight")) {
    SetBarHeight(ParseIntValue(value));
  } else if (NameIs(name, L"thumbimage")) {
    SetThumbImage(value);
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

DWORD CColorPaletteUI::GetSelectColor() const {
  return HsvToColor(hue_, saturation_, brightness_);
}

void CColorPaletteUI::SetSelectColor(DWORD color) {
  // Alpha is ignored.
  const double r = (color >> 16 & 0xFF) / 255.0;
  const double g = (color >> 8 & 0xFF) / 255.0;
  const double b = (color & 0xFF) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  const double range = high - low;
  brightness_ = high;
  saturation_ = high > 0.0 ? range / high : 0.0;
  // For a grey the range is 0 and hue_ is left as it was, so the hue thumb does not jump. Example:
  // 0xFF8000 has red highest and gives (128/255)/1 ≈ 0.502 sectors, about 30 degrees, with
  // saturation 1 and brightness 1.
  if (range > 0.0) {
    double hue = 0.0;
    if (high == r) {
      // Adding 6 before fmod keeps the negative result, when blue exceeds green, inside 0..6.
      hue = std::fmod((g - b) / range + 6.0, 6.0);
    } else if (high == g) {
      hue = (b - r) / range + 2.0;
    } else {
      hue = (r - g) / range + 4.0;
    }
    hue_ = hue * 60.0;
  }
  // No "colorchanged" is sent when the colour is set in code.
  Invalidate();
}

int CColorPaletteUI::GetPaletteHeight() const {
  // Heights are stored unscaled and scaled on read.
  return Scale(paletteHeight_);
}

void CColorPaletteUI::SetPaletteHeight(int height) {
  // Negative heights are stored as 0.
  paletteHeight_ = std::max(height, 0);
  Invalidate();
}

int CColorPaletteUI::GetBarHeight() const {
  return Scale(barHeight_);
}

void CColorPaletteUI::SetBarHeight(int height) {
  barHeight_ = std::max(height, 0);
  Invalidate();
}

void CColorPaletteUI::SetThumbImage(const UIChar* image) {
  thumbImage_ = image;
  Invalidate();
}

CUIRect CColorPaletteUI::PaletteRect() const {
  // The palette starts at the control's top and is cut off at its bottom.
  return CUIRect(pos_.left, pos_.top, pos_.right,
                 std::min<int>(pos_.top + GetPaletteHeight(), pos_.bottom));
}

CUIRect CColorPaletteUI::BarRect() const {
  // The bar sits a scaled gap below the palette. Both its edges are held at the control's bottom,
  // so on a short control it can be empty.
  const int top = std::min<int>(PaletteRect().bottom + Scale(kBarGap), pos_.bottom);
  return CUIRect(pos_.left, top, pos_.right, std::min<int>(top + GetBarHeight(), pos_.bottom));
}

void CColorPaletteUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      // Presses while disabled go to the base handler.
      if (!IsEnabled()) break;
      // The palette is tested first, so it wins where both areas overlap. A press on neither is
      // swallowed without starting a drag.
      if (ContainsPoint(PaletteRect(), event.mouse)) {
        drag_ = Drag::Palette;
      } else if (ContainsPoint(BarRect(), event.mouse)) {
        drag_ = Drag::Bar;
      } else {
        return;
      }
      TrackPointer(event.mouse);
      return;
    case UIEventType::MouseMove:
      if (drag_ != Drag::None) TrackPointer(event.mouse);
      return;
    case UIEventType::ButtonUp:
      // The release position is applied before the drag ends.
      if (drag_ != Drag::None) TrackPointer(event.mouse);
      drag_ = Drag::None;
      return;
    default:
      break;
  }
  CControlUI::HandleEvent(event);
}

void CColorPaletteUI::TrackPointer(POINT point) {
  const DWORD old = GetSelectColor();
  if (drag_ == Drag::Palette) {
    const CUIRect palette = PaletteRect();
    // x gives saturation and y gives brightness inverted, so the top row is brightest.
    saturation_ = Fraction(point.x - palette.left, palette.Width());
    brightness_ = 1.0 - Fraction(point.y - palette.top, palette.Height());
  } else if (drag_ == Drag::Bar) {
    const CUIRect bar = BarRect();
    hue_ = 360.0 * Fraction(point.x - bar.left, bar.Width());
  }
  Invalidate();
  const DWORD color = GetSelectColor();
  // The colour is compared in RGB, so moves that change nothing visible send nothing; the colour
  // is passed as the WPARAM.
  if (color != old && manager_ != nullptr) {
    manager_->SendNotification(this, L"colorchanged", static_cast<WPARAM>(color));
  }
}

void CColorPaletteUI::UpdatePictures() {
  const CUIRect palette = PaletteRect();
  const CUIRect bar = BarRect();
  const auto sizeOf = [](cairo_surface_t* picture) {
    return picture == nullptr ? CUISize(0, 0)
                              : CUISize(cairo_image_surface_get_width(picture),
                                        cairo_image_surface_get_height(picture));
  };
  // The bar does not depend on the selection, so it is rebuilt only when its size changes.
  if (sizeOf(barPicture_.get()) != CUISize(bar.Width(), bar.Height())) {
    barPicture_ = MakePicture(bar.Width(), bar.Height(), [&](int x, int /*y*/) {
      return HsvToColor(360.0 * Fraction(x, bar.Width()), 1.0, 1.0);
    });
  }
  // pictureHue_ records the hue the palette was rendered for, so a new hue or a new size redraws
  // it.
  if (pictureHue_ != hue_ ||
      sizeOf(palettePicture_.get()) != CUISize(palette.Width(), palette.Height())) {
    pictureHue_ = hue_;
    palettePicture_ = MakePicture(palette.Width(), palette.Height(), [&](int x, int y) {
      return HsvToColor(hue_, Fraction(x, palette.Width()), 1.0 - Fraction(y, palette.Height()));
    });
  }
}

void CColorPaletteUI::PaintBackgroundImage(Canvas& dc) {
  CControlUI::PaintBackgroundImage(dc);
  // The pictures sit above the control's own background image and below the thumbs drawn in the
  // foreground.
  UpdatePictures();
  PaintPicture(dc, palettePicture_.get(), PaletteRect());
  PaintPicture(dc, barPicture_.get(), BarRect());
}

void CColorPaletteUI::PaintForegroundImage(Canvas& dc) {
  CControlUI::PaintForegroundImage(dc);
  const CUIRect palette = PaletteRect();
  const CUIRect bar = BarRect();
  if (!IsEmptyRect(palette)) {
    DrawThumb(dc, POINT{palette.left + Along(saturation_, palette.Width()),
                        palette.top + Along(1.0 - brightness_, palette.Height())});
  }
  if (!IsEmptyRect(bar)) {
    // The hue thumb is centred vertically in the bar.
    DrawThumb(dc, POINT{bar.left + Along(hue_ / 360.0, bar.Width()), (bar.top + bar.bottom) / 2});
  }
}

void CColorPaletteUI::DrawThumb(Canvas& dc, POINT centre) {
  if (!thumbImage_.IsEmpty() && manager_ != nullptr) {
    const ImageDescription* description = manager_->DrawDescriptionFor(thumbImage_.Data(), nullptr);
    const ImageInfo* image =
        description == nullptr
            ? nullptr
            : manager_->ImageByNameOrLoad(
                  description->imageName.Data(),
                  description->resType.IsEmpty() ? nullptr : description->resType.Data(),
                  description->mask, nullptr);
    if (image != nullptr) {
      // The image is centred on the thumb point, and pos_ is subtracted so that the dest is
      // relative to the control.
      const int left = centre.x - image->width / 2 - pos_.left;
      const int top = centre.y - image->height / 2 - pos_.top;
      CUIString dest;
      dest.Format(L"dest='%d,%d,%d,%d'", left, top, left + image->width, top + image->height);
      if (DrawImage(dc, thumbImage_.Data(), dest.Data())) return;
    }
  }
  // Without an image, or when it cannot be loaded or drawn, a ring is drawn instead.
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  cairo_new_path(cr);
  // The 0.5 offset centres the ring on the pixel.
  cairo_arc(cr, centre.x + 0.5, centre.y + 0.5, kThumbRadius, 0, 2 * std::numbers::pi);
  cairo_set_line_width(cr, 3.0);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.85);
  // The wide dark stroke keeps the path, so the thin white stroke drawn over it leaves a dark
  // outline on both sides.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke(cr);
}

}  // namespace Nimbo
