// CTreeViewUI and CTreeNodeUI: a tree on top of the list. Every node is a row of the
// list (its descendants follow it, hidden while an ancestor is collapsed) holding an
// indent, a folder option that expands and collapses it, a check box option and a text
// option, then any controls the markup puts in its row. Checking a node checks its
// descendants. The view hears its nodes' options (INotifyUI), expands and collapses with
// Left and Right, and sends "treeitemdbclick" and "itemactivate" for a double click.
#pragma once

#include <vector>

#include "ui/controls/list.h"
#include "ui/controls/list_items.h"
#include "ui/controls/option.h"
#include "ui/controls/tree_interfaces.h"

namespace Nimbo {

class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI, public ITreeNodeUI {
 public:
  CTreeNodeUI();
  // Child nodes not yet in a view belong to the node; in a view the list owns every row.
  ~CTreeNodeUI() override;

  // ---- ITreeNodeUI ---------------------------------------------------------------------

  CControlUI* OwnerTreeView() override;
  bool AddChildNode(CControlUI* node) override;
  bool AddToItemRow(CControlUI* control) override;

  // ---- IListItemUI ---------------------------------------------------------------------

  bool Select(bool selected = true) override;
  // Shows or hides the descendants; the folder option follows.
  bool Expand(bool expand = true) override;

  // ---- CControlUI ----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  // "TreeNode" answers the ITreeNodeUI part.
  void* QueryInterfaceByName(const UIChar* name) override;
  void SetText(const UIChar* text) override;
  CUIString GetText() const override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // The expander under the folder option when it has no pictures.
  void PaintTextLayer(Canvas& dc) override;

  // ---- Tree node -----------------------------------------------------------------------

  CTreeViewUI* TreeView() const { return treeView_; }
  CTreeNodeUI* ParentNode() const { return parentNode_; }
  const std::vector<CTreeNodeUI*>& ChildNodes() const { return childNodes_; }
  int Depth() const;
  // The node and every descendant, in display order.
  void CollectSubtree(std::vector<CTreeNodeUI*>& nodes);
  bool IsChecked() const { return checkBox_->IsSelected(); }
  // Checks or unchecks the node and all its descendants.
  void SetChecked(bool checked);
  // True when every ancestor is expanded.
  bool IsShownByAncestors() const;

  COptionUI* FolderButton() const { return folder_; }
  COptionUI* CheckBox() const { return checkBox_; }
  COptionUI* ItemButton() const { return item_; }
  void SetFolderVisible(bool visible);
  void SetCheckBoxVisible(bool visible);
  // Text colours of the item option: normal, hot, selected, selected and hot.
  void SetItemTextColors(DWORD normal, DWORD hot, DWORD selected, DWORD selectedHot);

 protected:
  friend class CTreeViewUI;
  void AttachToView(CTreeViewUI* view);
  void DetachChild(CTreeNodeUI* child);
  // The indent width and the folder's expander follow depth and state.
  void Refresh();
  void ApplyItemTextColor();

 private:
  CTreeViewUI* treeView_ = nullptr;
  CTreeNodeUI* parentNode_ = nullptr;
  std::vector<CTreeNodeUI*> childNodes_;
  CControlUI* indent_;
  COptionUI* folder_;
  COptionUI* checkBox_;
  COptionUI* item_;
  bool folderHasImages_ = false;
  DWORD textColor_ = 0;
  DWORD hotTextColor_ = 0;
  DWORD selectedTextColor_ = 0;
  DWORD selectedHotTextColor_ = 0;
};

class CTreeViewUI : public CListUI, public INotifyUI, public ITreeViewUI {
 public:
  CTreeViewUI();

  // ---- ITreeViewUI ---------------------------------------------------------------------

  bool AddNode(CControlUI* node) override;

  // ---- INotifyUI: the folder and check options of the nodes ----------------------------

  void ReceiveNotification(UINotify& notify) override;

  // ---- IContainerUI: removing a node removes its descendants ---------------------------

  bool Add(CControlUI* control) override;
  bool Remove(CControlUI* control) override;
  bool RemoveAt(int index) override;

  // ---- CControlUI ----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  void HandleEvent(UIEvent& event) override;
  void SetAttribute(const UIChar* name, const UIChar* value) override;

  // ---- Tree view -----------------------------------------------------------------------

  // Adds `node` (and what it holds) under `parent`, or at the top for null.
  bool AddNodeUnder(CTreeNodeUI* node, CTreeNodeUI* parent);
  // The node of row `index`, or null.
  CTreeNodeUI* NodeAt(int index) const;
  bool IsFolderButtonVisible() const { return folderVisible_; }
  bool IsCheckBoxVisible() const { return checkVisible_; }
  void SetFolderButtonVisible(bool visible);
  void SetCheckBoxVisible(bool visible);

 protected:
  friend class CTreeNodeUI;
  // Inserts the rows of `node`'s subtree at `index` of the body.
  void InsertRows(CTreeNodeUI* node, int index);
  // Makes `node` look the way the view's attributes say.
  void Style(CTreeNodeUI* node);

 private:
  bool folderVisible_ = true;
  bool checkVisible_ = false;
  int itemMinWidth_ = 0;
  DWORD itemTextColor_ = 0;
  DWORD itemHotTextColor_ = 0;
  DWORD selItemTextColor_ = 0;
  DWORD selItemHotTextColor_ = 0;
};

}  // namespace Nimbo
