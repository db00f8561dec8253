/*
 * Parses and formats dotted IPv4 text, and builds two address inputs on it. CIPAddressUI keeps a
 * packed address plus matching label text, both rewritten by SetFieldValue on every keystroke.
 * Focus starts an editing session that records the starting address and routes digits and
 * navigation keys to the current field; FinishEditing compares the two before sending
 * "textchanged". While editing, it paints the fields itself through PlaceFields and DrawFields.
 * CIPAddressExUI leaves typing to the edit box, reads the text back when focus leaves, and paints
 * the same field layout only while unfocused with parseable text.
 */
#include "ui/controls/ip_address.h"

#include <algorithm>
#include <cwctype>

#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

constexpr UINT kFieldStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX;

// The rectangles of the four fields and of the three dots between them, across `rect`.
struct FieldPlaces {
  RECT fields[CIPAddressUI::kFieldCount];
  RECT dots[CIPAddressUI::kFieldCount - 1];
};

// Splits the width into 19 equal parts with integer rounding: for a 190-wide rect at left 0,
// fields span 0-40, 50-90, 100-140 and 150-190, dots 40-50, 90-100 and 140-150; at(19) is exactly
// rect.right.
FieldPlaces PlaceFields(const RECT& rect) {
  FieldPlaces places{};
  const int width = WidthOf(rect);
  // Each field gets four parts, each dot one: 19 parts in all.
  auto at = [&](int parts) { return rect.left + width * parts / 19; };
  for (int i = 0; i < CIPAddressUI::kFieldCount; ++i) {
    places.fields[i] = RECT{at(i * 5), rect.top, at(i * 5 + 4), rect.bottom};
    if (i > 0) places.dots[i - 1] = RECT{at(i * 5 - 1), rect.top, at(i * 5), rect.bottom};
  }
  return places;
}

CUIString Number(int value) {
  CUIString text;
  text.Format(L"%d", value);
  return text;
}

void DrawFields(Canvas& dc, CPaintManagerUI* manager, const RECT& rect, IPv4Address address,
                int selectedField, DWORD color, int font) {
  const FieldPlaces places = PlaceFields(rect);
  for (int i = 0; i < CIPAddressUI::kFieldCount; ++i) {
    RECT field = places.fields[i];
    if (i == selectedField) {
      // The alpha byte is forced to 0xFF so the selection fill is opaque whatever alpha the
      // manager's colour carries.
      CRenderer::FillColor(dc, field, manager->SelectedBkColor() | 0xFF000000);
    }
    const int value = static_cast<int>(address >> (24 - 8 * i) & 0xFF);
    CRenderer::DrawPlainText(dc, manager, field, Number(value).Data(), color, font, kFieldStyle);
    if (i > 0) {
      RECT dot = places.dots[i - 1];
      CRenderer::DrawPlainText(dc, manager, dot, L".", color, font, kFieldStyle);
    }
  }
}

}  // namespace

std::optional<IPv4Address> ParseIPv4(const UIChar* text) {
  if (text == nullptr) return std::nullopt;
  while (std::iswspace(static_cast<wint_t>(*text)))
    ++text;
  IPv4Address address = 0;
  for (int field = 0; field < CIPAddressUI::kFieldCount; ++field) {
    // Each field after the first must start with a dot; reaching the end of the string fails here,
    // so "1.2.3" is rejected.
    if (field > 0 && *text++ != L'.') return std::nullopt;
    int value = 0;
    int digits = 0;
    while (*text >= L'0' && *text <= L'9') {
      if (++digits > 3) return std::nullopt;
      value = value * 10 + (*text++ - L'0');
    }
    if (digits == 0 || value > 255) return std::nullopt;
    address = address << 8 | static_cast<IPv4Address>(value);
  }
  while (std::iswspace(static_cast<wint_t>(*text)))
    ++text;
  // Anything after the fourth field other than blanks, such as a fifth field or a port, rejects
  // the text.
  if (*text != 0) return std::nullopt;
  return address;
}

CUIString FormatIPv4(IPv4Address address) {
  CUIString text;
  text.Format(L"%d.%d.%d.%d", static_cast<int>(address >> 24 & 0xFF),
              static_cast<int>(address >> 16 & 0xFF), static_cast<int>(address >> 8 & 0xFF),
              static_cast<int>(address & 0xFF));
  return text;
}

// ---- CIPAddressUI -----------------------------------------------------------------------

CIPAddressUI::CIPAddressUI() {
  textStyle_ = kFieldStyle;
  CLabelUI::SetText(FormatIPv4(address_).Data());
}

const UIChar* CIPAddressUI::ClassName() const {
  return L"IPAddressUI";
}

void* CIPAddressUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"IPAddress")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

UINT CIPAddressUI::ControlFlags() const {
  return IsEnabled() ? (kControlFlagTabStop | kControlFlagSetCursor) : 0;
}

void CIPAddressUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"ip")) {
    // Text that does not parse leaves the address unchanged and is not passed on to CLabelUI.
    if (const auto address = ParseIPv4(value)) SetIP(*address);
    return;
  }
  CLabelUI::SetAttribute(name, value);
}

void CIPAddressUI::SetIP(IPv4Address address) {
  address_ = address;
  CLabelUI::SetText(FormatIPv4(address_).Data());
}

void CIPAddressUI::SetFieldValue(int field, int value) {
  const int shift = 24 - 8 * field;
  address_ = (address_ & ~(0xFFu << shift)) | static_cast<IPv4Address>(std::clamp(value, 0, 255))
                                                  << shift;
  CLabelUI::SetText(FormatIPv4(address_).Data());
}

void CIPAddressUI::MoveToField(int field) {
  field_ = std::clamp(field, 0, kFieldCount - 1);
  digitsTyped_ = 0;
  Invalidate();
}

void CIPAddressUI::TypeDigit(int digit) {
  // The first digit typed into a field replaces what it held.
  const int before = digitsTyped_ == 0 ? 0 : FieldValue(field_);
  SetFieldValue(field_, before * 10 + digit);
  // Example: typing 3 then 0 gives 30, and 30 * 10 exceeds 255, so the field is full after two
  // digits; 2, 5, 5 needs all three.
  ++digitsTyped_;
  // A full field moves on; the last one stays, further digits keeping it at 255.
  if ((digitsTyped_ >= 3 || FieldValue(field_) * 10 > 255) && field_ < kFieldCount - 1) {
    MoveToField(field_ + 1);
  }
  Invalidate();
}

void CIPAddressUI::Backspace() {
  // A field whose value is 0 hands Backspace to the previous field; digitsTyped_ = 1 there makes
  // the next digit extend that field's value instead of replacing it.
  if (FieldValue(field_) == 0 && field_ > 0) {
    MoveToField(field_ - 1);
    digitsTyped_ = 1;
    return;
  }
  SetFieldValue(field_, FieldValue(field_) / 10);
  // Keeping at least 1 makes digits typed after a Backspace append: 123 becomes 12, and typing 4
  // then gives 124.
  digitsTyped_ = std::max(digitsTyped_ - 1, 1);
  Invalidate();
}

void CIPAddressUI::FinishEditing() {
  if (!editing_) return;
  editing_ = false;
  Invalidate();
  // An address typed back to its starting value sends nothing.
  if (address_ != addressBeforeEditing_ && manager_ != nullptr) {
    manager_->SendNotification(this, L"textchanged");
  }
}

void CIPAddressUI::HandleEvent(UIEvent& event) {
  switch (event.type) {
    case UIEventType::FocusGained:
      // Focus events are consumed here and never reach CLabelUI; a disabled control gets the focus
      // without starting an edit.
      focused_ = true;
      if (IsEnabled()) {
        editing_ = true;
        addressBeforeEditing_ = address_;
        MoveToField(0);
      }
      return;
    case UIEventType::FocusLost:
      focused_ = false;
      FinishEditing();
      return;
    case UIEventType::Char:
      if (!editing_) break;
      if (event.key >= L'0' && event.key <= L'9') {
        TypeDigit(event.key - L'0');
      } else if ((event.key == L'.' || event.key == L' ') && digitsTyped_ > 0) {
        MoveToField(field_ + 1);
      }
      return;
    case UIEventType::KeyDown:
      if (!editing_) break;
      switch (event.key) {
        case VK_BACK:
          Backspace();
          return;
        case VK_LEFT:
          MoveToField(field_ - 1);
          return;
        case VK_RIGHT:
          MoveToField(field_ + 1);
          return;
        case VK_HOME:
          MoveToField(0);
          return;
        case VK_END:
          MoveToField(kFieldCount - 1);
          return;
        case VK_RETURN:
          FinishEditing();
          return;
        default:
          break;
      }
      break;
    case UIEventType::ButtonDown:
      if (editing_) {
        const FieldPlaces places = PlaceFields(InsetBy(pos_, ScaleRect(textPadding_)));
        for (int i = 0; i < kFieldCount; ++i) {
          // The first field whose right edge lies right of the click wins, so a click on a dot
          // selects the field after it and a click past the last field selects none.
          if (event.mouse.x < places.fields[i].right) {
            MoveToField(i);
            break;
          }
        }
      }
      return;
    default:
      break;
  }
  CLabelUI::HandleEvent(event);
}

void CIPAddressUI::PaintTextLayer(Canvas& dc) {
  if (!editing_ || manager_ == nullptr) {
    CLabelUI::PaintTextLayer(dc);
    return;
  }
  TakeDefaultColors();
  DrawFields(dc, manager_, InsetBy(pos_, ScaleRect(textPadding_)), address_, field_, textColor_,
             font_);
}

// ---- CIPAddressExUI ---------------------------------------------------------------------

CIPAddressExUI::CIPAddressExUI() {
  SetMaxChar(15);
  CEditUI::SetText(FormatIPv4(address_).Data());
}

const UIChar* CIPAddressExUI::ClassName() const {
  return L"IPAddressExUI";
}

void* CIPAddressExUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"IPAddressEx")) return this;
  return CEditUI::QueryInterfaceByName(name);
}

void CIPAddressExUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"ip")) {
    if (const auto address = ParseIPv4(value)) SetIP(*address);
    return;
  }
  CEditUI::SetAttribute(name, value);
}

void CIPAddressExUI::SetIP(IPv4Address address) {
  address_ = address;
  CEditUI::SetText(FormatIPv4(address_).Data());
}

void CIPAddressExUI::HandleEvent(UIEvent& event) {
  CEditUI::HandleEvent(event);
  if (event.type == UIEventType::FocusLost) TakeText();
}

void CIPAddressExUI::TakeText() {
  SetIP(ParseIPv4(GetText().Data()).value_or(address_));
}

void CIPAddressExUI::PaintTextLayer(Canvas& dc) {
  const auto shown = ParseIPv4(GetText().Data());
  // While focused, or when the text does not parse, the edit box draws its own text; -1 selects no
  // field.
  if (IsFocused() || manager_ == nullptr || !shown.has_value()) {
    CEditUI::PaintTextLayer(dc);
    return;
  }
  TakeDefaultColors();
  DrawFields(dc, manager_, InsetBy(pos_, ScaleRect(textPadding_)), *shown, -1,
             IsEnabled() ? textColor_ : disabledTextColor_, font_);
}

}  // namespace Nimbo
