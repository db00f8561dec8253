// The copy action on the gtk backend under a real X desktop (scripts/with-desktop.sh):
// the payload appears on the X CLIPBOARD under the target "QQ_RichEdit_Format", as a
// messenger would read it.
#include <gtest/gtest.h>

#include <string>

#include "app/app_messages.h"
#include "app/product_actions.h"
#include "tests/app/copy_test_environment.h"
#include "tests/platform/gtk/desktop_fixture.h"

namespace lumo {
namespace {

constexpr char kReadQQFormat[] = "xclip -selection clipboard -t QQ_RichEdit_Format -o";

class CopyActionDesktopTest : public Nimbo::testing::DesktopTest {
 protected:
  static void SetUpTestSuite() { env_ = new CopyTestEnvironment(); }
  static void TearDownTestSuite() {
    delete env_;
    env_ = nullptr;
  }

  // The clipboard as `command` shows it once the copy's publication has reached X.
  std::string ReadClipboard(const std::string& command) {
    Nimbo::testing::CommandResult result;
    for (int attempt = 0; attempt < 50; ++attempt) {
      result = Run({"sh", "-c", command});
      if (result.finished && result.exitCode == 0 && !result.output.empty()) break;
      PumpFor(100);
    }
    return result.output;
  }

  static CopyTestEnvironment* env_;
};

CopyTestEnvironment* CopyActionDesktopTest::env_ = nullptr;

TEST_F(CopyActionDesktopTest, PutsTheAdvertisementOnTheXClipboard) {
  ASSERT_TRUE(env_->Server().IsRunning()) << env_->Server().Error();
  Nimbo::HWND window = Create(L"Lumo copy test", {0, 0, 10, 10}, Nimbo::WS_POPUP);
  ASSERT_NE(window, nullptr);
  Product p = env_->SampleProduct();
  ASSERT_EQ(env_->Catalog().CopyProduct(window, CopyTestEnvironment::Message(p)), kCopyStartedText);
  ASSERT_TRUE(PumpUntil([&] { return Logged(UM_COPY_DONE).size() == 1; }, 30000));

  EXPECT_EQ(ReadClipboard(kReadQQFormat), env_->SampleClipboardBlock());
  std::string shown = ReadClipboard(std::string(kReadQQFormat) + " | iconv -f GBK -t UTF-8");
  EXPECT_NE(shown.find(env_->SampleAdvertisementUtf8()), std::string::npos) << shown;
}

}  // namespace
}  // namespace lumo
