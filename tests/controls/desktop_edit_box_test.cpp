// An edit box of a managed window on a real X desktop (the gtk backend): Chinese typed
// through the toolkit arrives whole as "textchanged", and Enter sends "return" with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/managed_desktop_window.h"
#include "ui/base/text_encoding.h"
#include "ui/builder/skin_builder.h"
#include "ui/controls/edit.h"
#include "ui/engine/paint_manager.h"

namespace Nimbo::testing {
namespace {

class Notices : public INotifyUI {
 public:
  void ReceiveNotification(UINotify& notify) override {
    if (notify.type == L"textchanged" || notify.type == L"return") {
      seen.push_back(std::wstring(notify.type.Data()) + L":" + notify.sender->GetText().Data());
    }
  }
  std::vector<std::wstring> seen;
};

class DesktopEditBoxTest : public ManagedDesktopTest {
 protected:
  // A managed window with one edit box, focused by a click, its native window open.
  void OpenFocusedEditBox() {
    CreateManagedWindow(L"edit box window", RECT{100, 100, 400, 220});
    ASSERT_FALSE(HasFatalFailure());
    CSkinBuilder builder;
    CControlUI* root = builder.Build(
        L"<Window size=\"300,120\"><VerticalLayout bkcolor=\"#FF336699\" inset=\"20,20,20,20\">"
        L"<Edit name=\"query\" height=\"30\" tipvalue=\"Search\"/><Control/>"
        L"</VerticalLayout></Window>",
        nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    manager_->AttachRoot(root);
    manager_->AddNotificationReceiver(&notices_);
    ShowWindow(window_, SW_SHOW);
    ActivateOnDesktop(WaitForVisible(L"edit box window"));
    edit_ = static_cast<CEditUI*>(manager_->ControlByName(L"query"));
    ASSERT_EQ(Run({"xdotool", "mousemove", "150", "135", "click", "1"}).exitCode, 0);
    ASSERT_TRUE(PumpUntil([&] { return edit_->NativeWindow() != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit_->NativeWindow(); }));
  }
  std::wstring Text() const { return edit_->GetText().Data(); }

  Notices notices_;
  CEditUI* edit_ = nullptr;
};

TEST_F(DesktopEditBoxTest, TypedChineseAndEnterSendTextchangedAndReturn) {
  OpenFocusedEditBox();
  if (HasFatalFailure()) return;
  auto& notices = notices_;
  auto* edit = edit_;
  ASSERT_EQ(Run({"xdotool", "type", "--delay", "200", "连衣裙"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return std::wstring(edit->GetText().Data()) == L"连衣裙"; }))
      << WideToUtf8(edit->GetText().Data());
  ASSERT_EQ(Run({"xdotool", "key", "Return"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return !notices.seen.empty() && notices.seen.back()[0] == L'r'; }));

  ASSERT_GE(notices.seen.size(), 2u);
  EXPECT_EQ(notices.seen[notices.seen.size() - 2], L"textchanged:连衣裙");
  EXPECT_EQ(notices.seen.back(), L"return:连衣裙");
  EXPECT_NE(edit->NativeWindow(), nullptr);
}

// The toolkit's own input method composes a character from its code (Ctrl+Shift+U, hex
// digits); the Enter that confirms the composition belongs to the input method: the
// character arrives, and no "return" is sent until Enter is pressed again.
TEST_F(DesktopEditBoxTest, EnterConfirmingACompositionIsNotAReturn) {
  OpenFocusedEditBox();
  if (HasFatalFailure()) return;
  ASSERT_EQ(Run({"xdotool", "key", "--delay", "50", "ctrl+shift+u", "8", "f", "d", "e"}).exitCode,
            0);
  PumpFor(300);
  EXPECT_EQ(Text(), L"");
  ASSERT_EQ(Run({"xdotool", "key", "Return"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return Text() == L"连"; })) << WideToUtf8(Text());
  PumpFor(300);
  EXPECT_EQ(notices_.seen, std::vector<std::wstring>{L"textchanged:连"});

  ASSERT_EQ(Run({"xdotool", "key", "Return"}).exitCode, 0);
  ASSERT_TRUE(PumpUntil([&] { return notices_.seen.size() == 2; }));
  EXPECT_EQ(notices_.seen.back(), L"return:连");
}

}  // namespace
}  // namespace Nimbo::testing
