// The copy action end to end on the headless backend: the picture comes from the demo
// server into the picture cache, the token from its gateway, the advertisement goes onto
// the clipboard in every form and the window hears UM_COPY_DONE with the outcome. The
// poster and the copy of several products the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_messages.h"
#include "app/http.h"
#include "app/page_scripts.h"
#include "app/product_actions.h"
#include "app/share_poster.h"
#include "app/share_report.h"
#include "tests/app/copy_test_environment.h"
#include "tests/app/gbk_texts.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"
#include "ui/render/image_info.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Placed on the clipboard before each test, so a share that publishes nothing can be told apart
// from one that replaced it. sizeof counts the terminating NUL, and the comparisons use the same
// length.
constexpr char kSentinel[] = "what the user copied before";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  // The iteration is recursive, so files in cache subfolders, such as posters, are counted too.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

// What a window heard with UM_COPY_DONE.
struct HeardReport {
  // The wParam as heard, compared whole against PackShareReport of the expected report.
  Nimbo::WPARAM packed = 0;
  std::string key;
};

std::unique_ptr<Nimbo::ImageInfo> DecodePng(const std::vector<uint8_t>& bytes) {
  static constexpr unsigned char kPngMagic[] = {0x89, 'P', 'N', 'G'};
  // Rejects anything that lacks the PNG signature before decoding, since the same decoder also
  // reads the JPEG pictures.
  if (bytes.size() < 4 || !std::equal(kPngMagic, kPngMagic + 4, bytes.begin())) return nullptr;
  return Nimbo::ImageInfo::Decode(bytes.data(), bytes.size(), 0);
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
    // The clipboard reads below query the installed backend directly, not through the clipboard
    // calls.
    backend_ = &Nimbo::HeadlessBackend::Install();
    Nimbo::WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"LumoCopyActionTest";
    Nimbo::RegisterClassW(&windowClass);  // already there after the first test
    copiesDone_ = 0;
    window_ = Nimbo::CreateWindowExW(0, L"LumoCopyActionTest", L"", Nimbo::WS_POPUP, 0, 0, 10, 10,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    // Each test starts from the sentinel, so a clipboard left over by an earlier test cannot
    // satisfy its checks.
    PutSentinelOnClipboard();
  }
  void TearDown() override {
    if (Nimbo::IsWindow(window_)) Nimbo::DestroyWindow(window_);
    // Removing the cache makes every test begin without pictures or posters.
    fs::remove_all(env_->Root() / "cache");
  }

  static Nimbo::LRESULT Procedure(Nimbo::HWND window, Nimbo::UINT message, Nimbo::WPARAM wParam,
                                  Nimbo::LPARAM lParam) {
    // The procedure is static, so it records into the static reports_ and copiesDone_ shared by
    // the fixture.
    if (message != UM_COPY_DONE) return Nimbo::DefWindowProcW(window, message, wParam, lParam);
    // Taking the posted text frees it. A missing text is recorded as an empty key, so the
    // expectation fails while the count still advances.
    std::unique_ptr<std::string> key = TakePostedText(lParam);
    EXPECT_TRUE(key) << "every report names its card";
    reports_.push_back({wParam, key ? *key : ""});
    ++copiesDone_;
    return 0;
  }

  // Starts a copy and runs the window thread's queue until it has ended; false after 30 s.
  bool Copy(const Product& p) {
    // Both counters are reset before starting, so ExpectReport afterwards sees only this share's
    // report.
    copiesDone_ = 0;
    reports_.clear();
    EXPECT_EQ(env_->Catalog().CopyProduct(window_, CopyTestEnvironment::Message(p)),
              kCopyStartedText);
    return WaitForCopies(1);
  }
  // The one report of the last share, which must have been `expected`.
  static void ExpectReport(const ShareReport& expected) {
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].packed, PackShareReport(expected));
    EXPECT_EQ(reports_[0].key, expected.key);
  }
  static bool WaitForCopies(int count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Drains the whole queue, then rechecks the count before the deadline, so a report dispatched
    // in the last drain is not mistaken for a timeout; the 2 ms sleep keeps the wait from
    // spinning.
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
  std::string Clipboard(const wchar_t* format) const {
    std::optional<std::vector<uint8_t>> data = backend_->ClipboardData(format);
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  }
  std::string TextClipboard() const {
    std::optional<std::vector<uint8_t>> data = backend_->ClipboardData(Nimbo::CF_UNICODETEXT);
    if (!data) return "<none>";
    // The byte count divided by the size of wchar_t gives the character count. Building the view
    // from c_str then stops at the first NUL, which drops any terminator stored with the text.
    std::wstring text(data->size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data->data(), text.size() * sizeof(wchar_t));
    return Nimbo::WideToUtf8(std::wstring_view(text.c_str()));
  }
  // The advertisement without a picture: the text element alone, a picture never named.
  void ExpectTextOnly(const Product& p, const std::string& context) const {
    // Text-only is checked in every format: no picture element in the rich-edit payload, the
    // coupon link line in the Unicode text, no <img> in the HTML and no image/png at all.
    const std::string payload = QQClipboard();
    EXPECT_EQ(payload.find("type=\"1\""), std::string::npos) << context;
    EXPECT_NE(payload.find(gbk::kAdvertisementForT), std::string::npos) << context;
    EXPECT_NE(TextClipboard().find("【领券购买链接】" + env_->Catalog().BuildCouponLink(p) + "\n"),
              std::string::npos)
        << context;
    EXPECT_EQ(Clipboard(L"text/html").find("<img"), std::string::npos) << context;
    EXPECT_FALSE(backend_->ClipboardData(L"image/png")) << context;
  }
  std::string QQClipboard() const {
    std::optional<std::vector<uint8_t>> data = backend_->ClipboardData(L"QQ_RichEdit_Format");
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  }
  bool SentinelStillThere() const {
    std::optional<std::vector<uint8_t>> text = backend_->ClipboardData(Nimbo::CF_TEXT);
    // The sentinel counts as untouched only if its bytes are unchanged and no rich-edit payload
    // has appeared beside it.
    return text &&
           std::string(text->begin(), text->end()) == std::string(kSentinel, sizeof kSentinel) &&
           QQClipboard() == "<none>";
  }

  static CopyTestEnvironment* env_;
  static int copiesDone_;
  static std::vector<HeardReport> reports_;
  Nimbo::HeadlessBackend* backend_ = nullptr;
  Nimbo::HWND window_ = nullptr;
};

CopyTestEnvironment* CopyActionTest::env_ = nullptr;
int CopyActionTest::copiesDone_ = 0;
std::vector<HeardReport> CopyActionTest::reports_;

TEST_F(CopyActionTest, PutsPictureTextAndTokenOnTheClipboard) {
  Product p = env_->SampleProduct();
  ASSERT_TRUE(Copy(p));
  // Fetches the same URL again to learn the bytes the cached file must equal.
  std::optional<std::string> picture = HttpGetText(p.picUrl, nullptr, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(ReadFile(env_->PictureFile(p)), *picture);
  EXPECT_EQ(QQClipboard(), env_->SampleClipboardBlock());
  ExpectReport({ShareKind::kCopy, 0, 1, p.itemId});

  // The same advertisement for every other receiver.
  EXPECT_EQ(TextClipboard(), env_->SampleAdvertisementUtf8());
  const std::string html = Clipboard(L"text/html");
  const std::string link = env_->Catalog().BuildCouponLink(p);
  EXPECT_NE(html.find("<img src=\"file://" + env_->PictureFile(p).string() + "\">"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<br>复制这条信息 " + ShareTokenFor(link) + " "), std::string::npos) << html;
  std::unique_ptr<Nimbo::ImageInfo> png = DecodePng(*backend_->ClipboardData(L"image/png"));
  ASSERT_TRUE(png) << "the picture target is no PNG";
  std::unique_ptr<Nimbo::ImageInfo> jpeg = Nimbo::ImageInfo::Decode(
      reinterpret_cast<const unsigned char*>(picture->data()), picture->size(), 0);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(png->width, jpeg->width);
  EXPECT_EQ(png->height, jpeg->height);
  EXPECT_FALSE(backend_->ClipboardData(Nimbo::CF_TEXT)) << "one text format, in Unicode";
}

TEST_F(CopyActionTest, WithoutATokenTheTextEndsAfterTheLink) {
  Product p = env_->SampleProduct();
  p.shortTitle = "";  // the gateway gives no token without a text
  ASSERT_TRUE(Copy(p));
  std::string payload = QQClipboard();
  // The payload must end right after the link line, with the closing tags and eight zero bytes, so
  // nothing follows the link, not even a token line.
  std::string ending = env_->Catalog().BuildCouponLink(p) +
                       "\n]]></EditElement></QQRichEditFormat>" + std::string(8, '\0');
  EXPECT_TRUE(payload.ends_with(ending)) << payload;
  EXPECT_EQ(payload.find(gbk::kTokenLineStart), std::string::npos);
  EXPECT_TRUE(TextClipboard().ends_with(env_->Catalog().BuildCouponLink(p) + "\n"));
  // kShareNoToken in the flags marks the missing token; the count is still one product.
  ExpectReport({ShareKind::kCopy, kShareNoToken, 1, p.itemId});
}

TEST_F(CopyActionTest, APictureThatCannotBeFetchedGivesTheTextAlone) {
  for (const char* fault : {"close", "truncate"}) {
    Product p = env_->SampleProduct();
    // Each fault parameter makes the picture download fail. The copy must still finish, with the
    // text alone and with no cached file left behind.
    p.picUrl += std::string("?fault=") + fault;
    ASSERT_TRUE(Copy(p)) << fault;
    ExpectTextOnly(p, fault);
    ExpectReport({ShareKind::kCopy, kShareNoPicture, 1, p.itemId});
    EXPECT_FALSE(fs::exists(env_->PictureFile(p))) << fault;
  }
}

TEST_F(CopyActionTest, AnItemIdThatIsNotADecimalIdMakesNoFile) {
  // Path parts, an empty id, an exponent, leading space, a trailing newline and full-width digits
  // are each refused as a file name, so the share still succeeds but has no picture.
  for (const char* id : {"../../escape", "12/34", "", "1e5", " 42", "42\n", "４２"}) {
    Product p = env_->SampleProduct();
    p.itemId = id;
    ASSERT_TRUE(Copy(p)) << id;
    ExpectTextOnly(p, id);
  }
  // After all seven copies, the settings file is the only file under the root: no picture or cache
  // entry was written for any of the ids.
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
    // Each copy publishes once, so the publication count must rise by exactly two.
    EXPECT_EQ(backend_->ClipboardPublications(), publications + 2) << "round " << round;
    EXPECT_EQ(QQClipboard(), env_->SampleClipboardBlock());
    EXPECT_EQ(ReadFile(env_->PictureFile(p)), HttpGetText(p.picUrl, nullptr, 0).value_or(""));
    // Exactly one file means the two downloads left a single finished picture and no partial one.
    EXPECT_EQ(FilesUnder(env_->Root() / "cache").size(), 1u) << "no partial file left behind";
  }
}

TEST_F(CopyActionTest, ACopyWaitsForAClipboardAnotherThreadHolds) {
  Product p = env_->SampleProduct();
  // Holding the clipboard open on this thread keeps the worker from opening it until the close
  // below.
  ASSERT_TRUE(Nimbo::OpenClipboard(nullptr));
  copiesDone_ = 0;
  env_->Catalog().CopyProduct(window_, CopyTestEnvironment::Message(p));
  // Long enough for the worker to reach the clipboard, well within its patience.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Nimbo::CloseClipboard();
  ASSERT_TRUE(WaitForCopies(1));
  // The copy publishes after the clipboard is released, which shows the worker waited instead of
  // giving up.
  EXPECT_EQ(QQClipboard(), env_->SampleClipboardBlock());
}

TEST_F(CopyActionTest, AFailedDownloadKeepsThePictureSavedBefore) {
  Product p = env_->SampleProduct();
  ASSERT_TRUE(Copy(p));
  std::string saved = ReadFile(env_->PictureFile(p));
  ASSERT_FALSE(saved.empty());
  // Restoring the sentinel means ExpectTextOnly sees what the failing copies publish, not the
  // first copy's picture formats.
  PutSentinelOnClipboard();
  for (const char* fault : {"close", "truncate"}) {
    Product broken = p;
    broken.picUrl += std::string("?fault=") + fault;
    ASSERT_TRUE(Copy(broken)) << fault;
    // The broken copies share p's item id, and the file saved by the first copy must survive each
    // failed download unchanged.
    EXPECT_EQ(ReadFile(env_->PictureFile(p)), saved) << fault;
    ExpectTextOnly(broken, fault);
  }
  EXPECT_EQ(FilesUnder(env_->Root() / "cache").size(), 1u) << "no partial file left behind";
}

TEST_F(CopyActionTest, APosterIsSavedBesideThePicturesAndCopiedAsAPicture) {
  Product p = env_->SampleProduct();
  copiesDone_ = 0;
  reports_.clear();
  ASSERT_EQ(env_->Catalog().MakeSharePoster(window_, CopyTestEnvironment::Message(p)),
            kPosterStartedText);
  ASSERT_TRUE(WaitForCopies(1));
  ExpectReport({ShareKind::kPoster, 0, 1, p.itemId});

  // Posters go into a posters folder under the cache, each named by its item id.
  const fs::path poster = env_->Root() / "cache" / "posters" / (p.itemId + ".png");
  const std::string saved = ReadFile(poster);
  const std::string png = Clipboard(L"image/png");
  // The image/png bytes must be the saved file itself, byte for byte.
  EXPECT_EQ(png, saved) << "the clipboard holds the saved poster";
  std::unique_ptr<Nimbo::ImageInfo> image = DecodePng({png.begin(), png.end()});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, kPosterWidth);
  EXPECT_EQ(image->height, kPosterHeight);
  EXPECT_NE(QQClipboard().find("filepath=\"" + poster.string() + "\""), std::string::npos);
  EXPECT_EQ(TextClipboard(), env_->SampleAdvertisementUtf8());
  EXPECT_TRUE(fs::exists(env_->PictureFile(p))) << "drawn from the cached picture";
}

TEST_F(CopyActionTest, ABadMessageStartsNoShare) {
  // Empty text, an object without a list, a null list and an empty list are each rejected before
  // any share starts.
  for (const char* message : {"", "{}", R"({"list":null})", R"({"list":[]})"}) {
    EXPECT_EQ(env_->Catalog().MakeSharePoster(window_, message), kParseErrorText) << message;
    EXPECT_EQ(env_->Catalog().CopySelection(window_, message), kParseErrorText) << message;
  }
  // A single object under list is refused by CopySelection, which takes only an array.
  EXPECT_EQ(
      env_->Catalog().CopySelection(window_, CopyTestEnvironment::Message(env_->SampleProduct())),
      kParseErrorText)
      << "several products come as a list";
  // None of the rejected messages touched the clipboard.
  EXPECT_TRUE(SentinelStillThere());
}

TEST_F(CopyActionTest, SeveralProductsBecomeOneAdvertisementInTheirOrder) {
  const Product sample = env_->SampleProduct();
  std::vector<Product> products;
  std::string message = R"({"list":[)";
  for (const char* name : {"Z3", "A1", "M2"}) {
    Product p = sample;
    p.shortTitle = name;
    // Appending the index gives each product its own id, and so its own picture file, which lets
    // the order of the files be checked.
    p.itemId = sample.itemId + std::to_string(products.size());  // a picture file of its own
    if (!products.empty()) message += ",";
    // The product object of the single message {"list":{...}}.
    const std::string single = CopyTestEnvironment::Message(p);
    const size_t prefix = std::string(R"({"list":)").size();
    // Strips the leading {"list": and the final brace, so {"list":{...}} yields {...}.
    message += single.substr(prefix, single.size() - prefix - 1);
    products.push_back(p);
  }
  message += "]}";
  copiesDone_ = 0;
  reports_.clear();
  ASSERT_EQ(env_->Catalog().CopySelection(window_, message), kSelectionStartedText) << message;
  ASSERT_TRUE(WaitForCopies(1));
  // The report counts three products and names no single card, so its key is empty.
  ExpectReport({ShareKind::kSelection, 0, 3, ""});

  const std::string text = TextClipboard();
  const size_t z = text.find("【商品名称】Z3\n");
  const size_t a = text.find("【商品名称】A1\n");
  const size_t m = text.find("【商品名称】M2\n");
  ASSERT_NE(m, std::string::npos) << text;
  // The titles are deliberately out of alphabetical order, so these checks show the list order is
  // kept rather than sorted. Only m is asserted found; a missing z or a would be npos and fail the
  // comparisons.
  EXPECT_LT(z, a);
  EXPECT_LT(a, m);
  const std::string html = Clipboard(L"text/html");
  const std::string qq = QQClipboard();
  size_t htmlAt = 0;
  size_t qqAt = 0;
  for (const Product& p : products) {
    const std::string file = env_->PictureFile(p).string();
    EXPECT_TRUE(fs::exists(file));
    // Each search starts where the previous one matched, so finding all three in turn proves the
    // files appear in list order.
    htmlAt = html.find("file://" + file, htmlAt);
    qqAt = qq.find("filepath=\"" + file + "\"", qqAt);
    EXPECT_NE(htmlAt, std::string::npos) << p.shortTitle;
    EXPECT_NE(qqAt, std::string::npos) << p.shortTitle;
  }
  EXPECT_FALSE(backend_->ClipboardData(L"image/png")) << "several pictures make no one picture";
}

TEST_F(CopyActionTest, AReportWhoseWindowWentFirstIsReleased) {
  // The report waits in the queue when its window goes; the queue frees its text (the
  // sanitizer's leak check sees it otherwise).
  copiesDone_ = 0;
  env_->Catalog().CopyProduct(window_, CopyTestEnvironment::Message(env_->SampleProduct()));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  Nimbo::MSG message;
  // PM_NOREMOVE leaves the report in the queue, so the window can be destroyed before the report
  // is dispatched.
  while (!Nimbo::PeekMessageW(&message, nullptr, UM_COPY_DONE, UM_COPY_DONE, Nimbo::PM_NOREMOVE)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no report";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Nimbo::DestroyWindow(window_);
  // These messages are dispatched after the window is gone. The count staying at zero shows the
  // report never reached the procedure.
  while (Nimbo::PeekMessageW(&message, nullptr, 0, 0, Nimbo::PM_REMOVE))
    Nimbo::DispatchMessageW(&message);
  EXPECT_EQ(copiesDone_, 0);
}

}  // namespace
}  // namespace lumo
