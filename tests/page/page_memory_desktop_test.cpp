// The real product page in WebKit on the test desktop, fed a page of products whose
// pictures are small files that describe huge pictures: the page's web process must
// stay within bounds, while pictures of ordinary size still show.
#include <dirent.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/gtk/desktop_fixture.h"
#include "tests/support/local_peer.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/gtk/webkit_browser.h"
#include "ui/platform/module_file.h"
#include "ui/platform/native_browser.h"

namespace Nimbo::testing {
namespace {

constexpr int kHugeSide = 6000;  // 144 MB decoded, about 100 KB as a file
constexpr int kSmallSide = 400;

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  auto big32 = [&png](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png += static_cast<char>((value >> shift) & 0xFF);
  };
  big32(static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  big32(static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A grey RGB picture of `side` x `side` pixels; flat, so it compresses to almost nothing.
std::string FlatPng(int side) {
  std::string header;
  for (int value : {side, side}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      header += static_cast<char>((value >> shift) & 0xFF);
  }
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  const std::string rows(static_cast<size_t>(side) * (1 + 3 * static_cast<size_t>(side)), '\x80');
  std::string raw = rows;
  for (size_t row = 0; row < static_cast<size_t>(side); ++row)
    raw[row * (1 + 3 * side)] = 0;
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
}

// The resident memory of this process's web content processes, in bytes.
size_t WebProcessMemory() {
  size_t total = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    std::string name;
    long parent = -1;
    size_t residentKb = 0;
    while (std::getline(status, line)) {
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      if (key == "Name:") fields >> name;
      if (key == "PPid:") fields >> parent;
      if (key == "VmRSS:") fields >> residentKb;
    }
    if (parent == getpid() && name.rfind("WebKitWebProces", 0) == 0) total += residentKb * 1024;
  }
  closedir(proc);
  return total;
}

// Plays the native side: answers nothing, reports titles.
class HostClient : public NativeBrowserClient {
 public:
  bool OnBeforeNavigate(std::wstring_view, bool) override { return true; }
  void OnNavigateComplete(std::wstring_view) override {}
  void OnDocumentComplete(std::wstring_view) override { ++documents; }
  bool OnNavigateError(std::wstring_view) override { return false; }
  void OnTitleChanged(std::wstring_view text) override { title = text; }
  bool OnContextMenu(POINT) override { return true; }
  bool OnNewWindow(std::wstring_view, bool) override { return true; }
  bool OnDownload(std::wstring_view) override { return true; }
  std::wstring OnExternalCall(const ExternalCall&) override { return std::wstring(); }

  int documents = 0;
  std::wstring title;
  std::unique_ptr<NativeBrowser> browser;
};

class PageMemoryTest : public DesktopTest {
 protected:
  NativeBrowserMaker Browsers() const override { return CreateWebKitBrowser; }
  void TearDown() override {
    client_.browser.reset();
    DesktopTest::TearDown();
  }

  // Shows the page in a large view and waits until it has loaded.
  bool ShowPage(const std::string& pictureOrigin) {
    HWND window = ShowWindowAt(L"page memory", RECT{0, 0, 1200, 960});
    if (window == nullptr) return false;
    HWND child = Create(L"", RECT{0, 0, 1200, 960}, WS_CHILD | WS_VISIBLE, 0, window);
    NativeBrowserOptions options;
    options.contentSecurityPolicy =
        L"default-src 'none'; script-src res: 'unsafe-inline'; style-src res: 'unsafe-inline'; "
        L"img-src res: " +
        Utf8ToWide(pictureOrigin);
    client_.browser = CreateNativeBrowser(child, client_, options);
    if (client_.browser == nullptr) return false;
    wchar_t module[1024];
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    client_.browser->Navigate(L"res://" + std::wstring(module, length) + L"/lumo.html");
    return PumpUntil([&] { return client_.documents > 0; }, 30000);
  }

  // Shows eight products whose pictures are at `path` + "<n>.png".
  void ShowProducts(const std::string& picturePrefix) {
    std::string products = "[";
    for (int i = 0; i < 8; ++i) {
      if (i > 0) products += ",";
      products += "{\"itemId\":\"" + std::to_string(i) + "\",\"shortTitle\":\"p" +
                  std::to_string(i) + "\",\"picUrl\":\"" + picturePrefix + std::to_string(i) +
                  ".png\",\"price\":\"9\",\"lastPrice\":\"8\",\"amount\":1}";
    }
    products += "]";
    client_.browser->RunScript(L"ShowProduct('" + Utf8ToWide(products) + L"')");
  }

  // How many card pictures show a picture of the peer, as the page's title reports (each
  // report is a new title, numbered); -1 without a report.
  int ShownPictures(const std::string& picturePrefix) {
    const std::wstring report = L"shown " + std::to_wstring(++reports_) + L" ";
    client_.browser->RunScript(L"document.title = '" + report +
                               L"' + $('img.lazy').filter(function () { return " +
                               L"this.complete && this.naturalWidth > 1 && this.src.indexOf('" +
                               Utf8ToWide(picturePrefix) + L"') === 0; }).length");
    if (!PumpUntil([&] { return client_.title.rfind(report, 0) == 0; }, 10000)) return -1;
    return std::stoi(client_.title.substr(report.size()));
  }

  // Lets the page draw `frames` frames; the peak memory of its web processes meanwhile, or
  // 0 when the page does not report the frames drawn.
  size_t PeakMemoryOverFrames(int frames) {
    const std::wstring report = L"drawn " + std::to_wstring(++reports_);
    client_.browser->RunScript(L"(function () { var left = " + std::to_wstring(frames) +
                               L"; function step() { if (--left > 0) { "
                               L"requestAnimationFrame(step); } else { document.title = '" +
                               report + L"'; } } requestAnimationFrame(step); })()");
    size_t peak = 0;
    const bool drawn = PumpUntil(
        [&] {
          peak = std::max(peak, WebProcessMemory());
          return client_.title == report;
        },
        60000);
    return drawn ? std::max(peak, WebProcessMemory()) : 0;
  }

  HostClient client_;
  int reports_ = 0;
};

TEST_F(PageMemoryTest, HugePicturesInSmallFilesLeaveThePageWithinBounds) {
  lumo::testing::LocalPeer peer;
  const std::string huge = FlatPng(kHugeSide);
  const std::string small = FlatPng(kSmallSide);
  ASSERT_LT(huge.size(), 512u * 1024u);
  std::atomic<int> hugeAsked{0};
  peer.Routes().Get(R"(/huge/\d+\.png)", [&](const httplib::Request&, httplib::Response& answer) {
    ++hugeAsked;
    answer.set_content(huge, "image/png");
  });
  peer.Routes().Get(R"(/small/\d+\.png)", [&](const httplib::Request&, httplib::Response& answer) {
    answer.set_content(small, "image/png");
  });
  peer.Start();
  ASSERT_TRUE(ShowPage(peer.Url("")));

  // Ordinary pictures show.
  ShowProducts(peer.Url("/small/"));
  EXPECT_TRUE(PumpUntil([&] { return ShownPictures(peer.Url("/small/")) >= 4; }, 90000))
      << "ordinary pictures do not show";
  const size_t before = WebProcessMemory();
  ASSERT_GT(before, 0u) << "no web process found";

  // Huge ones are fetched, measured, and never shown. A shown picture is decoded while
  // the page draws it; the page draws a good many frames before the memory is judged.
  ShowProducts(peer.Url("/huge/"));
  ASSERT_TRUE(PumpUntil([&] { return hugeAsked >= 4; }, 90000)) << "no huge picture was asked for";
  const size_t peak = PeakMemoryOverFrames(120);
  ASSERT_GT(peak, 0u) << "the page draws no frames";
  EXPECT_EQ(ShownPictures(peer.Url("/huge/")), 0);
  // Each shown picture would add 144 MB; a bound well below one of them.
  EXPECT_LT(peak, before + 100u * 1024u * 1024u)
      << "before " << before / (1024 * 1024) << " MB, peak " << peak / (1024 * 1024) << " MB";
}

}  // namespace
}  // namespace Nimbo::testing
