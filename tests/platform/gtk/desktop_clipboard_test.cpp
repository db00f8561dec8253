// Clipboard publication of the gtk backend: a registered format appears on the X
// CLIPBOARD under its name with its exact bytes, from the UI thread or a worker.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/clipboard.h"

namespace Nimbo::testing {
namespace {

class DesktopClipboardTest : public DesktopTest {
 protected:
  static bool Put(UINT format, const std::string& bytes) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    SetClipboardData(format, bytes.data(), bytes.size());
    return CloseClipboard() != 0;
  }

  CommandResult Read(const std::string& target) {
    return Run({"xclip", "-selection", "clipboard", "-t", target, "-o"});
  }
};

// A QQ rich-edit payload: GBK text, markup, and the zero bytes that end it.
constexpr char kPayloadBytes[] =
    "<QQRichEditFormat><Info version=\"1001\"></Info><EditElement type=\"0\"><![CDATA["
    "\xC1\xAC\xD2\xC2\xC8\xB9]]></EditElement></QQRichEditFormat>\0\0\0\0\0\0\0\0";
const std::string kPayload(kPayloadBytes, sizeof kPayloadBytes - 1);

TEST_F(DesktopClipboardTest, NamedFormatIsReadableUnderItsName) {
  const UINT format = RegisterClipboardFormatW(L"QQ_RichEdit_Format");
  ASSERT_TRUE(Put(format, kPayload));

  const CommandResult read = Read("QQ_RichEdit_Format");
  ASSERT_EQ(read.exitCode, 0);
  EXPECT_EQ(read.output, kPayload);
  // The data stays with the clipboard for every later reader.
  EXPECT_EQ(Read("QQ_RichEdit_Format").output, kPayload);

  // It is the only format offered: no text rendering of it.
  const CommandResult targets = Read("TARGETS");
  EXPECT_NE(targets.output.find("QQ_RichEdit_Format"), std::string::npos);
  EXPECT_EQ(targets.output.find("UTF8_STRING"), std::string::npos);
}

TEST_F(DesktopClipboardTest, WorkerThreadPublishesThroughTheUiLoop) {
  bool put = false;
  std::thread worker([&] { put = Put(RegisterClipboardFormatW(L"QQ_RichEdit_Format"), kPayload); });
  worker.join();
  ASSERT_TRUE(put);
  // The UI thread's loop publishes what the worker closed the clipboard on.
  PumpFor(20);

  const CommandResult read = Read("QQ_RichEdit_Format");
  ASSERT_EQ(read.exitCode, 0);
  EXPECT_EQ(read.output, kPayload);
}

TEST_F(DesktopClipboardTest, TextIsOfferedAsUtf8) {
  const std::wstring text = L"连衣裙 coupon";
  const std::string bytes(reinterpret_cast<const char*>(text.c_str()),
                          (text.size() + 1) * sizeof(wchar_t));
  ASSERT_TRUE(Put(CF_UNICODETEXT, bytes));

  EXPECT_EQ(Read("UTF8_STRING").output, WideToUtf8(text));
}

TEST_F(DesktopClipboardTest, LaterPublicationReplacesTheEarlierOne) {
  ASSERT_TRUE(Put(RegisterClipboardFormatW(L"QQ_RichEdit_Format"), "first"));
  ASSERT_TRUE(Put(RegisterClipboardFormatW(L"Lumo_Other_Format"), "second"));

  EXPECT_EQ(Read("Lumo_Other_Format").output, "second");
  EXPECT_NE(Read("QQ_RichEdit_Format").exitCode, 0);
}

TEST_F(DesktopClipboardTest, EmptiedClipboardOffersNothing) {
  ASSERT_TRUE(Put(RegisterClipboardFormatW(L"QQ_RichEdit_Format"), "first"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_TRUE(CloseClipboard());

  EXPECT_NE(Read("QQ_RichEdit_Format").exitCode, 0);
}

}  // namespace
}  // namespace Nimbo::testing
