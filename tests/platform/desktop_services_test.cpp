// The clipboard, opening links and worker threads, on the headless backend.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "tests/platform/headless_fixture.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/shell.h"
#include "ui/platform/threads.h"

namespace Nimbo::testing {
namespace {

class ClipboardTest : public HeadlessTest {};

// Registered formats are numbered from 0xC000 up, above the predefined clipboard formats, so the
// first check only shows the number came from registration.
TEST_F(ClipboardTest, RegisteredFormatsAreFoundByNameInAnyCase) {
  const UINT format = RegisterClipboardFormatW(L"QQ_RichEdit_Format");
  EXPECT_GE(format, 0xC000u);
  // Names are compared without regard to case, so a second registration in lower case gets back
  // the same number instead of a new one.
  EXPECT_EQ(RegisterClipboardFormatW(L"qq_richedit_format"), format);
  EXPECT_NE(RegisterClipboardFormatW(L"Another_Format"), format);
  // An empty name cannot be registered and yields 0, the failure value.
  EXPECT_EQ(RegisterClipboardFormatW(L""), 0u);
  wchar_t name[64];
  // The count returned excludes the terminator: the name has 18 characters, and it comes back in
  // the casing it was first registered with.
  EXPECT_EQ(GetClipboardFormatNameW(format, name, 64), 18);
  EXPECT_STREQ(name, L"QQ_RichEdit_Format");
}

TEST_F(ClipboardTest, DataIsPublishedUnderItsNameWhenTheClipboardCloses) {
  const UINT format = RegisterClipboardFormatW(L"QQ_RichEdit_Format");
  // The non-ASCII bytes in the middle show that the data is carried byte for byte, with no text
  // conversion.
  const std::string payload = "<QQRichEditFormat>\xC4\xE3\xBA\xC3</QQRichEditFormat>";
  std::vector<char> block(payload.begin(), payload.end());
  // resize zero-fills the 8 added bytes, so the block is the payload followed by 8 zero bytes.
  block.resize(payload.size() + 8);  // zeroed tail, as the copy action hands it over
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(format, block.data(), block.size()));
  // Data set while the clipboard is open is only staged; the backend sees it once CloseClipboard
  // publishes it.
  EXPECT_FALSE(backend_->ClipboardData(L"QQ_RichEdit_Format"));  // not before closing
  ASSERT_TRUE(CloseClipboard());

  auto published = backend_->ClipboardData(L"QQ_RichEdit_Format");
  ASSERT_TRUE(published);
  // The whole block, zero tail included, is published: it is not cut at the first zero byte.
  ASSERT_EQ(published->size(), payload.size() + 8);
  EXPECT_EQ(std::memcmp(published->data(), payload.data(), payload.size()), 0);
  EXPECT_EQ(published->back(), 0);
}

// Traced: the first session publishes "a" and "b"; the second sets only the first format without
// emptying, so it becomes "cc" and the second keeps "b"; the third empties first, so only "d"
// under the second format remains.
TEST_F(ClipboardTest, EmptyingReplacesEverythingAndSettingReplacesOneFormat) {
  const UINT first = RegisterClipboardFormatW(L"First_Format");
  const UINT second = RegisterClipboardFormatW(L"Second_Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(first, "a", 1);
  SetClipboardData(second, "b", 1);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(first, "cc", 2);
  CloseClipboard();
  EXPECT_EQ(backend_->ClipboardData(L"First_Format"), (std::vector<uint8_t>{'c', 'c'}));
  EXPECT_EQ(backend_->ClipboardData(L"Second_Format"), (std::vector<uint8_t>{'b'}));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(second, "d", 1);
  CloseClipboard();
  EXPECT_FALSE(backend_->ClipboardData(L"First_Format"));
}

TEST_F(ClipboardTest, OperationsNeedTheClipboardOpenOnThisThread) {
  const UINT format = RegisterClipboardFormatW(L"QQ_RichEdit_Format");
  // With no OpenClipboard on this thread, every operation fails and the last error says the
  // clipboard is not open.
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(SetClipboardData(format, "x", 1));
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  // A format number that was never registered is refused even while the clipboard is open.
  EXPECT_FALSE(SetClipboardData(0xFFF0, "x", 1));  // never registered
  EXPECT_TRUE(CloseClipboard());
  // The close publishes only when something was staged, so a session with only a refused set
  // leaves the publication count at 0.
  EXPECT_EQ(backend_->ClipboardPublications(), 0);  // nothing changed, nothing published
}

TEST_F(ClipboardTest, OpenClipboardFailsWhileAnotherThreadHoldsIt) {
  std::atomic<bool> opened{false};
  std::atomic<bool> release{false};
  // The holder thread keeps the clipboard open until the main thread sets release, then closes it
  // on its own thread.
  std::thread holder([&] {
    opened = OpenClipboard(nullptr) != 0;
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CloseClipboard();
  });
  // Waiting until the holder reports success keeps the main thread from racing it to
  // OpenClipboard.
  while (!opened)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The clipboard belongs to the thread that opened it, so a second thread's open fails with
  // ERROR_ACCESS_DENIED.
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  release = true;
  holder.join();
  // After the holder has closed and been joined, this thread can open the clipboard again.
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
}

class ShellTest : public HeadlessTest {};

// Links with query strings and custom schemes are passed on unchanged, and the backend records
// them in call order.
TEST_F(ShellTest, LinksGoToTheDefaultHandler) {
  EXPECT_TRUE(ShellOpenLink("https://uland.taobao.com/coupon/edetail?activityId=1&pid=mm_1"));
  EXPECT_TRUE(ShellOpenLink("tencent://Message/?Uin=800018888&Menu=yes"));
  EXPECT_EQ(
      backend_->OpenedUris(),
      (std::vector<std::string>{"https://uland.taobao.com/coupon/edetail?activityId=1&pid=mm_1",
                                "tencent://Message/?Uin=800018888&Menu=yes"}));
}

TEST_F(ShellTest, TextsThatAreNotLinksAreRefused) {
  // Refused inputs: empty text, a path and a host name with no scheme, a scheme starting with a
  // digit, an empty scheme, and control characters or a space inside the link.
  for (const char* text : {"", "/usr/bin/xterm", "www.example.com", "1http://x", ":x",
                           "http://a\nb", "https://a b\x7f"}) {
    EXPECT_FALSE(ShellOpenLink(text)) << text;
  }
  // A refused link never reaches the backend's handler.
  EXPECT_TRUE(backend_->OpenedUris().empty());
}

class MessageBoxTest : public HeadlessTest {};

TEST_F(MessageBoxTest, MessageBoxesAreShownWithTheirOwnerAndAnswered) {
  HWND owner = Create({0, 0, 10, 10});
  // The backend answers every message box with the preset button, so the call returns without user
  // input.
  backend_->SetMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBoxW(owner, L"加载资源文件失败：XML_MAIN", L"Nimbo", MB_ICONHAND), IDCANCEL);
  DestroyWindow(owner);
  // After DestroyWindow the handle is stale and is recorded as no owner; a null text is recorded
  // as an empty string.
  EXPECT_EQ(MessageBoxW(owner, nullptr, L"Nimbo", MB_OK), IDCANCEL);  // a stale owner is none
  const auto shown = backend_->MessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].text, L"加载资源文件失败：XML_MAIN");
  EXPECT_EQ(shown[0].type, MB_ICONHAND);
  EXPECT_EQ(shown[1].owner, nullptr);
  EXPECT_EQ(shown[1].text, L"");
}

class WorkerThreadTest : public HeadlessTest {};

TEST_F(WorkerThreadTest, WorkersReachTheWindowByPostedMessages) {
  HWND window = Create({0, 0, 10, 10});
  Dispatch();
  const auto uiThread = std::this_thread::get_id();
  std::atomic<bool> ranElsewhere{false};
  // The window is captured by value; the flag is stored before the message is posted, so it is set
  // by the time the message arrives.
  ASSERT_TRUE(StartWorkerThread([&, window] {
    ranElsewhere = std::this_thread::get_id() != uiThread;
    PostMessageW(window, WM_USER + 104, 0, 0);
  }));
  MSG message;
  // GetMessageW filtered to this window and message blocks until the worker's post arrives, which
  // both waits for the worker and proves delivery.
  ASSERT_GT(GetMessageW(&message, window, WM_USER + 104, WM_USER + 104), 0);
  EXPECT_TRUE(ranElsewhere);
  // A null callable starts no thread and returns false.
  EXPECT_FALSE(StartWorkerThread(nullptr));
}

}  // namespace
}  // namespace Nimbo::testing
