// ZipReader: reads entries of a zip archive held in a file or in a block of memory, with
// an optional password for entries under traditional PKWARE encryption. minizip reads
// the archive's structure; the entry data is decrypted and inflated here, because the
// minizip of the distribution is built without decryption.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/core/ui_string.h"

namespace Nimbo {

enum class ZipResult : int {
  Ok = 0,
  NotFound,        // no entry of that name
  BadEntry,        // the entry's directory record cannot be right
  PasswordNeeded,  // the entry is encrypted and the archive was opened without a password
  BufferTooSmall,  // the buffer is smaller than the entry; nothing was written past it
  DataError,       // damaged data, unsupported compression or a wrong password
};

// Where an entry is, found by FindEntry.
struct ZipEntry {
  size_t index = 0;
  uint64_t size = 0;  // uncompressed
};

struct ZipMemoryStream;

class ZipReader {
 public:
  // Null when the archive cannot be opened or its central directory is damaged. A null
  // or empty password means none.
  static std::unique_ptr<ZipReader> OpenFile(const char* path, const char* password);
  // The block is not copied: it must stay valid and unchanged while the reader lives.
  static std::unique_ptr<ZipReader> OpenMemory(const void* bytes, size_t size,
                                               const char* password);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  size_t EntryCount() const { return entries_.size(); }
  // Finds an entry by its full name ("/"-separated), ignoring ASCII letter case. When
  // several entries share a name, the first one counts.
  ZipResult FindEntry(const UIChar* name, ZipEntry* entry) const;
  // Unpacks the whole entry into buffer, which must hold entry.size bytes; the data's
  // checksum is verified.
  ZipResult Extract(const ZipEntry& entry, void* buffer, size_t bufferSize);

 private:
  struct EntryRecord {
    uint64_t directoryOffset;
    uint64_t fileNumber;
    uint64_t compressedSize;
    uint64_t size;
    unsigned long method;
    unsigned long flags;
    uint32_t crc;
    uint32_t dosDateTime;
  };

  explicit ZipReader(const char* password);
  bool ReadDirectory();
  bool IsPlausible(const EntryRecord& record) const;
  // The entry's stored bytes, exactly as in the archive.
  bool ReadRaw(const EntryRecord& record, std::vector<unsigned char>& raw);
  // Strips the encryption of raw in place; false when the password does not fit.
  bool Decrypt(const EntryRecord& record, std::vector<unsigned char>& raw) const;

  void* unzip_ = nullptr;
  std::unique_ptr<ZipMemoryStream> memory_;
  uint64_t archiveSize_ = 0;
  std::string password_;
  std::vector<EntryRecord> entries_;
  std::unordered_map<std::wstring, size_t> entriesByName_;  // ASCII-lower-cased names
};

}  // namespace Nimbo
