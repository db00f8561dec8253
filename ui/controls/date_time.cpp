#include "ui/controls/date_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

constexpr UINT kFieldStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
// Digits each field takes.
constexpr int kFieldDigits[] = {4, 2, 2};

bool Exists(const CalendarDate& date) {
  return date.year >= CDateTimeUI::kMinYear && date.year <= CDateTimeUI::kMaxYear &&
         date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

int Wrap(int value, int low, int high) {
  const int span = high - low + 1;
  return low + ((value - low) % span + span) % span;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

CalendarDate LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CDateTimeUI::CDateTimeUI() : date_(LocalToday()) {
  textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX;
  ShowDate();
}

const UIChar* CDateTimeUI::ClassName() const {
  return L"DateTimeUI";
}

void* CDateTimeUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"DateTime")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

UINT CDateTimeUI::ControlFlags() const {
  return IsEnabled() ? (kControlFlagTabStop | kControlFlagSetCursor) : 0;
}

void CDateTimeUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"date")) {
    CalendarDate date;
    wchar_t rest = 0;
    if (value != nullptr &&
        std::swscanf(value, L"%d-%d-%d%lc", &date.year, &date.month, &date.day, &rest) == 3) {
      SetDate(date);
    }
    return;
  }
  CLabelUI::SetAttribute(name, value);
}

bool CDateTimeUI::SetDate(const CalendarDate& date) {
  if (!Exists(date)) return false;
  date_ = date;
  ShowDate();
  return true;
}

void CDateTimeUI::ShowDate() {
  CUIString text;
  text.Format(L"%4d-%02d-%02d", date_.year, date_.month, date_.day);
  CLabelUI::SetText(text.Data());
}

void CDateTimeUI::MoveToField(int field) {
  field_ = static_cast<Field>(std::clamp(field, 0, 2));
  digitsTyped_ = 0;
  typedValue_ = 0;
  Invalidate();
}

void CDateTimeUI::Step(int delta) {
  switch (field_) {
    case Field::Year:
      date_.year = std::clamp(date_.year + delta, kMinYear, kMaxYear);
      break;
    case Field::Month:
      date_.month = Wrap(date_.month + delta, 1, 12);
      break;
    case Field::Day:
      date_.day = Wrap(date_.day + delta, 1, DaysInMonth(date_.year, date_.month));
      break;
  }
  date_.day = std::min(date_.day, DaysInMonth(date_.year, date_.month));
  digitsTyped_ = 0;
  ShowDate();
  Invalidate();
}

void CDateTimeUI::TypeDigit(int digit) {
  const int index = static_cast<int>(field_);
  typedValue_ = typedValue_ * 10 + digit;
  ++digitsTyped_;
  switch (field_) {
    case Field::Year:
      date_.year = std::clamp(typedValue_, kMinYear, kMaxYear);
      break;
    case Field::Month:
      date_.month = std::clamp(typedValue_, 1, 12);
      break;
    case Field::Day:
      date_.day = std::clamp(typedValue_, 1, DaysInMonth(date_.year, date_.month));
      break;
  }
  date_.day = std::min(date_.day, DaysInMonth(date_.year, date_.month));
  ShowDate();
  if (digitsTyped_ == kFieldDigits[index]) {
    MoveToField(index + 1 < 3 ? index + 1 : index);
  }
  Invalidate();
}

void CDateTimeUI::FinishEditing() {
  if (!editing_) return;
  editing_ = false;
  Invalidate();
  if (!(date_ == dateBeforeEditing_) && manager_ != nullptr) {
    manager_->SendNotification(this, L"textchanged");
  }
}

void CDateTimeUI::HandleEvent(UIEvent& event) {
  switch (event.type) {
    case UIEventType::FocusGained:
      focused_ = true;
      if (IsEnabled()) {
        editing_ = true;
        dateBeforeEditing_ = date_;
        MoveToField(0);
      }
      return;
    case UIEventType::FocusLost:
      focused_ = false;
      FinishEditing();
      return;
    case UIEventType::Char:
      if (editing_ && event.key >= L'0' && event.key <= L'9') TypeDigit(event.key - L'0');
      if (editing_) return;
      break;
    case UIEventType::KeyDown:
      if (!editing_) break;
      switch (event.key) {
        case VK_LEFT:
          MoveToField(static_cast<int>(field_) - 1);
          return;
        case VK_RIGHT:
          MoveToField(static_cast<int>(field_) + 1);
          return;
        case VK_UP:
          Step(1);
          return;
        case VK_DOWN:
          Step(-1);
          return;
        case VK_RETURN:
          FinishEditing();
          return;
        default:
          break;
      }
      break;
    case UIEventType::ScrollWheel:
      if (editing_) {
        Step(event.wParam == 0 ? 1 : -1);
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::HandleEvent(event);
}

void CDateTimeUI::PaintTextLayer(Canvas& dc) {
  if (!editing_ || manager_ == nullptr) {
    CLabelUI::PaintTextLayer(dc);
    return;
  }
  TakeDefaultColors();
  // The date centred as the label draws it, the current field on the selection colour.
  const CUIRect padding = ScaleRect(textPadding_);
  const RECT area{pos_.left + padding.left, pos_.top + padding.top, pos_.right - padding.right,
                  pos_.bottom - padding.bottom};
  const CUIString text = GetText();
  RECT whole{0, 0, WidthOf(area), HeightOf(area)};
  MeasureLabelText(manager_, whole, text.Data(), font_, kFieldStyle, false);
  int x = area.left + (WidthOf(area) - WidthOf(whole)) / 2;
  const int starts[] = {0, 5, 8, 10};
  for (int i = 0; i < 3; ++i) {
    const CUIString part = text.Mid(starts[i], (i < 2 ? starts[i + 1] : text.Length()) - starts[i]);
    const CUIString digits = text.Mid(starts[i], kFieldDigits[i]);
    RECT measured{0, 0, WidthOf(area), HeightOf(area)};
    MeasureLabelText(manager_, measured, part.Data(), font_, kFieldStyle, false);
    RECT place{x, area.top, x + WidthOf(measured), area.bottom};
    if (i == static_cast<int>(field_)) {
      RECT digitsRect{0, 0, WidthOf(area), HeightOf(area)};
      MeasureLabelText(manager_, digitsRect, digits.Data(), font_, kFieldStyle, false);
      const RECT mark{x, area.top + 2, x + WidthOf(digitsRect), area.bottom - 2};
      CRenderer::FillColor(dc, mark, manager_->SelectedBkColor() | 0xFF000000);
    }
    CRenderer::DrawPlainText(dc, manager_, place, part.Data(), textColor_, font_, kFieldStyle);
    x = place.right;
  }
}

}  // namespace Nimbo
