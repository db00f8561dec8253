#include "ui/controls/vertical_layout.h"

#include "ui/base/text_case.h"

namespace Nimbo {

// A column shares its scroll range among adjustable children as well as its height.
CVerticalLayoutUI::CVerticalLayoutUI() : CBoxLayoutUI({LayoutAxis::Vertical, L"sepheight", true}) {}

const UIChar* CVerticalLayoutUI::ClassName() const {
  return L"VerticalLayoutUI";
}

void* CVerticalLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"VerticalLayout")) return this;
  return CBoxLayoutUI::QueryInterfaceByName(name);
}

void CVerticalLayoutUI::SetSepHeight(int height) {
  SetSepThickness(height);
}

int CVerticalLayoutUI::GetSepHeight() const {
  return GetSepThickness();
}

}  // namespace Nimbo
