// CListUI: a list view made of a header (CListHeaderUI with CListHeaderItemUI columns) and
// a scrolling body (CListBodyUI) of items. Items find their owner through IListOwnerUI,
// share the look kept in ListInfo, and are selected through a ListSelection (current item,
// anchor and selected set) that mouse and keyboard both drive. The items themselves live
// in list_items.h.
#pragma once

#include <set>
#include <vector>

#include "ui/controls/horizontal_layout.h"
#include "ui/controls/text_look.h"
#include "ui/controls/vertical_layout.h"

namespace Nimbo {

class Canvas;
class CListBodyUI;
class CListHeaderUI;

inline constexpr int kListMaxColumns = 32;

// The look every item of one list (or combo) shares, and the header's column extents.
struct ListInfo {
  int columns = 0;
  // Left and right of each header column, in window coordinates (top and bottom unused).
  RECT columnRects[kListMaxColumns] = {};
  int font = -1;
  UINT textStyle = 0x24;  // DT_VCENTER | DT_SINGLELINE
  CUIRect textPadding{4, 0, 4, 0};
  DWORD textColor = 0xFF000000;
  DWORD bkColor = 0;
  CUIString bkImage;
  DWORD alternateBkColor = 0;  // odd rows, when set
  DWORD selectedTextColor = 0xFF000000;
  DWORD selectedBkColor = 0xFFC1E3FF;
  CUIString selectedImage;
  DWORD hotTextColor = 0xFF000000;
  DWORD hotBkColor = 0xFFE9F5FF;
  CUIString hotImage;
  DWORD disabledTextColor = 0xFFCCCCCC;
  DWORD disabledBkColor = 0xFFFFFFFF;
  CUIString disabledImage;
  DWORD lineColor = 0;
  bool showRowLine = false;
  bool showColumnLine = false;
  bool showHtml = false;
  bool multiExpand = false;
};

// Reads one of the shared item attributes ("itemfont" … "itemshowcolumnline") into
// `info`; false when `name` is none of them.
bool SetListInfoAttribute(ListInfo& info, const UIChar* name, const UIChar* value);

// Which items of a list are selected: the current item (keyboard focus, -1 for none), the
// anchor that Shift extends from, and the selected set.
class ListSelection {
 public:
  int Current() const { return current_; }
  int Anchor() const { return anchor_; }
  bool IsSelected(int index) const { return selected_.count(index) != 0; }
  const std::set<int>& Selected() const { return selected_; }

  // Only `index` (nothing for -1); it becomes current and anchor.
  void SelectOnly(int index);
  // Flips `index`; it becomes current and anchor.
  void Toggle(int index);
  // Everything from the anchor to `index`, which becomes current; the anchor stays.
  void ExtendTo(int index);
  // Adds or drops `index` without moving current or anchor.
  void Set(int index, bool selected);
  void Clear();
  // Keeps the indices in step with an item inserted at, or removed from, `index`.
  void ItemInserted(int index);
  void ItemRemoved(int index);

 private:
  int current_ = -1;
  int anchor_ = -1;
  std::set<int> selected_;
};

// What a list-like control (list, combo, tree, menu) offers its items.
class IListOwnerUI {
 public:
  virtual ListInfo* GetListInfo() = 0;
  virtual int GetCurSel() const = 0;
  // Selects only `index`; "itemselect" (wParam = index, lParam = the previous current)
  // when the current item changes. False when `index` is not a selectable item.
  virtual bool SelectItem(int index, bool takeFocus = false) = 0;
  // Adds `index` to the selection where several items may be selected, else SelectItem.
  virtual bool SelectMultiItem(int index, bool takeFocus = false) = 0;
  // Item `index` is selected in markup: it joins the selection as it stands (markup may
  // name several items before the owner has read whether several may be selected).
  virtual void MarkSelected(int index) = 0;
  // A press on item `index` with the modifier bits of the event.
  virtual void ItemPressed(int index, UINT keyState) = 0;
  // Events an item does not use itself (keys, wheel) go to its owner.
  virtual void HandleItemEvent(UIEvent& event) = 0;

 protected:
  ~IListOwnerUI() = default;
};

// What every list item answers for the interface name "ListItem".
class IListItemUI {
 public:
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int index) = 0;
  virtual IListOwnerUI* GetOwner() = 0;
  virtual void SetOwner(CControlUI* owner) = 0;
  virtual bool IsSelected() const = 0;
  // Stores the state and repaints; no notification.
  virtual bool Select(bool selected = true) = 0;
  virtual bool IsExpanded() const = 0;
  virtual bool Expand(bool expand = true) = 0;

 protected:
  ~IListItemUI() = default;
};

// The list's one header: a row of columns.
class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  CListHeaderUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // The font height + 6 when no height is set.
  CUISize DesiredSize(SIZE available) override;
  // With "scaleheader", columns that have a "scale" take that share of the width first.
  // Laid out on its own (a column's width changed), it has its list laid out again, so
  // that rows and column extents follow.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  bool IsScaleHeader() const { return scaleHeader_; }
  void SetScaleHeader(bool scale) { scaleHeader_ = scale; }

 private:
  bool scaleHeader_ = false;
};

// One column of the header: a text with state images, a separator at its right edge that
// can be dragged to resize the column ("dragable", "sepwidth"), and "headerclick".
class CListHeaderItemUI : public CContainerUI {
 public:
  CListHeaderItemUI();

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // The font height + 6 when no height is set.
  CUISize DesiredSize(SIZE available) override;
  void PaintStateImages(Canvas& dc) override;
  void PaintTextLayer(Canvas& dc) override;

  bool IsDragable() const { return dragable_; }
  void SetDragable(bool dragable) { dragable_ = dragable; }
  int GetSepWidth() const;  // scaled
  void SetSepWidth(int width) { sepWidth_ = width; }
  // Share of the header's width in percent (0: none), used with "scaleheader".
  int GetScale() const { return scale_; }
  void SetScale(int percent) { scale_ = percent; }
  DWORD GetTextColor() const { return look_.textColor; }
  void SetTextColor(DWORD color) { look_.textColor = color; }

 protected:
  // The strip of the separator; empty when the column cannot be dragged.
  CUIRect SeparatorRect() const;
  // Where the text goes: pos less the text padding.
  virtual CUIRect TextArea() const;

  bool dragable_ = true;
  int sepWidth_ = 4;
  int scale_ = 0;
  // Centred on one line.
  TextLook look_{0x25, CUIRect(2, 0, 2, 0)};
  CUIString sepImage_;
  UINT state_ = 0;  // the button state bits (button.h)
  // The column being dragged wider: where the drag started and the width then.
  int dragStartX_ = 0;
  int dragStartWidth_ = 0;
  bool dragging_ = false;
};

// The scrolling part of a list; its children are the items.
class CListBodyUI : public CVerticalLayoutUI {
 public:
  explicit CListBodyUI(CControlUI* owner);

  const UIChar* ClassName() const override;
  // Keys and the wheel reach the list first, so that it can move the selection.
  void HandleEvent(UIEvent& event) override;
  // A horizontal change lays the list out again, so that the header follows the rows.
  void SetScrollPos(SIZE pos, bool notify = true) override;
  // The rows are at least as wide as the header's columns.
  void UpdateScrollBars(RECT rect, int cxRequired, int cyRequired) override;

  // The width of the header's columns together (0 when they need no room of their own).
  void SetColumnsWidth(int width) { columnsWidth_ = width; }

  // Scrolls the body as a container would, without the list's selection handling.
  void ScrollByEvent(UIEvent& event) { CVerticalLayoutUI::HandleEvent(event); }
  // Where the rows are seen: pos less the inset and the visible bars.
  CUIRect VisibleArea() const;

 private:
  CControlUI* owner_;
  int columnsWidth_ = 0;
};

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
 public:
  CListUI();

  // ---- IContainerUI: the items of the body (a header or header item goes to the header)

  CControlUI* ChildAt(int index) const override;
  int IndexOfChild(CControlUI* control) const override;
  bool MoveChildTo(CControlUI* control, int index) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool InsertChild(CControlUI* control, int index) override;
  bool Remove(CControlUI* control) override;
  bool RemoveAt(int index) override;
  void RemoveAll() override;
  int NextSelectableIndex(int index, bool forward) const override;

  // ---- CControlUI --------------------------------------------------------------------

  const UIChar* ClassName() const override;
  // "List" and "IListOwner" (the owner part); the body's child list for "IContainer".
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  // Lays out header (shown while it has columns, unless "header" hides it) and body, the
  // header as wide as its columns and moved with the rows' horizontal scroll, then reads
  // the column extents from the header.
  void SetPos(const RECT& rect, bool invalidate = true) override;
  // A single-selection list keeps only the current of the items its markup selected.
  void InitSelf() override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  // ---- IListOwnerUI ------------------------------------------------------------------

  ListInfo* GetListInfo() override { return &info_; }
  int GetCurSel() const override { return selection_.Current(); }
  bool SelectItem(int index, bool takeFocus = false) override;
  bool SelectMultiItem(int index, bool takeFocus = false) override;
  void MarkSelected(int index) override;
  void ItemPressed(int index, UINT keyState) override;
  void HandleItemEvent(UIEvent& event) override;

  // ---- List --------------------------------------------------------------------------

  CListHeaderUI* GetHeader() const { return header_; }
  CListBodyUI* GetList() const { return body_; }
  const ListSelection& Selection() const { return selection_; }
  // Indices of the selected items, in order.
  std::vector<int> GetSelectedItems() const;
  // Deselects `index`, or with `others` every item but it.
  bool UnSelectItem(int index, bool others = false);
  void SelectAllItems();
  void UnSelectAllItems();
  bool IsMultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool multiSelect);
  bool IsScrollSelect() const { return scrollSelect_; }
  void SetScrollSelect(bool scrollSelect) { scrollSelect_ = scrollSelect; }
  bool IsFixedScrollbar() const { return fixedScrollbar_; }
  void SetFixedScrollbar(bool fixed);
  // Expands item `index`; without "multiexpanding" the others collapse.
  bool ExpandItem(int index, bool expand = true);
  // Scrolls the body so that item `index` is wholly in view.
  void EnsureVisible(int index);
  // Items a page of the body shows, at least 1.
  int ItemsPerPage() const;

 protected:
  // Moves the current item to `index` for a key press, extending with Shift.
  void MoveCurrentTo(int index, UINT keyState);
  // Tells every item its selected state; "itemselect" when the current one changed.
  void ApplySelection(int previous, bool takeFocus);
  void Reindex(int from);
  // The item at `index` as a list item, or null.
  IListItemUI* ListItemAt(int index) const;

  CListHeaderUI* header_;
  CListBodyUI* body_;
  ListInfo info_;
  ListSelection selection_;
  bool multiSelect_ = false;
  bool scrollSelect_ = false;
  bool fixedScrollbar_ = false;
  bool rightSelects_ = false;
  bool headerHidden_ = false;
  bool layingOut_ = false;

  friend class CListHeaderUI;
};

}  // namespace Nimbo
