#include "ui/controls/horizontal_layout.h"

#include "ui/base/text_case.h"

namespace Nimbo {

// A row shares only the visible width among adjustable children, even with a scroll bar.
CHorizontalLayoutUI::CHorizontalLayoutUI()
    : CBoxLayoutUI({LayoutAxis::Horizontal, L"sepwidth", false}) {}

const UIChar* CHorizontalLayoutUI::ClassName() const {
  return L"HorizontalLayoutUI";
}

void* CHorizontalLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"HorizontalLayout")) return this;
  return CBoxLayoutUI::QueryInterfaceByName(name);
}

void CHorizontalLayoutUI::SetSepWidth(int width) {
  SetSepThickness(width);
}

int CHorizontalLayoutUI::GetSepWidth() const {
  return GetSepThickness();
}

}  // namespace Nimbo
