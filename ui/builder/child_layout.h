// CChildLayoutUI: a container whose child is built, when the container is initialised,
// from a separate skin markup file named by "xmlfile".
#pragma once

#include "ui/controls/container.h"

namespace Nimbo {

class CChildLayoutUI : public CContainerUI {
 public:
  CChildLayoutUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Builds the markup file with the skin builder and adds what it built; a file that
  // builds nothing leaves the container empty.
  void InitSelf() override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  void SetChildLayoutXML(const UIChar* file);
  const CUIString& GetChildLayoutXML() const { return xmlFile_; }

 private:
  CUIString xmlFile_;
};

}  // namespace Nimbo
