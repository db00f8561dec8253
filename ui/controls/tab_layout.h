// CTabLayoutUI: shows exactly one of its children (a page) at a time over the whole
// client area; selecting another page hides the others and sends "tabselect".
#pragma once

#include "ui/controls/container.h"

namespace Nimbo {

class CTabLayoutUI : public CContainerUI {
 public:
  CTabLayoutUI();

  // ---- IContainerUI: pages are hidden unless they become the current one ---------------

  bool Add(CControlUI* control) override;
  bool InsertChild(CControlUI* control, int index) override;
  bool Remove(CControlUI* control) override;
  void RemoveAll() override;

  // ---- CControlUI -------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Places the current page (and float children) only.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  // ---- Pages ------------------------------------------------------------------------

  // -1 when there is no page.
  int GetCurSel() const { return currentIndex_; }
  // False when `control` is not a page.
  virtual bool SelectItem(CControlUI* control);
  // False out of range; the current index answers true without a notification.
  virtual bool SelectItem(int index);

 protected:
  int currentIndex_ = -1;
};

}  // namespace Nimbo
