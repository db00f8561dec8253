// The compositor rule: per-pixel alpha and window alpha need a compositor. The backend
// reports when the screen gains or loses one; everything the rule decides for a window
// is decided here.
#include <atomic>

#include "ui/platform/platform_internal.h"
#include "ui/platform/window_api.h"

namespace Nimbo {
namespace {

std::atomic<bool> compositorPresent{false};

bool IsLayered(const WindowRecord& record) {
  return (record.exStyle & WS_EX_LAYERED) != 0;
}

}  // namespace

bool IsCompositorAvailable() {
  return compositorPresent.load();
}

bool ShowsPerPixelAlpha(const WindowRecord& record) {
  return IsLayered(record) && compositorPresent.load();
}

bool HiddenForWantOfCompositor(const WindowRecord& record) {
  return IsLayered(record) && (record.exStyle & WS_EX_TRANSPARENT) != 0 &&
         !compositorPresent.load();
}

BYTE NativeOpacity(const WindowRecord& record) {
  return ShowsPerPixelAlpha(record) ? record.opacity : BYTE{255};
}

void ApplyCompositing(WindowRecord& record) {
  if (record.role != NativeRole::TopLevel) return;
  Backend().SetNativeAlpha(record.handle, ShowsPerPixelAlpha(record));
  Backend().SetNativeOpacity(record.handle, NativeOpacity(record));
  if (record.layeredContent && !ShowsPerPixelAlpha(record) && record.surface) {
    MakeOpaque(record.surface.get());
    Backend().PresentNative(record.handle, record.surface.get(),
                            RECT{0, 0, WidthOf(record.rect), HeightOf(record.rect)});
  }
  SyncNativeVisibility(record, false);
}

void CompositorChanged(bool available) {
  if (compositorPresent.exchange(available) == available) return;
  for (HWND window : TopLevelWindows()) {
    auto record = FindWindow(window);
    if (!record || record->thread.get() != &CurrentThread()) continue;
    ApplyCompositing(*record);
    // Owners of layered windows repaint them for the new screen.
    PostMessageW(window, WM_DWMCOMPOSITIONCHANGED, 0, 0);
  }
}

}  // namespace Nimbo
