// The edit box in a managed headless window: the native overlay opened on focus over the
// text area, text round trips with the limit and number-only, notifications, the focus
// round trip and the hint text's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/managed_window.h"
#include "ui/base/win_constants.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/container.h"
#include "ui/controls/edit.h"
#include "ui/platform/window_api.h"
#include "ui/render/font_info.h"

namespace Nimbo::testing {
namespace {

class Recorder : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override {
    if (notify.type == L"textchanged" || notify.type == L"return") {
      notices.push_back(std::wstring(notify.type.Data()) + L":" + notify.sender->GetText().Data());
    }
  }
  std::vector<std::wstring> notices;
};

// Two edit boxes, "first" (0, 0, 200, 30) and "second" (0, 30, 200, 60), over a plain
// control; "second" says what it is for while empty.
class EditBox : public ManagedWindowTest {
 protected:
  void SetUp() override {
    ManagedWindowTest::SetUp();
    CSkinBuilder builder;
    CControlUI* root = builder.Build(
        L"<Window size=\"200,150\"><VerticalLayout>"
        L"<Edit name=\"first\" height=\"30\" maxchar=\"10\"/>"
        L"<Edit name=\"second\" height=\"30\" tipvalue=\"Search\" tipvaluecolor=\"#FFFF0000\""
        L" textcolor=\"#FF0000FF\" bkcolor=\"#FFFFFFFF\" font=\"-1\"/>"
        L"<Edit name=\"number\" height=\"30\" numberonly=\"true\"/>"
        L"<Edit name=\"off\" height=\"30\" enabled=\"false\"/>"
        L"<HorizontalLayout height=\"30\">"
        L"<Edit name=\"solid\" nativebkcolor=\"#FF102030\" textcolor=\"#FF405060\"/>"
        L"<Edit name=\"glass\" nativebkcolor=\"#80FF0000\"/>"
        L"</HorizontalLayout>"
        L"<Control/>"
        L"</VerticalLayout></Window>",
        nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    manager_->AddNotificationReceiver(&recorder_);
    AttachAndPaint(root);
    first_ = static_cast<CEditUI*>(manager_->ControlByName(L"first"));
    second_ = static_cast<CEditUI*>(manager_->ControlByName(L"second"));
  }
  void ClickAt(int x, int y) {
    backend_->Click(HeadlessBackend::ScreenPoint(window_, x, y));
    backend_->DispatchPending();
  }
  void Paint() {
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    backend_->DispatchPending();
  }
  // Whether the row band [top, bottom) shows text of a pure colour on white: glyph
  // edges blend it with white, so the colour's own channel stays at 0xFF while the
  // other two fall together.
  bool BandHasTextIn(int top, int bottom, int fullChannel) const {
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < 200; ++x) {
        const uint32_t pixel = backend_->PixelAt(window_, x, y);
        const int channels[3] = {static_cast<int>((pixel >> 16) & 0xFF),
                                 static_cast<int>((pixel >> 8) & 0xFF),
                                 static_cast<int>(pixel & 0xFF)};
        const int other1 = channels[(fullChannel + 1) % 3];
        const int other2 = channels[(fullChannel + 2) % 3];
        if (channels[fullChannel] == 0xFF && other1 == other2 && other1 < 0x80) return true;
      }
    }
    return false;
  }

  Recorder recorder_;
  CEditUI* first_ = nullptr;
  CEditUI* second_ = nullptr;
};

TEST_F(EditBox, FocusOpensTheNativeWindowOverTheTextArea) {
  // The first paint gave the focus to the first tab stop; only the focused box has a
  // native window.
  ClickAt(20, 45);
  EXPECT_EQ(first_->NativeWindow(), nullptr);
  ClickAt(20, 15);
  EXPECT_EQ(second_->NativeWindow(), nullptr);
  HWND native = first_->NativeWindow();
  ASSERT_NE(native, nullptr);
  const auto state = backend_->Edit(native);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->focused);
  EXPECT_TRUE(state->visible);
  EXPECT_EQ(state->limit, 10);
  // The text area (4, 3, 196, 27) narrowed to the font's height, centred.
  const int fontHeight = manager_->DefaultFontInfo()->metrics.height;
  RECT client{};
  GetClientRect(native, &client);
  EXPECT_EQ(client.right, 192);
  EXPECT_EQ(client.bottom, fontHeight);
  POINT origin{0, 0};
  ClientToScreen(native, &origin);
  EXPECT_EQ(origin.x, 4);
  EXPECT_EQ(origin.y, 3 + (24 - fontHeight) / 2);
  EXPECT_EQ(first_->ControlFlags(), kControlFlagTabStop | kControlFlagSetCursor);

  // Another control takes the focus: the native window closes itself.
  ClickAt(20, 45);

  EXPECT_EQ(first_->NativeWindow(), nullptr);
  EXPECT_FALSE(IsWindow(native));
  EXPECT_NE(second_->NativeWindow(), nullptr);
}

TEST_F(EditBox, TypedTextComesBackWithTheLimit) {
  ClickAt(20, 15);
  backend_->TypeText(L"连衣裙");
  backend_->DispatchPending();
  EXPECT_EQ(std::wstring(first_->GetText().Data()), L"连衣裙");
  ASSERT_FALSE(recorder_.notices.empty());
  EXPECT_EQ(recorder_.notices.back(), L"textchanged:连衣裙");
  backend_->KeyPress(VK_RETURN);
  backend_->DispatchPending();
  EXPECT_EQ(recorder_.notices.back(), L"return:连衣裙");
  // Return keeps the native window open.
  EXPECT_NE(first_->NativeWindow(), nullptr);

  backend_->TypeText(L"0123456789");
  backend_->DispatchPending();
  EXPECT_EQ(std::wstring(first_->GetText().Data()), L"连衣裙0123456");

  // Setting the text reaches the open native window.
  first_->SetText(L"abc");
  EXPECT_EQ(backend_->Edit(first_->NativeWindow())->text, L"abc");
  // Reopening reads the control's text again, caret at the end.
  ClickAt(20, 45);
  ClickAt(20, 15);
  const auto state = backend_->Edit(first_->NativeWindow());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->text, L"abc");
}

TEST_F(EditBox, NumberOnlyRefusesOtherCharacters) {
  ClickAt(20, 75);
  auto* number = static_cast<CEditUI*>(manager_->ControlByName(L"number"));
  ASSERT_NE(number->NativeWindow(), nullptr);
  EXPECT_NE(GetWindowLongW(number->NativeWindow(), GWL_STYLE) & ES_NUMBER, 0);
  backend_->TypeText(L"1a2-3 4");
  backend_->DispatchPending();
  EXPECT_EQ(std::wstring(number->GetText().Data()), L"1234");
}

TEST_F(EditBox, DisabledBoxNeverOpens) {
  ClickAt(20, 105);
  auto* off = static_cast<CEditUI*>(manager_->ControlByName(L"off"));
  EXPECT_EQ(off->NativeWindow(), nullptr);
  EXPECT_EQ(off->ControlFlags(), 0u);
}

TEST_F(EditBox, NativeColoursFollowNativeBkColor) {
  struct Case {
    int x;
    uint32_t text, background;  // 0: the toolkit's own
  };
  const Case cases[] = {
      {20, 0, 0},                     // "first": the system's colours
      {50, 0xFF405060, 0xFF102030},   // "solid"
      {150, 0xFF000000, 0xFFFF7F7F},  // "glass": half red over the white box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ClickAt(c.x, c.x == 20 ? 15 : 135);
    HWND native = GetFocus();
    const auto state = backend_->Edit(native);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->textColor, c.text);
    EXPECT_EQ(state->backgroundColor, c.background);
  }
}

TEST_F(EditBox, ResizingTheWindowReopensTheOverlayOverTheMovedBox) {
  ClickAt(20, 15);
  ASSERT_NE(first_->NativeWindow(), nullptr);
  backend_->ResizeWindowTo(window_, SIZE{300, 150});
  backend_->DispatchPending();
  UpdateWindow(window_);
  backend_->DispatchPending();
  HWND native = first_->NativeWindow();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(GetFocus(), native);
  RECT client{};
  GetClientRect(native, &client);
  EXPECT_EQ(client.right, 292);
}

TEST_F(EditBox, HidingTheBoxWhileEditingClosesTheOverlay) {
  ClickAt(20, 15);
  HWND native = first_->NativeWindow();
  ASSERT_NE(native, nullptr);
  first_->SetVisible(false);
  backend_->DispatchPending();
  EXPECT_EQ(manager_->FocusControl(), nullptr);
  EXPECT_FALSE(IsWindow(native));
  EXPECT_EQ(first_->NativeWindow(), nullptr);
}

TEST_F(EditBox, HintTextIsPaintedWhileEmptyAndUnfocused) {
  struct Case {
    const UIChar* text;
    bool password;
    bool hint;  // red hint pixels rather than blue text pixels
  };
  const Case cases[] = {
      {L"", false, true},
      {L"Search", false, true},  // a text equal to the hint looks like the hint
      {L"shoes", false, false},
      {L"abc", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.text));
    second_->SetPasswordMode(c.password);
    second_->SetText(c.text);
    Paint();
    EXPECT_EQ(BandHasTextIn(30, 60, 0), c.hint);   // red
    EXPECT_EQ(BandHasTextIn(30, 60, 2), !c.hint);  // blue
  }
}

TEST_F(EditBox, DeletingTheBoxWhileEditingDestroysTheNativeWindow) {
  ClickAt(20, 15);
  HWND native = first_->NativeWindow();
  ASSERT_NE(native, nullptr);
  manager_->SetFocusControl(nullptr);
  backend_->DispatchPending();
  EXPECT_FALSE(IsWindow(native));
  ClickAt(20, 15);
  native = first_->NativeWindow();
  static_cast<CContainerUI*>(manager_->Root())->Remove(first_);
  backend_->DispatchPending();
  EXPECT_FALSE(IsWindow(native));
}

}  // namespace
}  // namespace Nimbo::testing
