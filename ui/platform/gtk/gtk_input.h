// Translation of GDK input details into the Win32 vocabulary of the shared code:
// virtual-key codes, MK_* button bits and wheel deltas.
#pragma once

#include <gdk/gdk.h>

#include "ui/base/win_types.h"

namespace Nimbo {

// The VK_* code of a key, or 0 when the key has none (keys that only type text).
int VirtualKeyOf(const GdkEventKey& event);

// MK_* bits of the modifier and button state `state`.
WPARAM MouseKeyStateOf(guint state);

// The MK_* bit of a GDK button number (1 left, 2 middle, 3 right); 0 for others.
WPARAM MouseKeyOfButton(guint button);

// Whether Alt (Mod1) is held in `state`.
bool IsAltHeld(guint state);

// Wheel rotation of a scroll event in WHEEL_DELTA units (+120 away from the user);
// `smoothRemainder` carries the unreported part of smooth scrolling between events.
int WheelDeltaOf(const GdkEventScroll& event, double* smoothRemainder);

}  // namespace Nimbo
