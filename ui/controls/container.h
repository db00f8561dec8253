// CContainerUI: a control that holds an ordered list of children, an inner margin and
// optional scroll bars. It owns the rules for adding and removing children, scrolling
// them, painting them clipped and finding the control under a point; the layouts derive
// from it and only place the children differently.
#pragma once

#include <memory>

#include "ui/core/ptr_vector.h"
#include "ui/engine/control.h"

namespace Nimbo {

class CScrollBarUI;

// The child list of a container, as the skin builder and list-like controls reach it.
class IContainerUI {
 public:
  // The child at `index`, or null out of range.
  virtual CControlUI* ChildAt(int index) const = 0;
  // -1 when `control` is not a child.
  virtual int IndexOfChild(CControlUI* control) const = 0;
  // False when `control` is not a child.
  virtual bool MoveChildTo(CControlUI* control, int index) = 0;
  virtual int GetCount() const = 0;
  // Attaches the child to the container's manager; false for null.
  virtual bool Add(CControlUI* control) = 0;
  virtual bool InsertChild(CControlUI* control, int index) = 0;
  // Deletes the child (now or deferred) when the container auto-deletes.
  virtual bool Remove(CControlUI* control) = 0;
  virtual bool RemoveAt(int index) = 0;
  virtual void RemoveAll() = 0;

 protected:
  ~IContainerUI() = default;
};

// Alignment of children across a box layout's axis.
inline constexpr UINT kChildAlignLeft = 0;
inline constexpr UINT kChildAlignCenter = 1;
inline constexpr UINT kChildAlignRight = 2;
inline constexpr UINT kChildAlignTop = 0;
inline constexpr UINT kChildAlignVCenter = 4;
inline constexpr UINT kChildAlignBottom = 8;

class CContainerUI : public CControlUI, public IContainerUI {
 public:
  CContainerUI();
  // Children are deleted at once, then the scroll bars.
  ~CContainerUI() override;

  // ---- IContainerUI -----------------------------------------------------------------

  CControlUI* ChildAt(int index) const override;
  int IndexOfChild(CControlUI* control) const override;
  bool MoveChildTo(CControlUI* control, int index) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool InsertChild(CControlUI* control, int index) override;
  bool Remove(CControlUI* control) override;
  bool RemoveAt(int index) override;
  void RemoveAll() override;

  // The same as GetCount and ChildAt.
  int Count() const { return GetCount(); }
  CControlUI* ItemAt(int index) const { return ChildAt(index); }

  // ---- CControlUI -------------------------------------------------------------------

  const UIChar* ClassName() const override;
  // The child list for "IContainer", the control for "Container".
  void* QueryInterfaceByName(const UIChar* name) override;
  // Forwarded to the children and scroll bars, with this container as their parent.
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  // pos less the inset and the visible bars, stretched over the scrollable range.
  CUIRect ClientRect() const override;
  // Every visible child over the whole client area, clamped to its limits.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void Move(int dx, int dy, bool invalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetParentVisibility(bool visible) override;
  void SetEnabled(bool enabled = true) override;
  void SetMouseEnabled(bool enabled = true) override;
  CControlUI* FindControl(FindControlProc proc, void* data, UINT flags) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  bool PaintLayers(Canvas& dc, const RECT& area, CControlUI* stop) override;

  // ---- Children ---------------------------------------------------------------------

  virtual CUIRect GetInset() const;  // scaled
  virtual void SetInset(const RECT& inset);
  virtual int GetChildPadding() const;  // scaled
  virtual void SetChildPadding(int padding);
  virtual UINT GetChildAlign() const;
  virtual void SetChildAlign(UINT align);
  virtual UINT GetChildVAlign() const;
  virtual void SetChildVAlign(UINT align);
  virtual bool IsAutoDelete() const;
  virtual void SetAutoDelete(bool autoDelete);
  virtual bool IsDelayedDelete() const;
  virtual void SetDelayedDelete(bool delayed);
  virtual bool IsMouseChildEnabled() const;
  virtual void SetMouseChildEnabled(bool enabled = true);
  // The next visible, enabled list item from `index` on (or back); -1 when none.
  virtual int NextSelectableIndex(int index, bool forward) const;

  // ---- Scrolling --------------------------------------------------------------------

  // (horizontal, vertical) position; a bar counts only when it exists and is visible.
  virtual CUISize GetScrollPos() const;
  virtual CUISize GetScrollRange() const;
  // Moves the non-float children by the change; with notify, sends "scroll".
  virtual void SetScrollPos(SIZE pos, bool notify = true);
  // Kept only when positive.
  virtual void SetScrollStepSize(int size);
  virtual int GetScrollStepSize() const;  // scaled
  virtual void LineUp();
  virtual void LineDown();
  virtual void PageUp();
  virtual void PageDown();
  virtual void ScrollToTop();
  virtual void ScrollToBottom();
  virtual void LineLeft();
  virtual void LineRight();
  virtual void PageLeft();
  virtual void PageRight();
  virtual void ScrollToLeftEnd();
  virtual void ScrollToRightEnd();
  // Creates or deletes the bars; new bars take the manager's "VScrollBar" or
  // "HScrollBar" default attributes.
  virtual void ToggleScrollBars(bool vertical, bool horizontal);
  virtual CScrollBarUI* VerticalBar() const;
  virtual CScrollBarUI* HorizontalBar() const;
  // Places child `index` by the float rule when it is visible and float.
  virtual void PlaceFloatChild(int index);
  // Shows, hides and places the bars for content of cxRequired × cyRequired in `rect`;
  // may lay the container out again once.
  virtual void UpdateScrollBars(RECT rect, int cxRequired, int cyRequired);

 protected:
  // Add and InsertChild, kept apart so that subclasses' overrides of one do not run
  // inside the other.
  bool AttachChild(CControlUI* control, int index);
  bool IsVerticalBarShown() const;
  bool IsHorizontalBarShown() const;
  // pos less the scaled inset and the visible bars: where children are seen.
  CUIRect ChildArea() const;
  // The child deleted now or handed to the manager's deferred deletion.
  void DisposeChild(CControlUI* control);
  // The one walk of a layout over its children: hidden ones are skipped, float ones placed
  // by the float rule, and place(index, child) called for each child in the flow, in order.
  template <typename PlaceInFlow>
  void PlaceChildren(PlaceInFlow&& place) {
    for (int i = 0; i < items_.Count(); ++i) {
      auto* child = static_cast<CControlUI*>(items_[i]);
      if (!child->IsVisible()) continue;
      if (child->IsFloat()) {
        PlaceFloatChild(i);
        continue;
      }
      place(i, *child);
    }
  }
  int VerticalLineStep() const;
  int HorizontalLineStep() const;

  CPtrVector items_;
  CUIRect inset_{0, 0, 0, 0};
  int childPadding_ = 0;
  UINT childAlign_ = kChildAlignLeft;
  UINT childVAlign_ = kChildAlignTop;
  bool autoDelete_ = true;
  bool delayedDelete_ = true;
  bool mouseChildEnabled_ = true;
  int scrollStepSize_ = 0;
  std::unique_ptr<CScrollBarUI> vScrollBar_;
  std::unique_ptr<CScrollBarUI> hScrollBar_;
  CLazyUIString vScrollBarStyle_;
  CLazyUIString hScrollBarStyle_;
};

// `value` clamped to [low, high], the upper limit winning when they cross.
inline int ClampToLimits(int value, int low, int high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace Nimbo
