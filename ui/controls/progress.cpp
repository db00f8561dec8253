/*
 * Keeps min, max and value consistent and paints only the filled part of the control. SetMinValue
 * and SetMaxValue move the other bound when the two cross, then rerun SetValue so the value stays
 * in range. SetValue refreshes the percentage text through UpdateText. ValueFraction maps the
 * value to 0..1, ValueRect scales pos by that fraction, and both paint overrides draw into that
 * rectangle only.
 */
#include "ui/controls/progress.h"

#include <algorithm>
#include <cmath>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/render/renderer.h"

namespace Nimbo {

CProgressUI::CProgressUI() {
  textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

const UIChar* CProgressUI::ClassName() const {
  return L"ProgressUI";
}

void* CProgressUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Progress")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

void CProgressUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"hor")) {
    SetHorizontal(ParseBoolValue(value));
  } else if (NameIs(name, L"min")) {
    SetMinValue(ParseIntValue(value));
  } else if (NameIs(name, L"max")) {
    SetMaxValue(ParseIntValue(value));
  } else if (NameIs(name, L"value")) {
    SetValue(ParseIntValue(value));
  } else if (NameIs(name, L"isstretchfore")) {
    SetStretchForeImage(ParseBoolValue(value));
  } else if (NameIs(name, L"showtext")) {
    SetShowText(ParseBoolValue(value));
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

void CProgressUI::SetHorizontal(bool horizontal) {
  if (horizontal_ == horizontal) return;
  horizontal_ = horizontal;
  Invalidate();
}

void CProgressUI::SetMinValue(int min) {
  min_ = min;
  max_ = std::max(max_, min_);
  SetValue(value_);
  Invalidate();
}

void CProgressUI::SetMaxValue(int max) {
  max_ = max;
  min_ = std::min(min_, max_);
  SetValue(value_);
  Invalidate();
}

void CProgressUI::SetValue(int value) {
  // std::clamp needs min_ <= max_, which both bound setters keep.
  value = std::clamp(value, min_, max_);
  if (value == value_) {
    // The text is refreshed even when the value is unchanged, because the bound setters pass the
    // old value and a new range changes the percentage.
    UpdateText();
    return;
  }
  value_ = value;
  UpdateText();
  Invalidate();
}

void CProgressUI::SetStretchForeImage(bool stretch) {
  if (stretchFore_ == stretch) return;
  stretchFore_ = stretch;
  Invalidate();
}

void CProgressUI::SetShowText(bool showText) {
  showText_ = showText;
  UpdateText();
  Invalidate();
}

void CProgressUI::UpdateText() {
  if (!showText_) return;
  CUIString text;
  text.Format(L"%.0f%%", ValueFraction() * 100.0);
  // Comparing first skips SetText when the rounded percentage is the same.
  if (text != GetText().Data()) SetText(text.Data());
}

double CProgressUI::ValueFraction() const {
  // An empty range (min equal to max) reads as nothing filled instead of dividing by zero.
  if (max_ <= min_) return 0.0;
  // In doubles: max − min can exceed an int.
  return (static_cast<double>(value_) - min_) / (static_cast<double>(max_) - min_);
}

CUIRect CProgressUI::ValueRect() const {
  CUIRect part = pos_;
  const double fraction = ValueFraction();
  if (horizontal_) {
    // Example: width 200, min 0, max 80, value 30 gives a fraction of 0.375 and a part 75 pixels
    // wide from the left.
    part.right = part.left + static_cast<int>(std::lround(pos_.Width() * fraction));
  } else {
    part.top = part.bottom - static_cast<int>(std::lround(pos_.Height() * fraction));
  }
  return part;
}

void CProgressUI::PaintForegroundColor(Canvas& dc) {
  // A colour of 0 means no foreground colour.
  if (foreColor_ == 0) return;
  CRenderer::FillColor(dc, ValueRect(), ApplyHslShift(foreColor_));
}

void CProgressUI::PaintForegroundImage(Canvas& dc) {
  if (foreImage_.IsEmpty()) return;
  const CUIRect part = ValueRect();
  if (IsEmptyRect(part)) return;
  if (stretchFore_) {
    CUIString dest;
    // The dest rectangle is relative to the control. Example: pos.left 100 and part.right 175 give
    // a right edge of 75.
    dest.Format(L"dest='%d,%d,%d,%d'", part.left - pos_.left, part.top - pos_.top,
                part.right - pos_.left, part.bottom - pos_.top);
    DrawImage(dc, foreImage_.Data(), dest.Data());
    return;
  }
  // Unstretched, the image is laid over the whole control and the clip shows only the value's
  // part.
  CanvasClip clip(dc, part);
  DrawImage(dc, foreImage_.Data());
}

}  // namespace Nimbo
