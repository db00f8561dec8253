// The file of the loaded module: the executable (the only module of this platform).
#pragma once

#include "ui/base/win_types.h"

namespace Nimbo {

// Copies the executable's full path into `buffer` (NUL-terminated, truncated to `size`
// characters) and answers its length without the NUL; 0 on failure or for another
// module. A truncated path answers `size`, as Win32 does.
DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size);

}  // namespace Nimbo
