// CDateTimeUI: a date shown as "%4d-%02d-%02d", today's local date unless set. While it
// has the focus it is edited in place, field by field, drawn by the framework: Left and
// Right pick the year, month or day, Up and Down step it (the day kept within its
// month), digits type it (a full field moves on). A press on the arrow at its right end,
// F4 or Alt+Down opens a month calendar below it (CDateTimeWnd); a day picked there is
// the date. "textchanged" follows when the focus leaves with another date than it came
// with, and when a day is picked in the calendar.
#pragma once

#include <functional>
#include <optional>

#include "ui/controls/label.h"
#include "ui/engine/paint_manager.h"
#include "ui/engine/window_wnd.h"

namespace Nimbo {

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  bool operator==(const CalendarDate&) const = default;
};

// Days in the month of the Gregorian calendar.
int DaysInMonth(int year, int month);
// Today in the local time zone.
CalendarDate LocalToday();

class CDateTimeUI;

// The month calendar of the date picker: a title with the month and arrows to the
// months before and after, the weekdays from Sunday, and six weeks of days. A click on a
// day, or Return, picks it; the arrow keys move the marked day, Page Up and Page Down
// the month.
class CCalendarUI : public CControlUI {
 public:
  static constexpr int kCellWidth = 28;
  static constexpr int kTitleHeight = 26;
  static constexpr int kWeekdayHeight = 20;
  static constexpr int kCellHeight = 22;
  static constexpr int kWidth = 7 * kCellWidth;
  static constexpr int kHeight = kTitleHeight + kWeekdayHeight + 6 * kCellHeight;

  // `picked` is called with the day the user picks.
  CCalendarUI(const CalendarDate& marked, std::function<void(const CalendarDate&)> picked);

  const UIChar* ClassName() const override;
  void HandleEvent(UIEvent& event) override;
  void PaintBackgroundColor(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  const CalendarDate& Marked() const { return marked_; }
  // The first day shown: the Sunday on or before the 1st of the marked month.
  CalendarDate FirstShown() const;
  // The day under `point`, if any.
  std::optional<CalendarDate> DayAt(POINT point) const;
  RECT PreviousMonthArrow() const;
  RECT NextMonthArrow() const;

 private:
  void MoveMarkBy(int days);
  void MoveMonthBy(int months);

  CalendarDate marked_;
  std::function<void(const CalendarDate&)> picked_;
};

// The date picker's popup window under a CDateTimeUI, holding a CCalendarUI; it closes
// itself on Escape, when a day is picked and when it loses activation.
class CDateTimeWnd : public CWindowWnd {
 public:
  // Opens the popup of `owner`; null when the window cannot be created.
  static CDateTimeWnd* Open(CDateTimeUI& owner);

  const UIChar* WindowClassName() const override;
  LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AfterLastMessage(HWND window) override;

  CCalendarUI* Calendar() const { return calendar_; }
  // The owner is going away: a day picked no longer reaches it.
  void ForgetOwner() { owner_ = nullptr; }
  CPaintManagerUI& Manager() { return manager_; }

 private:
  explicit CDateTimeWnd(CDateTimeUI& owner);
  ~CDateTimeWnd() = default;

  CDateTimeUI* owner_;
  CPaintManagerUI manager_;
  CCalendarUI* calendar_ = nullptr;  // the manager's root
};

class CDateTimeUI : public CLabelUI {
 public:
  enum class Field { Year = 0, Month = 1, Day = 2 };
  static constexpr int kMinYear = 1;
  static constexpr int kMaxYear = 9999;

  // Width of the arrow at the right end that opens the calendar.
  static constexpr int kArrowWidth = 18;

  // Today, centred.
  CDateTimeUI();
  // Closes an open calendar first.
  ~CDateTimeUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  void HandleEvent(UIEvent& event) override;
  // "date" ("yyyy-mm-dd"; a date that does not exist is ignored); others as CLabelUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Date -----------------------------------------------------------------------------

  const CalendarDate& GetDate() const { return date_; }
  // False (and nothing changes) for a date that does not exist; no notification.
  bool SetDate(const CalendarDate& date);
  bool IsEditing() const { return editing_; }
  Field CurrentField() const { return field_; }

  // Opens the calendar below the control; false without a window or when it is open.
  bool OpenCalendar();
  void CloseCalendar();
  // The open calendar's window, else null.
  CDateTimeWnd* CalendarWindow() const { return calendarWindow_; }

 private:
  friend class CDateTimeWnd;

  void ShowDate();
  // A day picked in the calendar.
  void PickDate(const CalendarDate& date);
  RECT ArrowRect() const;
  void MoveToField(int field);
  // Adds `delta` to the current field, wrapping months and days, keeping years in range.
  void Step(int delta);
  void TypeDigit(int digit);
  void FinishEditing();

  CalendarDate date_;
  CalendarDate dateBeforeEditing_;
  bool editing_ = false;
  Field field_ = Field::Year;
  int digitsTyped_ = 0;
  int typedValue_ = 0;
  CDateTimeWnd* calendarWindow_ = nullptr;
};

}  // namespace Nimbo
