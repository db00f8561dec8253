// The copy action on the gtk backend under a real X desktop (scripts/with-desktop.sh):
// the advertisement appears on the X CLIPBOARD under every target a receiver asks for
// ("QQ_RichEdit_Format", the text targets, "text/html", "image/png"), as xclip reads
// them; a poster's picture target scans back to the coupon link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app_messages.h"
#include "app/page_scripts.h"
#include "app/product_actions.h"
#include "app/share_report.h"
#include "tests/app/copy_test_environment.h"
#include "tests/platform/gtk/desktop_fixture.h"
#include "ui/render/image_info.h"

namespace lumo {
namespace {

// Reads the rich-edit target raw. The sample block is GBK-encoded, which is why the second read
// pipes it through iconv before comparing it with UTF-8 text.
constexpr char kReadQQFormat[] = "xclip -selection clipboard -t QQ_RichEdit_Format -o";

class CopyActionDesktopTest : public Nimbo::testing::DesktopTest {
 protected:
  // One environment serves the whole suite: it is created before the first test and deleted after
  // the last, so every test shares its server and catalog.
  static void SetUpTestSuite() { env_ = new CopyTestEnvironment(); }
  static void TearDownTestSuite() {
    delete env_;
    env_ = nullptr;
  }

  // The clipboard as `command` shows it once the copy's publication has reached X.
  std::string ReadClipboard(const std::string& command) {
    Nimbo::testing::CommandResult result;
    // Polls up to 50 times with 100 ms of event pumping in between, about five seconds in all. A
    // failed or empty read means the publication has not reached X yet. After the last attempt,
    // whatever output the last read gave is returned, even if it is empty.
    for (int attempt = 0; attempt < 50; ++attempt) {
      result = Run({"sh", "-c", command});
      if (result.finished && result.exitCode == 0 && !result.output.empty()) break;
      PumpFor(100);
    }
    return result.output;
  }

  // The clipboard's bytes under `target`.
  std::string ReadTarget(const std::string& target) {
    // The target is single-quoted because names such as text/plain;charset=utf-8 contain a
    // semicolon that the shell would otherwise treat as a command separator.
    return ReadClipboard("xclip -selection clipboard -t '" + target + "' -o");
  }

  // Runs one share on a window of its own and waits for its report.
  void Share(const std::function<std::string(Nimbo::HWND)>& start) {
    Nimbo::HWND window = Create(L"Lumo share test", {0, 0, 10, 10}, Nimbo::WS_POPUP);
    ASSERT_NE(window, nullptr);
    // The log is cleared before the share starts, so the single UM_COPY_DONE awaited below belongs
    // to this share.
    ClearLog();
    start(window);
    // Waits up to 30 s. An ASSERT inside a void helper only returns from the helper, which is why
    // callers wrap Share in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(PumpUntil([&] { return Logged(UM_COPY_DONE).size() == 1; }, 30000));
  }

  // The one report heard must be `expected`; the window takes its text, as Lumo's does.
  void ExpectReport(const ShareReport& expected) {
    const std::vector<Nimbo::MSG> heard = Logged(UM_COPY_DONE);
    ASSERT_EQ(heard.size(), 1u);
    const std::unique_ptr<std::string> key = TakePostedText(heard[0].lParam);
    // Kind, flags and product count travel packed in wParam, so the report is compared as one
    // packed value.
    EXPECT_EQ(heard[0].wParam, PackShareReport(expected));
    EXPECT_EQ(key ? *key : "<none>", expected.key);
  }

  static CopyTestEnvironment* env_;
};

// GTK hands text targets out with CR LF line ends, as the X text convention allows.
std::string WithLfLineEnds(std::string text) {
  // Erases only the CR of each pair and resumes the search at the same index, so "a\r\nb" becomes
  // "a\nb" while a lone CR stays.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode hands the JPEG bytes to the decoder unchanged.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

CopyTestEnvironment* CopyActionDesktopTest::env_ = nullptr;

TEST_F(CopyActionDesktopTest, PutsTheAdvertisementOnTheXClipboard) {
  ASSERT_TRUE(env_->Server().IsRunning()) << env_->Server().Error();
  Nimbo::HWND window = Create(L"Lumo copy test", {0, 0, 10, 10}, Nimbo::WS_POPUP);
  ASSERT_NE(window, nullptr);
  Product p = env_->SampleProduct();
  // CopyProduct returns the started text at once; the copy finishes later and announces itself
  // with UM_COPY_DONE.
  ASSERT_EQ(env_->Catalog().CopyProduct(window, CopyTestEnvironment::Message(p)), kCopyStartedText);
  ASSERT_TRUE(PumpUntil([&] { return Logged(UM_COPY_DONE).size() == 1; }, 30000));
  ExpectReport({ShareKind::kCopy, 0, 1, p.itemId});

  EXPECT_EQ(ReadClipboard(kReadQQFormat), env_->SampleClipboardBlock());
  std::string shown = ReadClipboard(std::string(kReadQQFormat) + " | iconv -f GBK -t UTF-8");
  EXPECT_NE(shown.find(env_->SampleAdvertisementUtf8()), std::string::npos) << shown;
}

TEST_F(CopyActionDesktopTest, OffersEveryTargetAndEachReadsBack) {
  ASSERT_TRUE(env_->Server().IsRunning()) << env_->Server().Error();
  Product p = env_->SampleProduct();
  ASSERT_NO_FATAL_FAILURE(Share([&](Nimbo::HWND window) {
    return env_->Catalog().CopyProduct(window, CopyTestEnvironment::Message(p));
  }));
  ExpectReport({ShareKind::kCopy, 0, 1, p.itemId});

  const std::string targets = ReadTarget("TARGETS");
  for (const char* target : {"QQ_RichEdit_Format", "UTF8_STRING", "text/plain;charset=utf-8",
                             "text/html", "image/png"}) {
    // Each name is searched together with its newline, since xclip lists TARGETS one per line; a
    // name that is only a prefix of another therefore does not count.
    EXPECT_NE(targets.find(std::string(target) + "\n"), std::string::npos) << target << " not in\n"
                                                                           << targets;
  }
  EXPECT_EQ(ReadTarget("QQ_RichEdit_Format"), env_->SampleClipboardBlock());
  for (const char* text : {"UTF8_STRING", "text/plain;charset=utf-8"})
    EXPECT_EQ(WithLfLineEnds(ReadTarget(text)), env_->SampleAdvertisementUtf8()) << text;

  const std::string html = ReadTarget("text/html");
  const std::string picture = env_->PictureFile(p).string();
  const size_t img = html.find("<img src=\"file://");
  ASSERT_NE(img, std::string::npos) << html;
  const size_t start = img + std::string("<img src=\"file://").size();
  const std::string path = html.substr(start, html.find('"', start) - start);
  EXPECT_EQ(path, picture);
  EXPECT_TRUE(std::filesystem::exists(path)) << path;

  const std::string png = ReadTarget("image/png");
  // The checks that follow compare dimensions rather than bytes, because the PNG target holds a
  // different encoding than the cached JPEG.
  ASSERT_TRUE(png.starts_with("\x89PNG")) << "no PNG";
  std::unique_ptr<Nimbo::ImageInfo> image =
      Nimbo::ImageInfo::Decode(reinterpret_cast<const unsigned char*>(png.data()), png.size(), 0);
  ASSERT_TRUE(image) << "the PNG does not decode";
  const std::string jpeg = ReadFile(picture);
  std::unique_ptr<Nimbo::ImageInfo> original =
      Nimbo::ImageInfo::Decode(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), 0);
  ASSERT_TRUE(original);
  EXPECT_EQ(image->width, original->width);
  EXPECT_EQ(image->height, original->height);
}

TEST_F(CopyActionDesktopTest, APostersPictureScansToTheCouponLink) {
  ASSERT_TRUE(env_->Server().IsRunning()) << env_->Server().Error();
  Product p = env_->SampleProduct();
  ASSERT_NO_FATAL_FAILURE(Share([&](Nimbo::HWND window) {
    return env_->Catalog().MakeSharePoster(window, CopyTestEnvironment::Message(p));
  }));
  ExpectReport({ShareKind::kPoster, 0, 1, p.itemId});
  const std::string scanned =
      ReadClipboard("xclip -selection clipboard -t image/png -o | zbarimg -q --raw -");
  // zbarimg's raw output ends with a newline, hence the appended "\n".
  EXPECT_EQ(scanned, env_->Catalog().BuildCouponLink(p) + "\n");
  EXPECT_EQ(WithLfLineEnds(ReadTarget("UTF8_STRING")), env_->SampleAdvertisementUtf8());
}

}  // namespace
}  // namespace lumo
