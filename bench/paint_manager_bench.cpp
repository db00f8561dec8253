/*
 * Measures the paint manager in a headless window of the main window's size: the cost of one
 * mouse-move message, and a whole-window paint of a decorated root as a multiple of one
 * frame-sized surface copy. ManagedWindow creates the window with a procedure that hands every
 * message to the global g_manager first, then attaches manager and root and paints once. Since all
 * instances share that global, only one may live at a time.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "ui/nimbo.h"

namespace Nimbo {
namespace {

constexpr int kWidth = 1010;
constexpr int kHeight = 740;

CPaintManagerUI* g_manager = nullptr;

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Unhandled messages, and all messages while g_manager is null, go to the default procedure.
  if (g_manager && g_manager->HandleWindowMessage(message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A headless window of the main window's size with a manager and a decorated root:
// a gradient background, a border and a nine-grid foreground image.
class ManagedWindow {
 public:
  ManagedWindow() {
    backend_ = &HeadlessBackend::Install();
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"NimboBenchWindow";
    RegisterClassW(&windowClass);
    // The global is set before creation, so messages sent while the window is being created
    // already reach the manager.
    g_manager = &manager_;
    window_ = CreateWindowExW(0, L"NimboBenchWindow", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                              kHeight, nullptr, nullptr, nullptr, nullptr);
    manager_.AttachWindow(window_);
    root_ = new CControlUI;
    root_->ApplyAttributeString(
        L"bkcolor=\"#FFF2F2F2\" bkcolor2=\"#FFD8E4F0\" bordercolor=\"#FF3A7BD5\" "
        L"bordersize=\"2\" borderround=\"8,8\" "
        L"foreimage=\"file="
        L"'" LUMO_SOURCE_DIR L"/tests/fixtures/render/decode_2x2.png' corner='0,0,0,0' "
                             L"fade='40'\"");
    manager_.AttachRoot(root_);
    PaintAll();
  }
  ~ManagedWindow() {
    // The window is destroyed before the global is cleared, so its closing messages still reach
    // the manager.
    DestroyWindow(window_);
    g_manager = nullptr;
  }

  void PaintAll() {
    InvalidateRect(window_, nullptr, 0);
    UpdateWindow(window_);
  }
  CPaintManagerUI& Manager() { return manager_; }

 private:
  HeadlessBackend* backend_ = nullptr;
  HWND window_ = nullptr;
  CPaintManagerUI manager_;
  CControlUI* root_ = nullptr;
};

void BM_MouseMoveEvents(benchmark::State& state) {
  ManagedWindow window;
  LRESULT result = 0;
  int x = 0;
  for (auto _ : state) {
    // x steps by 7 and y is 3x wrapped to the height (x 250 gives y 10), so each message lands on
    // a new point. It goes straight to HandleWindowMessage, without the queue.
    x = (x + 7) % kWidth;
    window.Manager().HandleWindowMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, (x * 3) % kHeight), result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveEvents);

// One plain copy of a frame-sized surface: the floor any paint is measured against.
double FrameCopySeconds() {
  auto source = Canvas::CreateOffscreen(kWidth, kHeight);
  auto target = Canvas::CreateOffscreen(kWidth, kHeight);
  // Cleared surfaces are copied for free; give the source real pixels.
  CRenderer::FillGradient(*source, RECT{0, 0, kWidth, kHeight}, 0xFF102030, 0xFFF0E0D0, true, 64);
  constexpr int kRounds = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    // SOURCE replaces the target's pixels rather than blending, so each round is a plain copy,
    // averaged over the 50 rounds.
    cairo_set_operator(target->Cairo(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target->Cairo(), source->Surface(), 0, 0);
    cairo_paint(target->Cairo());
    target->Flush();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_PaintDecoratedWindow(benchmark::State& state) {
  ManagedWindow window;
  const double copy = FrameCopySeconds();
  double painting = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.PaintAll();
    painting += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The ratio is mean paint time over one copy: 2 ms per paint against 0.5 ms per copy reads 4.
  state.counters["times_one_copy"] = painting / static_cast<double>(state.iterations()) / copy;
}
BENCHMARK(BM_PaintDecoratedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Nimbo
