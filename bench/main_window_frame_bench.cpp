// Frames of Lumo's real main window on the headless backend, built from the shipped skin
// at 1010 x 740: the frame a hover makes (the pointer moving onto a window button and
// off again, each move one paint of what changed) and a whole-window frame. The product
// page is the browser's own drawing and not part of either. Measured against
// render_frame_bench's frame-sized copy by bench/compare.sh.
#include <benchmark/benchmark.h>

#include "app/main_wnd.h"
#include "app/settings.h"
#include "app/skin_resources.h"
#include "ui/core/resource_settings.h"
#include "ui/engine/control.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/window_api.h"

namespace {

using Nimbo::HeadlessBackend;

class MainWindow {
 public:
  MainWindow() : backend_(HeadlessBackend::Install()) {
    Nimbo::ResourceSettings::Instance().SetModuleInstance(Nimbo::GetModuleHandle());
    lumo::SetUpSkinResources();
    window_ = new lumo::CMainWnd(lumo::Settings::Defaults());
    handle_ = window_->Create(nullptr, L"Lumo v1.0", Nimbo::WS_OVERLAPPEDWINDOW | Nimbo::WS_VISIBLE,
                              0, 0, 0, 1010, 740);
    backend_.DispatchPending();
    // The first paint lays the skin out.
    if (handle_ != nullptr) PaintAll();
  }
  ~MainWindow() {
    if (Nimbo::IsWindow(handle_)) Nimbo::DestroyWindow(handle_);
    backend_.DispatchPending();
  }

  bool Ok() const { return handle_ != nullptr; }

  // The centre of a control, or a point just inside its top left corner, on the screen.
  Nimbo::POINT Centre(const wchar_t* name) { return Inside(name, true); }
  Nimbo::POINT NearCorner(const wchar_t* name) { return Inside(name, false); }
  // The pointer moves to `screen` and what that invalidated is painted.
  void MoveTo(Nimbo::POINT screen) {
    backend_.MouseMove(screen);
    backend_.DispatchPending();
    Nimbo::UpdateWindow(handle_);
  }
  void PaintAll() {
    Nimbo::InvalidateRect(handle_, nullptr, 0);
    Nimbo::UpdateWindow(handle_);
  }

 private:
  Nimbo::POINT Inside(const wchar_t* name, bool centre) {
    Nimbo::CControlUI* control = window_->Manager().ControlByName(name);
    if (control == nullptr) return {0, 0};
    const Nimbo::RECT pos = control->GetPos();
    return centre ? HeadlessBackend::ScreenPoint(handle_, (pos.left + pos.right) / 2,
                                                 (pos.top + pos.bottom) / 2)
                  : HeadlessBackend::ScreenPoint(handle_, pos.left + 4, pos.top + 4);
  }

  HeadlessBackend& backend_;
  lumo::CMainWnd* window_ = nullptr;  // deletes itself with its window
  Nimbo::HWND handle_ = nullptr;
};

void BM_MainWindowHoverFrame(benchmark::State& state) {
  MainWindow window;
  if (!window.Ok()) return state.SkipWithError("no main window");
  const Nimbo::POINT button = window.Centre(L"closebtn");
  const Nimbo::POINT caption = window.NearCorner(L"titlebar");
  bool onButton = false;
  for (auto _ : state) {
    onButton = !onButton;
    window.MoveTo(onButton ? button : caption);
  }
}
BENCHMARK(BM_MainWindowHoverFrame)->Unit(benchmark::kMillisecond);

void BM_MainWindowWholeFrame(benchmark::State& state) {
  MainWindow window;
  if (!window.Ok()) return state.SkipWithError("no main window");
  for (auto _ : state)
    window.PaintAll();
}
BENCHMARK(BM_MainWindowWholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
