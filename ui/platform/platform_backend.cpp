#include "ui/platform/platform_backend.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/platform_internal.h"
#include "ui/platform/win_constants.h"

namespace Nimbo {
namespace {

std::mutex installMutex;
std::unique_ptr<PlatformBackend> installed;
std::atomic<PlatformBackend*> current{nullptr};

}  // namespace

void RestackWindow(std::vector<HWND>& order, HWND window, HWND insertAfter) {
  if (std::find(order.begin(), order.end(), window) == order.end()) return;
  std::erase(order, window);
  if (insertAfter == HWND_BOTTOM) {
    order.push_back(window);
    return;
  }
  auto above = std::find(order.begin(), order.end(), insertAfter);
  order.insert(above == order.end() ? order.begin() : above + 1, window);
}

void InstallPlatformBackend(std::unique_ptr<PlatformBackend> backend) {
  std::lock_guard lock(installMutex);
  if (backend) backend->AttachSink(&SharedEventSink());
  current = backend.get();
  installed = std::move(backend);
}

PlatformBackend& CurrentPlatformBackend() {
  if (PlatformBackend* backend = current.load()) return *backend;
  std::lock_guard lock(installMutex);
  if (!installed) {
    installed = std::make_unique<HeadlessBackend>();
    installed->AttachSink(&SharedEventSink());
    current = installed.get();
  }
  return *installed;
}

}  // namespace Nimbo
