/*
 * Turns key presses into a hot key. HandleEvent reads each key-down's modifiers from the event's
 * key state and swallows Char events. It then shows the held modifiers, clears the key, or
 * captures it through SetHotKey, which stores the key and puts HotKeyText's text in the label.
 * Capture sends "textchanged" only on a real change. KeyName supplies each key's text and also
 * decides which keys can be captured at all.
 */
#include "ui/controls/hot_key.h"

#include "ui/base/win_constants.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

struct NamedKey {
  int virtualKey;
  const UIChar* name;
};

// Names for keys outside the digit, letter, F-key and numpad ranges that KeyName handles by range.
// A key found in neither gets an empty name.
constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, L"Backspace"},  {VK_TAB, L"Tab"},           {VK_RETURN, L"Enter"},
    {VK_PAUSE, L"Pause"},     {VK_CAPITAL, L"Caps Lock"}, {VK_ESCAPE, L"Esc"},
    {VK_SPACE, L"Space"},     {VK_PRIOR, L"Page Up"},     {VK_NEXT, L"Page Down"},
    {VK_END, L"End"},         {VK_HOME, L"Home"},         {VK_LEFT, L"Left"},
    {VK_UP, L"Up"},           {VK_RIGHT, L"Right"},       {VK_DOWN, L"Down"},
    {VK_SNAPSHOT, L"Print"},  {VK_INSERT, L"Insert"},     {VK_DELETE, L"Delete"},
    {VK_APPS, L"Menu"},       {VK_MULTIPLY, L"Num *"},    {VK_ADD, L"Num +"},
    {VK_SEPARATOR, L"Num ,"}, {VK_SUBTRACT, L"Num -"},    {VK_DECIMAL, L"Num ."},
    {VK_DIVIDE, L"Num /"},    {VK_NUMLOCK, L"Num Lock"},  {VK_SCROLL, L"Scroll Lock"},
    {VK_OEM_1, L";"},         {VK_OEM_PLUS, L"="},        {VK_OEM_COMMA, L","},
    {VK_OEM_MINUS, L"-"},     {VK_OEM_PERIOD, L"."},      {VK_OEM_2, L"/"},
    {VK_OEM_3, L"`"},         {VK_OEM_4, L"["},           {VK_OEM_5, L"\\"},
    {VK_OEM_6, L"]"},         {VK_OEM_7, L"'"},
};

// Generic and left- or right-side codes both count, so either form of a modifier press is treated
// the same.
bool IsModifierKey(int key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LSHIFT ||
         key == VK_RSHIFT || key == VK_LCONTROL || key == VK_RCONTROL || key == VK_LMENU ||
         key == VK_RMENU || key == VK_LWIN || key == VK_RWIN;
}

}  // namespace

CUIString KeyName(WORD virtualKey) {
  CUIString name;
  // Digits and letters have virtual-key codes equal to their characters, so the code itself is the
  // name.
  if ((virtualKey >= L'0' && virtualKey <= L'9') || (virtualKey >= L'A' && virtualKey <= L'Z')) {
    name = static_cast<UIChar>(virtualKey);
  } else if (virtualKey >= VK_F1 && virtualKey <= VK_F24) {
    // For example, VK_F1 + 4 gives "F5".
    name.Format(L"F%d", virtualKey - VK_F1 + 1);
  } else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
    name.Format(L"Num %d", virtualKey - VK_NUMPAD0);
  } else {
    // A linear scan; no match leaves the name empty.
    for (const NamedKey& key : kNamedKeys) {
      if (key.virtualKey == virtualKey) name = key.name;
    }
  }
  return name;
}

CUIString HotKeyText(WORD virtualKey, WORD modifiers) {
  CUIString text;
  // The order is always Ctrl, Alt, Shift, whatever the press order. For example, Shift and Ctrl
  // with 'S' give "Ctrl+Shift+S".
  if ((modifiers & HOTKEYF_CONTROL) != 0) text += L"Ctrl+";
  if ((modifiers & HOTKEYF_ALT) != 0) text += L"Alt+";
  if ((modifiers & HOTKEYF_SHIFT) != 0) text += L"Shift+";
  // A zero key leaves only the prefixes, e.g. "Ctrl+Alt+" while those are held.
  if (virtualKey != 0) text += KeyName(virtualKey);
  return text;
}

CHotKeyUI::CHotKeyUI() {
  textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
  textPadding_ = CUIRect(4, 3, 4, 3);
  bkColor_ = 0xFFFFFFFF;
}

const UIChar* CHotKeyUI::ClassName() const {
  return L"HotKeyUI";
}

void* CHotKeyUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"HotKey")) return this;
  return CLabelUI::QueryInterfaceByName(name);
}

UINT CHotKeyUI::ControlFlags() const {
  return IsEnabled() ? (kControlFlagTabStop | kControlFlagSetCursor) : 0;
}

void CHotKeyUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (images_.SetAttribute(name, value)) {
    // One of the state images.
  } else if (NameIs(name, L"nativebkcolor")) {
    SetNativeBkColor(ParseColorValue(value));
  } else {
    CLabelUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

void CHotKeyUI::SetHotKey(WORD virtualKey, WORD modifiers) {
  virtualKey_ = virtualKey;
  // Any bits besides the three modifiers are dropped, so stored values compare equal to what
  // ModifiersOf builds.
  modifiers_ = modifiers & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT);
  CLabelUI::SetText(HotKeyText(virtualKey_, modifiers_).Data());
}

void CHotKeyUI::SetNativeBkColor(DWORD color) {
  nativeBkColor_ = color;
  Invalidate();
}

WORD CHotKeyUI::ModifiersOf(const UIEvent& event) {
  WORD modifiers = 0;
  if ((event.keyState & kKeyStateShift) != 0) modifiers |= HOTKEYF_SHIFT;
  if ((event.keyState & kKeyStateControl) != 0) modifiers |= HOTKEYF_CONTROL;
  if ((event.keyState & kKeyStateAlt) != 0) modifiers |= HOTKEYF_ALT;
  return modifiers;
}

void CHotKeyUI::Capture(WORD virtualKey, WORD modifiers) {
  // Compared before SetHotKey overwrites the stored key and modifiers.
  const bool changed = virtualKey != virtualKey_ || modifiers != modifiers_;
  SetHotKey(virtualKey, modifiers);
  if (changed && manager_ != nullptr) manager_->SendNotification(this, L"textchanged");
}

void CHotKeyUI::HandleEvent(UIEvent& event) {
  switch (event.type) {
    case UIEventType::KeyDown:
    case UIEventType::SysKey: {
      // A disabled box passes key presses on to the label unchanged.
      if (!IsEnabled()) break;
      const WORD modifiers = ModifiersOf(event);
      if (IsModifierKey(event.key)) {
        // Held modifiers show until a key completes them.
        CLabelUI::SetText(HotKeyText(0, modifiers).Data());
        return;
      }
      // Unmodified Backspace, Delete and Esc clear the hot key. With a modifier they are captured
      // like other keys, e.g. Ctrl+Delete.
      if (modifiers == 0 &&
          (event.key == VK_BACK || event.key == VK_DELETE || event.key == VK_ESCAPE)) {
        Capture(0, 0);
        return;
      }
      // Keys without a name are swallowed and change nothing.
      if (KeyName(event.key).IsEmpty()) return;
      Capture(event.key, modifiers);
      return;
    }
    case UIEventType::KeyUp:
      // Modifiers let go without a key: the last combination again.
      if (IsModifierKey(event.key)) CLabelUI::SetText(HotKeyText(virtualKey_, modifiers_).Data());
      return;
    // Typed characters never reach the label, so only key-down events set the text.
    case UIEventType::Char:
      return;
    case UIEventType::MouseEnter:
      hot_ = true;
      Invalidate();
      break;
    case UIEventType::MouseLeave:
      hot_ = false;
      Invalidate();
      break;
    // After the label's focus handling, the text returns to the stored combination, dropping any
    // modifier-only preview.
    case UIEventType::FocusGained:
    case UIEventType::FocusLost:
      CLabelUI::HandleEvent(event);
      CLabelUI::SetText(HotKeyText(virtualKey_, modifiers_).Data());
      Invalidate();
      return;
    default:
      break;
  }
  CLabelUI::HandleEvent(event);
}

void CHotKeyUI::PaintBackgroundColor(Canvas& dc) {
  // While focused, a nonzero nativebkcolor fills the whole box instead of the label's background.
  // A value of 0 turns this off.
  if (IsFocused() && nativeBkColor_ != 0) {
    CRenderer::FillColor(dc, pos_, ApplyHslShift(nativeBkColor_));
    return;
  }
  CLabelUI::PaintBackgroundColor(dc);
}

void CHotKeyUI::PaintStateImages(Canvas& dc) {
  images_.Paint(*this, dc, hot_);
}

}  // namespace Nimbo
