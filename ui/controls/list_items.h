// The items of lists and combos: CListElementUI (the base of the text items),
// CListLabelElementUI (one text), CListTextElementUI (one text per header column, with
// links) and CListContainerElementUI (any child controls). All answer IListItemUI for
// "ListItem", tell their owner (IListOwnerUI) about presses and pass it the keys and the
// wheel; their look comes from the owner's ListInfo.
#pragma once

#include <vector>

#include "ui/controls/horizontal_layout.h"
#include "ui/controls/list.h"
#include "ui/core/attribute_values.h"

namespace Nimbo {

// What every kind of list item keeps and does alike, held by each of them.
class ListItemCore {
 public:
  int index = -1;
  CControlUI* ownerControl = nullptr;
  IListOwnerUI* owner = nullptr;
  bool selected = false;
  bool expanded = false;
  bool hot = false;

  void SetOwner(CControlUI* control);
  // The owner's look, or null without an owner.
  const ListInfo* Info() const { return owner != nullptr ? owner->GetListInfo() : nullptr; }
  // Presses select through the owner ("itemclick"; a double click "itemactivate"), keys
  // and the wheel go to the owner, the pointer sets the hot state. True when used.
  bool HandleEvent(CControlUI& item, UIEvent& event);
  // The state colour and image under the item.
  void PaintBackground(Canvas& dc, CControlUI& item) const;
  // Row and column lines, when the owner shows them.
  void PaintLines(Canvas& dc, const RECT& pos) const;
  DWORD TextColor(bool enabled) const;
  // Applies "selected" through the owner, so that the rest of the list agrees.
  void SelectFromMarkup(bool selectedInMarkup);
};

// The list item part on top of a control class: the state, the events and the painting
// every kind of item shares.
template <typename Base>
class ListItemControl : public Base, public IListItemUI {
 public:
  // ---- IListItemUI ----------------------------------------------------------------------

  int GetIndex() const override { return core_.index; }
  void SetIndex(int index) override { core_.index = index; }
  IListOwnerUI* GetOwner() override { return core_.owner; }
  void SetOwner(CControlUI* owner) override { core_.SetOwner(owner); }
  bool IsSelected() const override { return core_.selected; }
  bool Select(bool selected = true) override {
    if (core_.selected != selected) {
      core_.selected = selected;
      this->Invalidate();
    }
    return true;
  }
  bool IsExpanded() const override { return core_.expanded; }
  bool Expand(bool expand = true) override {
    core_.expanded = expand;
    return true;
  }

  // ---- CControlUI -----------------------------------------------------------------------

  // The item part for "ListItem".
  void* QueryInterfaceByName(const UIChar* name) override {
    if (name != nullptr && NameIs(name, L"ListItem")) return static_cast<IListItemUI*>(this);
    return Base::QueryInterfaceByName(name);
  }
  void HandleEvent(UIEvent& event) override {
    if (this->ForwardIfMouseDisabled(event, this->GetParent())) return;
    if (core_.HandleEvent(*this, event)) return;
    Base::HandleEvent(event);
  }
  void SetAttribute(const UIChar* name, const UIChar* value) override {
    if (name != nullptr && NameIs(name, L"selected")) {
      core_.SelectFromMarkup(ParseBoolValue(value));
    } else {
      Base::SetAttribute(name, value);
    }
  }
  void PaintBackgroundColor(Canvas& dc) override {
    Base::PaintBackgroundColor(dc);
    core_.PaintBackground(dc, *this);
  }
  void PaintBorderLines(Canvas& dc) override {
    Base::PaintBorderLines(dc);
    core_.PaintLines(dc, this->GetPos());
  }

 protected:
  ListItemCore core_;
};

class CListElementUI : public ListItemControl<CControlUI> {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;

 protected:
  // The owner's padding as the item's text rectangle inside `rect`.
  CUIRect TextRect(const RECT& rect) const;
};

class CListLabelElementUI : public CListElementUI {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Without a fixed height: the owner's font height + 8.
  CUISize DesiredSize(SIZE available) override;
  void PaintTextLayer(Canvas& dc) override;
};

// Texts by column: "text" holds them separated by "|"; links (with "itemshowhtml") send
// "link" with their index across the row.
class CListTextElementUI : public CListLabelElementUI {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  UINT ControlFlags() const override;
  void SetText(const UIChar* text) override;
  void HandleEvent(UIEvent& event) override;
  void PaintTextLayer(Canvas& dc) override;

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // The cell of `column` in this row (the whole row without header columns).
  CUIRect CellRect(int column) const;
  // The text of `column`, empty past the last one.
  CUIString GetColumnText(int column) const;
  void SetColumnText(int column, const UIChar* text);

 protected:
  // Where the text of `column` goes inside its cell.
  virtual CUIRect ColumnTextRect(int column, const RECT& cell) const;

 private:
  static constexpr int kMaxLinks = 8;

  int LinkAt(POINT point) const;

  std::vector<CUIString> columns_;
  RECT linkRects_[kMaxLinks] = {};
  CUIString linkTexts_[kMaxLinks];
  int linkCount_ = 0;
};

class CListContainerElementUI : public ListItemControl<CHorizontalLayoutUI> {
 public:
  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Without a fixed height: the owner's font height + 8.
  CUISize DesiredSize(SIZE available) override;
};

}  // namespace Nimbo
