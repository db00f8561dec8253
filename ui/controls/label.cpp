/*
 * Implements the label. Markup attributes set text-style flags and fields; painting fills default
 * colours from the manager, then draws plain or markup text inside the padded rectangle; layout
 * can measure the text to set the width. Colour fields at 0 mean unset and are filled on each
 * paint by TakeDefaultColors. Setters invalidate the control; with autocalcwidth on, SetText asks
 * the parent for a new layout, which leads to DesiredSize measuring the text.
 */
#include "ui/controls/label.h"

#include <cwchar>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/font_info.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

bool Contains(const UIChar* value, const UIChar* word) {
  return std::wcsstr(value, word) != nullptr;
}

UINT WithFlag(UINT style, UINT flag, bool on) {
  return on ? (style | flag) : (style & ~flag);
}

}  // namespace

void MeasureLabelText(CPaintManagerUI* manager, RECT& rect, const UIChar* text, int font,
                      UINT style, bool html) {
  if (manager == nullptr) return;
  // Measuring needs a canvas but no window: a scratch surface does when none is painting.
  std::unique_ptr<Canvas> scratch;
  Canvas* dc = manager->PaintDC();
  if (dc == nullptr) {
    scratch = Canvas::CreateOffscreen(1, 1);
    dc = scratch.get();
  }
  // If even the scratch surface cannot be made, rect is left as given.
  if (dc == nullptr) return;
  if (html) {
    int links = 0;
    CRenderer::DrawMarkupText(*dc, manager, rect, text, 0, nullptr, nullptr, links, font,
                              style | DT_CALCRECT);
  } else {
    CRenderer::DrawPlainText(*dc, manager, rect, text, 0, font, style | DT_CALCRECT);
  }
}

CLabelUI::CLabelUI() = default;

const UIChar* CLabelUI::ClassName() const {
  return L"LabelUI";
}

void* CLabelUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Label")) return this;
  return CControlUI::QueryInterfaceByName(name);
}

UINT CLabelUI::ControlFlags() const {
  return IsEnabled() ? kControlFlagSetCursor : 0;
}

void CLabelUI::SetText(const UIChar* text) {
  CControlUI::SetText(text);
  // The parent relayout lets DesiredSize measure the new text.
  if (autoCalcWidth_) RequestParentLayout();
}

void CLabelUI::HandleEvent(UIEvent& event) {
  // Focus changes only set focused_ and are not passed to CControlUI.
  if (event.type == UIEventType::FocusGained) {
    focused_ = true;
    return;
  }
  if (event.type == UIEventType::FocusLost) {
    focused_ = false;
    return;
  }
  CControlUI::HandleEvent(event);
}

void CLabelUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"align")) {
    // Values are matched by substring and applied in order, so "left right" ends right-aligned;
    // "left" only clears the centre and right flags.
    if (Contains(value, L"left")) textStyle_ &= ~(DT_CENTER | DT_RIGHT);
    if (Contains(value, L"center")) textStyle_ = (textStyle_ & ~DT_RIGHT) | DT_CENTER;
    if (Contains(value, L"right")) textStyle_ = (textStyle_ & ~DT_CENTER) | DT_RIGHT;
  } else if (NameIs(name, L"valign")) {
    // Every vertical alignment forces single-line text and drops word breaking, undoing an earlier
    // wordbreak.
    if (Contains(value, L"top")) {
      textStyle_ = (textStyle_ & ~(DT_VCENTER | DT_BOTTOM | DT_WORDBREAK)) | DT_SINGLELINE;
    }
    if (Contains(value, L"vcenter")) {
      textStyle_ = (textStyle_ & ~(DT_BOTTOM | DT_WORDBREAK)) | DT_VCENTER | DT_SINGLELINE;
    }
    if (Contains(value, L"bottom")) {
      textStyle_ = (textStyle_ & ~(DT_VCENTER | DT_WORDBREAK)) | DT_BOTTOM | DT_SINGLELINE;
    }
  } else if (NameIs(name, L"endellipsis")) {
    textStyle_ = WithFlag(textStyle_, DT_END_ELLIPSIS, ParseBoolValue(value));
  } else if (NameIs(name, L"wordbreak")) {
    // Word breaking and single-line are exclusive: turning it on drops DT_SINGLELINE, turning it
    // off restores it.
    if (ParseBoolValue(value)) {
      textStyle_ = (textStyle_ & ~DT_SINGLELINE) | DT_WORDBREAK | DT_EDITCONTROL;
    } else {
      textStyle_ = (textStyle_ & ~(DT_WORDBREAK | DT_EDITCONTROL)) | DT_SINGLELINE;
    }
  } else if (NameIs(name, L"noprefix")) {
    textStyle_ = WithFlag(textStyle_, DT_NOPREFIX, ParseBoolValue(value));
  } else if (NameIs(name, L"font")) {
    SetFont(ParseIntValue(value));
  } else if (NameIs(name, L"textcolor")) {
    SetTextColor(ParseColorValue(value));
  } else if (NameIs(name, L"disabledtextcolor")) {
    SetDisabledTextColor(ParseColorValue(value));
  } else if (NameIs(name, L"textpadding")) {
    SetTextPadding(ParseRectValue(value));
  } else if (NameIs(name, L"showhtml")) {
    SetShowHtml(ParseBoolValue(value));
  } else if (NameIs(name, L"autocalcwidth")) {
    SetAutoCalcWidth(ParseBoolValue(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

CUISize CLabelUI::DesiredSize(SIZE available) {
  // Measures within the available size, adds the DPI-scaled padding and stores the result in
  // 96-DPI units: at 150%, 120 measured plus 6 padding gives 126 * 100 / 150 = 84 in fixedWidth_.
  if (autoCalcWidth_ && manager_ != nullptr) {
    RECT rect{0, 0, available.cx, available.cy};
    const CUIString text = GetText();
    MeasureLabelText(manager_, rect, text.Data(), font_, textStyle_, showHtml_);
    const CUIRect padding = ScaleRect(textPadding_);
    fixedWidth_ = MulDiv(padding.left + padding.right + (rect.right - rect.left), 100,
                         manager_->DpiScaleHelper()->Percent());
  }
  // A fixed height defers to CControlUI; otherwise the height is the font height plus 4 scaled
  // pixels, and the width is the fixed width just computed.
  if (fixedHeight_ != 0) return CControlUI::DesiredSize(available);
  return CUISize(FixedWidth(), FontHeight() + Scale(4));
}

void CLabelUI::TakeDefaultColors() {
  if (manager_ == nullptr) return;
  // A colour of exactly 0 cannot be chosen: it is replaced on every paint by the manager's colour.
  if (textColor_ == 0) textColor_ = manager_->FontColor();
  if (disabledTextColor_ == 0) disabledTextColor_ = manager_->DisabledColor();
}

void CLabelUI::DrawLabelText(Canvas& dc, RECT rect, DWORD color) {
  const CUIString text = GetText();
  // Empty text, or no manager, draws nothing.
  if (text.IsEmpty() || manager_ == nullptr) return;
  if (showHtml_) {
    int links = 0;
    CRenderer::DrawMarkupText(dc, manager_, rect, text.Data(), color, nullptr, nullptr, links,
                              font_, textStyle_);
  } else {
    CRenderer::DrawPlainText(dc, manager_, rect, text.Data(), color, font_, textStyle_);
  }
}

void CLabelUI::PaintTextLayer(Canvas& dc) {
  TakeDefaultColors();
  DrawLabelText(dc, InsetBy(pos_, ScaleRect(textPadding_)),
                IsEnabled() ? textColor_ : disabledTextColor_);
}

int CLabelUI::FontHeight() const {
  if (manager_ == nullptr) return 0;
  const FontInfo* font = manager_->FontInfoById(font_);
  // An unknown font id also gives 0.
  return font != nullptr ? font->metrics.height : 0;
}

bool CLabelUI::IsAutoCalcWidth() const {
  return autoCalcWidth_;
}

void CLabelUI::SetAutoCalcWidth(bool autoCalcWidth) {
  // Unlike the other setters, this neither invalidates nor relayouts; the width is measured at the
  // next DesiredSize.
  autoCalcWidth_ = autoCalcWidth;
}

void CLabelUI::SetTextColor(DWORD color) {
  textColor_ = color;
  Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD color) {
  disabledTextColor_ = color;
  Invalidate();
}

void CLabelUI::SetFont(int font) {
  font_ = font;
  Invalidate();
}

void CLabelUI::SetTextPadding(const RECT& padding) {
  textPadding_ = padding;
  Invalidate();
}

void CLabelUI::SetShowHtml(bool showHtml) {
  // Returning early avoids a repaint when nothing changes.
  if (showHtml_ == showHtml) return;
  showHtml_ = showHtml;
  Invalidate();
}

}  // namespace Nimbo
