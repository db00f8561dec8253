// Input state and routing: activation, keyboard focus, capture, key states, cursors,
// mouse tracking, and the event sink that turns a backend's native events into
// Win32 input messages.
#include <algorithm>
#include <cstdlib>

#include "ui/platform/edit_control.h"
#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

// The object an HCURSOR points at; only the id is kept, and that id is what the backend gets when
// a cursor is shown.
struct CursorObject {
  int id;
};

namespace {

// Hover delay in milliseconds that TrackMouseEvent uses when asked for HOVER_DEFAULT.
constexpr uint32_t kDefaultHoverTime = 400;
// Longest gap in milliseconds between two presses that IsDoubleClick still pairs;
// GetDoubleClickTime reports the same value.
constexpr uint32_t kDoubleClickTime = 500;
constexpr int kDoubleClickSlop = 2;  // half of SM_CXDOUBLECLK
constexpr int kHoverSlop = 2;        // half of SM_CXMOUSEHOVER

// LoadCursorW hands out pointers into this table, so each standard id maps to one fixed handle for
// the life of the process.
CursorObject kCursors[] = {{IDC_ARROW},    {IDC_IBEAM},  {IDC_WAIT},        {IDC_CROSS},
                           {IDC_UPARROW},  {IDC_SIZE},   {IDC_ICON},        {IDC_SIZENWSE},
                           {IDC_SIZENESW}, {IDC_SIZEWE}, {IDC_SIZENS},      {IDC_SIZEALL},
                           {IDC_NO},       {IDC_HAND},   {IDC_APPSTARTING}, {IDC_HELP}};

// A window inside a disabled window takes no input, as the window itself does not.
bool TakesInput(HWND window) {
  // A null window takes no input. Otherwise the loop checks the window and every ancestor, and one
  // disabled window anywhere above refuses input for the whole chain.
  if (!window) return false;
  for (; window; window = GetAncestor(window, GA_PARENT)) {
    if (!IsWindowEnabled(window)) return false;
  }
  return true;
}

// True for root itself or any descendant; a null window is in no tree.
bool InTree(HWND root, HWND window) {
  return window && (window == root || IsChild(root, window));
}

// Keys whose left and right variants also count as the generic key.
int GenericKey(int virtualKey) {
  switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return virtualKey;
  }
}

// Builds the MK_ flags of mouse messages from the thread's key table, which OnMouse refreshes from
// the event before using it.
WPARAM MouseKeyState(const ThreadState& thread) {
  WPARAM bits = 0;
  if (thread.keyDown[VK_LBUTTON]) bits |= MK_LBUTTON;
  if (thread.keyDown[VK_RBUTTON]) bits |= MK_RBUTTON;
  if (thread.keyDown[VK_MBUTTON]) bits |= MK_MBUTTON;
  if (thread.keyDown[VK_SHIFT]) bits |= MK_SHIFT;
  if (thread.keyDown[VK_CONTROL]) bits |= MK_CONTROL;
  return bits;
}

LPARAM ClientPoint(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return MAKELPARAM(screen.x, screen.y);
}

void SendActivationChange(HWND window, bool active, HWND other) {
  auto record = FindWindow(window);
  if (!record) return;
  // A WM_NCACTIVATE handler may destroy the window, so WM_ACTIVATE is sent only if it still
  // exists; its high word says whether the window is minimized, and lParam names the window on the
  // other side of the change.
  CallProcedure(record, WM_NCACTIVATE, active ? 1 : 0, 0);
  if (!IsWindow(window)) return;
  const WORD iconic = IsIconic(window) ? 1 : 0;
  CallProcedure(record, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, iconic),
                reinterpret_cast<LPARAM>(other));
}

// Tells the top-level windows of the calling thread that the application gained or lost
// activation; windows of other threads are skipped.
void SendActivateApp(bool active) {
  const ThreadState* current = &CurrentThread();
  for (HWND top : TopLevelWindows()) {
    auto record = FindWindow(top);
    if (record && record->thread.get() == current)
      CallProcedure(record, WM_ACTIVATEAPP, active ? 1 : 0, 0);
  }
}

// Acts only when window is the thread's active window. It clears the active window before sending,
// so reentrant code sees none, drops focus if focus lay in that window's tree, then announces that
// the application lost activation.
void DeactivateApp(HWND window) {
  ThreadState& thread = CurrentThread();
  if (thread.active != window) return;
  thread.active = nullptr;
  SendActivationChange(window, false, nullptr);
  if (InTree(window, thread.focus)) SetFocus(nullptr);
  SendActivateApp(false);
}

// Posts WM_MOUSELEAVE only when a leave was requested, but always resets the record, so a pending
// hover is dropped too.
void EndTracking(ThreadState& thread) {
  if (thread.tracking.window && thread.tracking.leave)
    PostInput(thread.tracking.window, WM_MOUSELEAVE, 0, 0, thread.lastMouseScreen);
  thread.tracking = MouseTracking{};
}

UINT ButtonMessage(MouseInput::Action action, MouseInput::Button button, bool doubleClick) {
  // Any button other than Left and Right falls to the middle-button entries, and a release never
  // becomes a double click.
  const int index = button == MouseInput::Button::Left    ? 0
                    : button == MouseInput::Button::Right ? 1
                                                          : 2;
  static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  if (action == MouseInput::Action::Release) return kUp[index];
  return doubleClick ? kDouble[index] : kDown[index];
}

// The client-area mouse message to its non-client counterpart.
UINT NonClientMessage(UINT message) {
  // Relies on Win32 numbering client and non-client mouse messages in the same order:
  // WM_LBUTTONDOWN (0x201) minus WM_MOUSEMOVE (0x200) plus WM_NCMOUSEMOVE (0xA0) gives 0xA1,
  // WM_NCLBUTTONDOWN.
  return message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
}

// Returns 0 for a button without a virtual key, and OnMouse drops such an event.
int ButtonKey(MouseInput::Button button) {
  switch (button) {
    case MouseInput::Button::Left:
      return VK_LBUTTON;
    case MouseInput::Button::Right:
      return VK_RBUTTON;
    case MouseInput::Button::Middle:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

// Pairs this press with the last one only when window, button, gap and distance all match. Presses
// at 1000 ms and 1400 ms one pixel apart on the same window pair up; a second press 600 ms later
// or 3 pixels away does not, and it becomes the new first press.
bool IsDoubleClick(ThreadState& thread, HWND target, UINT button, POINT screen, uint64_t now) {
  LastPress& last = thread.lastPress;
  const bool isDouble = last.valid && last.window == target && last.button == button &&
                        now - last.time <= kDoubleClickTime &&
                        std::abs(screen.x - last.screen.x) <= kDoubleClickSlop &&
                        std::abs(screen.y - last.screen.y) <= kDoubleClickSlop;
  // A double click ends the sequence, so a third press starts a new one.
  last = isDouble ? LastPress{} : LastPress{target, button, now, screen, true};
  return isDouble;
}

// Sends WM_MOUSEACTIVATE to let the clicked window decide whether its top-level window becomes
// active. This is skipped when that top-level window is unknown, already active or
// WS_EX_NOACTIVATE. Any answer but MA_NOACTIVATE activates it, provided the handler did not
// destroy it.
void MouseActivate(HWND target, UINT message, LRESULT hit) {
  HWND top = TopLevelOf(target);
  auto record = FindWindow(top);
  if (!record || CurrentThread().active == top || (record->exStyle & WS_EX_NOACTIVATE)) return;
  const LRESULT answer = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(hit, message));
  if (answer != MA_NOACTIVATE && IsWindow(top)) ActivateTopLevel(top, true);
}

// The sink backends report native events to; each handler turns an event into state on the current
// thread and posted or sent Win32 messages.
class SharedSink final : public PlatformEventSink {
 public:
  void OnMouse(const MouseInput& input) override;
  void OnKey(const KeyInput& input) override;
  void OnText(HWND window, std::wstring_view text) override;
  void OnActivated(HWND window, bool active) override;
  void OnChildFocused(HWND child) override;
  void OnChildTabbedOut(HWND child, bool forward) override;
  void OnBoundsChanged(HWND window, const RECT& screenBounds) override;
  void OnShowStateChanged(HWND window, WindowShowState state) override;
  void OnCloseRequested(HWND window) override;
  void OnMoveSizeEnded(HWND window) override;
  void OnEditChanged(HWND edit) override;
  void OnCaptureLost(HWND window) override;
  void OnClockAdvanced() override;
  void OnCompositorChanged(bool available) override;
  void OnScreenDpiChanged(int dpi) override;
  DWORD OnDragEnter(HWND window, const DropOffer& offer, DWORD keyState, POINT screen,
                    DWORD allowed) override;
  DWORD OnDragOver(HWND window, DWORD keyState, POINT screen, DWORD allowed) override;
  void OnDragLeave(HWND window) override;
  DWORD OnDrop(HWND window, const DropData& data, DWORD keyState, POINT screen,
               DWORD allowed) override;

 private:
  // The handler of a drop target window that takes input now, or null.
  static IDropTargetHandler* DropHandler(HWND window);
  static HWND KeyboardTarget(HWND fallback);
};

void SharedSink::OnMouse(const MouseInput& input) {
  ThreadState& thread = CurrentThread();
  const uint64_t now = Backend().NowMilliseconds();
  // The button and modifier state is refreshed from the event before anything else, so
  // MouseKeyState and GetAsyncKeyState see the state as of this event.
  thread.keyDown[VK_LBUTTON] = (input.keyState & MK_LBUTTON) != 0;
  thread.keyDown[VK_RBUTTON] = (input.keyState & MK_RBUTTON) != 0;
  thread.keyDown[VK_MBUTTON] = (input.keyState & MK_MBUTTON) != 0;
  thread.keyDown[VK_SHIFT] = (input.keyState & MK_SHIFT) != 0;
  thread.keyDown[VK_CONTROL] = (input.keyState & MK_CONTROL) != 0;
  thread.keyDown[VK_MENU] = input.alt;
  const POINT screen = input.screen;
  const bool moved = screen.x != thread.lastMouseScreen.x || screen.y != thread.lastMouseScreen.y;
  thread.lastMouseScreen = screen;

  if (input.action == MouseInput::Action::Leave) {
    // While capture is held a leave is ignored, because the captured window keeps getting the
    // mouse wherever the pointer goes.
    if (!thread.capture) {
      EndTracking(thread);
      thread.mouseWindow = nullptr;
    }
    return;
  }
  // Under capture the captured window gets everything as client input. Otherwise the window under
  // the point is hit-tested, and a disabled chain, a destroyed window, HTNOWHERE or HTTRANSPARENT
  // leave no target.
  HWND target = thread.capture;
  LRESULT hit = HTCLIENT;
  if (!target) {
    target = WindowFromPoint(screen);
    if (!TakesInput(target)) target = nullptr;
    if (target) hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (!IsWindow(target) || hit == HTNOWHERE || hit == HTTRANSPARENT) target = nullptr;
  }
  // Moving off the tracked window, or onto its non-client part, ends tracking and posts any
  // requested WM_MOUSELEAVE.
  if (thread.tracking.window && (thread.tracking.window != target || hit != HTCLIENT))
    EndTracking(thread);
  thread.mouseWindow = target;
  if (!target) return;

  const WPARAM keys = MouseKeyState(thread);
  const bool client = hit == HTCLIENT;
  UINT message = WM_MOUSEMOVE;
  // Client messages carry the key flags and a client point; non-client ones carry the hit-test
  // code and the screen point.
  WPARAM wParam = client ? keys : static_cast<WPARAM>(hit);
  LPARAM lParam = client ? ClientPoint(target, screen) : MAKELPARAM(screen.x, screen.y);
  switch (input.action) {
    case MouseInput::Action::Leave:
      return;
    case MouseInput::Action::Move:
      // A move to the same point sends nothing. Moving more than kHoverSlop from where the hover
      // timer started restarts it here: with a 400 ms hover time, such a move at 1000 ms pushes
      // the hover to 1400 ms.
      if (!moved) return;
      if (thread.tracking.window == target && thread.tracking.hover &&
          (std::abs(screen.x - thread.tracking.hoverOrigin.x) > kHoverSlop ||
           std::abs(screen.y - thread.tracking.hoverOrigin.y) > kHoverSlop)) {
        thread.tracking.hoverOrigin = screen;
        thread.tracking.hoverDue = now + thread.tracking.hoverTime;
      }
      break;
    case MouseInput::Action::Press:
    case MouseInput::Action::Release: {
      const int key = ButtonKey(input.button);
      if (!key) return;
      bool doubleClick = false;
      if (input.action == MouseInput::Action::Press) {
        const auto record = FindWindow(target);
        const bool classDouble = record && (record->windowClass->style & CS_DBLCLKS);
        // Client-area double clicks need CS_DBLCLKS on the window class, and non-client ones pair
        // regardless. The pairing record is updated even when the class refuses, so it stays in
        // step with presses.
        doubleClick = IsDoubleClick(thread, target, static_cast<UINT>(key), screen, now) &&
                      (classDouble || !client);
      }
      message = ButtonMessage(input.action, input.button, doubleClick);
      break;
    }
    case MouseInput::Action::Wheel:
      // Wheel input is posted at once, with the key flags in the low word and the delta in the
      // high word, at screen coordinates; it skips cursor setting and activation.
      PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(keys), input.wheelDelta),
                MAKELPARAM(screen.x, screen.y), screen);
      return;
  }
  // WM_SETCURSOR lets the window pick its cursor before the message arrives. It is not sent under
  // capture or on a release, and if its handler destroys the window the event stops.
  if (!thread.capture && input.action != MouseInput::Action::Release) {
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
    if (!IsWindow(target)) return;
  }
  // Activation comes before the press is posted, so the window is already active when it handles
  // the press.
  if (input.action == MouseInput::Action::Press) MouseActivate(target, message, hit);
  if (!IsWindow(target)) return;
  PostInput(target, client ? message : NonClientMessage(message), wParam, lParam, screen);
}

// Keyboard input goes to the focused window, else to the active one, else to the window the
// backend named; a target in a disabled chain gets nothing.
HWND SharedSink::KeyboardTarget(HWND fallback) {
  ThreadState& thread = CurrentThread();
  HWND target = thread.focus ? thread.focus : thread.active ? thread.active : fallback;
  return TakesInput(target) ? target : nullptr;
}

void SharedSink::OnKey(const KeyInput& input) {
  ThreadState& thread = CurrentThread();
  // The key is folded to 0–255 to index the key table. Both the sided key and its generic key are
  // set, so VK_LSHIFT going down also marks VK_SHIFT.
  const int key = input.virtualKey & 0xFF;
  thread.keyDown[key] = input.down;
  thread.keyDown[GenericKey(key)] = input.down;
  if (key == VK_MENU || GenericKey(key) == VK_MENU) thread.keyDown[VK_MENU] = input.down;
  HWND target = KeyboardTarget(input.window);
  if (!target) return;
  // Alt makes it a system key. lParam follows the Win32 keystroke layout: repeat count 1, bit 29
  // for Alt, bit 30 when the key was already down (repeats and releases), and bit 31 on release.
  const bool system = input.alt || thread.keyDown[VK_MENU];
  UINT message =
      input.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = 1;
  if (system) lParam |= 1 << 29;
  if (input.repeat || !input.down) lParam |= 1 << 30;
  if (!input.down) lParam |= static_cast<LPARAM>(1u << 31);
  PostInput(target, message, static_cast<WPARAM>(key), lParam, thread.lastMouseScreen);
  // An Alt chord that yields a character also posts WM_SYSCHAR with the same lParam, after the
  // key-down message.
  if (input.down && system && input.altCharacter)
    PostInput(target, WM_SYSCHAR, static_cast<WPARAM>(input.altCharacter), lParam,
              thread.lastMouseScreen);
}

void SharedSink::OnText(HWND window, std::wstring_view text) {
  HWND target = KeyboardTarget(window);
  if (!target) return;
  // Posts one WM_CHAR per UTF-16 unit, so a character outside the basic plane arrives as two
  // messages.
  for (wchar_t character : text)
    PostInput(target, WM_CHAR, static_cast<WPARAM>(character), 1, CurrentThread().lastMouseScreen);
}

void SharedSink::OnActivated(HWND window, bool active) {
  if (!IsWindow(window)) return;
  if (active) {
    // The backend reported the change itself, so it is not asked to activate the window again.
    ActivateTopLevel(window, false);
  } else {
    DeactivateApp(window);
  }
}

void SharedSink::OnChildFocused(HWND child) {
  if (IsWindow(child) && CurrentThread().focus != child) SetFocus(child);
}

void SharedSink::OnChildTabbedOut(HWND child, bool forward) {
  // Per WM_NEXTDLGCTL, wParam 0 moves to the next control and 1 to the previous one.
  if (IsWindow(child)) PostMessageW(child, WM_NEXTDLGCTL, forward ? 0 : 1, 0);
}

void SharedSink::OnBoundsChanged(HWND window, const RECT& screenBounds) {
  ApplyReportedBounds(window, screenBounds);
}

void SharedSink::OnShowStateChanged(HWND window, WindowShowState state) {
  ApplyReportedShowState(window, state);
}

void SharedSink::OnCloseRequested(HWND window) {
  // Closing goes through WM_SYSCOMMAND, so the window's own handler can refuse it or route it
  // elsewhere.
  PostInput(window, WM_SYSCOMMAND, SC_CLOSE, 0, CurrentThread().lastMouseScreen);
}

void SharedSink::OnMoveSizeEnded(HWND window) {
  ThreadState& thread = CurrentThread();
  // An end for any window other than the one BeginMoveSize recorded is ignored.
  if (thread.moveSizeWindow != window) return;
  thread.moveSizeWindow = nullptr;
  // The window manager consumed the button release.
  thread.keyDown[VK_LBUTTON] = thread.keyDown[VK_RBUTTON] = false;
  thread.messageKeys[VK_LBUTTON] = thread.messageKeys[VK_RBUTTON] = false;
  // Restarts the double-click interval at the end of the move, so the next press is timed from
  // here rather than from the press that began the move.
  thread.lastPress.time = Backend().NowMilliseconds();
  SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
}

void SharedSink::OnEditChanged(HWND edit) {
  NotifyEditChanged(edit);
}

void SharedSink::OnCaptureLost(HWND window) {
  ThreadState& thread = CurrentThread();
  // Only a loss on the top-level window that holds the captured window counts. Capture is cleared
  // before the window is told, so GetCapture inside its handler returns null.
  if (!thread.capture || TopLevelOf(thread.capture) != window) return;
  HWND old = thread.capture;
  thread.capture = nullptr;
  SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
}

void SharedSink::OnClockAdvanced() {
  WakeAllQueues();
}

void SharedSink::OnCompositorChanged(bool available) {
  CompositorChanged(available);
}

void SharedSink::OnScreenDpiChanged(int dpi) {
  // The same DPI goes in both words, for x and y, and it is posted to each top-level window rather
  // than sent.
  const WPARAM both = MAKEWPARAM(dpi, dpi);
  for (HWND window : TopLevelWindows())
    PostMessageW(window, WM_DPICHANGED, both, 0);
}

IDropTargetHandler* SharedSink::DropHandler(HWND window) {
  // Destroyed windows and windows in a disabled chain refuse every drag and drop.
  return IsWindow(window) && TakesInput(window) ? DropTargetOf(window) : nullptr;
}

DWORD SharedSink::OnDragEnter(HWND window, const DropOffer& offer, DWORD keyState, POINT screen,
                              DWORD allowed) {
  IDropTargetHandler* handler = DropHandler(window);
  // The handler's answer is masked with what the source allows, so an effect the source did not
  // offer never comes back.
  return handler ? handler->DragEnter(window, offer, keyState, screen, allowed) & allowed
                 : DROPEFFECT_NONE;
}

DWORD SharedSink::OnDragOver(HWND window, DWORD keyState, POINT screen, DWORD allowed) {
  IDropTargetHandler* handler = DropHandler(window);
  return handler ? handler->DragOver(window, keyState, screen, allowed) & allowed : DROPEFFECT_NONE;
}

void SharedSink::OnDragLeave(HWND window) {
  if (IDropTargetHandler* handler = DropHandler(window)) handler->DragLeave(window);
}

DWORD SharedSink::OnDrop(HWND window, const DropData& data, DWORD keyState, POINT screen,
                         DWORD allowed) {
  IDropTargetHandler* handler = DropHandler(window);
  return handler ? handler->Drop(window, data, keyState, screen, allowed) & allowed
                 : DROPEFFECT_NONE;
}

}  // namespace

PlatformEventSink& SharedEventSink() {
  // Never destroyed, as the backend that reports to it.
  static auto* sink = new SharedSink;
  return *sink;
}

// With askBackend, the backend is first asked to raise a native top-level window. The old active
// window is deactivated before the new one hears of it, and with no old window the app-activate
// notice goes out instead. The final check is needed because deactivation handlers may have
// activated another window, in which case this one gets no WM_ACTIVATE.
void ActivateTopLevel(HWND window, bool askBackend) {
  ThreadState& thread = CurrentThread();
  window = TopLevelOf(window);
  if (!window) return;
  if (askBackend) {
    auto record = FindWindow(window);
    if (record && record->role == NativeRole::TopLevel) Backend().ActivateNativeWindow(window);
  }
  if (thread.active == window) return;
  HWND old = thread.active;
  thread.active = window;
  if (old) {
    SendActivationChange(old, false, window);
  } else {
    SendActivateApp(true);
  }
  if (thread.active == window) SendActivationChange(window, true, old);
}

// Drops every per-thread reference to the window so later input never targets it; a captured
// window also releases the native capture.
void ForgetThreadReferences(HWND window) {
  ThreadState& thread = CurrentThread();
  if (thread.focus == window) thread.focus = nullptr;
  if (thread.active == window) thread.active = nullptr;
  if (thread.capture == window) {
    thread.capture = nullptr;
    Backend().SetNativeCapture(nullptr);
  }
  if (thread.mouseWindow == window) thread.mouseWindow = nullptr;
  if (thread.tracking.window == window) thread.tracking = MouseTracking{};
  if (thread.lastPress.window == window) thread.lastPress = LastPress{};
  if (thread.moveSizeWindow == window) thread.moveSizeWindow = nullptr;
}

// Hover fires once: after posting, the hover flag is cleared, and the whole record resets unless a
// leave is still wanted.
void PostDueHover(uint64_t now) {
  ThreadState& thread = CurrentThread();
  MouseTracking& tracking = thread.tracking;
  if (!tracking.window || !tracking.hover || now < tracking.hoverDue) return;
  PostInput(tracking.window, WM_MOUSEHOVER, MouseKeyState(thread),
            ClientPoint(tracking.window, thread.lastMouseScreen), thread.lastMouseScreen);
  tracking.hover = false;
  if (!tracking.leave) tracking = MouseTracking{};
}

// Starts a native move or resize only for a real top-level window that is not maximized, one at a
// time per thread. WM_ENTERSIZEMOVE goes out first. If the backend refuses, the state is undone
// and WM_EXITSIZEMOVE balances it; otherwise OnMoveSizeEnded ends the move.
void BeginMoveSize(HWND window, int hitCode, POINT screen) {
  ThreadState& thread = CurrentThread();
  window = TopLevelOf(window);
  auto record = FindWindow(window);
  if (!record || record->role != NativeRole::TopLevel || IsZoomed(window) || thread.moveSizeWindow)
    return;
  thread.moveSizeWindow = window;
  SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
  if (!Backend().BeginMoveSize(window, hitCode, screen, WindowTrackingLimits(window))) {
    thread.moveSizeWindow = nullptr;
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
  }
}

HWND GetActiveWindow() {
  return CurrentThread().active;
}

HWND SetActiveWindow(HWND window) {
  HWND old = CurrentThread().active;
  // When OwnWindow gives nothing, it returns null and nothing changes.
  if (!OwnWindow(window)) return nullptr;
  ActivateTopLevel(window, true);
  return old;
}

HWND GetFocus() {
  return CurrentThread().focus;
}

HWND SetFocus(HWND window) {
  ThreadState& thread = CurrentThread();
  std::shared_ptr<WindowRecord> record;
  // A non-null window must pass OwnWindow, and its top-level window is activated first; a null
  // window just clears focus, sending only WM_KILLFOCUS.
  if (window) {
    record = OwnWindow(window);
    if (!record) return nullptr;
    HWND top = TopLevelOf(window);
    if (thread.active != top) ActivateTopLevel(top, true);
  }
  HWND old = thread.focus;
  if (old == window) return old;
  thread.focus = window;
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // WM_KILLFOCUS or activation may move focus again or destroy the window, so the rest runs only
  // if the new focus still stands. A hosted native widget gets native focus itself; otherwise the
  // native top-level window does.
  if (!window || thread.focus != window || !IsWindow(window)) return old;
  if (NativeChild* widget = record->NativeChildWidget()) {
    widget->Focus();
  } else if (auto top = FindWindow(TopLevelOf(window)); top && top->role == NativeRole::TopLevel) {
    Backend().FocusNativeWindow(top->handle);
  }
  SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetCapture() {
  return CurrentThread().capture;
}

HWND SetCapture(HWND window) {
  ThreadState& thread = CurrentThread();
  // Native capture is always taken on the top-level window, while thread state keeps the exact
  // child. The previous holder is told only when it differs and still exists.
  if (!OwnWindow(window)) return nullptr;
  HWND old = thread.capture;
  thread.capture = window;
  Backend().SetNativeCapture(TopLevelOf(window));
  if (old && old != window && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  ThreadState& thread = CurrentThread();
  HWND old = thread.capture;
  // Reports success even when nothing was captured.
  if (!old) return 1;
  thread.capture = nullptr;
  Backend().SetNativeCapture(nullptr);
  if (IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

// Reads messageKeys, whereas GetAsyncKeyState reads keyDown, the table the sink updates as events
// arrive. Only the down bit 0x8000 is ever set, never a toggle bit.
SHORT GetKeyState(int virtualKey) {
  return CurrentThread().messageKeys[virtualKey & 0xFF] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
  return CurrentThread().keyDown[virtualKey & 0xFF] ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return 0;
  *point = Backend().CursorPosition();
  return 1;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
  constexpr DWORD kKnown = TME_HOVER | TME_LEAVE | TME_QUERY | TME_CANCEL;
  // Tracking the non-client area (TME_NONCLIENT) is not done: refused, not ignored.
  if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT) || (request->dwFlags & ~kKnown)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ThreadState& thread = CurrentThread();
  MouseTracking& tracking = thread.tracking;
  // A query reports the current tracking as it is, which may belong to another window or be empty.
  if (request->dwFlags & TME_QUERY) {
    request->hwndTrack = tracking.window;
    request->dwFlags = (tracking.hover ? TME_HOVER : 0) | (tracking.leave ? TME_LEAVE : 0);
    request->dwHoverTime = tracking.hoverTime;
    return 1;
  }
  // A cancel affects only tracking on the named window, and clearing both flags resets the record.
  if (request->dwFlags & TME_CANCEL) {
    if (tracking.window == request->hwndTrack) {
      if (request->dwFlags & TME_HOVER) tracking.hover = false;
      if (request->dwFlags & TME_LEAVE) tracking.leave = false;
      if (!tracking.hover && !tracking.leave) tracking = MouseTracking{};
    }
    return 1;
  }
  HWND window = request->hwndTrack;
  if (!OwnWindow(window)) return 0;
  if (thread.mouseWindow != window) {
    // The pointer is elsewhere already: the leave is due at once.
    if (request->dwFlags & TME_LEAVE)
      PostInput(window, WM_MOUSELEAVE, 0, 0, thread.lastMouseScreen);
    return 1;
  }
  // Requests for the same window add up, so a leave asked for earlier stays on when only a hover
  // is asked now. A hover request restarts the timer from the last pointer position, and
  // HOVER_DEFAULT becomes 400 ms.
  if (tracking.window != window) tracking = MouseTracking{};
  tracking.window = window;
  tracking.leave = tracking.leave || (request->dwFlags & TME_LEAVE);
  if (request->dwFlags & TME_HOVER) {
    tracking.hover = true;
    tracking.hoverTime =
        request->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverTime : request->dwHoverTime;
    tracking.hoverDue = Backend().NowMilliseconds() + tracking.hoverTime;
    tracking.hoverOrigin = thread.lastMouseScreen;
  }
  return 1;
}

UINT GetDoubleClickTime() {
  return kDoubleClickTime;
}

HCURSOR LoadCursorW(HINSTANCE, int cursorId) {
  // The instance is ignored, and an id not in the table gives null.
  for (CursorObject& cursor : kCursors) {
    if (cursor.id == cursorId) return &cursor;
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  ThreadState& thread = CurrentThread();
  HCURSOR old = thread.cursor;
  thread.cursor = cursor;
  // The cursor is always recorded, but it is shown natively only over a native top-level window
  // holding the capture or the pointer; a null cursor is only recorded.
  HWND over = thread.capture ? thread.capture : thread.mouseWindow;
  auto top = FindWindow(TopLevelOf(over));
  if (cursor && top && top->role == NativeRole::TopLevel)
    Backend().SetNativeCursor(top->handle, cursor->id);
  return old;
}

HCURSOR GetCursor() {
  return CurrentThread().cursor;
}

int CursorIdOf(HCURSOR cursor) {
  // Null gives 0.
  return cursor ? cursor->id : 0;
}

}  // namespace Nimbo
