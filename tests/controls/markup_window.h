// A managed headless window whose controls come from markup, driven by injected mouse,
// wheel, keys and the virtual clock, with the notifications they send recorded: the
// fixture of the further controls' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/managed_window.h"
#include "tests/support/notice_recorder.h"
#include "ui/builder/skin_builder.h"
#include "ui/platform/window_api.h"

namespace Nimbo::testing {

class MarkupWindowTest : public ManagedWindowTest {
 protected:
  explicit MarkupWindowTest(SIZE size = SIZE{240, 160}) : ManagedWindowTest(size) {}

  // Builds `body` (the inside of a Window element), lays it out and paints it once; the
  // notifications of that first paint are dropped. A second call replaces the first tree.
  void Load(const std::wstring& body) {
    const std::wstring markup = L"<Window>" + body + L"</Window>";
    CSkinBuilder builder;
    CControlUI* root = builder.Build(markup.c_str(), nullptr, nullptr, manager_.get());
    ASSERT_NE(root, nullptr);
    if (!receiving_) manager_->AddNotificationReceiver(&recorder_);
    receiving_ = true;
    AttachAndPaint(root);
    recorder_.notices.clear();
  }
  template <typename Control>
  Control* Find(const UIChar* name) {
    return static_cast<Control*>(manager_->ControlByName(name));
  }
  void Press(int x, int y) {
    backend_->MouseMove(At(x, y));
    backend_->MousePress(At(x, y));
    Dispatch();
  }
  void MoveTo(int x, int y) {
    backend_->MouseMove(At(x, y));
    Dispatch();
  }
  void Release(int x, int y) {
    backend_->MouseRelease(At(x, y));
    Dispatch();
  }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // delta > 0 turns the wheel away from the user.
  void Wheel(int x, int y, int delta) {
    backend_->Wheel(At(x, y), delta);
    Dispatch();
  }
  void Key(int virtualKey) {
    backend_->KeyPress(virtualKey);
    Dispatch();
  }
  void Type(const std::wstring& text) {
    backend_->TypeText(text);
    Dispatch();
  }
  // One step of a typing table: `text` typed, or `virtualKey` pressed when it is empty.
  void TypeOrKey(const std::wstring& text, int virtualKey) {
    if (text.empty()) {
      Key(virtualKey);
    } else {
      Type(text);
    }
  }
  // Lets `milliseconds` pass on the virtual clock and runs what became due.
  void Tick(uint32_t milliseconds) {
    backend_->AdvanceClock(milliseconds);
    Dispatch();
  }

  NoticeRecorder recorder_;

 private:
  bool receiving_ = false;
};

}  // namespace Nimbo::testing
