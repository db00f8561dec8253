// A hundred copies and a hundred page requests on their workers while the window they
// answer to is destroyed: every answer is either refused by the gone window (its poster
// frees the text) or dropped from the queue with the window (the queue frees it). Run
// under ThreadSanitizer (no race) and AddressSanitizer's leak checker (no text left).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "app/catalog.h"
#include "app/page_request.h"
#include "app/settings.h"
#include "tests/app/copy_test_environment.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

constexpr int kWorkersOfEachKind = 100;

size_t ThreadCount() {
  auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<size_t>(std::distance(tasks, std::filesystem::directory_iterator()));
}

TEST(WindowGoneWorkers, AHundredCopiesAndPageRequestsOutliveTheirWindow) {
  CopyTestEnvironment environment;
  ASSERT_TRUE(environment.Server().IsRunning()) << environment.Server().Error();
  Nimbo::HeadlessBackend::Install();
  Nimbo::WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Nimbo::DefWindowProcW;
  windowClass.lpszClassName = L"WindowGoneWorkersTarget";
  Nimbo::RegisterClassW(&windowClass);
  Nimbo::HWND window = Nimbo::CreateWindowExW(0, L"WindowGoneWorkersTarget", L"", Nimbo::WS_POPUP,
                                              0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // A sanitizer may start a thread of its own with the first one: have that happen first.
  std::thread([] {}).join();
  const size_t threadsBefore = ThreadCount();

  const CHaoDanCatalog& catalog = environment.Catalog();
  const std::string message = CopyTestEnvironment::Message(environment.SampleProduct());
  const std::string key = Settings::Defaults().catalogueAppKey;
  for (int i = 0; i < kWorkersOfEachKind; ++i) {
    // Answers spread over a few hundred milliseconds: some arrive before the window goes,
    // some while it goes, the rest after.
    std::string query = "search?app_key=" + key + "&page=" + std::to_string(i % 3 + 1) +
                        "&fault=slow&delay_ms=" + std::to_string(i * 4);
    catalog.RequestPage(window, Nimbo::Utf8ToWide(query), i % 2 == 0 ? kCountRequest : 2);
    catalog.CopyProduct(window, message);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(Nimbo::DestroyWindow(window));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (ThreadCount() > threadsBefore && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ThreadCount(), threadsBefore) << "workers still running";
  Nimbo::MSG queued;
  while (Nimbo::PeekMessageW(&queued, nullptr, 0, 0, Nimbo::PM_REMOVE)) {
  }
}

}  // namespace
}  // namespace lumo
