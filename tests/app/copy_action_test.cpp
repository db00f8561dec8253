// The copy action end to end on the headless backend: the picture comes from the demo
// server into the picture cache, the token from its gateway, the payload goes onto the
// clipboard and the window hears UM_COPY_DONE.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_messages.h"
#include "app/http.h"
#include "app/product_actions.h"
#include "tests/app/copy_test_environment.h"
#include "tests/app/gbk_texts.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

constexpr char kSentinel[] = "what the user copied before";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

class CopyActionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { env_ = new CopyTestEnvironment(); }
  static void TearDownTestSuite() {
    delete env_;
    env_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(env_->Server().IsRunning()) << env_->Server().Error();
    backend_ = &Nimbo::HeadlessBackend::Install();
    Nimbo::WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"LumoCopyActionTest";
    Nimbo::RegisterClassW(&windowClass);  // already there after the first test
    copiesDone_ = 0;
    window_ = Nimbo::CreateWindowExW(0, L"LumoCopyActionTest", L"", Nimbo::WS_POPUP, 0, 0, 10, 10,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    PutSentinelOnClipboard();
  }
  void TearDown() override {
    if (Nimbo::IsWindow(window_)) Nimbo::DestroyWindow(window_);
    fs::remove_all(env_->Root() / "cache");
  }

  static Nimbo::LRESULT Procedure(Nimbo::HWND window, Nimbo::UINT message, Nimbo::WPARAM wParam,
                                  Nimbo::LPARAM lParam) {
    if (message != UM_COPY_DONE) return Nimbo::DefWindowProcW(window, message, wParam, lParam);
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, 0);
    ++copiesDone_;
    return 0;
  }

  // Starts a copy and runs the window thread's queue until it has ended; false after 30 s.
  bool Copy(const Product& p) {
    copiesDone_ = 0;
    EXPECT_EQ(env_->Catalog().CopyProduct(window_, CopyTestEnvironment::Message(p)),
              kCopyStartedText);
    return WaitForCopies(1);
  }
  static bool WaitForCopies(int count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (copiesDone_ < count) {
      Nimbo::MSG message;
      while (Nimbo::PeekMessageW(&message, nullptr, 0, 0, Nimbo::PM_REMOVE)) {
        Nimbo::TranslateMessage(&message);
        Nimbo::DispatchMessageW(&message);
      }
      if (copiesDone_ >= count) break;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  static void PutSentinelOnClipboard() {
    ASSERT_TRUE(Nimbo::OpenClipboard(nullptr));
    Nimbo::EmptyClipboard();
    Nimbo::SetClipboardData(Nimbo::CF_TEXT, kSentinel, sizeof kSentinel);
    Nimbo::CloseClipboard();
  }
  std::string QQClipboard() const {
    std::optional<std::vector<uint8_t>> data = backend_->ClipboardData(L"QQ_RichEdit_Format");
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  }
  bool SentinelStillThere() const {
    std::optional<std::vector<uint8_t>> text = backend_->ClipboardData(Nimbo::CF_TEXT);
    return text &&
           std::string(text->begin(), text->end()) == std::string(kSentinel, sizeof kSentinel) &&
           QQClipboard() == "<none>";
  }

  static CopyTestEnvironment* env_;
  static int copiesDone_;
  Nimbo::HeadlessBackend* backend_ = nullptr;
  Nimbo::HWND window_ = nullptr;
};

CopyTestEnvironment* CopyActionTest::env_ = nullptr;
int CopyActionTest::copiesDone_ = 0;

TEST_F(CopyActionTest, PutsPictureTextAndTokenOnTheClipboard) {
  Product p = env_->SampleProduct();
  ASSERT_TRUE(Copy(p));
  std::optional<std::string> picture = HttpGetText(p.picUrl, nullptr, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(ReadFile(env_->PictureFile(p)), *picture);
  EXPECT_EQ(QQClipboard(), env_->SampleClipboardBlock());
  EXPECT_FALSE(backend_->ClipboardData(Nimbo::CF_TEXT)) << "the QQ format alone";
}

TEST_F(CopyActionTest, WithoutATokenTheTextEndsAfterTheLink) {
  Product p = env_->SampleProduct();
  p.shortTitle = "";  // the gateway gives no token without a text
  ASSERT_TRUE(Copy(p));
  std::string payload = QQClipboard();
  std::string ending = env_->Catalog().BuildCouponLink(p) +
                       "\n]]></EditElement></QQRichEditFormat>" + std::string(8, '\0');
  EXPECT_TRUE(payload.ends_with(ending)) << payload;
  EXPECT_EQ(payload.find(gbk::kTokenLineStart), std::string::npos);
}

TEST_F(CopyActionTest, APictureThatCannotBeFetchedLeavesTheClipboardAlone) {
  for (const char* fault : {"close", "truncate"}) {
    Product p = env_->SampleProduct();
    p.picUrl += std::string("?fault=") + fault;
    ASSERT_TRUE(Copy(p)) << fault;
    EXPECT_TRUE(SentinelStillThere()) << fault;
    EXPECT_FALSE(fs::exists(env_->PictureFile(p))) << fault;
  }
}

TEST_F(CopyActionTest, AnItemIdThatIsNotADecimalIdMakesNoFile) {
  for (const char* id : {"../../escape", "12/34", "", "1e5", " 42", "42\n", "４２"}) {
    Product p = env_->SampleProduct();
    p.itemId = id;
    ASSERT_TRUE(Copy(p)) << id;
    EXPECT_TRUE(SentinelStillThere()) << id;
  }
  EXPECT_EQ(FilesUnder(env_->Root()), std::vector<fs::path>{env_->Root() / "lumo.conf"});
}

TEST_F(CopyActionTest, TwoFirstCopiesOfOneProductAtOnceBothSucceed) {
  // Both make the picture cache, download the one file and take the clipboard at once.
  for (int round = 0; round < 5; ++round) {
    fs::remove_all(env_->Root() / "cache");
    Product p = env_->SampleProduct();
    std::string message = CopyTestEnvironment::Message(p);
    int publications = backend_->ClipboardPublications();
    copiesDone_ = 0;
    env_->Catalog().CopyProduct(window_, message);
    env_->Catalog().CopyProduct(window_, message);
    ASSERT_TRUE(WaitForCopies(2));
    EXPECT_EQ(backend_->ClipboardPublications(), publications + 2) << "round " << round;
    EXPECT_EQ(QQClipboard(), env_->SampleClipboardBlock());
    EXPECT_EQ(ReadFile(env_->PictureFile(p)), HttpGetText(p.picUrl, nullptr, 0).value_or(""));
    EXPECT_EQ(FilesUnder(env_->Root() / "cache").size(), 1u) << "no partial file left behind";
  }
}

TEST_F(CopyActionTest, ACopyWaitsForAClipboardAnotherThreadHolds) {
  Product p = env_->SampleProduct();
  ASSERT_TRUE(Nimbo::OpenClipboard(nullptr));
  copiesDone_ = 0;
  env_->Catalog().CopyProduct(window_, CopyTestEnvironment::Message(p));
  // Long enough for the worker to reach the clipboard, well within its patience.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Nimbo::CloseClipboard();
  ASSERT_TRUE(WaitForCopies(1));
  EXPECT_EQ(QQClipboard(), env_->SampleClipboardBlock());
}

TEST_F(CopyActionTest, AFailedDownloadKeepsThePictureSavedBefore) {
  Product p = env_->SampleProduct();
  ASSERT_TRUE(Copy(p));
  std::string saved = ReadFile(env_->PictureFile(p));
  ASSERT_FALSE(saved.empty());
  PutSentinelOnClipboard();
  for (const char* fault : {"close", "truncate"}) {
    Product broken = p;
    broken.picUrl += std::string("?fault=") + fault;
    ASSERT_TRUE(Copy(broken)) << fault;
    EXPECT_EQ(ReadFile(env_->PictureFile(p)), saved) << fault;
    EXPECT_TRUE(SentinelStillThere()) << fault;
  }
  EXPECT_EQ(FilesUnder(env_->Root() / "cache").size(), 1u) << "no partial file left behind";
}

}  // namespace
}  // namespace lumo
