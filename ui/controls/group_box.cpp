/*
 * Places and paints a group box's border and caption. CaptionSize measures the text in the caption
 * font. FrameRect insets the border from pos_ and lowers it for a tall caption. CaptionRect
 * centres the caption on the frame's top line. PaintBorderLines clips the caption's rectangle,
 * widened by the gaps, out of the drawing, so the border's top line breaks around the text.
 */
#include "ui/controls/group_box.h"

#include <algorithm>

#include "ui/base/cairo_state_scope.h"
#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/label.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

constexpr DWORD kDefaultBorderColor = 0xFF9AA4B0;
constexpr UINT kCaptionStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
// Room left and right of the caption where the border stays open.
constexpr int kCaptionGap = 3;

}  // namespace

CGroupBoxUI::CGroupBoxUI() {
  SetInset(RECT{12, 24, 12, 12});
}

const UIChar* CGroupBoxUI::ClassName() const {
  return L"GroupBoxUI";
}

void* CGroupBoxUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"GroupBox")) return this;
  return CVerticalLayoutUI::QueryInterfaceByName(name);
}

void CGroupBoxUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"textcolor")) {
    SetTextColor(ParseColorValue(value));
  } else if (NameIs(name, L"disabledtextcolor")) {
    SetDisabledTextColor(ParseColorValue(value));
  } else if (NameIs(name, L"font")) {
    SetFont(ParseIntValue(value));
  } else {
    CVerticalLayoutUI::SetAttribute(name, value);
  }
}

void CGroupBoxUI::SetTextColor(DWORD color) {
  textColor_ = color;
  Invalidate();
}

void CGroupBoxUI::SetDisabledTextColor(DWORD color) {
  disabledTextColor_ = color;
  Invalidate();
}

void CGroupBoxUI::SetFont(int font) {
  font_ = font;
  Invalidate();
}

CUISize CGroupBoxUI::CaptionSize() const {
  const CUIString text = GetText();
  // With no text or no manager the size is zero, so FrameRect keeps the plain inset and
  // CaptionRect is empty.
  if (text.IsEmpty() || manager_ == nullptr) return CUISize(0, 0);
  RECT rect{0, 0, pos_.Width(), pos_.Height()};
  MeasureLabelText(manager_, rect, text.Data(), font_, kCaptionStyle, false);
  return CUISize(rect.right - rect.left, rect.bottom - rect.top);
}

CUIRect CGroupBoxUI::FrameRect() const {
  CUIRect frame = pos_;
  const int inset = Scale(kBorderInset);
  frame.Deflate(inset, inset);
  // A caption taller than the inset pushes the top line down to its middle.
  frame.top = std::max<int>(frame.top, pos_.top + CaptionSize().cy / 2);
  return frame;
}

CUIRect CGroupBoxUI::CaptionRect() const {
  const CUISize size = CaptionSize();
  // A zero width means no caption. PaintBorderLines then gets an empty rectangle and draws an
  // unbroken frame.
  if (size.cx == 0) return CUIRect(0, 0, 0, 0);
  const CUIRect frame = FrameRect();
  const int left = frame.left + Scale(kCaptionIndent);
  const int top = frame.top - size.cy / 2;
  // The right end is cut at the frame's right so a long caption never runs past the border.
  return CUIRect(left, top, std::min<int>(left + size.cx, frame.right), top + size.cy);
}

void CGroupBoxUI::PaintTextLayer(Canvas& dc) {
  const CUIString text = GetText();
  if (text.IsEmpty() || manager_ == nullptr) return;
  // A stored 0 counts as unset. It is replaced on first paint by the manager's colour and kept
  // from then on.
  if (textColor_ == 0) textColor_ = manager_->FontColor();
  if (disabledTextColor_ == 0) disabledTextColor_ = manager_->DisabledColor();
  CUIRect caption = CaptionRect();
  CRenderer::DrawPlainText(dc, manager_, caption, text.Data(),
                           IsEnabled() ? textColor_ : disabledTextColor_, font_, kCaptionStyle);
}

void CGroupBoxUI::PaintBorderLines(Canvas& dc) {
  const CUIRect frame = FrameRect();
  if (IsEmptyRect(frame)) return;
  // A bordercolor of 0 falls back to the default grey, and either colour goes through the HSL
  // shift.
  const DWORD color = ApplyHslShift(borderColor_ != 0 ? borderColor_ : kDefaultBorderColor);
  // A bordersize below 1 still draws a one-pixel frame.
  const int width = std::max(GetBorderSize(), 1);
  cairo_t* cr = dc.Cairo();
  CairoStateScope state(cr);
  CUIRect caption = CaptionRect();
  if (!IsEmptyRect(caption)) {
    // Everything but the caption and its gaps.
    const int gap = Scale(kCaptionGap);
    caption.left -= gap;
    caption.right += gap;
    cairo_rectangle(cr, pos_.left, pos_.top, pos_.Width(), pos_.Height());
    cairo_rectangle(cr, caption.left, caption.top, caption.Width(), caption.Height());
    // Under the even-odd rule the two rectangles leave the box minus the caption strip. For
    // example, a caption 40 wide at left 13 with gaps of 3 cuts the top line from 10 to 56.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
  }
  const CUISize round = ScaledBorderRound();
  // A positive radius on either axis selects the rounded frame, which also takes the border style.
  // Otherwise a square frame is drawn.
  if (round.cx > 0 || round.cy > 0) {
    CRenderer::DrawRoundFrame(dc, frame, width, round.cx, round.cy, color, borderStyle_);
  } else {
    CRenderer::DrawRectFrame(dc, frame, width, color);
  }
}

}  // namespace Nimbo
