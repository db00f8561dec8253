/*
 * A date control and its drop-down calendar. CDateTimeUI is a label that shows its date as
 * year-month-day text; while it has the focus it edits one field at a time through digits, arrow
 * keys and the wheel. The arrow strip, F4 or Alt+Down opens CDateTimeWnd, a popup window that
 * hosts a CCalendarUI month grid. A day picked in the grid goes back through the popup's callback
 * to PickDate, and the popup then closes itself. The control and the popup share calendarWindow_:
 * the popup clears it in AfterLastMessage, and the control's destructor detaches the popup first.
 * All calendar arithmetic converts dates to a day count and back.
 */
#include "ui/controls/date_time.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "ui/base/win_constants.h"
#include "ui/controls/popup_placement.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/platform/window_api.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// Each field is measured and drawn as its own piece, so single-line, left-aligned drawing keeps
// the widths of the pieces adding up to the width of the whole text.
constexpr UINT kFieldStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
// Digits each field takes.
constexpr int kFieldDigits[] = {4, 2, 2};

// Checks year, month and day together, which SetDate needs for outside input; InRange below checks
// only the year, because dates from DateFromDays always have a valid month and day.
bool Exists(const CalendarDate& date) {
  return date.year >= CDateTimeUI::kMinYear && date.year <= CDateTimeUI::kMaxYear &&
         date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

int Wrap(int value, int low, int high) {
  const int span = high - low + 1;
  // The double modulo keeps negative offsets inside the range: Wrap(0, 1, 12) gives 1 + ((-1 % 12)
  // + 12) % 12 = 12, and Wrap(13, 1, 12) gives 1.
  return low + ((value - low) % span + span) % span;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t DaysFromDate(const CalendarDate& date) {
  // The year is counted from March, so the leap day falls at the end of it. Trace for 1970-01-01:
  // y = 1969, era = 4, yearOfEra = 369, dayOfYear = 306, dayOfEra = 135080, and 584388 + 135080 -
  // 719468 = 0.
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateFromDays(int64_t days) {
  days += 719468;
  // Subtracting 146096 makes the division floor for negative day counts, where integer division
  // would otherwise round toward zero.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February belong to the next civil year, because the internal year starts in March.
  return CalendarDate{static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// 0 for Sunday.
int WeekdayOf(const CalendarDate& date) {
  // Day 0 is a Thursday, hence +4; the second modulo maps negative day counts into 0..6.
  return static_cast<int>(((DaysFromDate(date) + 4) % 7 + 7) % 7);
}

bool InRange(const CalendarDate& date) {
  return date.year >= CDateTimeUI::kMinYear && date.year <= CDateTimeUI::kMaxYear;
}

constexpr const UIChar* kWeekdays[] = {L"Su", L"Mo", L"Tu", L"We", L"Th", L"Fr", L"Sa"};
constexpr UINT kCellStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX;
constexpr DWORD kCalendarText = 0xFF202830;
constexpr DWORD kOtherMonthText = 0xFFA0A8B0;
constexpr DWORD kMarkColor = 0xFF3C8DDE;

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // The Gregorian leap rule: 1900 is not a leap year and 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

CalendarDate LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// ---- CCalendarUI ------------------------------------------------------------------------

CCalendarUI::CCalendarUI(const CalendarDate& marked,
                         std::function<void(const CalendarDate&)> picked)
    : marked_(marked), picked_(std::move(picked)) {}

const UIChar* CCalendarUI::ClassName() const {
  return L"CalendarUI";
}

CalendarDate CCalendarUI::FirstShown() const {
  const CalendarDate first{marked_.year, marked_.month, 1};
  // The Sunday on or before the 1st of the marked month starts the 6×7 grid. Example: 2024-03-01
  // is a Friday (5), so the grid starts on 2024-02-25.
  return DateFromDays(DaysFromDate(first) - WeekdayOf(first));
}

RECT CCalendarUI::PreviousMonthArrow() const {
  return RECT{pos_.left, pos_.top, pos_.left + Scale(kCellWidth), pos_.top + Scale(kTitleHeight)};
}

RECT CCalendarUI::NextMonthArrow() const {
  const int width = 7 * Scale(kCellWidth);
  return RECT{pos_.left + width - Scale(kCellWidth), pos_.top, pos_.left + width,
              pos_.top + Scale(kTitleHeight)};
}

std::optional<CalendarDate> CCalendarUI::DayAt(POINT point) const {
  const int cellWidth = Scale(kCellWidth);
  const int cellHeight = Scale(kCellHeight);
  const int x = point.x - pos_.left;
  const int y = point.y - pos_.top - Scale(kTitleHeight) - Scale(kWeekdayHeight);
  // y is measured from below the title and weekday rows, so clicks there yield no day.
  if (x < 0 || x >= 7 * cellWidth || y < 0 || y >= 6 * cellHeight) return std::nullopt;
  // Cells are numbered row by row: row 2, column 3 gives index 17, which is 17 days after
  // FirstShown.
  const int index = y / cellHeight * 7 + x / cellWidth;
  const CalendarDate day = DateFromDays(DaysFromDate(FirstShown()) + index);
  if (!InRange(day)) return std::nullopt;
  return day;
}

void CCalendarUI::MoveMarkBy(int days) {
  const CalendarDate moved = DateFromDays(DaysFromDate(marked_) + days);
  // A move that would leave the year range keeps the mark where it is.
  if (InRange(moved)) marked_ = moved;
  Invalidate();
}

void CCalendarUI::MoveMonthBy(int months) {
  // The month is counted as a single number, so borrowing across years is plain division. Example:
  // 2024-01 minus one month gives 24287, which is year 2023 and month 12.
  const int index = marked_.year * 12 + (marked_.month - 1) + months;
  CalendarDate moved{index / 12, index % 12 + 1, 1};
  if (!InRange(moved)) return;
  // The day is clamped to the new month's length: moving from Jan 31 to February 2024 gives Feb
  // 29.
  moved.day = std::min(marked_.day, DaysInMonth(moved.year, moved.month));
  marked_ = moved;
  Invalidate();
}

void CCalendarUI::HandleEvent(UIEvent& event) {
  switch (event.type) {
    case UIEventType::ButtonDown:
      // The arrows sit in the title row, which DayAt never matches, so the order of these tests
      // only matters for the arrows.
      if (ContainsPoint(PreviousMonthArrow(), event.mouse)) {
        MoveMonthBy(-1);
      } else if (ContainsPoint(NextMonthArrow(), event.mouse)) {
        MoveMonthBy(1);
      } else if (const auto day = DayAt(event.mouse)) {
        marked_ = *day;
        // In the popup, picked_ hands the day to the date control and closes the window.
        if (picked_) picked_(marked_);
      }
      return;
    case UIEventType::KeyDown:
      switch (event.key) {
        case VK_LEFT:
          MoveMarkBy(-1);
          return;
        case VK_RIGHT:
          MoveMarkBy(1);
          return;
        case VK_UP:
          MoveMarkBy(-7);
          return;
        case VK_DOWN:
          MoveMarkBy(7);
          return;
        case VK_PRIOR:
          MoveMonthBy(-1);
          return;
        case VK_NEXT:
          MoveMonthBy(1);
          return;
        case VK_RETURN:
          if (picked_) picked_(marked_);
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  CControlUI::HandleEvent(event);
}

void CCalendarUI::PaintBackgroundColor(Canvas& dc) {
  CRenderer::FillColor(dc, pos_, 0xFFFFFFFF);
  CRenderer::FillColor(dc, RECT{pos_.left, pos_.top, pos_.right, pos_.top + Scale(kTitleHeight)},
                       0xFFE3E9F0);
  CRenderer::DrawRectFrame(dc, pos_, Scale(1), 0xFF9AAABB);
}

void CCalendarUI::PaintTextLayer(Canvas& dc) {
  if (manager_ == nullptr) return;
  CUIString title;
  title.Format(L"%4d-%02d", marked_.year, marked_.month);
  const int cellWidth = Scale(kCellWidth);
  const int cellHeight = Scale(kCellHeight);
  RECT rect{pos_.left, pos_.top, pos_.left + 7 * cellWidth, pos_.top + Scale(kTitleHeight)};
  CRenderer::DrawPlainText(dc, manager_, rect, title.Data(), kCalendarText, -1, kCellStyle);
  RECT previous = PreviousMonthArrow();
  CRenderer::DrawPlainText(dc, manager_, previous, L"<", kCalendarText, -1, kCellStyle);
  RECT next = NextMonthArrow();
  CRenderer::DrawPlainText(dc, manager_, next, L">", kCalendarText, -1, kCellStyle);
  const int weekdayTop = pos_.top + Scale(kTitleHeight);
  for (int column = 0; column < 7; ++column) {
    RECT cell{pos_.left + column * cellWidth, weekdayTop, pos_.left + (column + 1) * cellWidth,
              weekdayTop + Scale(kWeekdayHeight)};
    CRenderer::DrawPlainText(dc, manager_, cell, kWeekdays[column], kOtherMonthText, -1,
                             kCellStyle);
  }
  const int64_t first = DaysFromDate(FirstShown());
  const int daysTop = weekdayTop + Scale(kWeekdayHeight);
  // Six weeks always cover any month; cells outside the year range are left blank.
  for (int index = 0; index < 42; ++index) {
    const CalendarDate day = DateFromDays(first + index);
    if (!InRange(day)) continue;
    RECT cell{pos_.left + index % 7 * cellWidth, daysTop + index / 7 * cellHeight,
              pos_.left + (index % 7 + 1) * cellWidth, daysTop + (index / 7 + 1) * cellHeight};
    // Days of the neighbouring months are drawn in the lighter colour.
    DWORD color = day.month == marked_.month ? kCalendarText : kOtherMonthText;
    if (day == marked_) {
      const int side = Scale(2);
      const int end = Scale(1);
      CRenderer::FillColor(
          dc, RECT{cell.left + side, cell.top + end, cell.right - side, cell.bottom - end},
          kMarkColor);
      color = 0xFFFFFFFF;
    }
    CUIString number;
    number.Format(L"%d", day.day);
    CRenderer::DrawPlainText(dc, manager_, cell, number.Data(), color, -1, kCellStyle);
  }
}

// ---- CDateTimeWnd -----------------------------------------------------------------------

CDateTimeWnd::CDateTimeWnd(CDateTimeUI& owner) : owner_(&owner) {}

const UIChar* CDateTimeWnd::WindowClassName() const {
  return L"NimboDateTimeWnd";
}

CDateTimeWnd* CDateTimeWnd::Open(CDateTimeUI& owner) {
  CPaintManagerUI* ownerManager = owner.GetManager();
  if (ownerManager == nullptr || !IsWindow(ownerManager->PaintWindow())) return nullptr;
  // The popup is placed below the control on screen and fitted to the work area at the control's
  // bottom-left corner, at the calendar's DPI-scaled size.
  const RECT onScreen = ClientRectToScreen(ownerManager->PaintWindow(), owner.GetPos());
  const SIZE size =
      ownerManager->DpiScaleHelper()->ScaleSize(SIZE{CCalendarUI::kWidth, CCalendarUI::kHeight});
  const RECT place = PlacePopup(onScreen, size, PopupSide::Below,
                                WorkAreaAt(POINT{onScreen.left, onScreen.bottom}));
  auto* popup = new CDateTimeWnd(owner);
  // On success the window deletes itself in AfterLastMessage.
  return ShowNewPopup(popup, ownerManager->PaintWindow(), place) ? popup : nullptr;
}

LRESULT CDateTimeWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      manager_.AttachWindow(window_);
      // The calendar starts on the owner's date. Closing is posted rather than done here, so the
      // window is not torn down while the calendar is still handling the click or key.
      calendar_ = new CCalendarUI(owner_->GetDate(), [this](const CalendarDate& day) {
        if (owner_ != nullptr) owner_->PickDate(day);
        PostMsg(WM_CLOSE);
      });
      manager_.AttachRoot(calendar_);
      manager_.SetFocusControl(calendar_);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        PostMsg(WM_CLOSE);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Clicking anywhere outside the popup deactivates it and so dismisses it.
      if (LOWORD(wParam) == WA_INACTIVE) PostMsg(WM_CLOSE);
      break;
    default:
      break;
  }
  LRESULT result = 0;
  // The popup's own paint manager gets the message first, so the calendar receives the input.
  if (manager_.HandleWindowMessage(message, wParam, lParam, result)) return result;
  return CWindowWnd::ProcessMessage(message, wParam, lParam);
}

void CDateTimeWnd::AfterLastMessage(HWND) {
  // owner_ is null here when the control was destroyed first and called ForgetOwner.
  if (owner_ != nullptr) owner_->calendarWindow_ = nullptr;
  delete this;
}

// ---- CDateTimeUI ------------------------------------------------------------------------

CDateTimeUI::CDateTimeUI() : date_(LocalToday()) {
  textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX;
  ShowDate();
}

CDateTimeUI::~CDateTimeUI() {
  if (calendarWindow_ != nullptr) {
    // The popup is detached before its window is destroyed, so its callbacks and AfterLastMessage
    // never write to this control after it is gone.
    calendarWindow_->ForgetOwner();
    if (IsWindow(calendarWindow_->Handle())) DestroyWindow(calendarWindow_->Handle());
  }
}

const UIChar* CDateTimeUI::ClassName() const {
  return L"DateTimeUI";
}

RECT CDateTimeUI::ArrowRect() const {
  return RECT{pos_.right - Scale(kArrowWidth), pos_.top, pos_.right, pos_.bottom};
}

bool CDateTimeUI::OpenCalendar() {
  // Only one popup at a time, and none while the control is disabled.
  if (calendarWindow_ != nullptr || !IsEnabled()) return false;
  calendarWindow_ = CDateTimeWnd::Open(*this);
  return calendarWindow_ != nullptr;
}

void CDateTimeUI::CloseCalendar() {
  // calendarWindow_ is not cleared here; it stays set until AfterLastMessage, so OpenCalendar
  // refuses until the window has really gone.
  if (calendarWindow_ != nullptr && calendarWindow_->Handle() != nullptr) calendarWindow_->Close();
}

void CDateTimeUI::PickDate(const CalendarDate& date) {
  const CalendarDate old = date_;
  if (!SetDate(date)) return;
  // The pick is the edit's end: the focus leaving later finds nothing changed.
  dateBeforeEditing_ = date_;
  Invalidate();
  // Picking the date already shown sends nothing.
  if (!(date_ == old) && manager_ != nullptr) manager_->SendNotification(this, L"textchanged");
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
  // Left on the year and Right on the day stay on their field but still reset the typed digits.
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
  // Changing the year or month can shorten the month: stepping the month of 2024-03-31 down gives
  // 2024-02-29.
  date_.day = std::min(date_.day, DaysInMonth(date_.year, date_.month));
  digitsTyped_ = 0;
  ShowDate();
  Invalidate();
}

void CDateTimeUI::TypeDigit(int digit) {
  const int index = static_cast<int>(field_);
  // Typed digits build up a value that is clamped into the field at once. Typing 0 then 3 in the
  // month shows 1 after the first digit (clamped) and 3 after the second.
  typedValue_ = typedValue_ * 10 + digit;
  ++digitsTyped_;
  switch (field_) {
    case Field::Year:
      // A partial year below kMinYear shows as kMinYear until more digits arrive.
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
  // The field's digit count completes it and moves on; the day field stays put but restarts its
  // count, so typing goes on from a fresh value.
  if (digitsTyped_ == kFieldDigits[index]) {
    MoveToField(index + 1 < 3 ? index + 1 : index);
  }
  Invalidate();
}

void CDateTimeUI::FinishEditing() {
  if (!editing_) return;
  editing_ = false;
  Invalidate();
  // One notification per editing session, and only when the date differs from its value when the
  // focus came in.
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
        // The date at focus time is the baseline FinishEditing compares against.
        dateBeforeEditing_ = date_;
        MoveToField(0);
      }
      return;
    case UIEventType::FocusLost:
      focused_ = false;
      FinishEditing();
      return;
    case UIEventType::Char:
      // While editing, every character is consumed; non-digits are simply ignored.
      if (editing_ && event.key >= L'0' && event.key <= L'9') TypeDigit(event.key - L'0');
      if (editing_) return;
      break;
    case UIEventType::ButtonDown:
      if (IsEnabled() && ContainsPoint(ArrowRect(), event.mouse)) OpenCalendar();
      return;
    case UIEventType::SysKey:
      if (event.key == VK_DOWN) {
        OpenCalendar();
        return;
      }
      break;
    case UIEventType::KeyDown:
      // Alt+Down can arrive either as a system key or as a key-down carrying the Alt state; both
      // open the calendar.
      if (event.key == VK_F4 || (event.key == VK_DOWN && (event.keyState & kKeyStateAlt) != 0)) {
        OpenCalendar();
        return;
      }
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
        // A wheel event with wParam 0 steps the current field up, and any other value steps it
        // down.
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
  if (manager_ != nullptr) {
    // The arrow that opens the calendar.
    RECT arrow = ArrowRect();
    // The arrow is drawn in both the editing and the plain state.
    CRenderer::DrawPlainText(dc, manager_, arrow, L"\u25BE", 0xFF6F7A86, font_,
                             kFieldStyle | DT_CENTER);
  }
  // Outside editing the label draws the text itself, with no field highlight.
  if (!editing_ || manager_ == nullptr) {
    CLabelUI::PaintTextLayer(dc);
    return;
  }
  TakeDefaultColors();
  // The date centred as the label draws it, the current field on the selection colour.
  const RECT area = InsetBy(pos_, ScaleRect(textPadding_));
  const CUIString text = GetText();
  RECT whole{0, 0, WidthOf(area), HeightOf(area)};
  MeasureLabelText(manager_, whole, text.Data(), font_, kFieldStyle, false);
  // The starting x centres the whole text, matching the centred label drawing, so the pieces land
  // where the plain text would be.
  int x = area.left + (WidthOf(area) - WidthOf(whole)) / 2;
  // These are the offsets of the fields in the text; years of more than four digits are not
  // possible within the year limits this relies on.
  const int starts[] = {0, 5, 8, 10};
  for (int i = 0; i < 3; ++i) {
    // The year and month pieces include the dash that follows them, so advancing x by their widths
    // keeps the dashes in place.
    const CUIString part = text.Mid(starts[i], (i < 2 ? starts[i + 1] : text.Length()) - starts[i]);
    const CUIString digits = text.Mid(starts[i], kFieldDigits[i]);
    RECT measured{0, 0, WidthOf(area), HeightOf(area)};
    MeasureLabelText(manager_, measured, part.Data(), font_, kFieldStyle, false);
    RECT place{x, area.top, x + WidthOf(measured), area.bottom};
    if (i == static_cast<int>(field_)) {
      RECT digitsRect{0, 0, WidthOf(area), HeightOf(area)};
      MeasureLabelText(manager_, digitsRect, digits.Data(), font_, kFieldStyle, false);
      // The highlight covers only the field's digits, not its dash, and is inset by two scaled
      // pixels top and bottom.
      const RECT mark{x, area.top + Scale(2), x + WidthOf(digitsRect), area.bottom - Scale(2)};
      CRenderer::FillColor(dc, mark, manager_->SelectedBkColor() | 0xFF000000);
    }
    CRenderer::DrawPlainText(dc, manager_, place, part.Data(), textColor_, font_, kFieldStyle);
    x = place.right;
  }
}

}  // namespace Nimbo
