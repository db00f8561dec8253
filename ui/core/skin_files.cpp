/*
 * Reads skin files whole into byte vectors and reports a SkinFileError instead of throwing.
 * ReadSkinFileBytes picks the skin folder or the skin zip from ResourceSettings, bounds markup by
 * kMaxMarkupFileSize, and lets the image and font readers fall back to the bare name.
 * ReadSkinResourceBytes copies a module resource or falls back to a file. Plain files go through
 * open, fstat and a read loop. Zip entries come from the cached reader or from one opened for this
 * call.
 */
#include "ui/core/skin_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "ui/base/text_encoding.h"
#include "ui/core/resource_settings.h"
#include "ui/core/zip_reader.h"

namespace Nimbo {
namespace {

// A limit of 0 turns the size check off.
constexpr size_t kNoLimit = 0;

// Closes the descriptor on every return path of ReadFile.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }

 private:
  int fd_;
};

SkinFileBytes Failure(SkinFileError error) {
  return {{}, error};
}

// resize throws on huge sizes; both exceptions become false, which callers report as ReadFailed or
// UnzipFailed.
bool Allocate(std::vector<uint8_t>& bytes, uint64_t size) {
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

SkinFileBytes ReadFile(const UIChar* path, size_t limit) {
  // O_NONBLOCK keeps open from waiting on a FIFO, which the S_ISREG check then refuses.
  FileDescriptor file(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return Failure(SkinFileError::OpenFailed);
  }
  auto size = static_cast<uint64_t>(info.st_size);
  if (size == 0) return Failure(SkinFileError::Empty);
  if (limit != kNoLimit && size > limit) return Failure(SkinFileError::TooLarge);
  SkinFileBytes result;
  if (!Allocate(result.bytes, size)) return Failure(SkinFileError::ReadFailed);
  size_t done = 0;
  // read may return fewer bytes, so the loop runs until size bytes have arrived. It retries EINTR
  // and treats 0, a file that shrank, or an error as ReadFailed.
  while (done < size) {
    ssize_t read = ::read(file.Get(), result.bytes.data() + done, size - done);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return Failure(SkinFileError::ReadFailed);
    done += static_cast<size_t>(read);
  }
  return result;
}

SkinFileBytes ReadZipEntry(const UIChar* name, size_t limit) {
  ResourceSettings& settings = ResourceSettings::Instance();
  std::unique_ptr<ZipReader> opened;
  ZipReader* zip = settings.CachedSkinZip();
  // An uncached zip is opened just for this read and closed when opened goes out of scope.
  if (!settings.IsSkinZipCached()) {
    opened = settings.OpenSkinZipFile();
    zip = opened.get();
  }
  if (zip == nullptr) return Failure(SkinFileError::ZipOpenFailed);
  CUIString entryName(name);
  // Zip entries use "/" separators, so img\a.png becomes img/a.png.
  entryName.ReplaceAll(L"\\", L"/");
  ZipEntry entry;
  switch (zip->FindEntry(entryName.Data(), &entry)) {
    case ZipResult::Ok:
      break;
    case ZipResult::NotFound:
      return Failure(SkinFileError::EntryNotFound);
    default:
      return Failure(SkinFileError::UnzipFailed);
  }
  if (entry.size == 0) return Failure(SkinFileError::Empty);
  if (limit != kNoLimit && entry.size > limit) return Failure(SkinFileError::TooLarge);
  SkinFileBytes result;
  if (!Allocate(result.bytes, entry.size) ||
      zip->Extract(entry, result.bytes.data(), result.bytes.size()) != ZipResult::Ok) {
    return Failure(SkinFileError::UnzipFailed);
  }
  return result;
}

}  // namespace

SkinFileBytes ReadSkinFileBytes(const UIChar* name, SkinFileReader reader) {
  if (name == nullptr) return Failure(SkinFileError::OpenFailed);
  const ResourceSettings& settings = ResourceSettings::Instance();
  const bool markup = reader == SkinFileReader::MarkupFile;
  const size_t limit = markup ? kMaxMarkupFileSize : kNoLimit;
  SkinFileBytes result = settings.SkinZipName().IsEmpty()
                             ? ReadFile((settings.SkinFolder() + name).Data(), limit)
                             : ReadZipEntry(name, limit);
  // Markup never falls back; for images and fonts the first error is kept when the fallback also
  // fails.
  if (result || markup) return result;
  SkinFileBytes plain = ReadFile(name, kNoLimit);
  return plain ? plain : result;
}

SkinFileBytes ReadSkinResourceBytes(ResourceKey name, ResourceKey type, HMODULE module) {
  if (module == nullptr) module = ResourceSettings::Instance().ResourceModule();
  if (ModuleResource resource = FindModuleResource(module, name, type)) {
    SkinFileBytes result;
    if (!Allocate(result.bytes, resource.size)) return Failure(SkinFileError::ReadFailed);
    std::copy(resource.data, resource.data + resource.size, result.bytes.begin());
    return result;
  }
  // A numeric id has no file name to fall back to.
  if (name.IsId() || name.Name() == nullptr) return Failure(SkinFileError::OpenFailed);
  return ReadFile(name.Name(), kNoLimit);
}

std::string NativePath(const UIChar* path) {
  std::string native = WideToUtf8(path != nullptr ? path : L"");
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

}  // namespace Nimbo
