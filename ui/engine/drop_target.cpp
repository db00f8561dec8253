/*
 * Remembers per drag whether the offer held a picture or files: DragEnter sets that, DragOver
 * reuses it, and DragLeave and Drop clear it. Only an accepted drop whose keys allow an effect
 * reaches the manager.
 */
#include "ui/engine/drop_target.h"

#include "ui/engine/paint_manager.h"

namespace Nimbo {

DWORD CIDropTarget::DragEnter(HWND, const DropOffer& offer, DWORD keyState, POINT, DWORD allowed) {
  accepted_ = offer.bitmap || offer.files;
  return accepted_ ? DropEffectForKeys(keyState, allowed) : DROPEFFECT_NONE;
}

DWORD CIDropTarget::DragOver(HWND, DWORD keyState, POINT, DWORD allowed) {
  return accepted_ ? DropEffectForKeys(keyState, allowed) : DROPEFFECT_NONE;
}

void CIDropTarget::DragLeave(HWND) {
  accepted_ = false;
}

DWORD CIDropTarget::Drop(HWND, const DropData& data, DWORD keyState, POINT, DWORD allowed) {
  if (accepted_ && DropEffectForKeys(keyState, allowed) != DROPEFFECT_NONE)
    manager_.HandleDrop(data);
  accepted_ = false;
  return DROPEFFECT_NONE;
}

}  // namespace Nimbo
