/*
 * Rolls a label's text through its padded rectangle, one pixel per tick of a step timer. BeginRoll
 * resets the pass and starts the step timer, and optionally the end timer. HandleEvent turns step
 * ticks into Step and end ticks into EndRoll. Step advances offset_ and wraps it at PassLength,
 * which is built from the rectangle and the measured TextExtent, counting passes and notifying.
 * PaintTextLayer places the text from offset_ and direction_, clipped to the rectangle; while not
 * rolling the label paints as usual.
 */
#include "ui/controls/roll_text.h"

#include <cwchar>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Wide enough for any line a label holds.
constexpr int kMeasureLimit = 1 << 20;

// Sideways text is measured and drawn on one vertically centred line; up/down text wraps at word
// breaks and is centred across the rectangle.
constexpr UINT kSidewaysStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
constexpr UINT kUpDownStyle = DT_WORDBREAK | DT_EDITCONTROL | DT_CENTER | DT_NOPREFIX;

}  // namespace

CRollTextUI::CRollTextUI() = default;

const UIChar* CRollTextUI::ClassName() const {
  return L"RollTextUI";
}

void* CRollTextUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"RollText")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

void CRollTextUI::InitSelf() {
  CLabelUI::InitSelf();
  // The rolling_ check keeps a repeated InitSelf from restarting a pass already under way.
  if (autoRoll_ && !rolling_) BeginRoll(direction_);
}

void CRollTextUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"autoroll")) {
    autoRoll_ = ParseBoolValue(value);
  } else if (NameIs(name, L"rolldirection")) {
    if (NameIs(value, L"right")) {
      direction_ = Direction::Right;
    } else if (NameIs(value, L"up")) {
      direction_ = Direction::Up;
    } else if (NameIs(value, L"down")) {
      direction_ = Direction::Down;
    } else {
      // Any value not recognised as right, up or down falls back to left.
      direction_ = Direction::Left;
    }
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

void CRollTextUI::SetText(const UIChar* text) {
  CLabelUI::SetText(text);
  offset_ = 0;
}

bool CRollTextUI::BeginRoll(Direction direction, UINT stepElapse, UINT timeLimit) {
  // Ending first stops both old timers before new ones start; direction_ is stored even if
  // starting then fails.
  EndRoll();
  direction_ = direction;
  // When the step timer cannot start, rolling_ stays false and no end timer is set.
  if (manager_ == nullptr || !manager_->StartTimer(this, kStepTimerId, stepElapse)) return false;
  if (timeLimit > 0) manager_->StartTimer(this, kEndTimerId, timeLimit);
  rolling_ = true;
  offset_ = 0;
  passes_ = 0;
  Invalidate();
  return true;
}

void CRollTextUI::EndRoll() {
  if (!rolling_) return;
  rolling_ = false;
  offset_ = 0;
  if (manager_ != nullptr) {
    manager_->StopTimer(this, kStepTimerId);
    manager_->StopTimer(this, kEndTimerId);
  }
  Invalidate();
}

void CRollTextUI::HandleEvent(UIEvent& event) {
  if (event.type == UIEventType::Timer && event.wParam == kStepTimerId) {
    // A step tick that arrives after EndRoll changes nothing.
    if (rolling_) Step();
    return;
  }
  if (event.type == UIEventType::Timer && event.wParam == kEndTimerId) {
    EndRoll();
    return;
  }
  CLabelUI::HandleEvent(event);
}

void CRollTextUI::Step() {
  ++offset_;
  // Example: a 100-wide rectangle and 60-wide text give a pass of 161 steps; when offset_ reaches
  // 161 it wraps to 0 and passes_ becomes 1.
  if (offset_ >= PassLength()) {
    offset_ = 0;
    ++passes_;
    if (manager_ != nullptr) {
      manager_->SendNotification(this, L"textrollend", static_cast<WPARAM>(passes_));
    }
  }
  Invalidate();
}

CUIRect CRollTextUI::RollRect() const {
  return InsetBy(pos_, ScaleRect(textPadding_));
}

CUISize CRollTextUI::TextExtent() const {
  const CUIString text = GetText();
  if (text.IsEmpty() || manager_ == nullptr) return CUISize(0, 0);
  // After measuring, rect is read back as the text's extent.
  RECT rect{0, 0, IsVertical() ? RollRect().Width() : kMeasureLimit, kMeasureLimit};
  MeasureLabelText(manager_, rect, text.Data(), font_, IsVertical() ? kUpDownStyle : kSidewaysStyle,
                   showHtml_);
  return CUISize(rect.right - rect.left, rect.bottom - rect.top);
}

int CRollTextUI::PassLength() const {
  const CUIRect rect = RollRect();
  const CUISize text = TextExtent();
  // Never 0, so that a pass of an empty text still ends.
  return 1 + (IsVertical() ? rect.Height() + text.cy : rect.Width() + text.cx);
}

void CRollTextUI::PaintTextLayer(Canvas& dc) {
  if (!rolling_) {
    CLabelUI::PaintTextLayer(dc);
    return;
  }
  TakeDefaultColors();
  const CUIString text = GetText();
  if (text.IsEmpty() || manager_ == nullptr) return;
  const CUIRect rect = RollRect();
  const CUISize extent = TextExtent();
  CUIRect place = rect;
  switch (direction_) {
    case Direction::Left:
      // Left: at offset 0 the text's left edge sits on the rectangle's right edge, fully outside,
      // and after width plus text width steps it has left past the left edge. Right mirrors this
      // from the left side.
      place.left = rect.right - offset_;
      place.right = place.left + extent.cx;
      break;
    case Direction::Right:
      place.left = rect.left - extent.cx + offset_;
      place.right = place.left + extent.cx;
      break;
    case Direction::Up:
      place.top = rect.bottom - offset_;
      place.bottom = place.top + extent.cy;
      break;
    case Direction::Down:
      // Up and Down do the same along the height with the wrapped text height.
      place.top = rect.top - extent.cy + offset_;
      place.bottom = place.top + extent.cy;
      break;
  }
  // The clip cuts off whatever part of the text is still entering or already leaving.
  CanvasClip clip(dc, rect);
  const DWORD color = IsEnabled() ? textColor_ : disabledTextColor_;
  const UINT style = IsVertical() ? kUpDownStyle : kSidewaysStyle;
  if (showHtml_) {
    // The markup call takes a link count by reference; the value is not used here.
    int links = 0;
    CRenderer::DrawMarkupText(dc, manager_, place, text.Data(), color, nullptr, nullptr, links,
                              font_, style);
  } else {
    CRenderer::DrawPlainText(dc, manager_, place, text.Data(), color, font_, style);
  }
}

}  // namespace Nimbo
