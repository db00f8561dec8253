// The records that travel between a paint manager and its controls: UIEvent (a window
// message turned into an event for one control), UINotify (a notification from a
// control to the window's receivers), the receiver and filter interfaces, and the
// filter bits and flags controls answer the manager's searches with.
#pragma once

#include <cstdint>

#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"

namespace Nimbo {

class CControlUI;

// Values are fixed: controls treat 9..21 as mouse events and 3..6 as key events.
enum class UIEventType : int32_t {
  None = 0,
  KeyDown = 3,
  KeyUp = 4,
  Char = 5,
  SysKey = 6,
  MouseMove = 9,
  MouseLeave = 10,
  MouseEnter = 11,
  MouseHover = 12,
  ButtonDown = 13,
  ButtonUp = 14,
  RightButtonDown = 15,
  RightButtonUp = 16,
  MiddleButtonDown = 17,
  MiddleButtonUp = 18,
  DoubleClick = 19,
  ContextMenu = 20,
  ScrollWheel = 21,
  FocusLost = 23,
  FocusGained = 24,
  WindowSize = 25,
  CursorRequest = 26,
  Timer = 27,
};

inline bool IsKeyEvent(UIEventType type) {
  return type >= UIEventType::KeyDown && type <= UIEventType::SysKey;
}
inline bool IsMouseEvent(UIEventType type) {
  return type >= UIEventType::MouseMove && type <= UIEventType::ScrollWheel;
}

// Modifier and button bits of UIEvent::keyState; the same values as the MK_* bits of a
// mouse message's wParam.
enum KeyStateBits : uint16_t {
  kKeyStateLeftButton = 0x01,
  kKeyStateRightButton = 0x02,
  kKeyStateShift = 0x04,
  kKeyStateControl = 0x08,
  kKeyStateAlt = 0x20,
};

struct UIEvent {
  UIEventType type = UIEventType::None;
  CControlUI* sender = nullptr;  // for focus changes: the other control
  DWORD timestamp = 0;
  POINT mouse;  // client coordinates
  uint16_t key = 0;
  uint16_t keyState = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct UINotify {
  CUIString type;        // compared case-sensitively by receivers
  CUIString virtualWnd;  // filled when the manager uses virtual window names
  CControlUI* sender = nullptr;
  DWORD timestamp = 0;
  POINT mouse;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual void ReceiveNotification(UINotify& notify) = 0;

 protected:
  ~INotifyUI() = default;
};

// A window message filter or a pre-dispatch filter: sets `handled` to take the message;
// the answer is then the message's result.
class IMessageFilterUI {
 public:
  virtual LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

 protected:
  ~IMessageFilterUI() = default;
};

// Answers 0 when it translated the queued message (it is then not dispatched).
class ITranslateAccelerator {
 public:
  virtual LRESULT TranslateKeys(MSG* message) = 0;

 protected:
  ~ITranslateAccelerator() = default;
};

// Control searches (CControlUI::FindControl): the callback answers the control it is
// looking for, or null to let the search go on.
using FindControlProc = CControlUI* (*)(CControlUI* control, void* data);

// Filter bits of FindControl.
inline constexpr UINT kFindVisible = 0x00000001;
inline constexpr UINT kFindEnabled = 0x00000002;
inline constexpr UINT kFindHitTest = 0x00000004;  // data points to a POINT
inline constexpr UINT kFindUpdateTest = 0x00000008;
inline constexpr UINT kFindTopFirst = 0x00000010;
inline constexpr UINT kFindContainerFirst = 0x80000000;

// Bits of CControlUI::ControlFlags.
inline constexpr UINT kControlFlagTabStop = 0x1;
inline constexpr UINT kControlFlagSetCursor = 0x2;

}  // namespace Nimbo
