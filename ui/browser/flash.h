// CFlashUI: the host of the Shockwave Flash player object. No such player exists on this
// platform, so the control reads its attributes ("clsid", "modulename", "delaycreate",
// those of the control) and fails the way a host without a provider does: it stays
// empty, paints nothing and never sends the player's "timer" notification.
#pragma once

#include "ui/browser/activex.h"

namespace Nimbo {

// The Flash player's class id, {D27CDB6E-AE6D-11CF-96B8-444553540000}.
inline constexpr CLSID CLSID_ShockwaveFlash{
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

class CFlashUI : public CActiveXUI {
 public:
  // The class id is CLSID_ShockwaveFlash from the start.
  CFlashUI();

  const UIChar* ClassName() const override;
  // The control for "Flash" (any case), else as CActiveXUI.
  void* QueryInterfaceByName(const UIChar* name) override;
};

}  // namespace Nimbo
