// CIDropTarget: a paint manager's window as a drop target. It accepts dragged pictures
// and files with the effect the modifier keys choose (DropEffectForKeys) and hands a
// drop to the manager's drop handler.
#pragma once

#include "ui/base/win_types.h"
#include "ui/platform/drag_drop.h"

namespace Nimbo {

class CPaintManagerUI;

// A static control's picture message: wParam IMAGE_BITMAP, lParam a DragDropBitmap*
// valid for the call.
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr WPARAM IMAGE_BITMAP = 0;

class CIDropTarget : public IDropTargetHandler {
 public:
  explicit CIDropTarget(CPaintManagerUI& manager) : manager_(manager) {}

  DWORD DragEnter(HWND window, const DropOffer& offer, DWORD keyState, POINT screen,
                  DWORD allowed) override;
  DWORD DragOver(HWND window, DWORD keyState, POINT screen, DWORD allowed) override;
  void DragLeave(HWND window) override;
  // The drop reaches the manager; the source is told no effect was taken.
  DWORD Drop(HWND window, const DropData& data, DWORD keyState, POINT screen,
             DWORD allowed) override;

 private:
  CPaintManagerUI& manager_;
  bool accepted_ = false;
};

}  // namespace Nimbo
