/*
 * An in-memory platform backend. It records what the shared code asks of native windows, edits,
 * tooltips and host slots in maps keyed by HWND, and turns injected mouse, key, window-manager and
 * drop calls into calls on the attached PlatformEventSink. Edits, tooltips and host slots enter
 * the backend's maps through Registration for exactly their lifetime, so the Edit, Tooltip and
 * HostSlot lookups find only live objects. While a move or size begun by BeginMoveSize is active,
 * injected mouse input becomes bounds reports instead of mouse events. AttachSink must come before
 * most injection calls, which use sink_ without a null check.
 */
#include "ui/platform/headless/headless_backend.h"

#include <algorithm>

#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

// The headless edit lays its text out in cells of this width.
constexpr int kCharWidth = 8;

// Left, Right and Middle take the enum's order 0, 1 and 2, which is the index into buttons_, so
// reordering Button moves every press to another slot.
int ButtonIndex(HeadlessBackend::Button button) {
  return static_cast<int>(button);
}

// Left and Right map directly; any other value, here only Middle, becomes Middle.
MouseInput::Button ToInputButton(HeadlessBackend::Button button) {
  switch (button) {
    case HeadlessBackend::Button::Left:
      return MouseInput::Button::Left;
    case HeadlessBackend::Button::Right:
      return MouseInput::Button::Right;
    default:
      return MouseInput::Button::Middle;
  }
}

// Files a native object in one of the backend's lookup maps for as long as it lives.
template <typename Native>
class Registration {
 public:
  // Assignment overwrites any earlier entry for the same window, and the destructor erases by
  // window alone, so it removes whatever entry that window holds at the time.
  Registration(std::map<HWND, Native*>& map, HWND window, Native* native)
      : map_(map), window_(window) {
    map_[window_] = native;
  }
  ~Registration() { map_.erase(window_); }
  // Copies are deleted because each copy would erase the same key when destroyed.
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  // A reference into the backend, so the backend's map must outlive every registration made in it.
  std::map<HWND, Native*>& map_;
  HWND window_;
};

}  // namespace

// An in-memory editor with the toolkit behaviour tests rely on: typing within the
// limit, Backspace and Delete, caret keys and clicks; a text area takes line breaks.
class HeadlessBackend::HeadlessEdit final : public NativeEdit {
 public:
  // registration_ is declared after backend_ and window_, so it is built after them and files this
  // edit in edits_ before the body sets host and multiLine.
  HeadlessEdit(HeadlessBackend& backend, HWND window, HWND host, bool multiLine)
      : backend_(backend), window_(window), registration_(backend.edits_, window, this) {
    state_.host = host;
    state_.multiLine = multiLine;
  }

  // Blur is called only by the backend's ForgetEditFocus, which clears every edit at once.
  const EditState& State() const { return state_; }
  void Blur() { state_.focused = false; }

  void SetBounds(const RECT& bounds) override { state_.bounds = bounds; }
  void SetVisible(bool visible) override { state_.visible = visible; }
  void SetEnabled(bool enabled) override { state_.enabled = enabled; }
  // Every edit is blurred first, and nothing else sets focused, so at most one edit is focused at
  // a time; FocusedEdit relies on that.
  void Focus() override {
    backend_.ForgetEditFocus();
    state_.focused = true;
  }
  // The text is taken whole, without the limit, and OnEditChanged is not sent; the caret goes to
  // the start.
  void SetText(std::wstring_view text) override {
    state_.text = text;
    state_.selectionStart = state_.selectionEnd = 0;
  }
  std::wstring Text() const override { return state_.text; }
  // A negative start collapses the selection onto the caret. Otherwise both ends are clamped to
  // the length and a negative end means the end of the text: on "hello", (2, -1) gives 2..5 and
  // (7, 9) gives 5..5.
  void SetSelection(int start, int end) override {
    const int length = static_cast<int>(state_.text.size());
    if (start < 0) {
      state_.selectionStart = state_.selectionEnd;
      return;
    }
    state_.selectionStart = std::min(start, length);
    state_.selectionEnd = end < 0 ? length : std::min(end, length);
  }
  // Answers the ordered pair, so a selection made right to left (start 4, end 1) comes back as
  // 1..4.
  void GetSelection(int* start, int* end) const override {
    *start = std::min(state_.selectionStart, state_.selectionEnd);
    *end = std::max(state_.selectionStart, state_.selectionEnd);
  }
  // Goes through Replace, which applies the limit but does not look at readOnly; only HandleKey
  // checks it before typing.
  void ReplaceSelection(std::wstring_view text) override { Replace(text); }
  // These setters only record the value for Edit to report; the limit applies to later Replace
  // calls and does not trim text already present.
  void SetLimit(int maxChars) override { state_.limit = maxChars; }
  void SetReadOnly(bool readOnly) override { state_.readOnly = readOnly; }
  void SetPasswordChar(wchar_t mask) override { state_.passwordChar = mask; }
  void SetAlignment(DWORD alignment) override { state_.alignment = alignment; }
  void SetFont(const std::string& pangoDescription) override { state_.font = pangoDescription; }
  void SetMargins(int left, int right) override {
    state_.leftMargin = left;
    state_.rightMargin = right;
  }
  void SetColors(uint32_t text, uint32_t background) override {
    state_.textColor = text;
    state_.backgroundColor = background;
  }
  // The caret comes from x alone in fixed cells of kCharWidth, with no margin or bounds offset: x
  // 27 gives 27 / 8 = 3, and x 100 on "abc" clamps to 3.
  void PressAt(POINT point) override {
    const int length = static_cast<int>(state_.text.size());
    state_.selectionStart = state_.selectionEnd = std::clamp(point.x / kCharWidth, 0, length);
  }
  // WM_CHAR and WM_IME_CHAR take the typing branch and always return from it; any other message is
  // read as a key press by its virtual key in wParam.
  void HandleKey(const MSG& message) override {
    const auto key = static_cast<int>(message.wParam);
    if (message.message == WM_CHAR || message.message == WM_IME_CHAR) {
      // VK_BACK equals the backspace character 8, so a WM_CHAR of 8 erases backwards; Erase itself
      // checks read-only.
      if (key == VK_BACK) {
        Erase(-1);
      } else if (key == L'\r' && state_.multiLine && !state_.readOnly) {
        // Return inserts "\n", and only in a multi-line edit; in a single-line edit '\r' is below
        // 0x20 and is dropped.
        Replace(L"\n");
      } else if (key >= 0x20 && key != 0x7F && !state_.readOnly) {
        // Control characters below 0x20 and 0x7F are dropped; each other WM_CHAR inserts one
        // UTF-16 unit over the selection.
        const wchar_t typed = static_cast<wchar_t>(key);
        Replace(std::wstring_view(&typed, 1));
      }
      return;
    }
    // Caret keys start from selectionEnd and collapse any selection; Shift is not consulted, so
    // they never extend it. With length 5 and caret 5, VK_RIGHT stays at 5.
    const int length = static_cast<int>(state_.text.size());
    int caret = state_.selectionEnd;
    switch (key) {
      case VK_LEFT:
        caret = std::max(0, caret - 1);
        break;
      case VK_RIGHT:
        caret = std::min(length, caret + 1);
        break;
      case VK_HOME:
        caret = 0;
        break;
      case VK_END:
        caret = length;
        break;
      // Delete returns before the collapse below, since Erase places the caret itself.
      case VK_DELETE:
        Erase(1);
        return;
      // Other keys leave the state untouched.
      default:
        return;
    }
    state_.selectionStart = state_.selectionEnd = caret;
  }

 private:
  // Replaces the selection with as much of `text` as the limit allows.
  void Replace(std::wstring_view text) {
    // The room is the limit minus the characters kept outside the selection. With limit 5 and
    // "abcd" with 1..3 selected, kept is 2 and room 3, so typing "xyzw" gives "axyzd" with the
    // caret at 4.
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    const int kept = static_cast<int>(state_.text.size()) - (end - start);
    // Kept can exceed the limit after a long SetText; the max keeps room at 0 instead of negative.
    const int room = std::max(0, state_.limit - kept);
    text = text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(room)));
    // A full edit with no selection changes nothing and sends no notice; a non-empty selection is
    // still deleted even when nothing fits.
    if (text.empty() && start == end) return;
    state_.text.replace(start, end - start, text);
    state_.selectionStart = state_.selectionEnd = start + static_cast<int>(text.size());
    // sink_ must be attached; the notice carries this edit's HWND.
    backend_.sink_->OnEditChanged(window_);
  }
  // Removes the selection, or one character before (-1) or after (1) the caret.
  void Erase(int direction) {
    if (state_.readOnly) return;
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    // With a selection the direction is ignored and the whole selection goes. At the ends nothing
    // moves: caret 0 with -1 stays empty and returns without notice.
    if (start == end) {
      if (direction < 0 && start > 0) --start;
      if (direction > 0 && end < static_cast<int>(state_.text.size())) ++end;
    }
    if (start == end) return;
    state_.text.erase(start, end - start);
    state_.selectionStart = state_.selectionEnd = start;
    backend_.sink_->OnEditChanged(window_);
  }

  // A plain reference, so an edit must not outlive the backend that made it.
  HeadlessBackend& backend_;
  HWND window_;
  // Keeps this edit in edits_ while it lives, so Edit, FocusedEdit and ForgetEditFocus see only
  // live edits.
  Registration<HeadlessEdit> registration_;
  EditState state_;
};

// Records the last Show; Hide clears only the shown flag and keeps text, anchor and width for
// inspection.
class HeadlessBackend::HeadlessTooltip final : public NativeTooltip {
 public:
  HeadlessTooltip(HeadlessBackend& backend, HWND window)
      : registration_(backend.tooltips_, window, this) {}

  const TooltipState& State() const { return state_; }
  void Show(std::wstring_view text, POINT anchor, int maxWidth) override {
    state_ = TooltipState{true, std::wstring(text), anchor, maxWidth};
  }
  void Hide() override { state_.shown = false; }

 private:
  Registration<HeadlessTooltip> registration_;
  TooltipState state_;
};

// Records bounds and visibility only; Widget answers this object's own address as the handle.
class HeadlessBackend::HeadlessHostSlot final : public NativeHostSlot {
 public:
  HeadlessHostSlot(HeadlessBackend& backend, HWND window, HWND host)
      : registration_(backend.hostSlots_, window, this) {
    state_.host = host;
  }

  const HostSlotState& State() const { return state_; }
  void SetBounds(const RECT& bounds) override { state_.bounds = bounds; }
  void SetVisible(bool visible) override { state_.visible = visible; }
  void SetEnabled(bool) override {}
  void Focus() override {}
  void* Widget() const override { return const_cast<HeadlessHostSlot*>(this); }

 private:
  Registration<HeadlessHostSlot> registration_;
  HostSlotState state_;
};

// The default single monitor the header describes: the full area, a work area 40 pixels shorter,
// and the primary flag set.
HeadlessBackend::HeadlessBackend()
    : monitors_{MonitorDescription{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, true}} {}

HeadlessBackend::~HeadlessBackend() = default;

// The reference is taken before ownership moves to the platform and stays valid while the platform
// keeps the backend.
HeadlessBackend& HeadlessBackend::Install() {
  auto backend = std::make_unique<HeadlessBackend>();
  HeadlessBackend& installed = *backend;
  InstallPlatformBackend(std::move(backend));
  return installed;
}

// now_ is atomic, so the addition needs no lock; the sink hears OnClockAdvanced only if one is
// attached.
void HeadlessBackend::AdvanceClock(uint32_t milliseconds) {
  now_ += milliseconds;
  if (sink_) sink_->OnClockAdvanced();
}

// Under the mutex because Monitors reads it under the same lock; no event is sent, unlike a DPI
// change.
void HeadlessBackend::SetMonitors(std::vector<MonitorDescription> monitors) {
  std::lock_guard lock(mutex_);
  monitors_ = std::move(monitors);
}

// An unchanged DPI sends nothing; a change is stored even with no sink, and reported only when one
// is attached.
void HeadlessBackend::SetScreenDpi(int dpi) {
  if (dpi == screenDpi_) return;
  screenDpi_ = dpi;
  if (sink_) sink_->OnScreenDpiChanged(dpi);
}

// Reported even when unchanged, unlike SetScreenDpi; AttachSink also reports the current value.
void HeadlessBackend::SetCompositorAvailable(bool available) {
  compositor_ = available;
  if (sink_) sink_->OnCompositorChanged(available);
}

// Through ClientToScreen: client (10, 20) in a window whose client origin is at screen (100, 50)
// gives (110, 70).
POINT HeadlessBackend::ScreenPoint(HWND window, int clientX, int clientY) {
  POINT point{clientX, clientY};
  ClientToScreen(window, &point);
  return point;
}

// Built from held buttons plus Shift and Control: left held with Shift gives MK_LBUTTON |
// MK_SHIFT. Alt travels separately in MouseInput.alt.
WPARAM HeadlessBackend::KeyState() const {
  WPARAM bits = 0;
  if (buttons_[ButtonIndex(Button::Left)]) bits |= MK_LBUTTON;
  if (buttons_[ButtonIndex(Button::Right)]) bits |= MK_RBUTTON;
  if (buttons_[ButtonIndex(Button::Middle)]) bits |= MK_MBUTTON;
  if (shift_) bits |= MK_SHIFT;
  if (control_) bits |= MK_CONTROL;
  return bits;
}

// While a move or size is active, every mouse action is swallowed: Release ends it, Move reports
// new bounds, and Press, Wheel and Leave are dropped. Answers false only when none is active.
bool HeadlessBackend::ContinueMoveSize(MouseInput::Action action, POINT screen) {
  if (!moveSize_.window) return false;
  HWND window = moveSize_.window;
  if (action == MouseInput::Action::Release) {
    // Cleared before the sink is told, so the sink sees no move in progress.
    moveSize_ = MoveSize{};
    sink_->OnMoveSizeEnded(window);
    return true;
  }
  if (action != MouseInput::Action::Move) return true;
  // Bounds come from startBounds plus the total offset, not step by step, so repeated moves never
  // drift. From (100, 100) with {0, 0, 200, 150} and HTBOTTOMRIGHT, the pointer at (130, 90) gives
  // {0, 0, 230, 140}.
  const int dx = screen.x - moveSize_.start.x;
  const int dy = screen.y - moveSize_.start.y;
  RECT bounds = moveSize_.startBounds;
  const int hit = moveSize_.hitCode;
  // HTCAPTION shifts the whole rectangle; edge codes move their edges; other codes leave the
  // bounds as they were but are still reported. No size limits apply.
  if (hit == HTCAPTION) {
    OffsetRect(&bounds, dx, dy);
  } else {
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) bounds.left += dx;
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) bounds.right += dx;
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) bounds.top += dy;
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) bounds.bottom += dy;
  }
  // Only reported: state.bounds changes when the shared code answers with SetNativeBounds.
  sink_->OnBoundsChanged(window, bounds);
  return true;
}

// Pointer and button state are updated before the move check, so the Release that ends a move also
// clears its button.
void HeadlessBackend::SendMouse(MouseInput::Action action, POINT screen, Button button,
                                int wheelDelta) {
  pointer_ = screen;
  if (action == MouseInput::Action::Press) buttons_[ButtonIndex(button)] = true;
  if (action == MouseInput::Action::Release) buttons_[ButtonIndex(button)] = false;
  if (ContinueMoveSize(action, screen)) return;
  MouseInput input;
  input.action = action;
  // Only press and release carry a button; moves, wheel and leave send None whatever the caller
  // passed.
  input.button = (action == MouseInput::Action::Press || action == MouseInput::Action::Release)
                     ? ToInputButton(button)
                     : MouseInput::Button::None;
  // The target is the root ancestor of the window under the point; Leave has no window.
  input.window =
      action == MouseInput::Action::Leave ? nullptr : GetAncestor(WindowFromPoint(screen), GA_ROOT);
  input.screen = screen;
  input.wheelDelta = wheelDelta;
  input.keyState = KeyState();
  input.alt = alt_;
  sink_->OnMouse(input);
}

// The button argument is ignored for a Move.
void HeadlessBackend::MouseMove(POINT screen) {
  SendMouse(MouseInput::Action::Move, screen, Button::Left, 0);
}

// A Move to the same point comes first, so the sink sees the pointer arrive before the press.
void HeadlessBackend::MousePress(POINT screen, Button button) {
  SendMouse(MouseInput::Action::Move, screen, button, 0);
  SendMouse(MouseInput::Action::Press, screen, button, 0);
}

void HeadlessBackend::MouseRelease(POINT screen, Button button) {
  SendMouse(MouseInput::Action::Move, screen, button, 0);
  SendMouse(MouseInput::Action::Release, screen, button, 0);
}

// Four events: move, press, move, release.
void HeadlessBackend::Click(POINT screen, Button button) {
  MousePress(screen, button);
  MouseRelease(screen, button);
}

// Two clicks back to back without advancing the clock.
void HeadlessBackend::DoubleClick(POINT screen, Button button) {
  Click(screen, button);
  Click(screen, button);
}

// The delta is passed through as given; the button is ignored.
void HeadlessBackend::Wheel(POINT screen, int delta) {
  SendMouse(MouseInput::Action::Move, screen, Button::Left, 0);
  SendMouse(MouseInput::Action::Wheel, screen, Button::Left, delta);
}

// Uses the last injected position, with no target window.
void HeadlessBackend::MouseLeave() {
  SendMouse(MouseInput::Action::Leave, pointer_, Button::Left, 0);
}

// The flags are set before the input is built, so Alt's own KeyDown already has alt set and
// carries altCharacter; without Alt held the character is 0.
void HeadlessBackend::KeyDown(int virtualKey, wchar_t altCharacter) {
  if (virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) shift_ = true;
  if (virtualKey == VK_CONTROL || virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL)
    control_ = true;
  if (virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU) alt_ = true;
  KeyInput input;
  input.down = true;
  input.virtualKey = virtualKey;
  input.alt = alt_;
  input.altCharacter = alt_ ? altCharacter : 0;
  sink_->OnKey(input);
}

// alt is read before the flags are cleared, so releasing Alt still reports alt true.
void HeadlessBackend::KeyUp(int virtualKey) {
  KeyInput input;
  input.down = false;
  input.virtualKey = virtualKey;
  input.alt = alt_;
  if (virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) shift_ = false;
  if (virtualKey == VK_CONTROL || virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL)
    control_ = false;
  if (virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU) alt_ = false;
  sink_->OnKey(input);
}

void HeadlessBackend::KeyPress(int virtualKey) {
  KeyDown(virtualKey);
  KeyUp(virtualKey);
}

// The whole string goes in one call with no window; the backend does no splitting per character.
void HeadlessBackend::TypeText(std::wstring_view text) {
  sink_->OnText(nullptr, text);
}

// Keeps the size and only reports: {10, 10, 110, 60} moved to (50, 0) is reported as {50, 0, 150,
// 50}. Unknown windows are ignored.
void HeadlessBackend::MoveWindowTo(HWND window, POINT topLeft) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  RECT bounds = it->second.state.bounds;
  OffsetRect(&bounds, topLeft.x - bounds.left, topLeft.y - bounds.top);
  sink_->OnBoundsChanged(window, bounds);
}

// Keeps the top-left corner; like moves, only reported.
void HeadlessBackend::ResizeWindowTo(HWND window, SIZE size) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  RECT bounds = it->second.state.bounds;
  bounds.right = bounds.left + size.cx;
  bounds.bottom = bounds.top + size.cy;
  sink_->OnBoundsChanged(window, bounds);
}

// These pass straight to the sink without checking that the window is known.
void HeadlessBackend::SetShowState(HWND window, WindowShowState state) {
  sink_->OnShowStateChanged(window, state);
}

void HeadlessBackend::RequestClose(HWND window) {
  sink_->OnCloseRequested(window);
}

void HeadlessBackend::Activate(HWND window) {
  sink_->OnActivated(window, true);
}

void HeadlessBackend::Deactivate(HWND window) {
  sink_->OnActivated(window, false);
}

// WM_QUIT is posted again so an outer loop still sees it, and it is not counted.
int HeadlessBackend::DispatchPending() {
  int count = 0;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    ++count;
  }
  return count;
}

std::optional<HeadlessBackend::WindowState> HeadlessBackend::Window(HWND window) const {
  auto it = windows_.find(window);
  if (it == windows_.end()) return std::nullopt;
  return it->second.state;
}

// Front is topmost, since new windows are inserted at the front.
std::vector<HWND> HeadlessBackend::StackingOrder() const {
  return stacking_;
}

HWND HeadlessBackend::CaptureWindow() const {
  return capture_;
}

// Reads the surface last presented, as 32-bit pixels, after a flush so pending cairo drawing
// reaches the data. An unknown window, none presented and out-of-range points all answer 0.
uint32_t HeadlessBackend::PixelAt(HWND window, int x, int y) const {
  auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.surface) return 0;
  cairo_surface_t* surface = it->second.surface.get();
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
      y >= cairo_image_surface_get_height(surface))
    return 0;
  cairo_surface_flush(surface);
  const auto* row = cairo_image_surface_get_data(surface) +
                    static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

std::optional<HeadlessBackend::EditState> HeadlessBackend::Edit(HWND edit) const {
  auto it = edits_.find(edit);
  if (it == edits_.end()) return std::nullopt;
  return it->second->State();
}

std::optional<HeadlessBackend::TooltipState> HeadlessBackend::Tooltip(HWND tooltip) const {
  auto it = tooltips_.find(tooltip);
  if (it == tooltips_.end()) return std::nullopt;
  return it->second->State();
}

std::optional<HeadlessBackend::HostSlotState> HeadlessBackend::HostSlot(HWND child) const {
  auto it = hostSlots_.find(child);
  if (it == hostSlots_.end()) return std::nullopt;
  return it->second->State();
}

// The first match wins; items with an empty name never match, so numbered formats are not found by
// name.
std::optional<std::vector<uint8_t>> HeadlessBackend::ClipboardData(
    std::wstring_view formatName) const {
  std::lock_guard lock(mutex_);
  for (const ClipboardItem& item : clipboard_) {
    if (!item.name.empty() && item.name == formatName) return item.bytes;
  }
  return std::nullopt;
}

// The first item with that number wins.
std::optional<std::vector<uint8_t>> HeadlessBackend::ClipboardData(UINT format) const {
  std::lock_guard lock(mutex_);
  for (const ClipboardItem& item : clipboard_) {
    if (item.format == format) return item.bytes;
  }
  return std::nullopt;
}

int HeadlessBackend::ClipboardStores() const {
  std::lock_guard lock(mutex_);
  return clipboardStores_;
}

void HeadlessBackend::SetUrisRefused(bool refused) {
  std::lock_guard lock(mutex_);
  urisRefused_ = refused;
}

int HeadlessBackend::ClipboardPublications() const {
  std::lock_guard lock(mutex_);
  return clipboardPublications_;
}

std::vector<std::string> HeadlessBackend::OpenedUris() const {
  std::lock_guard lock(mutex_);
  return openedUris_;
}

std::vector<HeadlessBackend::MessageBoxRecord> HeadlessBackend::MessageBoxes() const {
  std::lock_guard lock(mutex_);
  return messageBoxes_;
}

void HeadlessBackend::SetMessageBoxAnswer(int answer) {
  std::lock_guard lock(mutex_);
  messageBoxAnswer_ = answer;
}

// The first focused edit in map order.
HWND HeadlessBackend::FocusedEdit() const {
  for (const auto& [window, edit] : edits_) {
    if (edit->State().focused) return window;
  }
  return nullptr;
}

void HeadlessBackend::ForgetEditFocus() {
  for (auto& [window, edit] : edits_)
    edit->Blur();
}

// The current compositor state is sent at once, so sink must not be null.
void HeadlessBackend::AttachSink(PlatformEventSink* sink) {
  sink_ = sink;
  sink_->OnCompositorChanged(compositor_);
}

// The clock and queues stand in for native events, so these do nothing.
void HeadlessBackend::PollNativeEvents() {}

bool HeadlessBackend::WaitForNativeEvents(std::optional<uint32_t>) {
  return false;
}

void HeadlessBackend::WakeEventLoop() {}

// Only AdvanceClock moves this; it starts at 1000.
uint64_t HeadlessBackend::NowMilliseconds() const {
  return now_.load();
}

// A repeated HWND reuses its map entry, keeping fields not set here. Each call puts the window at
// the top of the stacking order and answers true.
bool HeadlessBackend::CreateNativeWindow(const NativeWindowParams& params) {
  NativeWindow& native = windows_[params.window];
  native.state.owner = params.owner;
  native.state.bounds = params.bounds;
  native.state.title = params.title;
  native.state.style = params.style;
  native.state.exStyle = params.exStyle;
  native.state.perPixelAlpha = params.perPixelAlpha;
  stacking_.insert(stacking_.begin(), params.window);
  return true;
}

// Also drops capture and an active move on this window; unknown windows are ignored.
void HeadlessBackend::DestroyNativeWindow(HWND window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  windows_.erase(it);
  std::erase(stacking_, window);
  if (capture_ == window) capture_ = nullptr;
  if (moveSize_.window == window) moveSize_ = MoveSize{};
}

// This and the setters below ignore unknown windows and only record the value.
void HeadlessBackend::SetNativeBounds(HWND window, const RECT& screenBounds) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.bounds = screenBounds;
}

// The activate flag is ignored.
void HeadlessBackend::SetNativeVisible(HWND window, bool visible, bool) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.visible = visible;
}

void HeadlessBackend::SetNativeShowState(HWND window, WindowShowState state) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.showState = state;
}

void HeadlessBackend::SetNativeTitle(HWND window, std::wstring_view title) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.title = title;
}

void HeadlessBackend::SetNativeStyles(HWND window, DWORD style, DWORD exStyle) {
  if (auto it = windows_.find(window); it != windows_.end()) {
    it->second.state.style = style;
    it->second.state.exStyle = exStyle;
  }
}

void HeadlessBackend::SetNativeZOrder(HWND window, HWND insertAfter) {
  RestackWindow(stacking_, window, insertAfter);
}

void HeadlessBackend::SetNativeShape(HWND window, const std::vector<RECT>& rectangles) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.shape = rectangles;
}

void HeadlessBackend::SetNativeOpacity(HWND window, BYTE alpha) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.opacity = alpha;
}

void HeadlessBackend::SetNativeAlpha(HWND window, bool perPixelAlpha) {
  if (auto it = windows_.find(window); it != windows_.end())
    it->second.state.perPixelAlpha = perPixelAlpha;
}

// Raises in stacking_ only; the sink is not told.
void HeadlessBackend::ActivateNativeWindow(HWND window) {
  RestackWindow(stacking_, window, HWND_TOP);
}

// Only blurs the edits; nothing else is recorded.
void HeadlessBackend::FocusNativeWindow(HWND) {
  ForgetEditFocus();
}

// The surface is wrapped again only when a different one arrives, so PixelAt reads whatever was
// drawn into it last. Every call counts; the area is ignored.
void HeadlessBackend::PresentNative(HWND window, cairo_surface_t* surface, const RECT&) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  NativeWindow& native = it->second;
  if (native.surface.get() != surface) native.surface = CairoSurfacePtr::Share(surface);
  ++native.state.presentCount;
}

void HeadlessBackend::SetNativeDropTarget(HWND window, bool enabled) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.dropTarget = enabled;
}

void HeadlessBackend::SetNativeAccessibleElements(HWND window,
                                                  const std::vector<AccessibleElement>& elements) {
  if (auto it = windows_.find(window); it != windows_.end())
    it->second.state.accessibleElements = elements;
}

// Records the drag and answers dragAnswer_; no drag events reach the sink.
DWORD HeadlessBackend::RunDragSource(HWND window, const DragDropBitmap& picture, DWORD allowed) {
  drags_.push_back(DragRecord{window, picture, allowed});
  return dragAnswer_;
}

// Refused before any sink call for an unknown window, a window that is no drop target, or data
// with neither bitmap nor files. Otherwise one Enter and one Over; a NONE from either sends Leave
// and answers NONE, else the answer of Drop.
DWORD HeadlessBackend::InjectDrop(HWND window, POINT screen, const DropData& data, DWORD allowed,
                                  DWORD keyState) {
  auto it = windows_.find(window);
  const DropOffer offer{!data.bitmap.IsEmpty(), !data.files.empty()};
  if (it == windows_.end() || !it->second.state.dropTarget || (!offer.bitmap && !offer.files))
    return DROPEFFECT_NONE;
  pointer_ = screen;
  DWORD effect = sink_->OnDragEnter(window, offer, keyState, screen, allowed);
  if (effect != DROPEFFECT_NONE) effect = sink_->OnDragOver(window, keyState, screen, allowed);
  if (effect == DROPEFFECT_NONE) {
    sink_->OnDragLeave(window);
    return DROPEFFECT_NONE;
  }
  return sink_->OnDrop(window, data, keyState, screen, allowed);
}

void HeadlessBackend::SetNativeCursor(HWND window, int cursorId) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.cursor = cursorId;
}

// Recorded only; SendMouse still targets the window under the point.
void HeadlessBackend::SetNativeCapture(HWND window) {
  capture_ = window;
}

// Starts only while the left button is held, as in a real drag, recording the start point and
// current bounds; limits are ignored.
bool HeadlessBackend::BeginMoveSize(HWND window, int hitCode, POINT screen, const MINMAXINFO&) {
  auto it = windows_.find(window);
  if (it == windows_.end() || !buttons_[ButtonIndex(Button::Left)]) return false;
  moveSize_ = MoveSize{window, hitCode, screen, it->second.state.bounds};
  return true;
}

// The last injected position.
POINT HeadlessBackend::CursorPosition() const {
  return pointer_;
}

// The created objects file themselves in the backend's maps; destroying them removes them.
std::unique_ptr<NativeEdit> HeadlessBackend::CreateNativeEdit(HWND edit, HWND host,
                                                              bool multiLine) {
  return std::make_unique<HeadlessEdit>(*this, edit, host, multiLine);
}

std::unique_ptr<NativeTooltip> HeadlessBackend::CreateNativeTooltip(HWND tooltip, HWND) {
  return std::make_unique<HeadlessTooltip>(*this, tooltip);
}

std::unique_ptr<NativeHostSlot> HeadlessBackend::CreateNativeHostSlot(HWND child, HWND host) {
  return std::make_unique<HeadlessHostSlot>(*this, child, host);
}

// Counted before the refusal check, so refused requests also count; refused ones answer null.
std::unique_ptr<NativeBrowser> HeadlessBackend::CreateNativeBrowser(
    HWND child, NativeBrowserClient& client, const NativeBrowserOptions& options) {
  ++browserRequests_;
  if (browsersRefused_) return nullptr;
  return CreateScriptedBrowser(child, client, options);
}

std::vector<MonitorDescription> HeadlessBackend::Monitors() const {
  std::lock_guard lock(mutex_);
  return monitors_;
}

// Replaces the whole clipboard and always answers true.
bool HeadlessBackend::PublishClipboard(std::vector<ClipboardItem> items) {
  std::lock_guard lock(mutex_);
  clipboard_ = std::move(items);
  ++clipboardPublications_;
  return true;
}

// Only counts.
void HeadlessBackend::StoreClipboard() {
  std::lock_guard lock(mutex_);
  ++clipboardStores_;
}

// Refused URIs are not recorded.
bool HeadlessBackend::OpenUri(const std::string& uri) {
  std::lock_guard lock(mutex_);
  if (urisRefused_) return false;
  openedUris_.push_back(uri);
  return true;
}

// Records every box and answers messageBoxAnswer_, 1 unless a test set another.
int HeadlessBackend::ShowMessageBox(HWND owner, std::wstring_view text, std::wstring_view caption,
                                    UINT type) {
  std::lock_guard lock(mutex_);
  messageBoxes_.push_back(MessageBoxRecord{owner, std::wstring(text), std::wstring(caption), type});
  return messageBoxAnswer_;
}

}  // namespace Nimbo
