// Placement of the control base without a window: SetPos repairs, the float arithmetic a
// container uses for float children, size requests and control searches.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/control_probe.h"
#include "tests/support/geometry_printers.h"

namespace Nimbo::testing {
namespace {

// One float case: a name for the test, the parent's rectangle, the child's attribute string and
// the child rectangle expected in the parent's coordinate space.
struct FloatCase {
  const char* what;
  RECT parent;
  const UIChar* attributes;
  RECT expected;
};

class FloatChildTest : public ::testing::TestWithParam<FloatCase> {};

// FloatChildRect works the child's rectangle out from the parent's rectangle and the float
// settings parsed from the attributes.
TEST_P(FloatChildTest, PlacesTheChild) {
  CControlUI child;
  child.ApplyAttributeString(GetParam().attributes);
  EXPECT_EQ(FloatChildRect(GetParam().parent, child), CUIRect(GetParam().expected));
}

// Worked cases: centring 40 × 20 in a 200 × 100 parent at (10, 20) gives 10 + 80 = 90 and 20 + 40
// = 60; in 101 × 51 the halves 61/2 and 31/2 truncate to 30 and 15; in a 20 × 10 parent (20 −
// 41)/2 = −10 and (10 − 21)/2 = −5; fractions 0.5 and 0.25 of 200 and 100 give 110 and 45; 0.5 ×
// 99 truncates to 49 and −0.5 × 99 to −49; with pos, 0.1 × 200 + 2 = 22 and the size 10 × 5 comes
// from pos.
const FloatCase kFloatCases[] = {
    {"offset_only", {10, 20, 210, 120}, L"pos=\"5,6,45,26\"", {15, 26, 55, 46}},
    {"centred_both_ways",
     {10, 20, 210, 120},
     L"pos=\"0,0,40,20\" floatalign=\"center,vcenter\"",
     {90, 60, 130, 80}},
    {"centre_halves_toward_zero",
     {0, 0, 101, 51},
     L"pos=\"0,0,40,20\" floatalign=\"center vcenter\"",
     {30, 15, 70, 35}},
    {"centre_of_a_narrow_parent",
     {0, 0, 20, 10},
     L"pos=\"0,0,41,21\" floatalign=\"center,vcenter\"",
     {-10, -5, 31, 16}},
    {"right_bottom",
     {10, 20, 210, 120},
     L"pos=\"3,4,43,24\" floatalign=\"right,bottom\"",
     {170, 100, 210, 120}},
    {"right_keeps_vertical_offset",
     {10, 20, 210, 120},
     L"pos=\"3,4,43,24\" floatalign=\"right\"",
     {170, 24, 210, 44}},
    {"bottom_keeps_horizontal_offset",
     {10, 20, 210, 120},
     L"pos=\"3,4,43,24\" floatalign=\"bottom\"",
     {13, 100, 53, 120}},
    {"fractions", {10, 20, 210, 120}, L"float=\"0.5,0.25,0.75,0.5\"", {110, 45, 160, 70}},
    {"fractions_truncate", {0, 0, 99, 33}, L"float=\"0.5,0.5,0.5,0.5\"", {49, 16, 49, 16}},
    {"fractions_with_offset_and_size",
     {0, 0, 200, 100},
     L"float=\"0.1,0.1,0.1,0.1\" pos=\"2,3,12,8\"",
     {22, 13, 32, 18}},
    {"negative_fractions_truncate_toward_zero",
     {0, 0, 99, 99},
     L"float=\"-0.5,0,0,0\"",
     {-49, 0, 0, 0}},
};

// The last argument names each instance after the case's `what`, so a failure reports which case
// it was.
INSTANTIATE_TEST_SUITE_P(Float, FloatChildTest, ::testing::ValuesIn(kFloatCases),
                         [](const auto& info) { return std::string(info.param.what); });

// With every alignment bit set, centring wins: 20 × 10 in 100 × 100 gives (100 − 20)/2 = 40 and
// (100 − 10)/2 = 45.
TEST(FloatChild, CentreBitsWinOverRightAndBottom) {
  CControlUI child;
  child.SetFixedWidth(20);
  child.SetFixedHeight(10);
  child.SetFloatAlign(kFloatCenter | kFloatRight | kFloatVCenter | kFloatBottom);
  EXPECT_EQ(FloatChildRect(RECT{0, 0, 100, 100}, child), CUIRect(40, 45, 60, 55));
}

// An inverted rectangle is repaired by lifting right and bottom to left and top, so {50, 40, 10,
// 20} becomes an empty {50, 40, 50, 40} and the width reads 0.
TEST(ControlPlacement, SetPosRepairsInvertedRectanglesAndStoresWithoutManager) {
  ProbeControl control;
  int sizeCalls = 0;
  // The handler counts each call and always answers true, so sizeCalls shows whether onSize fired
  // at all.
  control.onSize.Add([&](CControlUI&) { return ++sizeCalls > 0; });
  control.SetPos(RECT{50, 40, 10, 20});
  EXPECT_EQ(control.GetPos(), CUIRect(50, 40, 50, 40));
  EXPECT_EQ(sizeCalls, 0);              // only while attached
  EXPECT_TRUE(control.layoutPending_);  // without a manager SetPos only stores
  EXPECT_EQ(control.GetWidth(), 0);
}

// RelativePos is zero until a parent is linked; then it is the position minus the parent's left
// and top: 15 − 10 = 5, 30 − 20 = 10, 40 − 10 = 30, 50 − 20 = 30.
TEST(ControlPlacement, RelativePosIsAgainstTheParent) {
  CControlUI parent;
  CControlUI child;
  parent.SetPos(RECT{10, 20, 110, 120});
  child.SetPos(RECT{15, 30, 40, 50});
  EXPECT_EQ(child.RelativePos(), CUIRect(0, 0, 0, 0));
  // With no manager, SetManager only links the parent.
  child.SetManager(nullptr, &parent, false);
  EXPECT_EQ(child.RelativePos(), CUIRect(5, 10, 30, 30));
  EXPECT_EQ(child.GetParent(), &parent);
}

// The available size of 500 × 500 is ignored; the answer is the fixed size.
TEST(ControlPlacement, DesiredSizeIsTheFixedSize) {
  CControlUI control;
  control.SetFixedWidth(30);
  control.SetFixedHeight(12);
  EXPECT_EQ(control.DesiredSize(SIZE{500, 500}), CUISize(30, 12));
}

// Move adds to the float offset: 4 + 3 = 7 and 5 − 7 = −2.
TEST(ControlPlacement, MoveShiftsTheFloatOffset) {
  ProbeControl control;
  control.SetFloatOffset(SIZE{4, 5});
  control.Move(3, -7);
  EXPECT_EQ(control.FloatOffset(), CUISize(7, -2));
}

// Negative limits are dropped: the minimum width keeps 10, the maximum height keeps its default of
// 9999 and the fixed height stays 0.
TEST(ControlPlacement, LimitSettersIgnoreNegativeValues) {
  CControlUI control;
  control.SetMinWidth(10);
  control.SetMinWidth(-1);
  control.SetMaxHeight(-3);
  control.SetFixedHeight(-1);
  EXPECT_EQ(control.GetMinWidth(), 10);
  EXPECT_EQ(control.GetMaxHeight(), 9999);
  EXPECT_EQ(control.FixedHeight(), 0);
}

// The callback hands back the control it is given, so a non-null result from FindControl means the
// control got through the filter bits.
CControlUI* AnswerItself(CControlUI* control, void*) {
  return control;
}

// Each case builds a control at {10, 20, 30, 40}; right and bottom are excluded, so (30, 25)
// misses, while a control with mouse off is only rejected when hit testing is asked for.
TEST(FindControl, FilterBitsRuleControlsOut) {
  struct Case {
    const char* what;
    const UIChar* attributes;
    UINT flags;
    POINT point;
    bool found;
  };
  const Case cases[] = {
      {"no_filter_finds_a_hidden_control", L"visible=\"false\"", 0, {0, 0}, true},
      {"visible_filter", L"visible=\"false\"", kFindVisible, {0, 0}, false},
      {"enabled_filter", L"enabled=\"false\"", kFindEnabled, {0, 0}, false},
      {"enabled_filter_ignores_visibility", L"visible=\"false\"", kFindEnabled, {0, 0}, true},
      {"hit_inside", L"", kFindHitTest, {10, 20}, true},
      {"hit_right_edge_is_outside", L"", kFindHitTest, {30, 25}, false},
      {"hit_outside", L"", kFindHitTest, {5, 25}, false},
      {"hit_on_mouse_disabled", L"mouse=\"false\"", kFindHitTest, {15, 25}, false},
      {"mouse_disabled_without_hit_test", L"mouse=\"false\"", kFindVisible, {0, 0}, true},
      {"disabled_control_is_hit",
       L"enabled=\"false\"",
       kFindVisible | kFindHitTest,
       {15, 25},
       true},
  };
  for (const Case& c : cases) {
    CControlUI control;
    control.SetPos(RECT{10, 20, 30, 40});
    control.ApplyAttributeString(c.attributes);
    // A copy of the point is passed as the callback data, so FindControl receives a pointer to a
    // local value.
    POINT point = c.point;
    EXPECT_EQ(control.FindControl(AnswerItself, &point, c.flags) != nullptr, c.found) << c.what;
  }
}

// With no filter bits, FindControl returns whatever the callback returns, whether another control
// or null.
TEST(FindControl, AnswersWhatTheCallbackAnswers) {
  CControlUI control;
  CControlUI other;
  auto* found = control.FindControl(
      [](CControlUI*, void* data) { return static_cast<CControlUI*>(data); }, &other, 0);
  EXPECT_EQ(found, &other);
  EXPECT_EQ(
      control.FindControl([](CControlUI*, void*) -> CControlUI* { return nullptr; }, nullptr, 0),
      nullptr);
}

// IsVisible is true only when both the own flag and the parent visibility are set; the parent's
// setting leaves visible_ untouched, so showing the parent again does not undo an own
// SetVisible(false).
TEST(ControlVisibility, ParentVisibilityHidesWithoutChangingTheOwnFlag) {
  ProbeControl control;
  control.SetParentVisibility(false);
  EXPECT_FALSE(control.IsVisible());
  EXPECT_TRUE(control.visible_);
  control.SetVisible(false);
  control.SetParentVisibility(true);
  EXPECT_FALSE(control.IsVisible());
  control.SetVisible(true);
  EXPECT_TRUE(control.IsVisible());
}

// Activate succeeds only while the control is both enabled and visible.
TEST(ControlVisibility, ActivateNeedsVisibleAndEnabled) {
  CControlUI control;
  EXPECT_TRUE(control.Activate());
  control.SetEnabled(false);
  EXPECT_FALSE(control.Activate());
  control.SetEnabled(true);
  control.SetVisible(false);
  EXPECT_FALSE(control.Activate());
}

// With resource text on, text and tooltip are looked up by key when read.
TEST(ControlText, ResourceTextGoesThroughTheResourceIndex) {
  CControlUI control;
  control.SetText(L"IDS_TITLE");
  control.SetToolTip(L"IDS_TIP");
  control.SetResourceText(true);
  // No text table is loaded: the index answers the key itself.
  EXPECT_EQ(control.GetText(), L"IDS_TITLE");
  EXPECT_EQ(control.GetToolTip(), L"IDS_TIP");
}

// A control without its own virtual window name takes the nearest ancestor's through the parent
// chain; its own name, once set, wins.
TEST(ControlVirtualWindow, FallsBackToTheParentsName) {
  CControlUI root;
  CControlUI page;
  CControlUI button;
  page.SetManager(nullptr, &root, false);
  button.SetManager(nullptr, &page, false);
  EXPECT_EQ(button.GetVirtualWnd(), L"");
  page.SetVirtualWnd(L"settings");
  EXPECT_EQ(button.GetVirtualWnd(), L"settings");
  button.SetVirtualWnd(L"own");
  EXPECT_EQ(button.GetVirtualWnd(), L"own");
}

}  // namespace
}  // namespace Nimbo::testing
