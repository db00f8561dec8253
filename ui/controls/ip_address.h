// IPv4 address inputs. CIPAddressUI shows the address as text ("%d.%d.%d.%d") and, while
// it has the focus, is edited in place field by field, drawn by the framework: digits
// fill the current field (a fourth digit, a "." or a space moves on), Backspace goes
// back, the arrows, Home and End move between fields; a field above 255 becomes 255.
// CIPAddressExUI is an edit box taking the address as text; when the focus leaves it,
// the text is read back as an address, or the last good address returns. CIPAddressUI
// sends "textchanged" when editing ends with another address; CIPAddressExUI sends the
// edit box's notifications.
#pragma once

#include <optional>

#include "ui/controls/edit.h"
#include "ui/controls/label.h"

namespace Nimbo {

// The address a.b.c.d as (a << 24) | (b << 16) | (c << 8) | d.
using IPv4Address = DWORD;

// "a.b.c.d" with four decimal fields of 0 to 255 (at most three digits each, nothing
// else, blanks around the whole allowed); empty for anything else.
std::optional<IPv4Address> ParseIPv4(const UIChar* text);
CUIString FormatIPv4(IPv4Address address);

class CIPAddressUI : public CLabelUI {
 public:
  static constexpr int kFieldCount = 4;

  // 0.0.0.0, centred.
  CIPAddressUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  void HandleEvent(UIEvent& event) override;
  // "ip" (an address as text; others are ignored); others as CLabelUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Address --------------------------------------------------------------------------

  IPv4Address GetIP() const { return address_; }
  // Also the text; no notification.
  void SetIP(IPv4Address address);
  bool IsEditing() const { return editing_; }
  // The field being edited, 0 to 3.
  int CurrentField() const { return field_; }

 private:
  int FieldValue(int field) const { return static_cast<int>(address_ >> (24 - 8 * field) & 0xFF); }
  void SetFieldValue(int field, int value);
  void MoveToField(int field);
  void TypeDigit(int digit);
  void Backspace();
  // Ends editing; "textchanged" when the address differs from when it began.
  void FinishEditing();

  IPv4Address address_ = 0;
  IPv4Address addressBeforeEditing_ = 0;
  bool editing_ = false;
  int field_ = 0;
  int digitsTyped_ = 0;  // in the current field since it was entered
};

class CIPAddressExUI : public CEditUI {
 public:
  // 0.0.0.0, at most 15 characters.
  CIPAddressExUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  void HandleEvent(UIEvent& event) override;
  // "ip"; others as CEditUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // Without the focus: the four fields spread over the box, dots between them.
  void PaintTextLayer(Canvas& dc) override;

  IPv4Address GetIP() const { return address_; }
  void SetIP(IPv4Address address);

 private:
  // Reads the text back: a good address is kept (and written in its plain form),
  // anything else gives the last good one back.
  void TakeText();

  IPv4Address address_ = 0;
};

}  // namespace Nimbo
