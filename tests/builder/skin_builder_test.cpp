// The skin builder's two passes on a headless window: resource elements, window
// attributes and their letter-case rules, nesting, "Include", default lists, unknown
// elements, tree nodes and the failures that answer null.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/builder/builder_test_support.h"
#include "ui/builder/control_factory.h"
#include "ui/controls/container.h"
#include "ui/core/resource_index.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {
namespace {

// Copies the text into a std::wstring so EXPECT_EQ compares contents rather than pointers.
std::wstring Text(const CUIString& text) {
  return text.Data();
}

std::string FixtureBytes(const char* name) {
  // Opened in binary so image bytes pass through unchanged; a file that does not open yields an
  // empty string.
  std::ifstream file(std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// ---- First pass: resource elements ------------------------------------------------------

TEST_F(BuilderTest, FontElementsRegisterByIdAndOnlyAnIdMakesADefaultFont) {
  CContainerUI holder;
  // The Control element gives the build something to return; holder receives it.
  Build(
      L"<Window><Font id=\"2\" name=\"Noto Sans\" bold=\"TRUE\" default=\"true\"/>"
      L"<Control/></Window>",
      &holder);
  const FontInfo* font = manager_->FontInfoById(2);
  ASSERT_NE(font, nullptr);
  // No size attribute was given, so 12 is the size the builder gives by default; "TRUE" in
  // capitals still reads as true.
  EXPECT_EQ(font->size, 12);
  EXPECT_TRUE(font->bold);
  EXPECT_FALSE(font->italic);
  // default="true" on the font with an id also made it the window's default font.
  const FontInfo* defaultFont = manager_->DefaultFontInfo();
  EXPECT_EQ(defaultFont->size, 12);
  EXPECT_TRUE(defaultFont->bold);

  // This font has no id, so default="true" is ignored: the default keeps size 12 and bold rather
  // than taking size 30.
  Build(L"<Window><Font name=\"Noto Sans\" size=\"30\" default=\"true\"/><Control/></Window>",
        &holder);
  EXPECT_EQ(manager_->DefaultFontInfo()->size, 12);
  EXPECT_TRUE(manager_->DefaultFontInfo()->bold);
}

TEST_F(BuilderTest, DefaultListsStylesAndImagesAreRegisteredFromTheTopLevelOnly) {
  // Puts a real 2×2 PNG into the skin folder so the Image element can load it.
  WriteSkinFile("dot.png", FixtureBytes("render/decode_2x2.png"));
  CContainerUI holder;
  Build(
      L"<Window>"
      L"<Default name=\"Control\" value=\"width=&quot;5&quot;\"/>"
      L"<DEFAULT NAME=\"Label\" VALUE=\"height=&quot;6&quot;\" shared=\"false\"/>"
      L"<Default value=\"nameless\"/>"
      L"<Style name=\"wide\" value=\"width=&quot;90&quot;\"/>"
      L"<Style name=\"wide\" value=\"width=&quot;10&quot;\"/>"
      L"<Image name=\"dot.png\"/><Image restype=\"PNG\"/>"
      L"<Container><Default name=\"Deep\" value=\"x\"/><Style name=\"deep\" value=\"y\"/>"
      L"<Image name=\"missing.png\"/></Container>"
      L"</Window>",
      &holder);
  EXPECT_STREQ(manager_->DefaultAttributes(L"Control"), L"width=\"5\"");
  // Element and attribute names in capitals are still recognised, and shared="false" keeps the
  // list in this manager; the nameless Default is dropped.
  EXPECT_STREQ(manager_->DefaultAttributes(L"Label"), L"height=\"6\"");
  // Of two styles with the same name the first stays: width 90, not 10.
  EXPECT_STREQ(manager_->StyleAttributes(L"wide"), L"width=\"90\"");
  EXPECT_NE(manager_->ImageByName(L"dot.png"), nullptr);
  // Resource elements inside a Container are not registered; only direct children of the root are.
  EXPECT_EQ(manager_->DefaultAttributes(L"Deep"), nullptr);
  EXPECT_EQ(manager_->StyleAttributes(L"deep"), nullptr);
  // Nested resource elements are not controls either.
  ASSERT_EQ(holder.GetCount(), 1);
  // The one child is the Container, and its nested Default, Style and Image produced no controls.
  EXPECT_EQ(static_cast<CContainerUI*>(holder.ChildAt(0))->GetCount(), 0);
}

TEST_F(BuilderTest, SharedDefaultListsGoToTheProcessTable) {
  CContainerUI holder;
  Build(
      L"<Window><Default name=\"SharedThing\" value=\"a=&quot;1&quot;\" shared=\"true\"/>"
      L"<Control/></Window>",
      &holder);
  CPaintManagerUI other;
  // A manager that never saw this markup still finds the list, so shared lists live in one table
  // for the whole process.
  EXPECT_STREQ(other.DefaultAttributes(L"SharedThing"), L"a=\"1\"");
  // Clears the shared table so the entry does not reach later tests in the process.
  manager_->ClearDefaultAttributes(true);
}

// ---- First pass: window attributes ------------------------------------------------------

struct WindowAttributeCase {
  const wchar_t* attributes;
  std::function<void(CPaintManagerUI&)> check;
};

TEST_F(BuilderTest, WindowAttributesFollowTheirLetterCaseRules) {
  // The backend reports a compositor only for these cases; it is switched off after the loop so
  // the setting does not reach other tests.
  backend_->SetCompositorAvailable(true);
  const WindowAttributeCase cases[] = {
      {L"size=\"300,200\"",
       [](auto& m) {
         EXPECT_EQ(m.InitialSize(), (SIZE{300, 200}));
       }},
      {L"SIZE=\"310,210\"",
       [](auto& m) {
         EXPECT_EQ(m.InitialSize(), (SIZE{310, 210}));
       }},
      {L"size=\"320\"",
       [](auto& m) {
         // A single number sets the width and leaves the height 0.
         EXPECT_EQ(m.InitialSize(), (SIZE{320, 0}));
       }},
      {L"sizebox=\"1,2,3,4\"",
       [](auto& m) {
         EXPECT_EQ(m.SizeBox(), (RECT{1, 2, 3, 4}));
       }},
      {L"Caption=\"0,0,0,-1\"",
       [](auto& m) {
         // size, caption, maxinfo, alpha and the shadow names match in any case, while layered,
         // bktrans, layeredimage and noactivate below are recognised only in lower case.
         EXPECT_EQ(m.CaptionArea(), (RECT{0, 0, 0, -1}));
       }},
      {L"roundcorner=\"5,6\"",
       [](auto& m) {
         EXPECT_EQ(m.RoundCorner(), (SIZE{5, 6}));
       }},
      {L"mininfo=\"100,80\"",
       [](auto& m) {
         EXPECT_EQ(m.MinTrackSize(), (SIZE{100, 80}));
       }},
      {L"MAXINFO=\"900,700\"",
       [](auto& m) {
         EXPECT_EQ(m.MaxTrackSize(), (SIZE{900, 700}));
       }},
      {L"showdirty=\"TRUE\"", [](auto& m) { EXPECT_TRUE(m.IsShowUpdateRect()); }},
      {L"showdirty=\"yes\"", [](auto& m) { EXPECT_FALSE(m.IsShowUpdateRect()); }},
      {L"opacity=\"128\"", [](auto& m) { EXPECT_EQ(m.WindowAlpha(), 128); }},
      {L"Alpha=\"64\"", [](auto& m) { EXPECT_EQ(m.WindowAlpha(), 64); }},
      {L"layered=\"true\"", [](auto& m) { EXPECT_TRUE(m.IsLayered()); }},
      {L"Layered=\"true\"", [](auto& m) { EXPECT_FALSE(m.IsLayered()); }},
      {L"bktrans=\"true\"", [](auto& m) { EXPECT_TRUE(m.IsLayered()); }},
      {L"BkTrans=\"true\"", [](auto& m) { EXPECT_FALSE(m.IsLayered()); }},
      {L"layeredimage=\"file='bk.png'\"",
       [](auto& m) {
         // layeredimage both stores its text and turns layering on; the mixed-case LayeredImage
         // does neither.
         EXPECT_TRUE(m.IsLayered());
         EXPECT_STREQ(m.LayeredImage(), L"file='bk.png'");
       }},
      {L"LayeredImage=\"bk.png\"", [](auto& m) { EXPECT_FALSE(m.IsLayered()); }},
      {L"noactivate=\"true\"", [](auto& m) { EXPECT_TRUE(m.IsNoActivate()); }},
      {L"NoActivate=\"true\"", [](auto& m) { EXPECT_FALSE(m.IsNoActivate()); }},
      {L"disabledfontcolor=\"#FF102030\"",
       [](auto& m) { EXPECT_EQ(m.DisabledColor(), 0xFF102030u); }},
      {L"DefaultFontColor=\"#112233\"", [](auto& m) { EXPECT_EQ(m.FontColor(), 0x00112233u); }},
      {L"linkfontcolor=\"FF0000FF\"", [](auto& m) { EXPECT_EQ(m.LinkFontColor(), 0xFF0000FFu); }},
      {L"linkhoverfontcolor=\"#FF00FF00\"",
       [](auto& m) { EXPECT_EQ(m.LinkHoverFontColor(), 0xFF00FF00u); }},
      {L"selectedcolor=\"#80FFFFFF\"",
       [](auto& m) { EXPECT_EQ(m.SelectedBkColor(), 0x80FFFFFFu); }},
      {L"gdiplustext=\"true\"", [](auto& m) { EXPECT_TRUE(m.UseGdiplusText()); }},
      {L"textrenderinghint=\"3\"", [](auto& m) { EXPECT_EQ(m.TextRenderingHint(), 3); }},
      {L"tooltiphovertime=\"900\"", [](auto& m) { EXPECT_EQ(m.HoverTime(), 900u); }},
      {L"showshadow=\"true\" shadowimage=\"main/shadow.png\" shadowsize=\"6\" "
       L"shadowcorner=\"8,8,8,8\"",
       [](auto& m) {
         CShadowUI& shadow = m.Shadow();
         EXPECT_TRUE(shadow.ShadowEnabled());
         // Giving a shadow image puts the shadow in image mode.
         EXPECT_TRUE(shadow.IsImageMode());
         EXPECT_EQ(Text(shadow.ShadowImage()), L"main/shadow.png");
         EXPECT_EQ(shadow.Spread(), 6);
         EXPECT_EQ(shadow.ImageCorners(), (RECT{8, 8, 8, 8}));
       }},
      {L"ShadowSharpness=\"9\" shadowdarkness=\"200\" shadowposition=\"3,-4\" "
       L"shadowcolor=\"#00112233\"",
       [](auto& m) {
         CShadowUI& shadow = m.Shadow();
         // With no image the shadow stays out of image mode; the mixed-case ShadowSharpness is
         // still read as the softness.
         EXPECT_FALSE(shadow.IsImageMode());
         EXPECT_EQ(shadow.Softness(), 9);
         EXPECT_EQ(shadow.Strength(), 200);
         EXPECT_EQ(shadow.Offset(), (POINT{3, -4}));
         EXPECT_EQ(shadow.Tint(), 0x00112233u);
       }},
      {L"shadowsize=\"36\"", [](auto& m) { EXPECT_EQ(m.Shadow().Spread(), 0); }},
      {L"shadowsize=\"-35\"", [](auto& m) { EXPECT_EQ(m.Shadow().Spread(), -35); }},
      {L"shadowcorner=\"1,-1,1,1\"",
       [](auto& m) {
         // A corner list with any negative value is rejected and leaves all four at 0; likewise
         // shadowsize 36 left the spread at 0 while -35 was kept.
         EXPECT_EQ(m.Shadow().ImageCorners(), (RECT{0, 0, 0, 0}));
       }},
      {L"unknown=\"1\" showshadow=\"no\"",
       [](auto& m) { EXPECT_FALSE(m.Shadow().ShadowEnabled()); }},
  };
  for (const WindowAttributeCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Each case gets a new manager on the same window, so attributes from one case cannot show up
    // in the next.
    manager_ = std::make_unique<CPaintManagerUI>();
    manager_->AttachWindow(window_);
    CContainerUI holder;
    // The Control child gives the build a control to return, which the assertion below needs.
    const std::wstring markup = std::wstring(L"<Window ") + c.attributes + L"><Control/></Window>";
    ASSERT_NE(Build(markup.c_str(), &holder), nullptr);
    c.check(*manager_);
  }
  backend_->SetCompositorAvailable(false);
}

TEST_F(BuilderTest, WindowAttributesNeedAWindowRootAndANativeWindow) {
  CContainerUI holder;
  // A lower-case "window" root still counts as the window root.
  Build(L"<window size=\"11,12\"><Control/></window>", &holder);
  EXPECT_EQ(manager_->InitialSize(), (SIZE{11, 12}));
  // A root named Dialog is not a window root, so its size is ignored and 11 × 12 remains.
  Build(L"<Dialog size=\"21,22\"><Control/></Dialog>", &holder);
  EXPECT_EQ(manager_->InitialSize(), (SIZE{11, 12}));

  // A manager with no native window skips the window attributes but still records default lists.
  CPaintManagerUI unattached;
  CSkinBuilder builder;
  ASSERT_NE(
      builder.Build(L"<Window size=\"31,32\"><Default name=\"X\" value=\"y\"/><Control/></Window>",
                    nullptr, nullptr, &unattached, &holder),
      nullptr);
  EXPECT_EQ(unattached.InitialSize(), (SIZE{0, 0}));
  EXPECT_STREQ(unattached.DefaultAttributes(L"X"), L"y");
}

// ---- Second pass: controls --------------------------------------------------------------

TEST_F(BuilderTest, TheRootBecomesNoControlAndItsChildrenGoToTheParent) {
  CContainerUI holder;
  // With a parent, the root element is not created: its children go straight into holder and the
  // first of them is returned.
  CControlUI* first = Build(
      L"<HorizontalLayout><Control name=\"a\"/><Control name=\"b\"/></HorizontalLayout>", &holder);
  ASSERT_EQ(holder.GetCount(), 2);
  EXPECT_EQ(first, holder.ChildAt(0));
  EXPECT_EQ(Text(holder.ChildAt(0)->GetName()), L"a");
  EXPECT_EQ(Text(holder.ChildAt(1)->GetName()), L"b");
  EXPECT_STREQ(holder.ChildAt(0)->ClassName(), L"ControlUI");

  // Without a parent the caller gets the first top-level control alone.
  CControlUI* alone = Build(L"<Window><Control name=\"a\"/><Control name=\"b\"/></Window>");
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(Text(alone->GetName()), L"a");
  // The returned control has no parent, so the test frees it.
  delete alone;
}

TEST_F(BuilderTest, ElementNamesCreateTheirClassInAnyLetterCase) {
  CContainerUI holder;
  // Each element name matches its class in any letter case.
  Build(L"<Window><Control/><control/><CONTROL/><Container/><cOnTaInEr/></Window>", &holder);
  ASSERT_EQ(holder.GetCount(), 5);
  const wchar_t* expected[] = {L"ControlUI", L"ControlUI", L"ControlUI", L"ContainerUI",
                               L"ContainerUI"};
  for (int i = 0; i < 5; ++i)
    EXPECT_STREQ(holder.ChildAt(i)->ClassName(), expected[i]) << i;
}

TEST_F(BuilderTest, DefaultListsComeBeforeTheElementsOwnAttributes) {
  CContainerUI holder;
  Build(
      L"<Window>"
      L"<Default name=\"Control\" value=\"text=&quot;list&quot; tooltip=&quot;tip&quot;\"/>"
      L"<Control name=\"own\" text=\"mine\"/><Control name=\"plain\"/>"
      L"<Container name=\"other\"/></Window>",
      &holder);
  ASSERT_EQ(holder.GetCount(), 3);
  // The list applies first and the element's own text overrides it, while the list's tooltip
  // survives.
  EXPECT_EQ(Text(holder.ChildAt(0)->GetText()), L"mine");
  EXPECT_EQ(Text(holder.ChildAt(0)->GetToolTip()), L"tip");
  EXPECT_EQ(Text(holder.ChildAt(1)->GetText()), L"list");
  // The list is named for Control, so a Container gets none of it.
  EXPECT_EQ(Text(holder.ChildAt(2)->GetText()), L"");
}

TEST_F(BuilderTest, ControlsReachTheManagerWhileTheirAttributesApplyAndAreDetachedAfter) {
  CContainerUI holder;
  // width="wide" names a style, resolved through the manager's style table while the control is
  // attached: width 77.
  Build(
      L"<Window><Style name=\"wide\" value=\"width=&quot;77&quot;\"/>"
      L"<Container><Control width=\"wide\"/></Container></Window>",
      &holder);
  ASSERT_EQ(holder.GetCount(), 1);
  auto* container = static_cast<CContainerUI*>(holder.ChildAt(0));
  ASSERT_EQ(container->GetCount(), 1);
  CControlUI* control = container->ChildAt(0);
  EXPECT_EQ(control->FixedWidth(), 77);
  // Once the build ends, both the control and its container are detached from the manager again.
  EXPECT_EQ(control->GetManager(), nullptr);
  EXPECT_EQ(container->GetManager(), nullptr);
}

struct IncludeCase {
  const wchar_t* include;
  int controls;
};

TEST_F(BuilderTest, IncludeBuildsItsSourceCountTimesIntoTheSameParent) {
  WriteSkinFile("row.xml", "<Row><Control name=\"row\"/></Row>");
  // Maps the id BUILDER_ROW to row.xml, so Include can name the file by id.
  ResourceIndex::Instance().LoadIndex(L"<Res><Xml id=\"BUILDER_ROW\" path=\"row.xml\"/></Res>");
  const IncludeCase cases[] = {
      {L"<Include source=\"row.xml\"/>", 1},
      {L"<Include source=\"row.xml\" count=\"3\"/>", 3},
      {L"<include SOURCE=\"row.xml\" COUNT=\"2\"/>", 2},
      {L"<Include source=\"BUILDER_ROW\" count=\"2\"/>", 2},
      {L"<Include source=\"row.xml\" count=\"0\"/>", 0},
      {L"<Include source=\"row.xml\" count=\"-4\"/>", 0},
      {L"<Include count=\"3\"/>", 0},
      {L"<Include/>", 0},
      {L"<Include source=\"missing.xml\" count=\"2\"/>", 0},
  };
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(c.include);
    CContainerUI holder;
    const std::wstring markup =
        std::wstring(L"<Window><Control name=\"before\"/>") + c.include + L"</Window>";
    CControlUI* first = Build(markup.c_str(), &holder);
    // A count of 0 or below, no source, or an unreadable file adds nothing past the "before"
    // control, and the build still succeeds.
    ASSERT_EQ(holder.GetCount(), 1 + c.controls);
    // The returned control is the one written in this markup, never an included one.
    EXPECT_EQ(first, holder.ChildAt(0));
    for (int i = 1; i <= c.controls; ++i)
      EXPECT_EQ(Text(holder.ChildAt(i)->GetName()), L"row");
  }
}

TEST_F(BuilderTest, IncludedControlsNeverCountAsTheFirst) {
  WriteSkinFile("row.xml", "<Row><Control name=\"row\"/></Row>");
  CContainerUI holder;
  CControlUI* first =
      Build(L"<Window><Include source=\"row.xml\"/><Control name=\"own\"/></Window>", &holder);
  ASSERT_EQ(holder.GetCount(), 2);
  EXPECT_EQ(first, holder.ChildAt(1));
  // With only included controls there is no first control, so the build answers null.
  EXPECT_EQ(Build(L"<Window><Include source=\"row.xml\"/></Window>", &holder), nullptr);
}

TEST_F(BuilderTest, AFileThatIncludesItselfIsBuiltOnce) {
  WriteSkinFile("self.xml",
                "<Window><Control name=\"self\"/><Include source=\"self.xml\"/></Window>");
  WriteSkinFile("ping.xml",
                "<Window><Control name=\"ping\"/><Include source=\"pong.xml\"/></Window>");
  WriteSkinFile(
      "pong.xml",
      "<Window><Control name=\"pong\"/><Include source=\"PING.xml\" count=\"2\"/></Window>");
  CContainerUI holder;
  CSkinBuilder builder;
  ASSERT_NE(builder.Build(L"self.xml", nullptr, nullptr, manager_.get(), &holder), nullptr);
  // The Include of self.xml inside itself is skipped, so only one "self" control arrives.
  EXPECT_EQ(holder.GetCount(), 1);
  CContainerUI pair;
  CSkinBuilder pingBuilder;
  ASSERT_NE(pingBuilder.Build(L"ping.xml", nullptr, nullptr, manager_.get(), &pair), nullptr);
  // The Include of PING.xml inside pong.xml adds nothing, so the pair holds only ping and pong.
  ASSERT_EQ(pair.GetCount(), 2);
  EXPECT_EQ(Text(pair.ChildAt(1)->GetName()), L"pong");
}

TEST_F(BuilderTest, UnknownElementsAreSkippedAndOfferedToTheCallback) {
  CContainerUI holder;
  // Without a callback the unknown element is skipped and the build still succeeds.
  EXPECT_NE(Build(L"<Window><Nothing/><Control name=\"a\"/></Window>", &holder), nullptr);
  ASSERT_EQ(holder.GetCount(), 1);

  CustomControls callback;
  CContainerUI custom;
  CControlUI* first = Build(
      L"<Window><Unheard name=\"u\"/><Custom name=\"c\" text=\"t\"/>"
      L"<Control name=\"d\"/></Window>",
      &custom, &callback);
  // Both unknown names reach the callback in document order; Control is a known class and is never
  // offered.
  EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"Unheard", L"Custom"}));
  ASSERT_EQ(custom.GetCount(), 2);
  EXPECT_EQ(first, custom.ChildAt(0));
  EXPECT_EQ(Text(custom.ChildAt(0)->GetUserData()), L"custom");
  // Attributes apply to a callback-made control just as to a built-in one.
  EXPECT_EQ(Text(custom.ChildAt(0)->GetText()), L"t");
  EXPECT_EQ(Text(custom.ChildAt(1)->GetName()), L"d");
}

TEST_F(BuilderTest, ChildrenOfAControlThatHoldsNoneEndOnlyTheirOwnLevel) {
  CContainerUI holder;
  // Control cannot hold children, so inner and inner2 are dropped and building goes on with next.
  CControlUI* first = Build(
      L"<Window><Control name=\"plain\"><Control name=\"inner\"/>"
      L"<Control name=\"inner2\"/></Control><Control name=\"next\"/></Window>",
      &holder);
  ASSERT_EQ(holder.GetCount(), 2);
  EXPECT_EQ(first, holder.ChildAt(0));
  EXPECT_EQ(Text(holder.ChildAt(1)->GetName()), L"next");

  CControlUI plain;
  // A plain CControlUI as the parent takes no children, so nothing is added and the build answers
  // null.
  EXPECT_EQ(Build(L"<Window><Control/><Control/></Window>", &plain), nullptr);
}

TEST_F(BuilderTest, TreeNodesJoinTheirViewOrNodeAndPlainControlsTheItemRow) {
  CustomControls callback;
  CContainerUI holder;
  Build(
      L"<Window><TestTreeView name=\"view\">"
      L"<TestTreeNode name=\"n1\"><TestTreeNode name=\"n2\"/><Custom name=\"cell\"/>"
      L"<TestRefused/><TestRefusedNode/></TestTreeNode>"
      L"<TestRefusedNode/></TestTreeView>"
      L"<TestTreeNode name=\"loose\"/></Window>",
      &holder, &callback);
  // Holder holds only the view: the loose node outside any view was not added.
  ASSERT_EQ(holder.GetCount(), 1);
  auto* view = static_cast<TestTreeView*>(holder.ChildAt(0));
  // The refused node at view level was turned away, so n1 is the view's only node.
  ASSERT_EQ(view->nodes.size(), 1u);
  auto* n1 = static_cast<TestTreeNode*>(view->nodes[0]);
  EXPECT_EQ(Text(n1->GetName()), L"n1");
  ASSERT_EQ(n1->childNodes.size(), 1u);
  EXPECT_EQ(Text(n1->childNodes[0]->GetName()), L"n2");
  // Within a node, tree nodes go to childNodes and other controls to the item row; the refused
  // control and node joined neither.
  ASSERT_EQ(n1->itemRow.size(), 1u);
  EXPECT_EQ(Text(n1->itemRow[0]->GetName()), L"cell");
  // A node that joined a view was initialised with the view as its parent.
  EXPECT_EQ(n1->GetParent(), view);
  EXPECT_EQ(n1->initCount, 1);
}

// ---- Failures ---------------------------------------------------------------------------

TEST_F(BuilderTest, WhatCannotBeLoadedOrBuiltAnswersNull) {
  CContainerUI holder;
  const wchar_t* sources[] = {
      L"<Window><Control></Window>",
      L"<Window/>",
      L"<Window><Image name=\"x\"/><Nothing/></Window>",
      L"missing.xml",
      L"NO_SUCH_MARKUP_ID",
  };
  for (const wchar_t* source : sources) {
    SCOPED_TRACE(source);
    CSkinBuilder builder;
    EXPECT_EQ(builder.Build(source, nullptr, nullptr, manager_.get(), &holder), nullptr);
  }
  CSkinBuilder byId;
  // A numeric resource id with type XML that names nothing also answers null.
  EXPECT_EQ(byId.Build(ResourceIdSource(999), L"XML", nullptr, manager_.get(), &holder), nullptr);
  CSkinBuilder byNull;
  EXPECT_EQ(byNull.Build(nullptr, nullptr, nullptr, manager_.get(), &holder), nullptr);
  // None of the failed builds left a control in holder.
  EXPECT_EQ(holder.GetCount(), 0);
}

TEST_F(BuilderTest, BuildLoadedBuildsTheDocumentAlreadyThere) {
  CSkinBuilder builder;
  // LoadFromString fills the builder's document directly, and BuildLoaded builds it without
  // loading anything.
  ASSERT_TRUE(builder.Document().LoadFromString(L"<Window><Control name=\"x\"/></Window>"));
  CContainerUI holder;
  EXPECT_NE(builder.BuildLoaded(nullptr, manager_.get(), &holder), nullptr);
  EXPECT_EQ(holder.GetCount(), 1);
  CSkinBuilder empty;
  // A builder with nothing loaded answers null.
  EXPECT_EQ(empty.BuildLoaded(nullptr, manager_.get(), &holder), nullptr);
}

}  // namespace
}  // namespace Nimbo::testing
