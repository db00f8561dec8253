/*
 * Draws the share poster on an offscreen Cairo canvas in one pass. RenderPoster fills the white
 * page, then draws the picture, title, both prices, the coupon badge, a grey rule, the QR code,
 * and the token and hint lines, each inside a rectangle fixed at compile time from kMargin,
 * kPictureSize and kQrSize. DrawText sets every text with Pango and clips it to its rectangle. The
 * exported frame functions return the same rectangles the drawing uses.
 */
#include "app/share_poster.h"

#include <pango/pangocairo.h>
#include <qrencode.h>

#include <algorithm>
#include <string_view>

#include "app/png_bytes.h"
#include "app/product_actions.h"
#include "ui/base/cairo_state_scope.h"
#include "ui/base/gobject_ptr.h"
#include "ui/base/pango_ptr.h"
#include "ui/base/rect.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/image_info.h"

namespace lumo {
namespace {

using QrCodePtr = Nimbo::UniqueFreed<QRcode, QRcode_free>;

constexpr int kMargin = 20;
// 480 − 2 × 20 = 440, so the picture square spans the poster's width inside the margins and ends
// at y 460.
constexpr int kPictureSize = kPosterWidth - 2 * kMargin;
constexpr int kQrSize = 180;
// Four light modules around the code, as scanners expect.
constexpr int kQrQuietModules = 4;

constexpr char kFontFamily[] = "Noto Sans CJK SC";
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kInk = 0xFF333333;
constexpr uint32_t kMuted = 0xFF999999;
constexpr uint32_t kAccent = 0xFFFF2D00;
constexpr uint32_t kPlaceholder = 0xFFF4F4F4;

// The frames stack below the picture: the title at 476–540, the prices from 550, the rule at 630,
// the QR code at 642–822, and the token and hint lines left of it up to x 264; moving one frame
// moves every frame computed from it.
constexpr Nimbo::RECT kTitleFrame{kMargin, kMargin + kPictureSize + 16, kPosterWidth - kMargin,
                                  kMargin + kPictureSize + 16 + 64};
constexpr int kPriceTop = kTitleFrame.bottom + 10;
constexpr Nimbo::RECT kLastPriceFrame{kMargin, kPriceTop, 260, kPriceTop + 44};
constexpr Nimbo::RECT kCouponFrame{kPosterWidth - kMargin - 130, kPriceTop + 2,
                                   kPosterWidth - kMargin, kPriceTop + 40};
constexpr Nimbo::RECT kPriceFrame{kMargin, kPriceTop + 44, 300, kPriceTop + 68};
constexpr int kRuleY = kPriceTop + 80;
constexpr Nimbo::RECT kQrFrame{kPosterWidth - kMargin - kQrSize, kRuleY + 12,
                               kPosterWidth - kMargin, kRuleY + 12 + kQrSize};
constexpr Nimbo::RECT kTokenFrame{kMargin, kRuleY + 20, kQrFrame.left - 16, kRuleY + 20 + 96};
// 822 + 20 = 842 ≤ 844, so only two pixels are spare, and a larger kQrSize or a lower rule stops
// the build.
static_assert(kQrFrame.bottom + kMargin <= kPosterHeight, "the QR code fits the poster");
constexpr Nimbo::RECT kHintFrame{kMargin, kTokenFrame.bottom + 12, kQrFrame.left - 16,
                                 kTokenFrame.bottom + 12 + 48};

void FillRect(cairo_t* cr, const Nimbo::RECT& r, uint32_t argb) {
  Nimbo::SetSourceArgb(cr, argb);
  cairo_rectangle(cr, r.left, r.top, Nimbo::WidthOf(r), Nimbo::HeightOf(r));
  cairo_fill(cr);
}

// Call sites fill these fields positionally, in this order. pixelSize is an absolute Pango size in
// pixels, and maxLines caps the lines shown.
struct TextStyle {
  int pixelSize;
  bool bold;
  uint32_t color;
  int maxLines;
  bool centred;
  bool struck;
};

// Line breaks, tabs and runs of spaces as single spaces, none at either end: the frames
// wrap text themselves, and a title of blank lines would show nothing at all.
std::string WithSpacesCollapsed(std::string_view text) {
  std::string collapsed;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v') {
      // A pending space is marked only after some kept character and written only before the next
      // one, so "  a\n\n b " becomes "a b".
      space = !collapsed.empty();
      continue;
    }
    if (space) collapsed += ' ';
    space = false;
    collapsed += c;
  }
  return collapsed;
}

// Text wrapped at words (and inside words too long for a line), cut with an ellipsis
// after `maxLines` lines, its direction taken from its first strong character, and
// clipped to `frame` so that no glyph of any script leaves it.
void DrawText(cairo_t* cr, const std::string& text, const TextStyle& style,
              const Nimbo::RECT& frame) {
  Nimbo::CairoStateScope state(cr);
  cairo_rectangle(cr, frame.left, frame.top, Nimbo::WidthOf(frame), Nimbo::HeightOf(frame));
  cairo_clip(cr);

  const Nimbo::GObjectPtr<PangoLayout> layout(pango_cairo_create_layout(cr));
  const Nimbo::PangoFontDescriptionPtr font(pango_font_description_new());
  pango_font_description_set_family(font.get(), kFontFamily);
  pango_font_description_set_absolute_size(font.get(), style.pixelSize * PANGO_SCALE);
  pango_font_description_set_weight(font.get(),
                                    style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), Nimbo::WidthOf(frame) * PANGO_SCALE);
  // A negative height gives Pango the most lines per paragraph. Collapsing newlines keeps the text
  // one paragraph, so maxLines caps all of it and the ellipsis ends the last shown line.
  pango_layout_set_height(layout.get(), -style.maxLines);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(layout.get(), style.centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
  if (style.struck) {
    const Nimbo::PangoAttrListPtr attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout.get(), attributes.get());
  }
  const std::string shown = WithSpacesCollapsed(text);
  pango_layout_set_text(layout.get(), shown.data(), static_cast<int>(shown.size()));

  int height = 0;
  pango_layout_get_pixel_size(layout.get(), nullptr, &height);
  // Centres the block vertically with integer halving. Example: 58 pixels of text in the 64-pixel
  // title frame start 3 pixels down; a block taller than its frame starts at the top and the clip
  // cuts its bottom.
  const int top = frame.top + std::max(0, (Nimbo::HeightOf(frame) - height) / 2);
  Nimbo::SetSourceArgb(cr, style.color);
  cairo_move_to(cr, frame.left, top);
  pango_cairo_show_layout(cr, layout.get());
}

// The picture scaled to cover its square, centred, the overflow cut off.
void DrawPicture(cairo_t* cr, const std::string& path) {
  const Nimbo::RECT frame{kMargin, kMargin, kMargin + kPictureSize, kMargin + kPictureSize};
  // Filled first, so a missing or undecodable picture leaves a grey square.
  FillRect(cr, frame, kPlaceholder);
  std::unique_ptr<Nimbo::ImageInfo> picture = DecodePictureFile(path);
  if (!picture || picture->width <= 0 || picture->height <= 0) return;
  Nimbo::CairoStateScope state(cr);
  cairo_rectangle(cr, frame.left, frame.top, kPictureSize, kPictureSize);
  cairo_clip(cr);
  // The larger ratio makes the picture cover the square. Example: 800 × 600 gives max(0.55, 0.733)
  // = 0.733, a 587-pixel-wide image of which 73 pixels are clipped on each side.
  const double scale =
      std::max(double(kPictureSize) / picture->width, double(kPictureSize) / picture->height);
  cairo_translate(cr, frame.left + (kPictureSize - picture->width * scale) / 2,
                  frame.top + (kPictureSize - picture->height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture->bitmap.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
}

void DrawCoupon(cairo_t* cr, int32_t amount) {
  const Nimbo::RECT& r = kCouponFrame;
  Nimbo::SetSourceArgb(cr, kAccent);
  Nimbo::AddRoundRectPath(cr, r.left, r.top, Nimbo::WidthOf(r), Nimbo::HeightOf(r), 6, 6);
  cairo_fill(cr);
  DrawText(cr, std::to_string(amount) + "元券", {22, true, kPaper, 1, true, false}, r);
}

// Square modules on white, the quiet zone inside the frame, whole pixels per module so
// that the edges stay sharp for scanners.
bool DrawQrCode(cairo_t* cr, const std::string& link) {
  // Version 0 lets libqrencode pick the smallest version that holds the link at level M in 8-bit
  // mode; it returns null when no version fits.
  const QrCodePtr code(QRcode_encodeString(link.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
  if (!code) return false;
  const int modules = code->width;
  // Whole pixels per module, with four quiet modules on each side counted in. Example: a 29-module
  // code gives 180 / 37 = 4, a 116-pixel code centred 32 pixels in; a code over 172 modules wide
  // gives 0 and is refused.
  const int moduleSize = kQrSize / (modules + 2 * kQrQuietModules);
  if (moduleSize < 1) return false;
  FillRect(cr, kQrFrame, kPaper);
  const int side = moduleSize * modules;
  const int left = kQrFrame.left + (kQrSize - side) / 2;
  const int top = kQrFrame.top + (kQrSize - side) / 2;
  Nimbo::SetSourceArgb(cr, 0xFF000000);
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      // libqrencode marks a dark module in the lowest bit; all dark squares join one path that is
      // filled once below.
      if (code->data[y * modules + x] & 1)
        cairo_rectangle(cr, left + x * moduleSize, top + y * moduleSize, moduleSize, moduleSize);
    }
  }
  cairo_fill(cr);
  return true;
}

}  // namespace

Nimbo::RECT PosterTitleFrame() {
  return kTitleFrame;
}

Nimbo::RECT PosterTokenFrame() {
  return kTokenFrame;
}

Nimbo::RECT PosterQrFrame() {
  return kQrFrame;
}

std::unique_ptr<Nimbo::Canvas> RenderPoster(const PosterContent& content) {
  std::unique_ptr<Nimbo::Canvas> canvas =
      Nimbo::Canvas::CreateOffscreen(kPosterWidth, kPosterHeight);
  if (!canvas) return nullptr;
  cairo_t* cr = canvas->Cairo();
  FillRect(cr, {0, 0, kPosterWidth, kPosterHeight}, kPaper);
  DrawPicture(cr, content.picturePath);
  DrawText(cr, content.title, {22, true, kInk, 2, false, false}, kTitleFrame);
  DrawText(cr, "券后价 ¥" + FormatOneDecimal(content.lastPrice),
           {30, true, kAccent, 1, false, false}, kLastPriceFrame);
  DrawText(cr, "原价 ¥" + FormatOneDecimal(content.price), {16, false, kMuted, 1, false, true},
           kPriceFrame);
  DrawCoupon(cr, content.amount);

  Nimbo::SetSourceArgb(cr, 0xFFE5E5E5);
  cairo_rectangle(cr, kMargin, kRuleY, kPosterWidth - 2 * kMargin, 1);
  cairo_fill(cr);

  // A link no QR code can hold makes the whole poster null, though everything above has been
  // drawn.
  if (!DrawQrCode(cr, content.couponLink)) return nullptr;
  // Without a token its frame stays blank, and the hint keeps its fixed place below it.
  if (!content.shareToken.empty()) {
    DrawText(cr, "复制这条信息 " + content.shareToken + " 打开【手机淘宝】即可查看",
             {16, false, kInk, 4, false, false}, kTokenFrame);
  }
  DrawText(cr, "长按或扫描二维码领券购买", {16, true, kAccent, 2, false, false}, kHintFrame);
  canvas->Flush();
  return canvas;
}

}  // namespace lumo
