// The copy action end to end on the headless backend: the picture comes from the demo
// server into the picture cache, the token from its gateway, the payload goes onto the
// clipboard and the window hears UM_COPY_DONE.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/http.h"
#include "app/openplatform/share_token.h"
#include "app/product_actions.h"
#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/openplatform/gbk_texts.h"
#include "tools/demo-server/sample_catalogue.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Placed on the clipboard before each test; finding it intact afterwards shows a copy changed
// nothing there.
constexpr char kSentinel[] = "what the user copied before";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Read as raw bytes, so the cached picture compares byte for byte with the body the server
  // sends.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  // Only regular files are collected, so empty folders a copy may have made do not count.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

class CopyActionTest : public ::testing::Test {
 protected:
  // The settings point the picture cache into a fresh folder (two levels that do not
  // exist yet) and the gateway at the demo server, which reads the same file.
  static void SetUpTestSuite() {
    // mkdtemp rewrites the XXXXXX in place, hence a writable string; the folder it makes is the
    // suite's root.
    std::string pattern = (fs::temp_directory_path() / "lumo-copy-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = new fs::path(pattern);
    fs::path config = *root_ / "lumo.conf";
    std::ofstream(config) << "picture_cache=" << (*root_ / "cache" / "imgs").string() << "/\n";
    ::setenv("LUMO_CONFIG", config.c_str(), 1);
    server_ = new testing::DemoServer();
    std::ofstream(config, std::ios::app) << "top_gateway_url=" << server_->GatewayUrl() << "\n";
    catalog_ = new CHaoDanCatalog(AppSettings().affiliatePid, server_->CatalogueUrl());
  }
  static void TearDownTestSuite() {
    delete catalog_;
    delete server_;
    // Removes the whole tree, the config included; the cache alone goes after each test.
    fs::remove_all(*root_);
    delete root_;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->IsRunning()) << server_->Error();
    backend_ = &Nimbo::HeadlessBackend::Install();
    Nimbo::WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"LumoCopyActionTest";
    // The result is ignored, since later tests register the same class again.
    Nimbo::RegisterClassW(&windowClass);  // already there after the first test
    // Reset for each test; it is static because Procedure is a static function with no fixture to
    // reach.
    copiesDone_ = 0;
    window_ = Nimbo::CreateWindowExW(0, L"LumoCopyActionTest", L"", Nimbo::WS_POPUP, 0, 0, 10, 10,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    PutSentinelOnClipboard();
  }
  void TearDown() override {
    if (Nimbo::IsWindow(window_)) Nimbo::DestroyWindow(window_);
    // Without this, a picture cached by an earlier test would make the file checks of the next one
    // pass or fail wrongly.
    fs::remove_all(*root_ / "cache");
  }

  static Nimbo::LRESULT Procedure(Nimbo::HWND window, Nimbo::UINT message, Nimbo::WPARAM wParam,
                                  Nimbo::LPARAM lParam) {
    // Only UM_COPY_DONE is counted, and a finished copy is expected to carry zero in both
    // parameters.
    if (message != UM_COPY_DONE) return Nimbo::DefWindowProcW(window, message, wParam, lParam);
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, 0);
    ++copiesDone_;
    return 0;
  }

  // Runs the window thread's queue until `count` copies have ended; false after 30 s.
  static bool WaitForCopies(int count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (copiesDone_ < count) {
      Nimbo::MSG message;
      while (Nimbo::PeekMessageW(&message, nullptr, 0, 0, Nimbo::PM_REMOVE)) {
        Nimbo::TranslateMessage(&message);
        Nimbo::DispatchMessageW(&message);
      }
      // Checked again after draining, so a copy that ended in the last drain is not reported as a
      // timeout.
      if (copiesDone_ >= count) break;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  static void PutSentinelOnClipboard() {
    ASSERT_TRUE(Nimbo::OpenClipboard(nullptr));
    Nimbo::EmptyClipboard();
    // sizeof counts the terminating NUL, so the stored text is that long, and SentinelStillThere
    // compares with the same length.
    Nimbo::SetClipboardData(Nimbo::CF_TEXT, kSentinel, sizeof kSentinel);
    Nimbo::CloseClipboard();
  }

  std::string Clipboard(const wchar_t* format) const {
    std::optional<std::vector<uint8_t>> data = backend_->ClipboardData(format);
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  }
  bool SentinelStillThere() const {
    std::optional<std::vector<uint8_t>> data = backend_->ClipboardData(Nimbo::CF_TEXT);
    // Both must hold: the old text is intact and no QQ payload was added.
    return data &&
           std::string(data->begin(), data->end()) == std::string(kSentinel, sizeof kSentinel) &&
           !backend_->ClipboardData(L"QQ_RichEdit_Format");
  }

  // A product of the sample catalogue as the page sends it: short title "T", coupon 5,
  // price 25, 20 after the coupon.
  static Product SampleProduct() {
    Product p;
    p.itemId = lumo_demo::SampleCatalogue::Instance().Products()[0].goodsId;
    p.shortTitle = "T";
    p.activityId = "act1";
    p.planType = "营销";
    p.amount = 5;
    p.price = 25;
    p.lastPrice = 20;
    // The demo server serves the picture named after the item id, so the cache file takes the same
    // name.
    p.picUrl = server_->BaseUrl() + "pictures/" + p.itemId + ".jpg";
    return p;
  }
  static std::string Message(const Product& p) {
    // Values are spliced in unescaped, so the fields must not contain quotes; amount goes as a
    // number, the prices as strings.
    return R"({"list":{"itemId":")" + p.itemId + R"(","shortTitle":")" + p.shortTitle +
           R"(","activityId":")" + p.activityId + R"(","planType":")" + p.planType +
           R"(","amount":)" + std::to_string(p.amount) + R"(,"price":")" + FormatAmount(p.price) +
           R"(","lastPrice":")" + FormatAmount(p.lastPrice) + R"(","picUrl":")" + p.picUrl +
           R"("}})";
  }
  static fs::path PictureFile(const Product& p) {
    return *root_ / "cache" / "imgs" / (p.itemId + ".jpg");
  }

  // The payload the copy of `p` must leave, built from hand-written GBK texts.
  static std::string ExpectedPayload(const Product& p) {
    std::string link = catalog_->BuildCouponLink(p);
    // Built independently of the copy; for 17 bytes, substr(3, 11) takes the 11 letters after the
    // leading three-byte sign, which are then wrapped in the GBK sign.
    std::string token = CreateShareToken(link, "", p.shortTitle, "99");
    EXPECT_EQ(token.size(), 3 + 11 + 3u) << "two yen signs around 11 letters: " << token;
    std::string tokenGbk = gbk::kYen + token.substr(3, 11) + gbk::kYen;
    // The payload carries the cached file's full path and ends with eight NUL bytes.
    return "<QQRichEditFormat><Info version=\"1001\"></Info>"
           "<EditElement type=\"1\" filepath=\"" +
           PictureFile(p).string() +
           "\"></EditElement>"
           "<EditElement type=\"0\"><![CDATA[\r\n" +
           gbk::kAdvertisementForT + link + "\n" + gbk::kTokenLineStart + tokenGbk +
           gbk::kTokenLineEnd + "]]></EditElement></QQRichEditFormat>" + std::string(8, '\0');
  }

  static fs::path* root_;
  static testing::DemoServer* server_;
  static CHaoDanCatalog* catalog_;
  static int copiesDone_;
  Nimbo::HeadlessBackend* backend_ = nullptr;
  Nimbo::HWND window_ = nullptr;
};

fs::path* CopyActionTest::root_ = nullptr;
testing::DemoServer* CopyActionTest::server_ = nullptr;
CHaoDanCatalog* CopyActionTest::catalog_ = nullptr;
int CopyActionTest::copiesDone_ = 0;

TEST_F(CopyActionTest, PutsPictureTextAndTokenOnTheClipboard) {
  Product p = SampleProduct();
  // CopyProduct answers at once; the fetch and the clipboard write finish later, reported by
  // UM_COPY_DONE.
  EXPECT_EQ(catalog_->CopyProduct(window_, Message(p)), kCopyStartedText);
  ASSERT_TRUE(WaitForCopies(1));

  std::optional<std::string> picture = HttpGetText(p.picUrl, nullptr, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(ReadFile(PictureFile(p)), *picture);
  EXPECT_EQ(Clipboard(L"QQ_RichEdit_Format"), ExpectedPayload(p));
  // The copy empties the clipboard, so the sentinel's CF_TEXT is gone and only the QQ format
  // remains.
  EXPECT_FALSE(backend_->ClipboardData(Nimbo::CF_TEXT)) << "the QQ format alone";
}

TEST_F(CopyActionTest, WithoutATokenTheTextEndsAfterTheLink) {
  Product p = SampleProduct();
  p.shortTitle = "";  // the gateway refuses a token without text
  catalog_->CopyProduct(window_, Message(p));
  ASSERT_TRUE(WaitForCopies(1));
  std::string payload = Clipboard(L"QQ_RichEdit_Format");
  // With no token line, the text ends straight after the link and its newline.
  std::string ending = catalog_->BuildCouponLink(p) + "\n]]></EditElement></QQRichEditFormat>" +
                       std::string(8, '\0');
  EXPECT_TRUE(payload.ends_with(ending)) << payload;
  EXPECT_EQ(payload.find(gbk::kTokenLineStart), std::string::npos);
}

TEST_F(CopyActionTest, APictureThatCannotBeFetchedLeavesTheClipboardAlone) {
  // The fault query makes the demo server drop the connection or cut the body short; either way
  // the copy still ends with UM_COPY_DONE.
  for (const char* fault : {"close", "truncate"}) {
    Product p = SampleProduct();
    p.picUrl += std::string("?fault=") + fault;
    copiesDone_ = 0;
    catalog_->CopyProduct(window_, Message(p));
    ASSERT_TRUE(WaitForCopies(1)) << fault;
    EXPECT_TRUE(SentinelStillThere()) << fault;
    // A broken download leaves no partial file in the cache.
    EXPECT_FALSE(fs::exists(PictureFile(p))) << fault;
  }
}

TEST_F(CopyActionTest, AnItemIdThatIsNotADecimalIdMakesNoFile) {
  // Path separators, an empty string, exponent form, leading space, a trailing newline and
  // full-width digits: none is plain ASCII decimal.
  const char* ids[] = {"../../escape", "12/34", "", "1e5", " 42", "42\n", "４２"};
  for (const char* id : ids) {
    Product p = SampleProduct();
    p.itemId = id;
    // The URL stays that of a real picture, so only the form of the id can cause the refusal.
    p.picUrl = SampleProduct().picUrl;
    copiesDone_ = 0;
    catalog_->CopyProduct(window_, Message(p));
    ASSERT_TRUE(WaitForCopies(1)) << id;
    EXPECT_TRUE(SentinelStillThere()) << id;
  }
  // After every id, the config is the only file anywhere under the root, so nothing was written
  // outside the cache either.
  std::vector<fs::path> files = FilesUnder(*root_);
  EXPECT_EQ(files, std::vector<fs::path>{*root_ / "lumo.conf"});
}

TEST_F(CopyActionTest, TwoCopiesOfOneProductAtOnceBothEnd) {
  Product p = SampleProduct();
  catalog_->CopyProduct(window_, Message(p));
  // Both start before any waiting, so two copies write the same cache file at once.
  catalog_->CopyProduct(window_, Message(p));
  ASSERT_TRUE(WaitForCopies(2));
  // The clipboard holds one whole payload and the file matches the server's bytes.
  EXPECT_EQ(Clipboard(L"QQ_RichEdit_Format"), ExpectedPayload(p));
  EXPECT_EQ(ReadFile(PictureFile(p)), *HttpGetText(p.picUrl, nullptr, 0));
}

}  // namespace
}  // namespace lumo
