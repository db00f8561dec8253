// Draws the skin's pictures with cairo into a folder, under the names the skin uses:
//   lumo-skin-pictures <folder>
// The build runs it and zips the folder together with skin/main.xml and skin/res.xml.
// Every picture comes twice, the second ("name@2x.png") drawn at twice the pixels for
// HiDPI screens.
// The title bar is orange (#ff5000); its buttons are white glyphs on a clear ground
// that lightens under the pointer and darkens while pressed (the close button turns red).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "ui/base/scoped_ref.h"

namespace {

using Nimbo::CairoContextPtr;
using Nimbo::CairoSurfacePtr;

constexpr double kPi = 3.14159265358979323846;

struct Colour {
  double r, g, b, a = 1.0;
};

constexpr Colour FromHex(unsigned rgb, double alpha = 1.0) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

constexpr Colour kOrange = FromHex(0xff5000);
constexpr Colour kWhite = FromHex(0xffffff);

void SetColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Draws one picture of `width` × `height` lengths, each `scale` pixels, and writes it as
// `folder`/`name`.
bool Draw(const std::filesystem::path& folder, const std::string& name, int width, int height,
          const std::function<void(cairo_t*)>& paint, int scale = 1) {
  const std::filesystem::path file = folder / name;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  CairoSurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale));
  {
    CairoContextPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    paint(cr.get());
  }
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "lumo-skin-pictures: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

// Draws the picture as `name` and, for screens at twice the scale, drawn again at twice
// the pixels as "name@2x.png", which the skin's image loader picks there.
bool DrawForScreens(const std::filesystem::path& folder, const std::string& name, int width,
                    int height, const std::function<void(cairo_t*)>& paint) {
  std::string doubled = name;
  doubled.insert(doubled.rfind('.'), "@2x");
  return Draw(folder, name, width, height, paint) && Draw(folder, doubled, width, height, paint, 2);
}

// --- Title-bar buttons ---

enum class ButtonState { Normal, Highlight, Down };

struct GlyphBox {
  double x, y, size;  // a square centred in the button, on pixel centres
};

void StrokeWhite(cairo_t* cr, double width) {
  SetColour(cr, kWhite);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void DrawMenuGlyph(cairo_t* cr, GlyphBox box) {
  for (int i = 0; i < 3; ++i) {
    const double y = box.y + 1 + i * 3.0;
    cairo_move_to(cr, box.x, y);
    cairo_line_to(cr, box.x + box.size, y);
  }
  StrokeWhite(cr, 1.0);
}

// A shirt: the skin changer's usual mark.
void DrawSkinGlyph(cairo_t* cr, GlyphBox box) {
  const double x = box.x - 0.5, y = box.y - 0.5, s = box.size + 1;
  cairo_move_to(cr, x + s * 0.32, y);
  cairo_line_to(cr, x, y + s * 0.22);
  cairo_line_to(cr, x + s * 0.12, y + s * 0.45);
  cairo_line_to(cr, x + s * 0.25, y + s * 0.38);
  cairo_line_to(cr, x + s * 0.25, y + s);
  cairo_line_to(cr, x + s * 0.75, y + s);
  cairo_line_to(cr, x + s * 0.75, y + s * 0.38);
  cairo_line_to(cr, x + s * 0.88, y + s * 0.45);
  cairo_line_to(cr, x + s, y + s * 0.22);
  cairo_line_to(cr, x + s * 0.68, y);
  cairo_curve_to(cr, x + s * 0.6, y + s * 0.16, x + s * 0.4, y + s * 0.16, x + s * 0.32, y);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokeWhite(cr, 1.0);
}

void DrawMiniGlyph(cairo_t* cr, GlyphBox box) {
  cairo_move_to(cr, box.x, box.y + box.size - 1);
  cairo_line_to(cr, box.x + box.size, box.y + box.size - 1);
  StrokeWhite(cr, 1.0);
}

void DrawMaxGlyph(cairo_t* cr, GlyphBox box) {
  cairo_rectangle(cr, box.x, box.y, box.size - 1, box.size - 1);
  StrokeWhite(cr, 1.0);
}

// Two windows, the front one below and left of the back one.
void DrawRestoreGlyph(cairo_t* cr, GlyphBox box) {
  const double front = box.size - 3;
  cairo_rectangle(cr, box.x, box.y + 2, front - 1, front - 1);
  StrokeWhite(cr, 1.0);
  cairo_move_to(cr, box.x + 2, box.y + 2);
  cairo_line_to(cr, box.x + 2, box.y);
  cairo_line_to(cr, box.x + box.size - 1, box.y);
  cairo_line_to(cr, box.x + box.size - 1, box.y + front - 1);
  cairo_line_to(cr, box.x + front + 1, box.y + front - 1);
  StrokeWhite(cr, 1.0);
}

void DrawCloseGlyph(cairo_t* cr, GlyphBox box) {
  const double a = box.x - 0.5, b = box.x + box.size - 0.5;
  const double top = box.y - 0.5, bottom = box.y + box.size - 0.5;
  cairo_move_to(cr, a, top);
  cairo_line_to(cr, b, bottom);
  cairo_move_to(cr, b, top);
  cairo_line_to(cr, a, bottom);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeWhite(cr, 1.2);
}

struct TitleButton {
  const char* name;  // as the skin's file names spell it
  int width;
  void (*glyph)(cairo_t*, GlyphBox);
};

constexpr TitleButton kTitleButtons[] = {
    {"menu", 28, DrawMenuGlyph}, {"Skin", 28, DrawSkinGlyph},       {"mini", 28, DrawMiniGlyph},
    {"max", 28, DrawMaxGlyph},   {"restore", 28, DrawRestoreGlyph}, {"close", 39, DrawCloseGlyph},
};
constexpr int kTitleButtonHeight = 20;

void PaintTitleButton(cairo_t* cr, const TitleButton& button, ButtonState state) {
  const bool close = std::string(button.name) == "close";
  if (state != ButtonState::Normal) {
    Colour ground;
    if (close) {
      ground = state == ButtonState::Highlight ? FromHex(0xe81123) : FromHex(0xc50f1f);
    } else {
      ground = state == ButtonState::Highlight ? FromHex(0xffffff, 0.22) : FromHex(0x000000, 0.16);
    }
    SetColour(cr, ground);
    cairo_paint(cr);
  }
  constexpr double kGlyph = 10;
  const double x = std::floor((button.width - kGlyph) / 2) + 0.5;
  const double y = std::floor((kTitleButtonHeight - kGlyph) / 2) + 0.5;
  button.glyph(cr, GlyphBox{x, y, kGlyph});
}

bool DrawTitleButtons(const std::filesystem::path& folder) {
  struct StateName {
    ButtonState state;
    const char* name;
  };
  constexpr StateName kStates[] = {{ButtonState::Normal, "normal"},
                                   {ButtonState::Highlight, "highlight"},
                                   {ButtonState::Down, "down"}};
  bool ok = true;
  for (const TitleButton& button : kTitleButtons) {
    for (const StateName& state : kStates) {
      const std::string name = std::string("sysbtn/btn_") + button.name + "_" + state.name + ".png";
      ok &= DrawForScreens(folder, name, button.width, kTitleButtonHeight,
                           [&](cairo_t* cr) { PaintTitleButton(cr, button, state.state); });
    }
  }
  return ok;
}

// --- Text buttons (btn_style: nine-grid with 4-pixel corners) ---

bool DrawTextButtons(const std::filesystem::path& folder) {
  struct Look {
    const char* name;
    Colour fill, border;
  };
  const Look kLooks[] = {{"common/button_normal.png", FromHex(0xffffff), FromHex(0xd6d6d6)},
                         {"common/button_hover.png", FromHex(0xfff3ec), FromHex(0xff8a4d)},
                         {"common/button_pushed.png", FromHex(0xffe2d1), kOrange}};
  bool ok = true;
  for (const Look& look : kLooks) {
    ok &= DrawForScreens(folder, look.name, 24, 24, [&](cairo_t* cr) {
      RoundedRectangle(cr, 0.5, 0.5, 23, 23, 3.5);
      SetColour(cr, look.fill);
      cairo_fill_preserve(cr);
      SetColour(cr, look.border);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    });
  }
  return ok;
}

// --- Window shadow: a 24 × 24 nine-grid with 8-pixel corners. The shadow window reaches
// 6 pixels beyond the window on every side; the soft edge fills those 6 pixels and the
// 2 pixels under the window's edge stay dark, the middle cell is never drawn. Its alpha
// is written pixel by pixel, in the picture's own pixels (twice as many in the 2× twin). ---

bool DrawShadow(const std::filesystem::path& folder) {
  constexpr int kSize = 24;
  constexpr double kReach = 6;
  constexpr double kRadius = 3;  // rounding of the shadow's inner edge
  return DrawForScreens(folder, "main/shadow.png", kSize, kSize, [&](cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int pixels = cairo_image_surface_get_width(target);
    const double scale = static_cast<double>(pixels) / kSize;
    for (int y = 0; y < pixels; ++y) {
      for (int x = 0; x < pixels; ++x) {
        // Distance from the pixel centre to the window's rounded rectangle, in lengths.
        const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
        const double inner = kReach + kRadius, far = kSize - kReach - kRadius;
        const double dx = px < inner ? inner - px : (px > far ? px - far : 0);
        const double dy = py < inner ? inner - py : (py > far ? py - far : 0);
        const double distance = std::max(0.0, std::hypot(dx, dy) - kRadius);
        const double t = std::clamp(1.0 - distance / kReach, 0.0, 1.0);
        const double alpha = 0.32 * t * t;
        auto* pixel = reinterpret_cast<uint32_t*>(data + y * stride) + x;
        // Premultiplied black: only the alpha byte is set.
        *pixel = static_cast<uint32_t>(std::lround(alpha * 255)) << 24;
      }
    }
    cairo_surface_mark_dirty(target);
  });
}

// --- Search box: a white pill (corners 15,0,15,0 stretch it sideways) and its button ---

bool DrawSearch(const std::filesystem::path& folder) {
  // No outline: the search box's edit covers the pill's middle from top to bottom.
  bool ok = DrawForScreens(folder, "search/search_bg.png", 60, 30, [](cairo_t* cr) {
    RoundedRectangle(cr, 0, 0, 60, 30, 15);
    SetColour(cr, kWhite);
    cairo_fill(cr);
  });
  ok &= DrawForScreens(folder, "search/btn_search.png", 30, 30, [](cairo_t* cr) {
    SetColour(cr, kOrange);
    cairo_set_line_width(cr, 2.0);
    cairo_arc(cr, 13.5, 13.5, 6, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 18, 18);
    cairo_line_to(cr, 22.5, 22.5);
    cairo_stroke(cr);
  });
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumo-skin-pictures <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  bool ok = DrawTitleButtons(folder);
  ok &= DrawTextButtons(folder);
  ok &= DrawShadow(folder);
  ok &= DrawSearch(folder);
  return ok ? 0 : 1;
}
