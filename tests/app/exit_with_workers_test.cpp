// Page and copy workers are detached and may still run while exit() destroys statics: the
// process-wide objects they use must outlive that. Under AddressSanitizer a worker that
// touches a destroyed object ends the process with an error report.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "app/app_messages.h"
#include "app/catalog.h"
#include "app/curl_global.h"
#include "app/page_request.h"
#include "app/page_scripts.h"
#include "app/settings.h"
#include "tests/app/demo_server_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/base/text_encoding.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace lumo {
namespace {

constexpr int kWorkerNeverAnswered = 3;

Nimbo::HWND window = nullptr;
bool answered = false;

Nimbo::LRESULT Procedure(Nimbo::HWND hwnd, Nimbo::UINT message, Nimbo::WPARAM wParam,
                         Nimbo::LPARAM lParam) {
  if (message != UM_PAGE_READY && message != UM_PAGE_ITEMS && message != UM_PAGE_ERROR)
    return Nimbo::DefWindowProcW(hwnd, message, wParam, lParam);
  TakePostedText(lParam);
  answered = true;
  return 0;
}

// Detached workers cannot be joined: they have ended when this thread is the only one.
bool OnlyThreadLeft() {
  auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return std::distance(tasks, std::filesystem::directory_iterator()) == 1;
}

// Registered before the singletons are first used, so exit() runs it after their
// destructors: the worker ends its request while they would be gone.
void AwaitTheWorker() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    Nimbo::MSG message;
    while (Nimbo::PeekMessageW(&message, nullptr, 0, 0, Nimbo::PM_REMOVE))
      Nimbo::DispatchMessageW(&message);
  }
  if (!answered) std::_Exit(kWorkerNeverAnswered);
  // The leak checker that runs next would take the per-thread state of a worker still on
  // its way out for a leak: let it end.
  while (!OnlyThreadLeft() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Runs in the forked child of the death test: starts a slow page request and exits
// while it is in flight.
void ExitWithARequestInFlight(const std::string& config) {
  // As main() does: libcurl and OpenSSL are set up first, so they are torn down last.
  EnsureCurlGlobalInit();
  std::atexit(AwaitTheWorker);
  ::setenv("LUMO_CONFIG", config.c_str(), 1);
  Nimbo::HeadlessBackend::Install();
  Nimbo::WNDCLASSW windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = L"LumoExitWithWorkersTest";
  Nimbo::RegisterClassW(&windowClass);
  window = Nimbo::CreateWindowExW(0, L"LumoExitWithWorkersTest", L"", Nimbo::WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
  std::string key = Settings::Defaults().catalogueAppKey;
  CHaoDanCatalog::Instance().RequestPage(
      window, Nimbo::Utf8ToWide("search?app_key=" + key + "&fault=slow&delay_ms=300"),
      kCountRequest);
  std::exit(0);
}

TEST(ExitWithWorkers, APageRequestInFlightAtExitEndsCleanly) {
  // Forked, so the child shares the server and folder and destroys neither.
  GTEST_FLAG_SET(death_test_style, "fast");
  testing::DemoServer server;
  ASSERT_TRUE(server.IsRunning()) << server.Error();
  test_support::TempFolder folder;
  folder.Write("lumo.conf", "catalogue_url=" + server.CatalogueUrl() + "\n");
  EXPECT_EXIT(ExitWithARequestInFlight(folder.NativePath("lumo.conf")),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lumo
