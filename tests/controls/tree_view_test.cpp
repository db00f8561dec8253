// Trees built from markup in a managed headless window: rows in display order with their
// indents, expanding and collapsing by the folder option, by double clicks and by keys,
// checking a node with its descendants, removing a subtree, and a golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/golden_picture.h"
#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/base/win_constants.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/tree_view.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// Rows of 22 pixels: fruit, apple, pear, nashi, veg, leek.
constexpr const UIChar* kTree =
    L"<TreeNode name=\"fruit\" text=\"Fruit\" height=\"22\">"
    L"<TreeNode name=\"apple\" text=\"Apple\" height=\"22\"/>"
    L"<TreeNode name=\"pear\" text=\"Pear\" height=\"22\">"
    L"<TreeNode name=\"nashi\" text=\"Nashi\" height=\"22\"/></TreeNode>"
    L"</TreeNode>"
    L"<TreeNode name=\"veg\" text=\"Vegetables\" height=\"22\">"
    L"<TreeNode name=\"leek\" text=\"Leek\" height=\"22\"/></TreeNode>";

// Builds a TreeView from markup into the fixture's 240 × 180 managed window, with a recorder for
// its notices and helpers that click a node's folder button, press keys and list the visible rows;
// each node is a row of the view itself, whatever its depth.
class TreeWindow : public ManagedWindowTest {
 protected:
  TreeWindow() : ManagedWindowTest(SIZE{240, 180}) {}

  // The default attributes show the check boxes; passing any other text replaces them, so the
  // check boxes stay hidden unless named again.
  void Load(const std::wstring& attributes = L"visiblecheckbtn=\"TRUE\"") {
    const std::wstring markup = L"<Window size=\"240,180\"><TreeView name=\"tree\" " + attributes +
                                L">" + kTree + L"</TreeView></Window>";
    CSkinBuilder builder;
    CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    // The cast takes the returned root to be the TreeView element.
    tree_ = static_cast<CTreeViewUI*>(root);
    // Removing before adding keeps the recorder registered once when a test calls Load again on
    // the same manager.
    manager_->RemoveNotificationReceiver(&recorder_);
    manager_->AddNotificationReceiver(&recorder_);
    AttachAndPaint(root);
    // Notices sent while building and painting are dropped.
    recorder_.notices.clear();
  }
  CTreeNodeUI* Node(const UIChar* name) {
    return static_cast<CTreeNodeUI*>(manager_->ControlByName(name));
  }
  // Names of the rows shown, top to bottom.
  std::vector<std::wstring> ShownRows() {
    // Painting first brings the layout up to date before visibility is read.
    PaintNow();
    std::vector<std::wstring> names;
    // The view holds every node as a flat row in display order, so visibility alone tells hidden
    // descendants from shown ones.
    for (int i = 0; i < tree_->GetCount(); ++i) {
      if (tree_->ChildAt(i)->IsVisible()) names.push_back(tree_->ChildAt(i)->GetName().Data());
    }
    return names;
  }
  void ClickFolder(CTreeNodeUI* node) {
    const RECT& folder = node->FolderButton()->GetPos();
    // The click lands on the centre of the folder button's rectangle.
    backend_->Click(At((folder.left + folder.right) / 2, (folder.top + folder.bottom) / 2));
    Dispatch();
  }
  void Key(int key) {
    backend_->KeyPress(key);
    Dispatch();
  }

  NoticeRecorder recorder_;
  CTreeViewUI* tree_ = nullptr;
};

TEST_F(TreeWindow, NodesAreRowsInDisplayOrderIndentedByDepth) {
  Load();
  EXPECT_EQ(ShownRows(),
            (std::vector<std::wstring>{L"fruit", L"apple", L"pear", L"nashi", L"veg", L"leek"}));
  const struct {
    const UIChar* name;
    int depth;
    const UIChar* parent;
    size_t children;
  } expected[] = {{L"fruit", 0, nullptr, 2}, {L"apple", 1, L"fruit", 0}, {L"pear", 1, L"fruit", 1},
                  {L"nashi", 2, L"pear", 0}, {L"veg", 0, nullptr, 1},    {L"leek", 1, L"veg", 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(std::wstring(e.name).size());
    CTreeNodeUI* node = Node(e.name);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Depth(), e.depth);
    // The item button's offset from the row's left edge grows by 16 for each level of depth.
    EXPECT_EQ(node->ItemButton()->GetPos().left - node->GetPos().left,
              16 * e.depth + 16 + 1 + 13 + 5);
    EXPECT_EQ(node->ParentNode(), e.parent ? Node(e.parent) : nullptr);
    EXPECT_EQ(node->ChildNodes().size(), e.children);
    EXPECT_EQ(node->GetText(), std::wstring(e.name) == L"veg" ? L"Vegetables" : node->GetText());
  }
  // Veg has four 22-pixel rows above it: 4 × 22 = 88.
  EXPECT_EQ(Node(L"veg")->GetPos().top, 88);
}

TEST_F(TreeWindow, FolderOptionCollapsesAndExpandsKeepingInnerStates) {
  Load();
  // Collapsing pear hides nashi; collapsing fruit then hides apple and pear as well, so veg moves
  // up to the second row at y = 22.
  ClickFolder(Node(L"pear"));
  EXPECT_EQ(ShownRows(), (std::vector<std::wstring>{L"fruit", L"apple", L"pear", L"veg", L"leek"}));
  ClickFolder(Node(L"fruit"));
  EXPECT_EQ(ShownRows(), (std::vector<std::wstring>{L"fruit", L"veg", L"leek"}));
  EXPECT_EQ(Node(L"veg")->GetPos().top, 22);
  ClickFolder(Node(L"fruit"));
  // Pear was collapsed before and stays so.
  EXPECT_EQ(ShownRows(), (std::vector<std::wstring>{L"fruit", L"apple", L"pear", L"veg", L"leek"}));
  EXPECT_FALSE(Node(L"pear")->IsExpanded());
  EXPECT_TRUE(Node(L"fruit")->IsExpanded());
  // A selection that a collapse hides moves to the collapsed node.
  tree_->SelectItem(Node(L"apple")->GetIndex());
  ClickFolder(Node(L"fruit"));
  EXPECT_EQ(tree_->GetCurSel(), Node(L"fruit")->GetIndex());
  // Leaves have no folder to click.
  EXPECT_FALSE(Node(L"apple")->FolderButton()->IsMouseEnabled());
}

TEST_F(TreeWindow, KeysWalkCollapseAndExpand) {
  struct Case {
    const char* name;
    const UIChar* start;
    std::vector<int> keys;
    const UIChar* current;
    std::vector<std::wstring> shown;
  };
  const std::vector<std::wstring> all{L"fruit", L"apple", L"pear", L"nashi", L"veg", L"leek"};
  // Each case starts from a fresh tree with the given node selected: Left on a leaf or a collapsed
  // node goes to the parent, Left on an open node collapses it, Right on a collapsed node opens it
  // and Right again goes into its child, and Down skips rows hidden by a collapse.
  const Case cases[] = {
      {"left goes to the parent", L"nashi", {VK_LEFT}, L"pear", all},
      {"left on an open node collapses it",
       L"pear",
       {VK_LEFT},
       L"pear",
       {L"fruit", L"apple", L"pear", L"veg", L"leek"}},
      {"right opens, right again goes in", L"pear", {VK_LEFT, VK_RIGHT, VK_RIGHT}, L"nashi", all},
      {"down passes over collapsed rows",
       L"fruit",
       {VK_LEFT, VK_DOWN},
       L"veg",
       {L"fruit", L"veg", L"leek"}},
      {"left twice more collapses, then goes up",
       L"nashi",
       {VK_LEFT, VK_LEFT, VK_LEFT},
       L"fruit",
       {L"fruit", L"apple", L"pear", L"veg", L"leek"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    tree_->SelectItem(Node(c.start)->GetIndex(), true);
    Dispatch();
    for (int key : c.keys)
      Key(key);
    EXPECT_EQ(tree_->GetCurSel(), Node(c.current)->GetIndex());
    EXPECT_EQ(ShownRows(), c.shown);
  }
}

TEST_F(TreeWindow, DoubleClickTogglesAndNotifies) {
  Load();
  const RECT& pos = Node(L"veg")->GetPos();
  // A double click in the middle of veg's row collapses it, hiding leek.
  backend_->DoubleClick(At(120, (pos.top + pos.bottom) / 2));
  Dispatch();
  EXPECT_EQ(ShownRows(),
            (std::vector<std::wstring>{L"fruit", L"apple", L"pear", L"nashi", L"veg"}));
  EXPECT_EQ(recorder_.OfType(L"treeitemdbclick"),
            (std::vector<Notice>{{L"treeitemdbclick", L"veg", 4}}));
  EXPECT_EQ(recorder_.OfType(L"itemactivate"), (std::vector<Notice>{{L"itemactivate", L"veg", 4}}));
}

TEST_F(TreeWindow, CheckingANodeChecksItsDescendants) {
  Load();
  // Clicking the centre of fruit's check box checks fruit and its three descendants but leaves the
  // other top-level node and its child alone.
  const RECT& box = Node(L"fruit")->CheckBox()->GetPos();
  backend_->Click(At((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  Dispatch();
  for (const UIChar* name : {L"fruit", L"apple", L"pear", L"nashi"})
    EXPECT_TRUE(Node(name)->IsChecked()) << Node(name)->GetText().Data();
  EXPECT_FALSE(Node(L"veg")->IsChecked());
  EXPECT_FALSE(Node(L"leek")->IsChecked());
  // Unchecking pear unchecks its child nashi but not its sibling apple.
  Node(L"pear")->SetChecked(false);
  EXPECT_FALSE(Node(L"nashi")->IsChecked());
  EXPECT_TRUE(Node(L"apple")->IsChecked());
}

TEST_F(TreeWindow, RemovingANodeRemovesItsSubtree) {
  Load();
  tree_->SelectItem(Node(L"veg")->GetIndex());
  // Removing pear also removes nashi, leaving four rows.
  ASSERT_TRUE(tree_->Remove(Node(L"pear")));
  PaintNow();
  EXPECT_EQ(ShownRows(), (std::vector<std::wstring>{L"fruit", L"apple", L"veg", L"leek"}));
  EXPECT_EQ(Node(L"fruit")->ChildNodes().size(), 1u);
  // Veg was selected at row 4; with two rows gone above it the selection follows it to row 2.
  EXPECT_EQ(tree_->GetCurSel(), 2);
  auto* added = new CTreeNodeUI;
  added->SetName(L"added");
  added->SetText(L"Added");
  // The added node goes under fruit after its one remaining child, one level deep.
  ASSERT_TRUE(tree_->AddNodeUnder(added, Node(L"fruit")));
  EXPECT_EQ(ShownRows(),
            (std::vector<std::wstring>{L"fruit", L"apple", L"added", L"veg", L"leek"}));
  EXPECT_EQ(added->Depth(), 1);
}

TEST_F(TreeWindow, PlainRowsAreRemovedLikeNodes) {
  Load();
  auto* plain = new CListLabelElementUI;
  plain->SetText(L"plain");
  ASSERT_TRUE(tree_->Add(plain));
  // Seven rows: the six nodes plus the plain label.
  EXPECT_EQ(tree_->GetCount(), 7);
  EXPECT_TRUE(tree_->Remove(plain));
  EXPECT_EQ(tree_->GetCount(), 6);
  // Six rows less fruit's four leave veg and leek.
  EXPECT_TRUE(tree_->RemoveAt(0));  // fruit and its four rows
  EXPECT_EQ(tree_->GetCount(), 2);
}

TEST_F(TreeWindow, FolderAndCheckButtonsFollowTheViewsAttributes) {
  // Without visiblecheckbtn in the attributes the check boxes are hidden too.
  Load(L"visiblefolderbtn=\"false\"");
  EXPECT_FALSE(Node(L"fruit")->FolderButton()->IsVisible());
  EXPECT_FALSE(Node(L"fruit")->CheckBox()->IsVisible());
  // Setting the attribute after building shows the check boxes of nodes already in the tree.
  tree_->SetAttribute(L"visiblecheckbtn", L"TRUE");
  EXPECT_TRUE(Node(L"leek")->CheckBox()->IsVisible());
}

TEST_F(TreeWindow, GoldenTree) {
  Load(
      L"visiblecheckbtn=\"TRUE\" bkcolor=\"#FFFFFFFF\" itemselectedbkcolor=\"#FFCCE4F7\" "
      L"selitemtextcolor=\"#FF0B4F8A\"");
  // The picture has pear collapsed, veg checked and apple selected against the given colours.
  ClickFolder(Node(L"pear"));
  Node(L"veg")->SetChecked(true);
  tree_->SelectItem(Node(L"apple")->GetIndex());
  PaintNow();
  ASSERT_NE(manager_->OffscreenCanvas(), nullptr);
  EXPECT_TRUE(MatchesGolden(*manager_->OffscreenCanvas(), "tree_view"));
}

}  // namespace
}  // namespace Nimbo::testing
