// The rich edit on the headless backend's native text area: typing lines, what Return
// and Ctrl+Return do by the "want" flags, the character limit, read-only and password
// editors, and the drawn text scrolling with its "scroll" notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/markup_window.h"
#include "ui/base/win_constants.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/scroll_bar.h"

namespace Nimbo::testing {
namespace {

// Each test loads its markup through LoadEditor, which splices raw attribute text into the editor
// element, so callers pass whole name="value" pairs or nothing; Focus then returns the native
// window handle, null when none opened.
class RichEdit : public MarkupWindowTest {
 protected:
  // The editor "rich" on top, a button below to take the focus away.
  CRichEditUI* LoadEditor(const std::wstring& attributes) {
    Load(L"<VerticalLayout><RichEdit name=\"rich\" height=\"100\" " + attributes +
         L"/><Button name=\"other\" height=\"24\"/></VerticalLayout>");
    return Find<CRichEditUI>(L"rich");
  }
  // Focuses the editor: its native window opens.
  HWND Focus(CRichEditUI* editor) {
    editor->SetFocus();
    Dispatch();
    return editor->NativeWindow();
  }
};

TEST_F(RichEdit, TypesLinesAndReportsEachChange) {
  auto* editor = LoadEditor(L"");
  ASSERT_NE(editor, nullptr);
  const HWND native = Focus(editor);
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(backend_->Edit(native));
  EXPECT_TRUE(backend_->Edit(native)->multiLine);
  Type(L"第一行");
  Key(VK_RETURN);
  Type(L"two");
  EXPECT_EQ(std::wstring(editor->GetText().Data()), L"第一行\ntwo");
  // Seven notices: one for each of the six characters typed and one for the line break.
  EXPECT_EQ(recorder_.OfType(L"textchanged").size(), 7u);
  // With the default flags Return breaks the line and sends no "return" notice.
  EXPECT_TRUE(recorder_.OfType(L"return").empty());
  Find<CControlUI>(L"other")->SetFocus();
  Dispatch();
  EXPECT_EQ(editor->NativeWindow(), nullptr) << "the native window closes with the focus";
  // The control keeps the text typed natively after its native window is gone.
  EXPECT_EQ(std::wstring(editor->GetText().Data()), L"第一行\ntwo");
}

TEST_F(RichEdit, ShowsTheTextCursorAndRepaintsOnFocusChanges) {
  auto* editor = LoadEditor(L"");
  ASSERT_NE(editor, nullptr);
  MoveTo(50, 50);
  // The editor fills y = 0 to 100, so y = 50 is over it and y = 110 is over the button.
  EXPECT_EQ(CursorIdOf(GetCursor()), IDC_IBEAM);
  MoveTo(50, 110);
  EXPECT_EQ(CursorIdOf(GetCursor()), IDC_ARROW) << "over the button";
  editor->SetAttribute(L"cursor", L"hand");
  MoveTo(50, 50);
  EXPECT_EQ(CursorIdOf(GetCursor()), IDC_HAND) << "the skin's cursor wins";

  for (const bool focused : {false, true, false}) {
    SCOPED_TRACE(focused);
    // Clearing the pending update area first makes UpdateRect show only what this focus change
    // asked to repaint, read before Dispatch runs.
    ValidateAll();
    (focused ? static_cast<CControlUI*>(editor) : Find<CControlUI>(L"other"))->SetFocus();
    const RECT update = UpdateRect();
    EXPECT_LE(update.top, 0);
    EXPECT_GE(update.bottom, 100) << "the editor is repainted";
    Dispatch();
    EXPECT_EQ(editor->IsFocused(), focused);
    EXPECT_EQ(editor->NativeWindow() != nullptr, focused);
  }
}

TEST_F(RichEdit, ReturnBreaksTheLineOnlyWhenWanted) {
  struct Case {
    const char* name;
    const UIChar* attributes;
    bool control;
    const UIChar* text;
    size_t returns;
  };
  // By default Return breaks the line and Ctrl+Return sends "return" instead; wantreturn="false"
  // and a single-line editor turn plain Return into the notice, and wantctrlreturn="true" lets
  // Ctrl+Return break the line.
  const Case cases[] = {
      {"wanted", L"", false, L"a\nb", 0},
      {"not wanted", L"wantreturn=\"false\"", false, L"ab", 1},
      {"ctrl not wanted", L"", true, L"ab", 1},
      {"ctrl wanted", L"wantctrlreturn=\"true\"", true, L"a\nb", 0},
      {"one line", L"multiline=\"false\"", false, L"ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* editor = LoadEditor(c.attributes);
    ASSERT_NE(Focus(editor), nullptr);
    Type(L"a");
    // Ctrl is held down through the backend around the Return press, so the editor sees the
    // combination.
    if (c.control) backend_->KeyDown(VK_CONTROL);
    backend_->KeyPress(VK_RETURN);
    if (c.control) backend_->KeyUp(VK_CONTROL);
    Dispatch();
    Type(L"b");
    EXPECT_EQ(std::wstring(editor->GetText().Data()), c.text);
    EXPECT_EQ(recorder_.OfType(L"return").size(), c.returns);
    // Taking the focus away closes the native window before the next case loads a new editor.
    manager_->SetFocusControl(nullptr);
    Dispatch();
  }
}

TEST_F(RichEdit, LimitReadOnlyAndPasswordHoldInTheNativeEditor) {
  auto* limited = LoadEditor(L"maxchar=\"5\"");
  ASSERT_NE(Focus(limited), nullptr);
  Type(L"1234567");
  // Seven characters typed against a limit of five keep only the first five.
  EXPECT_EQ(std::wstring(limited->GetText().Data()), L"12345");

  auto* readOnly = LoadEditor(L"readonly=\"true\" text=\"fixed\"");
  ASSERT_NE(Focus(readOnly), nullptr);
  Type(L"more");
  Key(VK_BACK);
  EXPECT_EQ(std::wstring(readOnly->GetText().Data()), L"fixed");
  EXPECT_TRUE(backend_->Edit(readOnly->NativeWindow())->readOnly);

  auto* secret = LoadEditor(L"password=\"true\"");
  const HWND native = Focus(secret);
  ASSERT_NE(native, nullptr);
  EXPECT_FALSE(backend_->Edit(native)->multiLine) << "a password has one line";
  EXPECT_EQ(backend_->Edit(native)->passwordChar, L'*');
  Type(L"pw");
  // In a password editor Return adds no line break and is reported as "return".
  Key(VK_RETURN);
  EXPECT_EQ(std::wstring(secret->GetText().Data()), L"pw");
  EXPECT_EQ(recorder_.OfType(L"return").size(), 1u);
}

TEST_F(RichEdit, LongTextScrollsWithTheWheelAndSaysSo) {
  std::wstring text;
  for (int line = 1; line <= 30; ++line)
    text += L"line " + std::to_wstring(line) + L"\n";
  auto* editor = LoadEditor(L"vscrollbar=\"true\"");
  editor->SetText(text.c_str());
  Find<CControlUI>(L"other")->SetFocus();  // the drawn text scrolls, not the native one
  // Painting lays the editor out, and the scroll bar and scroll range are read from that layout.
  PaintNow();
  ASSERT_NE(editor->VerticalBar(), nullptr);
  EXPECT_TRUE(editor->VerticalBar()->IsVisible());
  // Thirty lines give a scroll range of more than 300 pixels.
  EXPECT_GT(editor->GetScrollRange().cy, 300);
  // Notices from setting the text and moving the focus are dropped, so the single "scroll" notice
  // belongs to the wheel.
  recorder_.notices.clear();
  // A negative wheel delta scrolls down, away from position 0.
  Wheel(50, 50, -120);
  EXPECT_GT(editor->GetScrollPos().cy, 0);
  EXPECT_EQ(recorder_.OfType(L"scroll").size(), 1u);
  editor->SetText(L"short");
  PaintNow();
  // Once the short text is laid out the vertical bar is hidden again.
  EXPECT_FALSE(editor->VerticalBar()->IsVisible());
}

}  // namespace
}  // namespace Nimbo::testing
