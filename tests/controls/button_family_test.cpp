// Labels, texts, buttons, options and check boxes built from markup in a managed headless
// window and driven with injected mouse and keys: state machines and notifications.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "tests/controls/markup_window.h"
#include "tests/support/temp_folder.h"
#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/option.h"
#include "ui/controls/tab_layout.h"
#include "ui/controls/text.h"
#include "ui/platform/window_api.h"
#include "ui/render/font_info.h"
#include "ui/render/renderer.h"

namespace Nimbo::testing {
namespace {

// The controls built from markup in a 200 × 150 window.
class ButtonFamily : public MarkupWindowTest {
 protected:
  // The 200 × 150 size fixes the geometry the tests rely on, with (100, 100) below every button.
  ButtonFamily() : MarkupWindowTest(SIZE{200, 150}) {}
};

// Stacked from the top: "off" spans y 40 to 80 and the plain control takes the rest.
constexpr const UIChar* kButtons =
    L"<VerticalLayout>"
    L"<Button name=\"ok\" height=\"40\" text=\"OK\"/>"
    L"<Button name=\"off\" height=\"40\" text=\"Off\" enabled=\"false\"/>"
    L"<Control/>"
    L"</VerticalLayout>";

// The "ok" button takes (0, 0, 200, 40); (100, 100) lies outside every button.
TEST_F(ButtonFamily, PressDragReleaseClicksOnlyWhenReleasedInside) {
  struct Case {
    const char* name;
    std::vector<POINT> path;  // press at the first point, move through the rest, release
    bool clicks;
  };
  const Case cases[] = {
      {"press and release inside", {{20, 20}}, true},
      {"dragged out and released outside", {{20, 20}, {100, 100}}, false},
      {"dragged out and back in", {{20, 20}, {100, 100}, {30, 10}}, true},
      {"pressed outside, released inside", {{100, 100}, {20, 20}}, false},
  };
  Load(kButtons);
  auto* ok = Find<CButtonUI>(L"ok");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.notices.clear();
    Press(c.path.front().x, c.path.front().y);
    // A press outside leaves the button untouched, so the pushed bit must follow whether the first
    // point is inside.
    const bool inside = PtInRect(&ok->GetPos(), c.path.front());
    EXPECT_EQ((ok->GetButtonState() & kButtonPushed) != 0, inside);
    for (size_t i = 1; i < c.path.size(); ++i) {
      MoveTo(c.path[i].x, c.path[i].y);
      // While captured, the pushed bit tracks whether the pointer is inside, and the capture holds
      // even outside.
      if (inside) {
        EXPECT_EQ((ok->GetButtonState() & kButtonPushed) != 0, PtInRect(&ok->GetPos(), c.path[i]));
        EXPECT_NE(ok->GetButtonState() & kButtonCaptured, 0u);
      }
    }
    Release(c.path.back().x, c.path.back().y);
    // Release clears both bits whether or not it clicks.
    EXPECT_EQ(ok->GetButtonState() & (kButtonPushed | kButtonCaptured), 0u);
    const std::vector<Notice> expected =
        c.clicks ? std::vector<Notice>{{L"click", L"ok", 0}} : std::vector<Notice>{};
    EXPECT_EQ(recorder_.notices, expected);
    // Moving away clears the hot state before the next case.
    MoveTo(100, 100);
  }
}

TEST_F(ButtonFamily, HotFollowsTheMouseAndDisablingClearsEveryState) {
  Load(kButtons);
  auto* ok = Find<CButtonUI>(L"ok");
  MoveTo(20, 20);
  EXPECT_EQ(ok->GetButtonState() & kButtonHot, kButtonHot);
  MoveTo(100, 100);
  EXPECT_EQ(ok->GetButtonState() & kButtonHot, 0u);
  Press(20, 20);
  // Disabling mid-press drops pushed, captured and hot together, so the later release finds
  // nothing to click.
  ok->SetEnabled(false);
  EXPECT_EQ(ok->GetButtonState(), 0u);
  Release(20, 20);
  EXPECT_TRUE(recorder_.notices.empty());
}

TEST_F(ButtonFamily, DisabledButtonNeverClicks) {
  Load(kButtons);
  auto* off = Find<CButtonUI>(L"off");
  // (20, 60) is on the disabled "off" button.
  Click(20, 60);
  off->SetFocus();
  backend_->KeyPress(VK_SPACE);
  backend_->DispatchPending();
  // Activate answers false for the disabled button, so it sends nothing.
  EXPECT_FALSE(off->Activate());
  EXPECT_TRUE(recorder_.notices.empty());
  // Disabled, the button keeps only the tab-stop flag.
  EXPECT_EQ(off->ControlFlags(), kControlFlagTabStop);
}

TEST_F(ButtonFamily, SpaceAndReturnActivateAKeyboardEnabledButton) {
  struct Case {
    int key;
    bool keyboard;
    size_t clicks;
  };
  const Case cases[] = {
      {VK_SPACE, true, 1}, {VK_RETURN, true, 1}, {'A', true, 0}, {VK_SPACE, false, 0}};
  Load(kButtons);
  auto* ok = Find<CButtonUI>(L"ok");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    recorder_.notices.clear();
    ok->SetKeyboardEnabled(c.keyboard);
    ok->SetFocus();
    backend_->DispatchPending();
    UIEvent key;
    key.type = UIEventType::KeyDown;
    key.key = static_cast<uint16_t>(c.key);
    // The key event goes straight to the button: only space and return click, and only while
    // keyboard input is enabled.
    ok->DispatchEvent(key);
    size_t clicks = 0;
    for (const Notice& n : recorder_.notices)
      clicks += n.type == L"click";
    EXPECT_EQ(clicks, c.clicks);
  }
  ok->SetKeyboardEnabled(true);
  ok->SetFocus();
  // After the loop the same return key goes through the backend's own key path to the focused
  // button.
  backend_->KeyPress(VK_RETURN);
  backend_->DispatchPending();
  EXPECT_EQ(recorder_.notices.back(), (Notice{L"click", L"ok", 0}));
}

TEST_F(ButtonFamily, OneSelectedOptionPerGroup) {
  Load(
      L"<VerticalLayout>"
      L"<Option name=\"a\" height=\"30\" group=\"g\" selected=\"true\"/>"
      L"<Option name=\"b\" height=\"30\" group=\"g\"/>"
      L"<Option name=\"solo\" height=\"30\"/>"
      L"<Control/>"
      L"</VerticalLayout>");
  auto* a = Find<COptionUI>(L"a");
  auto* b = Find<COptionUI>(L"b");
  auto* solo = Find<COptionUI>(L"solo");
  ASSERT_TRUE(a->IsSelected());

  struct Step {
    int y;
    std::vector<Notice> notices;
    bool a, b, solo;
  };
  // Rows are 30 high: y 15 hits "a", 45 hits "b" and 75 hits "solo".
  const Step steps[] = {
      {45, {{L"click", L"b", 0}, {L"selectchanged", L"b", 0}}, false, true, false},
      // The selected option of a group stays selected.
      {45, {{L"click", L"b", 0}}, false, true, false},
      {15, {{L"click", L"a", 0}, {L"selectchanged", L"a", 0}}, true, false, false},
      // Alone, an option toggles.
      {75, {{L"click", L"solo", 0}, {L"selectchanged", L"solo", 0}}, true, false, true},
      {75, {{L"click", L"solo", 0}, {L"selectchanged", L"solo", 0}}, true, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.y);
    recorder_.notices.clear();
    Click(20, step.y);
    EXPECT_EQ(recorder_.notices, step.notices);
    EXPECT_EQ(a->IsSelected(), step.a);
    EXPECT_EQ(b->IsSelected(), step.b);
    EXPECT_EQ(solo->IsSelected(), step.solo);
  }
  // Leaving the group: selecting b no longer touches a.
  b->SetGroup(L"other");
  b->Select(true);
  EXPECT_TRUE(a->IsSelected());
  // Disabling keeps only the selected bit.
  b->SetEnabled(false);
  EXPECT_EQ(b->GetButtonState(), kButtonSelected);
}

TEST_F(ButtonFamily, AutoCheckToggleOnPressWithoutClick) {
  Load(
      L"<VerticalLayout>"
      L"<CheckBox name=\"auto\" height=\"30\" EnableAutoCheck=\"true\"/>"
      L"<CheckBox name=\"plain\" height=\"30\"/>"
      L"<Control/>"
      L"</VerticalLayout>");
  auto* box = Find<CCheckBoxUI>(L"auto");
  ASSERT_TRUE(box->IsAutoCheck());
  struct Step {
    int y;
    std::vector<Notice> notices;
  };
  // "auto" sits at y 15 and "plain" at 45; the third field of "selectchanged" is the new checked
  // state, 1 or 0.
  const Step steps[] = {
      {15, {{L"selectchanged", L"auto", 1}, {L"checkclick", L"auto", 0}}},
      {15, {{L"selectchanged", L"auto", 0}, {L"checkclick", L"auto", 0}}},
      {45, {{L"click", L"plain", 0}, {L"selectchanged", L"plain", 1}}},
      {45, {{L"click", L"plain", 0}, {L"selectchanged", L"plain", 0}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.y);
    recorder_.notices.clear();
    Press(20, step.y);
    if (step.y == 15) {
      // An auto-check box is not pushed while pressed, and its notices hold "checkclick" with no
      // "click".
      EXPECT_EQ(box->GetButtonState() & kButtonPushed, 0u);
    }
    Release(20, step.y);
    EXPECT_EQ(recorder_.notices, step.notices);
  }
}

TEST_F(ButtonFamily, BoundTabPageIsSelectedAfterTheClick) {
  Load(
      L"<VerticalLayout>"
      L"<Button name=\"next\" height=\"30\" bindtablayoutname=\"pages\" bindtabindex=\"1\"/>"
      L"<Button name=\"nowhere\" height=\"30\" bindtablayoutname=\"missing\" bindtabindex=\"1\"/>"
      L"<TabLayout name=\"pages\"><Control name=\"p0\"/><Control name=\"p1\"/></TabLayout>"
      L"</VerticalLayout>");
  // The click notice comes first, then the bound tab layout selects page 1 and reports it.
  Click(20, 15);
  EXPECT_EQ(recorder_.notices,
            (std::vector<Notice>{{L"click", L"next", 0}, {L"tabselect", L"pages", 1}}));
  EXPECT_EQ(Find<CTabLayoutUI>(L"pages")->GetCurSel(), 1);
  recorder_.notices.clear();
  Click(20, 45);
  // A bound name with no such layout still clicks but selects nothing.
  EXPECT_EQ(recorder_.notices, (std::vector<Notice>{{L"click", L"nowhere", 0}}));
}

// Writes a 120 × 10 PNG and answers its path.
std::string StripPicture(const test_support::TempFolder& folder) {
  const std::string path = folder.NativePath("strip.png");
  // A new cairo image surface is fully transparent; only its 120 × 10 size matters for the cut.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 10);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

TEST_F(ButtonFamily, StateImageIsCutIntoEqualPictures) {
  test_support::TempFolder folder;
  const std::wstring path = [&] {
    const std::string narrow = StripPicture(folder);
    return std::wstring(narrow.begin(), narrow.end());
  }();
  // Builds the attribute text a cut picture should have: the file as res, an empty restype, and a
  // source from left to right over the full 10 height.
  auto picture = [&](int left, int right) {
    return L"res='" + path + L"' restype='' dest='0,0,0,0' source='" + std::to_wstring(left) +
           L",0," + std::to_wstring(right) + L",10'";
  };
  struct Case {
    const UIChar* name;
    std::wstring normal, hot, pushed, disabled;
  };
  // With four states each picture is 120 / 4 = 30 wide; with two each is 60 wide, the pushed
  // picture repeats the hot one and no disabled picture is made.
  const Case cases[] = {
      {L"four", picture(0, 30), picture(30, 60), picture(60, 90), picture(90, 120)},
      {L"two", picture(0, 60), picture(60, 120), picture(60, 120), L""},
  };
  Load(L"<VerticalLayout><Button name=\"four\" stateimage=\"file='" + path +
       L"'\" statecount=\"4\"/><Button name=\"two\" stateimage=\"file='" + path +
       L"'\" statecount=\"2\"/></VerticalLayout>");
  PaintNow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.name));
    auto* button = Find<CButtonUI>(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(std::wstring(button->GetNormalImage().Data()), c.normal);
    EXPECT_EQ(std::wstring(button->GetHotImage().Data()), c.hot);
    EXPECT_EQ(std::wstring(button->GetPushedImage().Data()), c.pushed);
    EXPECT_EQ(std::wstring(button->GetDisabledImage().Data()), c.disabled);
  }
}

TEST_F(ButtonFamily, MissingStateImageCutsNothing) {
  Load(
      L"<VerticalLayout><Button name=\"b\" stateimage=\"file='nowhere.png'\" statecount=\"4\"/>"
      L"</VerticalLayout>");
  PaintNow();
  // A state image whose file cannot be read leaves the normal image empty.
  EXPECT_TRUE(Find<CButtonUI>(L"b")->GetNormalImage().IsEmpty());
}

TEST_F(ButtonFamily, SelectedOptionPaintsOnlyItsSelectedBackground) {
  Load(
      L"<VerticalLayout>"
      L"<Option name=\"plain\" height=\"30\" bkcolor=\"#FFFF0000\" selected=\"true\"/>"
      L"<Option name=\"marked\" height=\"30\" bkcolor=\"#FFFF0000\" selectedbkcolor=\"#FF0000FF\""
      L" selected=\"true\"/>"
      L"<Control bkcolor=\"#FF00FF00\"/>"
      L"</VerticalLayout>");
  PaintNow();
  // The window's own background stays where the plain option paints nothing.
  EXPECT_NE(backend_->PixelAt(window_, 10, 15), 0xFFFF0000u);
  // The second option, at y 30 to 60, shows its selected colour instead of its red background.
  EXPECT_EQ(backend_->PixelAt(window_, 10, 45), 0xFF0000FFu);
  Find<COptionUI>(L"plain")->Select(false);
  PaintNow();
  // Once unselected, the plain option paints its own red background.
  EXPECT_EQ(backend_->PixelAt(window_, 10, 15), 0xFFFF0000u);
}

// ---- Labels and texts -----------------------------------------------------------------

TEST_F(ButtonFamily, LabelStyleAttributes) {
  struct Case {
    const UIChar* attributes;
    UINT style;
  };
  const Case cases[] = {
      {L"", 0x24},
      {L"align=\"vcenter\"", 0x25},
      {L"align=\"right\"", 0x26},
      {L"align=\"center\" valign=\"bottom\"", 0x29},
      {L"wordbreak=\"true\"", 0x2014},
      {L"wordbreak=\"true\" valign=\"top\"", 0x2020},
      {L"endellipsis=\"true\" noprefix=\"true\"", 0x8824},
  };
  // Each case becomes its own label "l0", "l1" and so on in one layout, so every style is read
  // from a single load.
  std::wstring markup = L"<VerticalLayout>";
  for (size_t i = 0; i < std::size(cases); ++i) {
    markup += L"<Label name=\"l" + std::to_wstring(i) + L"\" " + cases[i].attributes + L"/>";
  }
  Load(markup + L"</VerticalLayout>");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::wstring(cases[i].attributes));
    const std::wstring name = L"l" + std::to_wstring(i);
    EXPECT_EQ(Find<CLabelUI>(name.c_str())->GetTextStyle(), cases[i].style);
  }
}

TEST_F(ButtonFamily, AutoWidthLabelTakesTheWidthOfItsText) {
  Load(
      L"<HorizontalLayout>"
      L"<Label name=\"l\" text=\"Lumo coupons\" autocalcwidth=\"true\" textpadding=\"3,0,5,0\"/>"
      L"<Control/>"
      L"</HorizontalLayout>");
  auto* label = Find<CLabelUI>(L"l");
  auto canvas = Canvas::CreateOffscreen(1, 1);
  RECT measured{0, 0, 9999, 9999};
  // Measures the text with the same 0x24 style plus DT_CALCRECT, so measured receives the text's
  // size for comparison.
  CRenderer::DrawPlainText(*canvas, manager_.get(), measured, L"Lumo coupons", 0, -1,
                           0x24 | DT_CALCRECT);
  const int textWidth = measured.right - measured.left;
  ASSERT_GT(textWidth, 0);
  // The text padding adds 3 on the left and 5 on the right, so the width is textWidth + 8.
  EXPECT_EQ(label->GetWidth(), textWidth + 8);
  EXPECT_EQ(label->FixedWidth(), textWidth + 8);
  EXPECT_EQ(label->DesiredSize(SIZE{200, 150}).cy, manager_->DefaultFontInfo()->metrics.height + 4);

  // A longer text widens it at the next layout.
  label->SetText(L"Lumo coupons and more");
  PaintNow();
  // autocalcwidth measures again at the next layout, so after the new text and a paint the width
  // grows.
  EXPECT_GT(label->GetWidth(), textWidth + 8);
}

TEST_F(ButtonFamily, TextLinksHoverAndClick) {
  Load(
      L"<VerticalLayout>"
      L"<Text name=\"t\" height=\"60\" showhtml=\"true\" text=\"<a>first</a> and <a>second</a>\"/>"
      L"<Control/>"
      L"</VerticalLayout>");
  auto* text = Find<CTextUI>(L"t");
  PaintNow();
  ASSERT_EQ(text->LinkCount(), 2);
  EXPECT_EQ(text->ControlFlags(), kControlFlagSetCursor);
  // Scans every point of the 200 × 60 text with direct mouse moves until the given link is
  // hovered; answers (-1, -1) when none is.
  auto pointOn = [&](int link) {
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 200; ++x) {
        UIEvent move;
        move.type = UIEventType::MouseMove;
        move.mouse = POINT{x, y};
        text->HandleEvent(move);
        if (text->HoverLink() == link) return POINT{x, y};
      }
    }
    return POINT{-1, -1};
  };
  const POINT second = pointOn(1);
  ASSERT_GE(second.x, 0);
  recorder_.notices.clear();
  Click(second.x, second.y);
  // The notice value is the index of the clicked link, 1 for the second.
  EXPECT_EQ(recorder_.notices, (std::vector<Notice>{{L"link", L"t", 1}}));
  MoveTo(second.x, 59);
  // y 59 is on the text's last row, away from both links, so nothing is hovered.
  EXPECT_EQ(text->HoverLink(), -1);

  text->SetText(L"");
  PaintNow();
  // After the empty text is laid out again the links are gone.
  EXPECT_EQ(text->LinkCount(), 0);
}

}  // namespace
}  // namespace Nimbo::testing
