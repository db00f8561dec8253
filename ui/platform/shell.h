// Opening links with the desktop's default handler (the browser for web links).
#pragma once

#include <string_view>

namespace Nimbo {

// Hands an absolute URI ("https://...", "tencent://...") to the desktop's default
// handler, never to a shell. False for a text without a scheme or with control
// characters, and when no handler took it. Callable from any thread.
bool ShellOpenLink(std::string_view uri);

}  // namespace Nimbo
