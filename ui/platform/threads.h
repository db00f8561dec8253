// Worker threads in the manner of CreateThread: started, detached and never joined.
#pragma once

#include <functional>

namespace Nimbo {

// Runs `work` on a new detached thread; false when no thread could be started. The
// work reaches windows only by posting messages (PostMessageW).
bool StartWorkerThread(std::function<void()> work);

}  // namespace Nimbo
