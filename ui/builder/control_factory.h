// CControlFactory: the process-wide registry of the framework's control classes by class
// name, through which the skin builder creates the control an element names.
#pragma once

#include <map>

#include "ui/core/ui_string.h"

namespace Nimbo {

class CControlUI;

// Makes a new control of one class; the caller owns it.
using ControlCreator = CControlUI* (*)();

class CControlFactory {
 public:
  // The registry, filled with the framework's classes on first use; alive until the
  // process ends.
  static CControlFactory& Instance();

  virtual ~CControlFactory();
  CControlFactory(const CControlFactory&) = delete;
  CControlFactory& operator=(const CControlFactory&) = delete;

  // Registers a class name ("CButtonUI"), in any letter case; a name already present
  // keeps its first creator.
  void Register(const UIChar* className, ControlCreator creator);
  // A new control of the class, or null for a name no creator knows.
  CControlUI* Create(const UIChar* className);
  int Count() const { return static_cast<int>(creators_.size()); }

 private:
  struct NameOrder {
    bool operator()(const CUIString& a, const CUIString& b) const {
      return a.Compare(b.Data()) < 0;
    }
  };

  CControlFactory();

  std::map<CUIString, ControlCreator, NameOrder> creators_;
};

}  // namespace Nimbo
