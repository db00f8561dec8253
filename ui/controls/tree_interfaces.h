// What the skin builder asks of tree controls while it nests markup: a tree node answers
// ITreeNodeUI for the interface name "TreeNode" and a tree view answers ITreeViewUI for
// "TreeView" (QueryInterfaceByName), each as a pointer to that interface part.
#pragma once

namespace Nimbo {

class CControlUI;

class ITreeNodeUI {
 public:
  // The tree view the node belongs to, or null.
  virtual CControlUI* OwnerTreeView() = 0;
  // Adds node below this one; false when refused.
  virtual bool AddChildNode(CControlUI* node) = 0;
  // Adds a plain control to the node's horizontal item row; false when refused.
  virtual bool AddToItemRow(CControlUI* control) = 0;

 protected:
  ~ITreeNodeUI() = default;
};

class ITreeViewUI {
 public:
  // Adds a top-level node; false when refused.
  virtual bool AddNode(CControlUI* node) = 0;

 protected:
  ~ITreeViewUI() = default;
};

}  // namespace Nimbo
