/*
 * Accepts drags that offer a bitmap or files and passes what is dropped to the paint manager.
 * DragEnter decides acceptance once per drag, DragOver reuses that decision, and DragLeave and
 * Drop reset it. ChooseEffect turns modifier keys into an effect that the source allows.
 */
#include "ui/window/drop_target.h"

#include "ui/window/paint_manager.h"

namespace Nimbo {

// Ctrl and Shift together give link, Ctrl alone copy, Shift alone move. With no modifier, the
// first allowed of copy, move and link is used: allowed move|link gives move. A requested effect
// that is not allowed gives none, with no fallback.
DWORD CIDropTarget::ChooseEffect(DWORD keyState, DWORD allowed) {
  const bool control = (keyState & MK_CONTROL) != 0;
  const bool shift = (keyState & MK_SHIFT) != 0;
  DWORD effect = DROPEFFECT_NONE;
  if (control && shift) {
    effect = DROPEFFECT_LINK;
  } else if (control) {
    effect = DROPEFFECT_COPY;
  } else if (shift) {
    effect = DROPEFFECT_MOVE;
  } else {
    for (DWORD candidate : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
      if (allowed & candidate) return candidate;
    }
  }
  return (allowed & effect) ? effect : DROPEFFECT_NONE;
}

DWORD CIDropTarget::DragEnter(HWND, const DropOffer& offer, DWORD keyState, POINT, DWORD allowed) {
  accepted_ = offer.bitmap || offer.files;
  return accepted_ ? ChooseEffect(keyState, allowed) : DROPEFFECT_NONE;
}

DWORD CIDropTarget::DragOver(HWND, DWORD keyState, POINT, DWORD allowed) {
  return accepted_ ? ChooseEffect(keyState, allowed) : DROPEFFECT_NONE;
}

void CIDropTarget::DragLeave(HWND) {
  accepted_ = false;
}

DWORD CIDropTarget::Drop(HWND, const DropData& data, DWORD keyState, POINT, DWORD allowed) {
  // The source is always told DROPEFFECT_NONE, even when the drop was handled.
  if (accepted_ && ChooseEffect(keyState, allowed) != DROPEFFECT_NONE) manager_.HandleDrop(data);
  accepted_ = false;
  return DROPEFFECT_NONE;
}

}  // namespace Nimbo
