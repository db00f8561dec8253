/*
 * Gets the running executable's path by reading the /proc/self/exe link, converts it from UTF-8 to
 * wide text and copies it into the caller's buffer with a NUL. Only the null module and this
 * module's own handle are answered.
 */
#include "ui/platform/module_file.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "ui/base/module_resources.h"
#include "ui/base/text_encoding.h"

namespace Nimbo {

DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) {
  if (module != nullptr && module != GetModuleHandle()) return 0;
  if (buffer == nullptr || size == 0) return 0;
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // A link of 4096 bytes or more may have been cut short by readlink, so it fails rather than
  // answer part of a path.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return 0;
  path.resize(static_cast<size_t>(length));
  const std::wstring wide = Utf8ToWide(path);
  const size_t copied = std::min<size_t>(wide.size(), size - 1);
  std::copy_n(wide.begin(), copied, buffer);
  buffer[copied] = L'\0';
  return wide.size() < size ? static_cast<DWORD>(wide.size()) : size;
}

}  // namespace Nimbo
