/*
 * Holds the process's one platform backend and a stacking-order helper. InstallPlatformBackend
 * swaps the backend in under installMutex and attaches the shared sink first.
 * CurrentPlatformBackend reads the atomic pointer without locking and takes the lock only when it
 * is null, installing a headless backend.
 */
#include "ui/platform/platform_backend.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "ui/base/win_constants.h"
#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/platform_internal.h"

namespace Nimbo {
namespace {

std::mutex installMutex;
// Mirrors the object Installed() holds, so the usual lookup needs no lock.
std::atomic<PlatformBackend*> current{nullptr};

// Never destroyed: detached workers and other statics may still reach the backend while
// exit() runs the destructors. Only a backend replaced by another one is deleted.
std::unique_ptr<PlatformBackend>& Installed() {
  static auto* installed = new std::unique_ptr<PlatformBackend>;
  return *installed;
}

}  // namespace

void RestackWindow(std::vector<HWND>& order, HWND window, HWND insertAfter) {
  if (std::find(order.begin(), order.end(), window) == order.end()) return;
  std::erase(order, window);
  if (insertAfter == HWND_BOTTOM) {
    order.push_back(window);
    return;
  }
  auto above = std::find(order.begin(), order.end(), insertAfter);
  // An insertAfter not in the order puts the window first: with {A, B, C}, moving C after A erases
  // it to {A, B}, finds A and inserts at index 1, giving {A, C, B}.
  order.insert(above == order.end() ? order.begin() : above + 1, window);
}

void InstallPlatformBackend(std::unique_ptr<PlatformBackend> backend) {
  std::lock_guard lock(installMutex);
  if (backend) backend->AttachSink(&SharedEventSink());
  current = backend.get();
  Installed() = std::move(backend);
}

PlatformBackend& CurrentPlatformBackend() {
  if (PlatformBackend* backend = current.load()) return *backend;
  std::lock_guard lock(installMutex);
  std::unique_ptr<PlatformBackend>& installed = Installed();
  // Checked again under the lock, since another thread may have installed a backend after the
  // unlocked load saw null.
  if (!installed) {
    installed = std::make_unique<HeadlessBackend>();
    installed->AttachSink(&SharedEventSink());
    current = installed.get();
  }
  return *installed;
}

}  // namespace Nimbo
