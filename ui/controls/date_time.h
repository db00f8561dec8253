// CDateTimeUI: a date shown as "%4d-%02d-%02d", today's local date unless set. While it
// has the focus it is edited in place, field by field, drawn by the framework: Left and
// Right pick the year, month or day, Up and Down step it (the day kept within its
// month), digits type it (a full field moves on). "textchanged" follows when the focus
// leaves with another date than it came with.
#pragma once

#include "ui/controls/label.h"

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

class CDateTimeUI : public CLabelUI {
 public:
  enum class Field { Year = 0, Month = 1, Day = 2 };
  static constexpr int kMinYear = 1;
  static constexpr int kMaxYear = 9999;

  // Today, centred.
  CDateTimeUI();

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

 private:
  void ShowDate();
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
};

}  // namespace Nimbo
