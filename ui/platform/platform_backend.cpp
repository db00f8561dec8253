#include "ui/platform/platform_backend.h"

#include <atomic>
#include <mutex>

#include "ui/platform/headless/headless_backend.h"
#include "ui/platform/platform_internal.h"

namespace Nimbo {
namespace {

std::mutex installMutex;
std::unique_ptr<PlatformBackend> installed;
std::atomic<PlatformBackend*> current{nullptr};

}  // namespace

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
