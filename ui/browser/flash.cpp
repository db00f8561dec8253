/*
 * Gives the control the fixed class id, its own class name and a lookup name, leaving creation and
 * hosting to CActiveXUI.
 */
#include "ui/browser/flash.h"

#include "ui/core/attribute_values.h"

namespace Nimbo {

CFlashUI::CFlashUI() {
  clsid_ = CLSID_ShockwaveFlash;
}

const UIChar* CFlashUI::ClassName() const {
  return L"FlashUI";
}

void* CFlashUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"Flash")) return this;
  return CActiveXUI::QueryInterfaceByName(name);
}

}  // namespace Nimbo
