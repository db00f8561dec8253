// The gtk backend of the platform layer: real X11 windows through GTK 3.
#pragma once

#include <memory>

#include "ui/platform/platform_backend.h"

namespace Nimbo {

// Initialises GTK on the calling thread, which becomes the UI thread, and answers the
// backend; null when no display can be opened.
std::unique_ptr<PlatformBackend> CreateGtkBackend();

}  // namespace Nimbo
