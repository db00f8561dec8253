// Shared helpers of the skin builder tests: a managed window with a scratch skin folder,
// and small controls that stand in for tree nodes and tree views.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/managed_window.h"
#include "tests/support/temp_folder.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/container.h"
#include "ui/controls/tree_interfaces.h"

namespace Nimbo::testing {

// A 400 × 300 managed window (no root yet). Skin files come from a fresh scratch folder;
// no skin zip is set.
class BuilderTest : public ManagedWindowTest {
 protected:
  BuilderTest() : ManagedWindowTest(SIZE{400, 300}) {}
  void SetUp() override;
  void TearDown() override;

  // Builds markup text with the window's manager.
  CControlUI* Build(const UIChar* markup, CControlUI* parent = nullptr,
                    IDialogBuilderCallback* callback = nullptr);
  void WriteSkinFile(const std::string& name, const std::string& text) {
    folder_.Write(name, text);
  }

  test_support::TempFolder folder_;
};

// Hands out the test tree controls, "Custom" (a plain control with user data "custom")
// and the refused controls; other names get null. Records every name it was asked for.
class CustomControls : public IDialogBuilderCallback {
 public:
  CControlUI* CreateCustomControl(const UIChar* name) override;
  std::vector<std::wstring> asked;
};

// A tree view and a tree node for the builder's tree rules: they keep what they were
// given, attach it as container children, and refuse controls whose user data is
// "refused" (TestRefusedNode, TestRefused).
class TestTreeView : public CContainerUI, public ITreeViewUI {
 public:
  void* QueryInterfaceByName(const UIChar* name) override;
  bool AddNode(CControlUI* node) override;
  std::vector<CControlUI*> nodes;
};

class TestTreeNode : public CContainerUI, public ITreeNodeUI {
 public:
  void* QueryInterfaceByName(const UIChar* name) override;
  void Init() override;
  CControlUI* OwnerTreeView() override { return view; }
  bool AddChildNode(CControlUI* node) override;
  bool AddToItemRow(CControlUI* control) override;

  CControlUI* view = nullptr;
  std::vector<CControlUI*> childNodes;
  std::vector<CControlUI*> itemRow;
  int initCount = 0;
};

}  // namespace Nimbo::testing
