// Drag and drop: windows that take dropped pictures and files, and drags that offer a
// picture to other windows and programs. On the desktop a drop target accepts the
// image types the toolkit can read (image/png and the others) and file lists
// (text/uri-list); a drag source offers its picture as image/png. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/base/win_types.h"

namespace Nimbo {

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;

// A picture carried by a drag: premultiplied ARGB32 (0xAARRGGBB), rows top-down without
// padding, as the render engine's images hold their pixels.
struct DragDropBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width × height

  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// What a drag over a window carries.
struct DropOffer {
  bool bitmap = false;
  bool files = false;
};

// The data of a drop: a decoded picture when the drag carried one, else the dropped
// files as absolute paths.
struct DropData {
  DragDropBitmap bitmap;
  std::vector<std::wstring> files;
};

// What a drop target window hears of a drag. `keyState` holds MK_* bits (buttons,
// MK_SHIFT, MK_CONTROL), `screen` is the pointer in screen coordinates, `allowed` the
// DROPEFFECT_* bits the source allows. DragEnter and DragOver answer the effect a drop
// would have there; DROPEFFECT_NONE refuses it.
class IDropTargetHandler {
 public:
  virtual ~IDropTargetHandler() = default;
  virtual DWORD DragEnter(HWND window, const DropOffer& offer, DWORD keyState, POINT screen,
                          DWORD allowed) = 0;
  virtual DWORD DragOver(HWND window, DWORD keyState, POINT screen, DWORD allowed) = 0;
  // The drag left the window or was cancelled.
  virtual void DragLeave(HWND window) = 0;
  // The drop, only after an enter or over that did not answer DROPEFFECT_NONE. Answers
  // the effect taken (DROPEFFECT_NONE: the data was not used).
  virtual DWORD Drop(HWND window, const DropData& data, DWORD keyState, POINT screen,
                     DWORD allowed) = 0;
};

// The effect a drop target takes by the usual rule: Ctrl copies, Ctrl+Shift links,
// Shift moves; without either key the first of copy, move and link that the source
// allows. DROPEFFECT_NONE when the chosen effect is not allowed.
DWORD DropEffectForKeys(DWORD keyState, DWORD allowed);

// Makes a top-level window of the calling thread a drop target whose drags go to
// `handler` (not owned; it must outlive the registration, which ends with the window or
// RevokeDropTarget). False for another window, a null handler or a window that is a
// drop target already.
BOOL EnableDropTarget(HWND window, IDropTargetHandler* handler);
BOOL RevokeDropTarget(HWND window);
// The handler of a drop target window, or null.
IDropTargetHandler* DropTargetOf(HWND window);

// Drags `picture` from `source` (whose left button is down) until the user drops or
// cancels it; answers the effect the drop target took, DROPEFFECT_NONE when none did.
// Releases the mouse capture first. Messages of the calling thread wait meanwhile.
DWORD DoDragDrop(HWND source, const DragDropBitmap& picture, DWORD allowedEffects);

}  // namespace Nimbo
