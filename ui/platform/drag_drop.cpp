/*
 * Keeps drop target windows and their handlers in an unlocked map that each window's own thread
 * uses. Enabling registers a window with the backend and revoking unregisters it, while
 * ForgetDropTarget drops an entry without telling the backend. DoDragDrop checks the picture and
 * the effects, then runs the backend's drag loop for the source's top-level window. Afterwards it
 * clears the mouse button state that loop consumed.
 */
#include "ui/platform/drag_drop.h"

#include <map>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {

namespace {

// Drop target windows and their handlers; windows are used on their own thread only.
std::map<HWND, IDropTargetHandler*>& Targets() {
  static std::map<HWND, IDropTargetHandler*> targets;
  return targets;
}

}  // namespace

DWORD DropEffectForKeys(DWORD keyState, DWORD allowed) {
  const bool control = (keyState & MK_CONTROL) != 0;
  const bool shift = (keyState & MK_SHIFT) != 0;
  DWORD effect = DROPEFFECT_NONE;
  if (control) {
    // Keys decide first and allowed only filters: Shift alone with only copy allowed gives
    // DROPEFFECT_NONE, while no keys with move and link allowed gives move.
    effect = shift ? DROPEFFECT_LINK : DROPEFFECT_COPY;
  } else if (shift) {
    effect = DROPEFFECT_MOVE;
  } else {
    for (DWORD candidate : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
      if (allowed & candidate) return candidate;
    }
  }
  return (allowed & effect) ? effect : DROPEFFECT_NONE;
}

BOOL EnableDropTarget(HWND window, IDropTargetHandler* handler) {
  auto record = OwnWindow(window);
  // A second registration of the same window is refused, so a handler is never replaced this way.
  if (!record || !handler || record->role != NativeRole::TopLevel || Targets().count(window))
    return 0;
  Targets()[window] = handler;
  Backend().SetNativeDropTarget(window, true);
  return 1;
}

BOOL RevokeDropTarget(HWND window) {
  if (!OwnWindow(window) || Targets().erase(window) == 0) return 0;
  Backend().SetNativeDropTarget(window, false);
  return 1;
}

IDropTargetHandler* DropTargetOf(HWND window) {
  const auto found = Targets().find(window);
  return found != Targets().end() ? found->second : nullptr;
}

void ForgetDropTarget(HWND window) {
  Targets().erase(window);
}

DWORD DoDragDrop(HWND source, const DragDropBitmap& picture, DWORD allowedEffects) {
  auto record = OwnWindow(source);
  const size_t pixelCount = picture.IsEmpty() ? 0 : size_t(picture.width) * size_t(picture.height);
  // The pixel vector must hold exactly width × height values; an empty or mismatched picture drags
  // nothing.
  if (!record || pixelCount == 0 || picture.pixels.size() != pixelCount) return DROPEFFECT_NONE;
  allowedEffects &= DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  if (allowedEffects == DROPEFFECT_NONE) return DROPEFFECT_NONE;
  ReleaseCapture();
  const DWORD effect = Backend().RunDragSource(TopLevelOf(source), picture, allowedEffects);
  // The drop took the button release.
  ThreadState& thread = CurrentThread();
  // Clears both buttons in the key state and the message key state, which would otherwise still
  // read as held.
  thread.keyDown[VK_LBUTTON] = thread.keyDown[VK_RBUTTON] = false;
  thread.messageKeys[VK_LBUTTON] = thread.messageKeys[VK_RBUTTON] = false;
  return effect & allowedEffects;
}

}  // namespace Nimbo
