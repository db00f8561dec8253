// COptionUI: a button with a selected state, exclusive within a named group of the
// window ("selectchanged"); CCheckBoxUI: an option that can toggle itself on press
// ("checkclick").
#pragma once

#include "ui/controls/button.h"

namespace Nimbo {

class COptionUI : public CButtonUI {
 public:
  COptionUI();
  // Leaves its group.
  ~COptionUI() override;

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // With init, joins its group.
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  // The button's "click", then selects (in a group) or toggles (alone).
  bool Activate() override;
  // Disabling keeps only the selected bit.
  void SetEnabled(bool enabled = true) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  void PaintBackgroundColor(Canvas& dc) override;
  void PaintStateImages(Canvas& dc) override;
  void PaintForegroundImage(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Option ---------------------------------------------------------------------------

  virtual const CUIString& GetSelectedStateImage() const;
  virtual void SetSelectedStateImage(const UIChar* image);
  // Selecting in a group deselects the others; "selectchanged" follows every change but
  // a deselection inside a group.
  virtual void Select(bool selected);

  bool IsSelected() const { return selected_; }
  const CUIString& GetGroup() const { return group_; }
  void SetGroup(const UIChar* group);

 protected:
  // Stores the state and its bit; false when unchanged.
  bool StoreSelection(bool selected);
  // Deselects the other options of the group when `selected`; answers whether the
  // change is to be notified.
  bool SettleGroup(bool selected);

  bool selected_ = false;
  CUIString group_;
  DWORD selectedBkColor_ = 0;
  DWORD selectedTextColor_ = 0;
  CUIString selectedImage_;
  CUIString selectedHotImage_;
  CUIString selectedPushedImage_;
  CUIString selectedForeImage_;
  CUIString selectedStateImage_;
  int selectedStateCount_ = 0;
};

class CCheckBoxUI : public COptionUI {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // With auto-check, a press toggles the box ("checkclick") instead of pushing it.
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // As the option's, with "selectchanged" carrying the new state in wParam.
  void Select(bool selected) override;

  bool IsAutoCheck() const { return autoCheck_; }

 private:
  bool autoCheck_ = false;
};

}  // namespace Nimbo
