// The message loop's own cost: what every input event, notification and worker result
// pays before a window procedure sees it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace {

using namespace Nimbo;

LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    Canvas* canvas = BeginPaint(window, &paint);
    cairo_set_source_rgb(canvas->Cairo(), 1, 0.31, 0);
    cairo_paint(canvas->Cairo());
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateBenchWindow(int width, int height) {
  HeadlessBackend::Install();
  WNDCLASSW windowClass;
  windowClass.lpfnWndProc = CountingProcedure;
  windowClass.lpszClassName = L"BenchWindow";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"BenchWindow", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                nullptr, nullptr, nullptr, nullptr);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    DispatchMessageW(&message);
  return window;
}

// PostMessage, GetMessage, TranslateMessage and DispatchMessage for one message.
void BM_PostAndDispatch(benchmark::State& state) {
  HWND window = CreateBenchWindow(100, 100);
  MSG message;
  for (auto _ : state) {
    PostMessageW(window, WM_USER, 1, 2);
    GetMessageW(&message, nullptr, 0, 0);
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  state.SetItemsProcessed(state.iterations());
  DestroyWindow(window);
}
BENCHMARK(BM_PostAndDispatch);

// A worker posts while the window thread is blocked in GetMessage: the round trip of a
// worker's result (wake-up included).
void BM_CrossThreadWake(benchmark::State& state) {
  HWND window = CreateBenchWindow(100, 100);
  std::atomic<bool> stop{false};
  std::atomic<int> pending{0};
  std::thread worker([&] {
    while (!stop) {
      if (pending.load() == 0) {
        pending = 1;
        PostMessageW(window, WM_USER + 101, 0, 0);
      }
    }
  });
  MSG message;
  for (auto _ : state) {
    GetMessageW(&message, nullptr, 0, 0);
    pending = 0;
  }
  stop = true;
  worker.join();
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  DestroyWindow(window);
}
BENCHMARK(BM_CrossThreadWake)->UseRealTime();

// InvalidateRect of the whole 1010 × 740 main window, then its WM_PAINT with a fill.
void BM_FullWindowPaint(benchmark::State& state) {
  HWND window = CreateBenchWindow(1010, 740);
  MSG message;
  for (auto _ : state) {
    InvalidateRect(window, nullptr, 0);
    GetMessageW(&message, nullptr, 0, 0);
    DispatchMessageW(&message);
  }
  DestroyWindow(window);
}
BENCHMARK(BM_FullWindowPaint);

}  // namespace
