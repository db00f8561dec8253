// CHotKeyUI: takes a key combination. While it has the focus the next key pressed with
// its modifiers becomes the combination, shown in key names ("Ctrl+Shift+F5"); while
// only modifiers are held they show alone. Backspace, Delete or Escape without modifiers
// clear it. "textchanged" follows every new combination. Drawn by the framework with the
// state images of "normalimage", "hotimage", "focusedimage" and "disabledimage", on
// "nativebkcolor" while focused.
#pragma once

#include "ui/controls/input_state_images.h"
#include "ui/controls/label.h"

namespace Nimbo {

// Modifier bits of a hot key, as the system's hot key controls have them.
inline constexpr WORD HOTKEYF_SHIFT = 0x01;
inline constexpr WORD HOTKEYF_CONTROL = 0x02;
inline constexpr WORD HOTKEYF_ALT = 0x04;

// The name a key is shown with ("A", "F5", "Page Up", "Num 7"); empty for keys that
// have none (modifiers, mouse buttons, unknown codes).
CUIString KeyName(WORD virtualKey);
// "Ctrl+Alt+Shift+" for the bits, then the key's name (nothing when it is 0).
CUIString HotKeyText(WORD virtualKey, WORD modifiers);

class CHotKeyUI : public CLabelUI {
 public:
  CHotKeyUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  void HandleEvent(UIEvent& event) override;
  // "normalimage", "hotimage", "focusedimage", "disabledimage", "nativebkcolor"; others as
  // CLabelUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintBackgroundColor(Canvas& dc) override;
  void PaintStateImages(Canvas& dc) override;

  // ---- Hot key --------------------------------------------------------------------------

  WORD GetHotKeyCode() const { return virtualKey_; }
  WORD GetHotKeyModifiers() const { return modifiers_; }
  // Also the text; no notification.
  void SetHotKey(WORD virtualKey, WORD modifiers);
  DWORD GetNativeBkColor() const { return nativeBkColor_; }
  void SetNativeBkColor(DWORD color);

 private:
  // The modifiers held now, from an event's key state.
  static WORD ModifiersOf(const UIEvent& event);
  void Capture(WORD virtualKey, WORD modifiers);

  WORD virtualKey_ = 0;
  WORD modifiers_ = 0;
  bool hot_ = false;
  DWORD nativeBkColor_ = 0xFFFFFFFF;
  InputStateImages images_;
};

}  // namespace Nimbo
