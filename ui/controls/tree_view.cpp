/*
 * Builds the tree on top of the list: each CTreeNodeUI is one list row made of an indent, a folder
 * option, a check box option and a text option, and it keeps its own parent and child links beside
 * the list. CTreeViewUI inserts a node's whole subtree as consecutive rows in preorder. It
 * attaches each row, hides rows under a collapsed ancestor and styles them with the view's
 * settings; removing a node takes those rows out again. The folder and check box options notify
 * the view, which turns their selection into Expand or SetChecked on the node that holds them.
 */
#include "ui/controls/tree_view.h"

#include <algorithm>
#include <cwchar>

#include "ui/base/win_constants.h"
#include "ui/controls/glyphs.h"
#include "ui/core/attribute_values.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo {

namespace {

// Indent width per level of depth: a node at depth 2 gets an indent 32 wide (see Refresh).
constexpr int kIndentStep = 16;
// Default looks applied in the constructor before any markup attribute, so folderattr,
// checkboxattr and itemattr given later override them.
constexpr const UIChar* kFolderLook = L"width=\"16\"";
constexpr const UIChar* kCheckBoxLook =
    L"width=\"13\" height=\"13\" padding=\"1,0,5,0\" bkcolor=\"#FFFFFFFF\" "
    L"bordercolor=\"#FF7A8590\" bordersize=\"1\" selectedbkcolor=\"#FF3875D7\"";
constexpr const UIChar* kItemLook = L"align=\"left\" textpadding=\"2,0,4,0\"";

// Null for controls that are not tree nodes; the view's entry points test this to tell nodes from
// other rows.
CTreeNodeUI* AsNode(CControlUI* control) {
  return dynamic_cast<CTreeNodeUI*>(control);
}

}  // namespace

// ---- CTreeNodeUI ----------------------------------------------------------------------

CTreeNodeUI::CTreeNodeUI()
    : indent_(new CControlUI),
      folder_(new COptionUI),
      checkBox_(new COptionUI),
      item_(new COptionUI) {
  childVAlign_ = kChildAlignVCenter;
  indent_->SetMouseEnabled(false);
  indent_->SetFixedWidth(0);
  folder_->ApplyAttributeString(kFolderLook);
  checkBox_->ApplyAttributeString(kCheckBoxLook);
  checkBox_->SetVisible(false);
  item_->ApplyAttributeString(kItemLook);
  // The text takes no clicks of its own: a press on it selects the row.
  item_->SetMouseEnabled(false);
  // The parts go in through the base class's InsertChild in this fixed order, so they lead the row
  // and AddToItemRow appends after them.
  for (CControlUI* part : {indent_, static_cast<CControlUI*>(folder_),
                           static_cast<CControlUI*>(checkBox_), static_cast<CControlUI*>(item_)})
    CListContainerElementUI::InsertChild(part, GetCount());
  // A new node starts expanded with its folder option selected to match; Expand compares against
  // this state.
  core_.expanded = true;
  folder_->Select(true);
  // Folder and check box notifications reach the view only once the node is attached; answering
  // true lets the option's other callbacks run.
  const auto toView = [this](UINotify& notify) {
    if (treeView_ != nullptr) treeView_->ReceiveNotification(notify);
    return true;
  };
  folder_->onNotify.Add(toView);
  checkBox_->onNotify.Add(toView);
  Refresh();
}

// Outside a view the node deletes its child nodes, and they delete theirs in turn; once attached,
// the rows belong to the list and nothing is deleted here.
CTreeNodeUI::~CTreeNodeUI() {
  if (treeView_ != nullptr) return;
  for (CTreeNodeUI* child : childNodes_)
    delete child;
}

CControlUI* CTreeNodeUI::OwnerTreeView() {
  return treeView_;
}

// The child goes below this node's existing descendants: CollectSubtree runs before the child is
// linked, so its last entry is this subtree's last row. A node in row 3 with children in rows 4
// and 5 puts the new subtree at row 6. Outside a view the child is only linked.
bool CTreeNodeUI::AddChildNode(CControlUI* control) {
  CTreeNodeUI* child = AsNode(control);
  // Refuses non-nodes, this node itself and a node that already has a parent.
  if (child == nullptr || child == this || child->parentNode_ != nullptr) return false;
  int index = -1;
  if (treeView_ != nullptr) {
    std::vector<CTreeNodeUI*> subtree;
    CollectSubtree(subtree);
    index = treeView_->IndexOfChild(subtree.back()) + 1;
  }
  child->parentNode_ = this;
  childNodes_.push_back(child);
  if (treeView_ != nullptr) treeView_->InsertRows(child, index);
  // Refresh makes the folder clickable now that there is a child.
  Refresh();
  return true;
}

bool CTreeNodeUI::AddToItemRow(CControlUI* control) {
  // The control lands after the four parts and after anything added before it.
  return control != nullptr && CListContainerElementUI::InsertChild(control, GetCount());
}

// Only unlinks; the view removes the rows. Refresh stops the folder taking clicks when the last
// child goes.
void CTreeNodeUI::DetachChild(CTreeNodeUI* child) {
  childNodes_.erase(std::remove(childNodes_.begin(), childNodes_.end(), child), childNodes_.end());
  child->parentNode_ = nullptr;
  Refresh();
}

void CTreeNodeUI::AttachToView(CTreeViewUI* view) {
  treeView_ = view;
  Refresh();
}

// Counts parent links, so a top-level node has depth 0.
int CTreeNodeUI::Depth() const {
  int depth = 0;
  for (const CTreeNodeUI* node = parentNode_; node != nullptr; node = node->parentNode_)
    ++depth;
  return depth;
}

// Preorder, the same order InsertRows lays rows out, so the vector follows display order.
void CTreeNodeUI::CollectSubtree(std::vector<CTreeNodeUI*>& nodes) {
  nodes.push_back(this);
  for (CTreeNodeUI* child : childNodes_)
    child->CollectSubtree(nodes);
}

// Looks at ancestors only, never the node itself, so a collapsed node's own row stays visible.
bool CTreeNodeUI::IsShownByAncestors() const {
  for (const CTreeNodeUI* node = parentNode_; node != nullptr; node = node->parentNode_) {
    if (!node->core_.expanded) return false;
  }
  return true;
}

void CTreeNodeUI::Refresh() {
  // A zero width would make the row share its free space with the indent.
  const int depth = Depth();
  // Depth 2 gives a width of 32; at depth 0 the indent is hidden as well.
  indent_->SetFixedWidth(depth * kIndentStep);
  indent_->SetVisible(depth > 0);
  const bool hasChildren = !childNodes_.empty();
  // The folder takes clicks only when there are children to show or hide.
  folder_->SetMouseEnabled(hasChildren);
  Invalidate();
}

bool CTreeNodeUI::Expand(bool expand) {
  // Returning early on no change ends the round trip in which selecting the folder below notifies
  // the view, which calls Expand again with the same state.
  if (core_.expanded == expand) return true;
  core_.expanded = expand;
  if (folder_->IsSelected() != expand) folder_->Select(expand);
  std::vector<CTreeNodeUI*> subtree;
  CollectSubtree(subtree);
  // Starts at 1 to skip the node itself. Each descendant checks all its ancestors, so one below a
  // collapsed child stays hidden when this node expands.
  for (size_t i = 1; i < subtree.size(); ++i)
    subtree[i]->SetVisible(subtree[i]->IsShownByAncestors());
  Refresh();
  // A selection that collapsed out of sight moves to the node that hid it.
  if (!expand && treeView_ != nullptr) {
    CTreeNodeUI* current = treeView_->NodeAt(treeView_->GetCurSel());
    if (current != nullptr && current != this && !current->IsVisible())
      treeView_->SelectItem(GetIndex());
  }
  return true;
}

void CTreeNodeUI::SetChecked(bool checked) {
  // The option's own notification comes back here and finds the node already done.
  if (checkBox_->IsSelected() != checked) checkBox_->Select(checked);
  // Recurses so every descendant follows, each through its own check box.
  for (CTreeNodeUI* child : childNodes_)
    child->SetChecked(checked);
}

void CTreeNodeUI::PaintTextLayer(Canvas& dc) {
  CListContainerElementUI::PaintTextLayer(dc);
  // Without folder pictures the expander is drawn under the folder option.
  if (folderHasImages_ || childNodes_.empty() || !folder_->IsVisible()) return;
  PaintArrowGlyph(dc, folder_->GetPos(),
                  core_.expanded ? ArrowDirection::Down : ArrowDirection::Right, Scale(4),
                  0xFF505A64);
}

bool CTreeNodeUI::Select(bool selected) {
  // The text colour is reapplied after the base has changed the selected state.
  CListContainerElementUI::Select(selected);
  ApplyItemTextColor();
  return true;
}

void CTreeNodeUI::SetFolderVisible(bool visible) {
  folder_->SetVisible(visible);
}

void CTreeNodeUI::SetCheckBoxVisible(bool visible) {
  checkBox_->SetVisible(visible);
}

void CTreeNodeUI::SetItemTextColors(DWORD normal, DWORD hot, DWORD selected, DWORD selectedHot) {
  // A zero argument keeps the colour already set, so callers pass 0 for the ones they leave alone.
  if (normal != 0) textColor_ = normal;
  if (hot != 0) hotTextColor_ = hot;
  if (selected != 0) selectedTextColor_ = selected;
  if (selectedHot != 0) selectedHotTextColor_ = selectedHot;
  ApplyItemTextColor();
}

void CTreeNodeUI::ApplyItemTextColor() {
  // Selection wins over hover. Selected and hot uses the selected-hot colour when it is set, else
  // the selected one: selected, hot and selectedHot 0 gives selectedTextColor_. A result of 0
  // leaves the item option's colour untouched.
  DWORD color = textColor_;
  if (core_.selected) {
    color = core_.hot && selectedHotTextColor_ != 0 ? selectedHotTextColor_ : selectedTextColor_;
  } else if (core_.hot && hotTextColor_ != 0) {
    color = hotTextColor_;
  }
  if (color != 0) item_->SetTextColor(color);
}

const UIChar* CTreeNodeUI::ClassName() const {
  return L"TreeNodeUI";
}

void* CTreeNodeUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"TreeNode")) return static_cast<ITreeNodeUI*>(this);
  return CListContainerElementUI::QueryInterfaceByName(name);
}

void CTreeNodeUI::SetText(const UIChar* text) {
  item_->SetText(text);
}

CUIString CTreeNodeUI::GetText() const {
  return item_->GetText();
}

void CTreeNodeUI::HandleEvent(UIEvent& event) {
  if (event.type == UIEventType::DoubleClick && IsEnabled()) {
    // A double click toggles only nodes with children; the notification carries the row index as
    // wParam either way.
    if (!childNodes_.empty()) Expand(!core_.expanded);
    if (manager_ != nullptr)
      manager_->SendNotification(this, L"treeitemdbclick", static_cast<WPARAM>(GetIndex()));
  }
  CListContainerElementUI::HandleEvent(event);
  // Runs after the base has handled the event, so the colour reads the hover state as the base
  // leaves it.
  if (event.type == UIEventType::MouseEnter || event.type == UIEventType::MouseLeave)
    ApplyItemTextColor();
}

void CTreeNodeUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  // A null value reads as empty.
  if (value == nullptr) value = L"";
  if (NameIs(name, L"text")) {
    SetText(value);
  } else if (NameIs(name, L"horizattr")) {
    // horizattr styles the node's row itself; each other attr name styles one part.
    ApplyAttributeString(value);
  } else if (NameIs(name, L"dotlineattr")) {
    indent_->ApplyAttributeString(value);
  } else if (NameIs(name, L"folderattr")) {
    folder_->ApplyAttributeString(value);
    // Any occurrence of "image" in the value counts as pictures and turns off the drawn expander.
    folderHasImages_ = std::wcsstr(value, L"image") != nullptr;
    Refresh();
  } else if (NameIs(name, L"checkboxattr")) {
    checkBox_->ApplyAttributeString(value);
  } else if (NameIs(name, L"itemattr")) {
    item_->ApplyAttributeString(value);
  } else if (NameIs(name, L"itemtextcolor")) {
    // Each colour goes in alone, with zeros keeping the other three.
    SetItemTextColors(ParseColorValue(value), 0, 0, 0);
  } else if (NameIs(name, L"itemhottextcolor")) {
    SetItemTextColors(0, ParseColorValue(value), 0, 0);
  } else if (NameIs(name, L"selitemtextcolor")) {
    SetItemTextColors(0, 0, ParseColorValue(value), 0);
  } else if (NameIs(name, L"selitemhottextcolor")) {
    SetItemTextColors(0, 0, 0, ParseColorValue(value));
  } else {
    CListContainerElementUI::SetAttribute(name, value);
  }
}

// ---- CTreeViewUI ----------------------------------------------------------------------

CTreeViewUI::CTreeViewUI() {
  info_.multiExpand = true;
}

const UIChar* CTreeViewUI::ClassName() const {
  return L"TreeViewUI";
}

void* CTreeViewUI::QueryInterfaceByName(const UIChar* name) {
  if (name != nullptr && NameIs(name, L"TreeView")) return static_cast<ITreeViewUI*>(this);
  return CListUI::QueryInterfaceByName(name);
}

// Null when the row holds a control that is not a node.
CTreeNodeUI* CTreeViewUI::NodeAt(int index) const {
  return AsNode(ChildAt(index));
}

bool CTreeViewUI::AddNode(CControlUI* control) {
  CTreeNodeUI* node = AsNode(control);
  return node != nullptr && AddNodeUnder(node, nullptr);
}

// Unlike AddNode, other controls are passed on to the list as plain rows.
bool CTreeViewUI::Add(CControlUI* control) {
  if (CTreeNodeUI* node = AsNode(control)) return AddNodeUnder(node, nullptr);
  return CListUI::Add(control);
}

bool CTreeViewUI::AddNodeUnder(CTreeNodeUI* node, CTreeNodeUI* parent) {
  // A node already in any view is refused. A given parent must belong to this view, and the node
  // then lands below the parent's descendants through AddChildNode.
  if (node == nullptr || node->treeView_ != nullptr) return false;
  if (parent != nullptr) return parent->treeView_ == this && parent->AddChildNode(node);
  // A top-level node goes after every current row.
  InsertRows(node, GetCount());
  return true;
}

// Rows go in at consecutive indices in preorder: a node with children A and B inserted at 4 fills
// rows 4, 5 and 6. Each row is attached before its visibility is set, and a row under a collapsed
// ancestor starts hidden.
void CTreeViewUI::InsertRows(CTreeNodeUI* node, int index) {
  std::vector<CTreeNodeUI*> subtree;
  node->CollectSubtree(subtree);
  for (CTreeNodeUI* row : subtree) {
    CListUI::InsertChild(row, index++);
    row->AttachToView(this);
    row->SetVisible(row->IsShownByAncestors());
    Style(row);
  }
}

bool CTreeViewUI::Remove(CControlUI* control) {
  CTreeNodeUI* node = AsNode(control);
  // Other controls, and nodes of another view, go to the list as plain rows.
  if (node == nullptr || node->treeView_ != this) return CListUI::Remove(control);
  std::vector<CTreeNodeUI*> subtree;
  // The subtree is collected before unlinking; the parent loses the node, but the node keeps its
  // own children.
  node->CollectSubtree(subtree);
  if (node->parentNode_ != nullptr) node->parentNode_->DetachChild(node);
  // Rows go last first, so descendants leave before the node; each index is looked up again
  // because every removal shifts the rows after it.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    CListUI::RemoveAt(IndexOfChild(*it));
  return true;
}

bool CTreeViewUI::RemoveAt(int index) {
  // Goes through Remove so a node's descendants leave with it.
  CControlUI* control = ChildAt(index);
  return control != nullptr && Remove(control);
}

void CTreeViewUI::Style(CTreeNodeUI* node) {
  node->SetFolderVisible(folderVisible_);
  node->SetCheckBoxVisible(checkVisible_);
  // The minimum width applies only when positive; colours of 0 keep the node's own.
  if (itemMinWidth_ > 0) node->SetMinWidth(itemMinWidth_);
  node->SetItemTextColors(itemTextColor_, itemHotTextColor_, selItemTextColor_,
                          selItemHotTextColor_);
}

void CTreeViewUI::SetFolderButtonVisible(bool visible) {
  // Kept for rows added later through Style, and pushed to every node row now.
  folderVisible_ = visible;
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = NodeAt(i)) node->SetFolderVisible(visible);
  }
}

void CTreeViewUI::SetCheckBoxVisible(bool visible) {
  checkVisible_ = visible;
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = NodeAt(i)) node->SetCheckBoxVisible(visible);
  }
}

void CTreeViewUI::ReceiveNotification(UINotify& notify) {
  // Only selection changes count. The sender's parent must be a node of this view, and the sender
  // must be that node's folder or check box.
  if (notify.type != L"selectchanged" || notify.sender == nullptr) return;
  CTreeNodeUI* node = AsNode(notify.sender->GetParent());
  if (node == nullptr || node->treeView_ != this) return;
  // The option's new selection becomes the node's state.
  if (notify.sender == node->FolderButton()) node->Expand(node->FolderButton()->IsSelected());
  if (notify.sender == node->CheckBox()) node->SetChecked(node->CheckBox()->IsSelected());
}

void CTreeViewUI::HandleEvent(UIEvent& event) {
  // Left collapses an expanded node with children, else moves to its parent. Right expands a
  // collapsed node with children, else moves to its first child; on a leaf Right does nothing.
  // These keys never reach the list, even with no selection.
  if (event.type == UIEventType::KeyDown && (event.key == VK_LEFT || event.key == VK_RIGHT)) {
    CTreeNodeUI* node = NodeAt(GetCurSel());
    if (node == nullptr) return;
    const bool hasChildren = !node->ChildNodes().empty();
    if (event.key == VK_LEFT) {
      if (hasChildren && node->IsExpanded()) {
        node->Expand(false);
      } else if (node->ParentNode() != nullptr) {
        SelectItem(node->ParentNode()->GetIndex(), true);
      }
    } else if (hasChildren && !node->IsExpanded()) {
      node->Expand(true);
    } else if (hasChildren) {
      SelectItem(node->ChildNodes().front()->GetIndex(), true);
    }
    return;
  }
  CListUI::HandleEvent(event);
}

void CTreeViewUI::SetAttribute(const UIChar* name, const UIChar* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = L"";
  if (NameIs(name, L"visiblefolderbtn")) {
    SetFolderButtonVisible(ParseBoolValue(value));
  } else if (NameIs(name, L"visiblecheckbtn")) {
    SetCheckBoxVisible(ParseBoolValue(value));
  } else if (NameIs(name, L"itemminwidth")) {
    itemMinWidth_ = ParseIntValue(value);
  } else if (NameIs(name, L"itemtextcolor")) {
    itemTextColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"itemhottextcolor")) {
    itemHotTextColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"selitemtextcolor")) {
    selItemTextColor_ = ParseColorValue(value);
  } else if (NameIs(name, L"selitemhottextcolor")) {
    selItemHotTextColor_ = ParseColorValue(value);
  } else {
    CListUI::SetAttribute(name, value);
    return;
  }
  // Recognised attributes restyle every node row at once; unknown ones have already returned above
  // without it.
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = NodeAt(i)) Style(node);
  }
}

}  // namespace Nimbo
