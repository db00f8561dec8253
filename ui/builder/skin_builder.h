// CSkinBuilder: turns a skin markup document into a window's control tree. A first pass
// registers the document's resources (images, fonts, default attribute lists, styles,
// font files) with the paint manager and applies the Window element's attributes to the
// manager and its drop shadow; a second pass creates a control per remaining element
// through the control factory (or the window's callback), nests them as the markup
// nests and applies their attributes, default lists first.
#pragma once

#include <cstdint>

#include "ui/base/win_types.h"
#include "ui/core/ui_string.h"
#include "ui/core/xml.h"

namespace Nimbo {

class CControlUI;
class CPaintManagerUI;

// The window's hook for element names the control factory does not know.
class IDialogBuilderCallback {
 public:
  // A new control for the element name, or null to skip the element.
  virtual CControlUI* CreateCustomControl(const UIChar* name) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

// A module resource id given where Build takes a source or a type.
inline const UIChar* ResourceIdSource(uint16_t id) {
  return reinterpret_cast<const UIChar*>(static_cast<uintptr_t>(id));
}

class CSkinBuilder {
 public:
  CSkinBuilder() = default;
  CSkinBuilder(const CSkinBuilder&) = delete;
  CSkinBuilder& operator=(const CSkinBuilder&) = delete;

  // Loads and builds source: a module resource id of `type` (ResourceIdSource), markup
  // text starting with "<", or a skin file name or markup id of the resource index.
  // Answers the first control built at the top level, or null when the source cannot be
  // loaded or parsed. Top-level controls go to parent; without one the caller owns the
  // answer. manager, when given, takes the resources and window attributes.
  CControlUI* Build(const UIChar* source, const UIChar* type = nullptr,
                    IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                    CControlUI* parent = nullptr);
  // Builds the document already loaded into Document().
  CControlUI* BuildLoaded(IDialogBuilderCallback* callback, CPaintManagerUI* manager = nullptr,
                          CControlUI* parent = nullptr);

  CXmlDocument& Document() { return document_; }

 private:
  bool Load(const UIChar* source, const UIChar* type);
  void RegisterResources(CXmlNode root, CPaintManagerUI& manager);
  void ApplyWindowAttributes(CXmlNode root, CPaintManagerUI& manager);
  CControlUI* BuildChildren(CXmlNode element, CControlUI* parent, CPaintManagerUI* manager);
  void BuildInclude(CXmlNode include, CControlUI* parent, CPaintManagerUI* manager);
  CControlUI* CreateControl(const UIChar* elementName);
  // True when a builder up the chain of includes is building source already.
  bool IsIncluding(const CUIString& source) const;

  CXmlDocument document_;
  IDialogBuilderCallback* callback_ = nullptr;
  // Set when the document came from a module resource: includes are resources of it.
  const UIChar* resourceType_ = nullptr;
  HMODULE module_ = nullptr;
  // The builder whose "Include" element started this one, and what this one loads.
  const CSkinBuilder* includer_ = nullptr;
  CUIString source_;
};

}  // namespace Nimbo
