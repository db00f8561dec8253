/*
 * Starts work on a detached thread, answering false when the thread cannot be created.
 */
#include "ui/platform/threads.h"

#include <system_error>
#include <thread>

namespace Nimbo {

bool StartWorkerThread(std::function<void()> work) {
  if (!work) return false;
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace Nimbo
