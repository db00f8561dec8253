/*
 * Builds a container's child from a separate skin markup file when InitSelf runs, using a fresh
 * skin builder tied to the container's manager. The file name is stored from the "xmlfile"
 * attribute or SetChildLayoutXML, and an empty name skips building.
 */
#include "ui/builder/child_layout.h"

#include "ui/builder/skin_builder.h"
#include "ui/core/attribute_values.h"

namespace Nimbo {

CChildLayoutUI::CChildLayoutUI() = default;

const UIChar* CChildLayoutUI::ClassName() const {
  return L"ChildLayoutUI";
}

void* CChildLayoutUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"ChildLayout")) return this;
  return CContainerUI::QueryInterfaceByName(name);
}

void CChildLayoutUI::InitSelf() {
  if (xmlFile_.IsEmpty()) return;
  CSkinBuilder builder;
  // No callback or parent is passed, so element names the factory lacks are skipped, and only the
  // first top-level control comes back to be added; later top-level ones are deleted by the
  // builder.
  CControlUI* child = builder.Build(xmlFile_.Data(), nullptr, nullptr, manager_);
  if (child != nullptr) {
    Add(child);
  } else {
    // A file that yields no control empties the container.
    RemoveAll();
  }
}

void CChildLayoutUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name != nullptr && NameIs(name, L"xmlfile")) {
    SetChildLayoutXML(value);
    return;
  }
  CContainerUI::SetAttribute(name, value);
}

void CChildLayoutUI::SetChildLayoutXML(const UIChar* file) {
  xmlFile_ = file;
}

}  // namespace Nimbo
