/*
 * Sets up each builder test with a scratch skin folder and no skin zip, and builds markup through
 * the fixture window's manager. CustomControls is the builder callback: it records every name it
 * is asked for and creates the test tree view, test tree nodes, or plain controls marked by their
 * user data. TestTreeView and TestTreeNode answer the tree interface names. They keep the nodes
 * and item-row controls they accept in their own vectors before adding them as container children.
 * Every add method turns away a control whose user data is "refused", so a test can see which
 * builder calls were rejected.
 */
#include "tests/builder/builder_test_support.h"

#include <cwchar>

#include "ui/core/resource_settings.h"

namespace Nimbo::testing {

void BuilderTest::SetUp() {
  ManagedWindowTest::SetUp();
  ResourceSettings& settings = ResourceSettings::Instance();
  // The zip is cleared before the folder is set, so skin file names resolve only from the scratch
  // folder; each byte of the narrow path becomes one wide character.
  settings.SetSkinZipFile(L"", false, L"");
  const std::string path = folder_.Path();
  settings.SetSkinFolder(std::wstring(path.begin(), path.end()).c_str());
}

void BuilderTest::TearDown() {
  ManagedWindowTest::TearDown();
  // Runs after the base teardown so later tests in the process do not inherit this fixture's skin
  // folder.
  ResourceSettings::Instance().SetSkinFolder(L"");
}

CControlUI* BuilderTest::Build(const UIChar* markup, CControlUI* parent,
                               IDialogBuilderCallback* callback) {
  // A fresh builder on every call, so nothing from an earlier build carries over between calls in
  // one test.
  CSkinBuilder builder;
  return builder.Build(markup, nullptr, callback, manager_.get(), parent);
}

CControlUI* CustomControls::CreateCustomControl(const UIChar* name) {
  // The name is recorded before matching, so names answered with null are listed too, as the skin
  // tests expect for "Unheard".
  asked.emplace_back(name);
  if (std::wcscmp(name, L"TestTreeView") == 0) return new TestTreeView;
  if (std::wcscmp(name, L"TestTreeNode") == 0) return new TestTreeNode;
  // A real tree node, marked so that a view's or node's add method rejects it.
  if (std::wcscmp(name, L"TestRefusedNode") == 0) {
    auto* node = new TestTreeNode;
    node->SetUserData(L"refused");
    return node;
  }
  if (std::wcscmp(name, L"TestRefused") == 0) {
    auto* control = new CControlUI;
    control->SetUserData(L"refused");
    return control;
  }
  if (std::wcscmp(name, L"Custom") == 0) {
    auto* control = new CControlUI;
    control->SetUserData(L"custom");
    return control;
  }
  // Any other name gives null, which leaves the element unknown to the builder.
  return nullptr;
}

namespace {

bool IsRefused(CControlUI* control) {
  // Only the exact user data "refused" counts; controls with other or no user data are accepted.
  return control->GetUserData() == L"refused";
}

}  // namespace

void* TestTreeView::QueryInterfaceByName(const UIChar* name) {
  if (std::wcscmp(name, L"TreeView") == 0) return static_cast<ITreeViewUI*>(this);
  return CContainerUI::QueryInterfaceByName(name);
}

bool TestTreeView::AddNode(CControlUI* node) {
  if (IsRefused(node)) return false;
  // The interface pointer is cast back to TestTreeNode to record the owner view, which
  // OwnerTreeView then returns.
  auto* treeNode = static_cast<ITreeNodeUI*>(node->QueryInterfaceByName(L"TreeNode"));
  static_cast<TestTreeNode*>(treeNode)->view = this;
  // The node is kept in nodes before Add runs, so it stays listed even if Add returns false; the
  // builder sees Add's result.
  nodes.push_back(node);
  return Add(node);
}

void* TestTreeNode::QueryInterfaceByName(const UIChar* name) {
  if (std::wcscmp(name, L"TreeNode") == 0) return static_cast<ITreeNodeUI*>(this);
  return CContainerUI::QueryInterfaceByName(name);
}

void TestTreeNode::Init() {
  // Counts initialisations so a test can check that a node joined to a view was initialised only
  // once.
  ++initCount;
  CContainerUI::Init();
}

bool TestTreeNode::AddChildNode(CControlUI* node) {
  if (IsRefused(node)) return false;
  childNodes.push_back(node);
  return Add(node);
}

bool TestTreeNode::AddToItemRow(CControlUI* control) {
  if (IsRefused(control)) return false;
  itemRow.push_back(control);
  return Add(control);
}

}  // namespace Nimbo::testing
