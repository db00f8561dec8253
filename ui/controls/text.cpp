/*
 * Draws a label's text, optionally as markup with links, and makes those links clickable. Painting
 * with showhtml fills linkRects_, linkTexts_ and linkCount_. LinkAt reads those rectangles for
 * cursor, click and hover handling, so links respond where they were last painted. DesiredSize can
 * measure the text to set an unscaled fixed width.
 */
#include "ui/controls/text.h"

#include "ui/base/rect.h"
#include "ui/base/text_case.h"
#include "ui/base/win_constants.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

CTextUI::CTextUI() {
  textPadding_ = CUIRect(2, 0, 2, 0);
  textStyle_ = DT_WORDBREAK;
}

const UIChar* CTextUI::ClassName() const {
  return L"TextUI";
}

void* CTextUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Text")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

UINT CTextUI::ControlFlags() const {
  // The cursor is asked for only when links were painted.
  return IsEnabled() && linkCount_ > 0 ? kControlFlagSetCursor : 0;
}

int CTextUI::LinkAt(POINT point) const {
  for (int i = 0; i < linkCount_; ++i) {
    // The first match wins, checked against the rectangles of the last paint.
    if (PtInRect(&linkRects_[i], point)) return i;
  }
  return -1;
}

void CTextUI::HandleEvent(UIEvent& event) {
  if (ForwardIfMouseDisabled(event, parent_)) return;
  switch (event.type) {
    case UIEventType::CursorRequest:
      if (LinkAt(event.mouse) >= 0) {
        ::Nimbo::SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return;
      }
      break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      // A press on a link is consumed and repainted; a press elsewhere goes to CLabelUI.
      if (IsEnabled() && LinkAt(event.mouse) >= 0) {
        Invalidate();
        return;
      }
      break;
    case UIEventType::ButtonUp:
      if (IsEnabled()) {
        const int link = LinkAt(event.mouse);
        if (link >= 0) {
          if (manager_ != nullptr) {
            // wParam carries the link's index, which LinkText accepts.
            manager_->SendNotification(this, L"link", static_cast<WPARAM>(link));
          }
          return;
        }
      }
      break;
    case UIEventType::ContextMenu:
      // Context menu events stop here and never reach CLabelUI.
      return;
    case UIEventType::MouseMove:
      if (linkCount_ > 0 && IsEnabled()) {
        const int link = LinkAt(event.mouse);
        // Repaints only when the hovered link changes; other moves reach CLabelUI.
        if (link != hoverLink_) {
          hoverLink_ = link;
          Invalidate();
          return;
        }
      }
      break;
    case UIEventType::MouseLeave:
      if (linkCount_ > 0 && IsEnabled() && hoverLink_ != -1) {
        hoverLink_ = -1;
        Invalidate();
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::HandleEvent(event);
}

CUISize CTextUI::DesiredSize(SIZE available) {
  if (manager_ != nullptr) {
    const CUIRect padding = ScaleRect(textPadding_);
    // A box 9999 high, and 9999 wide with autocalcwidth, leaves the text room for its natural
    // size.
    RECT rect{padding.left, 0, (autoCalcWidth_ ? 9999 : FixedWidth()) - padding.right, 9999};
    const CUIString text = GetText();
    MeasureLabelText(manager_, rect, text.Data(), font_, textStyle_, showHtml_);
    if (autoCalcWidth_) {
      // The measured width plus padding is stored unscaled: 186 pixels at 150 percent gives 124.
      fixedWidth_ = MulDiv(padding.left + padding.right + (rect.right - rect.left), 100,
                           manager_->DpiScaleHelper()->Percent());
    }
  }
  return CControlUI::DesiredSize(available);
}

void CTextUI::PaintTextLayer(Canvas& dc) {
  const CUIString text = GetText();
  if (text.IsEmpty()) {
    // Old link rectangles stop hit-testing once the text is empty.
    linkCount_ = 0;
    return;
  }
  TakeDefaultColors();
  if (manager_ == nullptr) return;
  RECT rect = InsetBy(pos_, ScaleRect(textPadding_));
  const DWORD color = IsEnabled() ? textColor_ : disabledTextColor_;
  if (showHtml_) {
    // Set to the size of linkRects_ and linkTexts_ before the markup draw receives it along with
    // those arrays.
    linkCount_ = kMaxLinks;
    CRenderer::DrawMarkupText(dc, manager_, rect, text.Data(), color, linkRects_, linkTexts_,
                              linkCount_, font_, textStyle_);
  } else {
    linkCount_ = 0;
    CRenderer::DrawPlainText(dc, manager_, rect, text.Data(), color, font_, textStyle_);
  }
}

}  // namespace Nimbo
