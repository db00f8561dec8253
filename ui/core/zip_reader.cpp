/*
 * Opens a zip archive from a file path or from a caller-owned memory block, indexes its central
 * directory once, and extracts single entries whole into a caller's buffer. minizip walks the
 * archive structure, either through its own file I/O or through the memory-stream callbacks below,
 * which read from a ZipMemoryStream owned by the reader. Lookups go through entriesByName_, whose
 * keys are decoded, ASCII-lower-cased names and whose values index entries_. Extract checks a
 * record's sizes, has minizip return the stored bytes unchanged, removes traditional encryption
 * with TraditionalDecryptor, inflates raw deflate with zlib and compares the CRC-32.
 */
#include "ui/core/zip_reader.h"

#include <sys/stat.h>
#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "ui/base/text_encoding.h"

namespace Nimbo {

// A block of memory seen through minizip's file functions.
struct ZipMemoryStream {
  const unsigned char* data;
  size_t size;
  // The seek callback keeps this between 0 and size, so size - position in the read callback
  // cannot wrap.
  size_t position;
};

namespace {

constexpr unsigned long kStored = 0;
constexpr unsigned long kDeflated = Z_DEFLATED;
constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr uint64_t kEncryptionHeaderSize = 12;
// Deflate cannot expand data by more than this factor.
constexpr uint64_t kMaxDeflateRatio = 1032;
// The zip name-length field is 16 bits, so this is the longest name a record can hold.
constexpr size_t kMaxNameBytes = 65535;
// Entries are read and inflated in one piece, with 32-bit counts.
constexpr uint64_t kMaxEntrySize = INT32_MAX;
// With this flag set, the sizes and checksum follow the data, and Decrypt takes its check byte
// from the modification time.
constexpr unsigned long kDataDescriptorFlag = 0x8;

// The traditional PKWARE stream cipher, keyed by the password.
class TraditionalDecryptor {
 public:
  // The keys start at fixed values and are stirred by each password byte in turn.
  explicit TraditionalDecryptor(std::string_view password) : table_(get_crc_table()) {
    for (char c : password)
      UpdateKeys(static_cast<unsigned char>(c));
  }

  unsigned char Decrypt(unsigned char c) {
    // One keystream byte comes from the third key. The keys then advance with the plaintext byte,
    // so bytes must be decrypted in stream order, starting at the first header byte.
    uint32_t t = (keys_[2] & 0xFFFF) | 2;
    auto plain = static_cast<unsigned char>(c ^ static_cast<unsigned char>((t * (t ^ 1)) >> 8));
    UpdateKeys(plain);
    return plain;
  }

 private:
  uint32_t Crc(uint32_t crc, unsigned char c) const {
    return table_[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  void UpdateKeys(unsigned char c) {
    keys_[0] = Crc(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813 + 1;
    keys_[2] = Crc(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
  }

  const z_crc_t* table_;
  uint32_t keys_[3] = {0x12345678, 0x23456789, 0x34567890};
};

// Decompresses raw deflate, given by negative window bits because zip stores no zlib header, in
// one Z_FINISH call. It succeeds only when the stream ends and exactly outSize bytes came out. The
// uInt casts depend on IsPlausible having capped both sizes at INT32_MAX.
bool Inflate(const unsigned char* data, size_t size, unsigned char* out, size_t outSize) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<unsigned char*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(outSize);
  int status = inflate(&stream, Z_FINISH);
  bool complete = status == Z_STREAM_END && stream.total_out == outSize;
  inflateEnd(&stream);
  return complete;
}

// Only A to Z change, so names that differ only in the case of non-ASCII letters remain separate
// keys.
std::wstring FoldAsciiCase(std::wstring name) {
  for (wchar_t& c : name) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return name;
}

// Entry names are UTF-8 when the archive says so; otherwise ASCII or, as archives made
// on Chinese Windows hold them, the ANSI code page.
std::wstring DecodeEntryName(std::string_view bytes, unsigned long flags) {
  // A name with no byte at or above 0x80 takes the UTF-8 path even without the flag, because ASCII
  // decodes the same either way.
  bool ascii = std::all_of(bytes.begin(), bytes.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if ((flags & kUtf8NameFlag) != 0 || ascii) return Utf8ToWide(bytes);
  return AnsiToWide(bytes);
}

// The path is ignored, the read position goes back to zero, and the ZipMemoryStream itself becomes
// the stream handle passed to the other callbacks.
voidpf OpenMemoryStream(voidpf opaque, const void*, int) {
  static_cast<ZipMemoryStream*>(opaque)->position = 0;
  return opaque;
}

uLong ReadMemoryStream(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* memory = static_cast<ZipMemoryStream*>(stream);
  // A read near the end is short: with size 100 and position 90, a request for 32 bytes copies and
  // returns 10.
  size_t count = std::min<size_t>(size, memory->size - memory->position);
  std::memcpy(buffer, memory->data + memory->position, count);
  memory->position += count;
  return static_cast<uLong>(count);
}

// Reporting zero bytes written refuses every write.
uLong WriteMemoryStream(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T TellMemoryStream(voidpf, voidpf stream) {
  return static_cast<ZipMemoryStream*>(stream)->position;
}

long SeekMemoryStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* memory = static_cast<ZipMemoryStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = memory->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = memory->size;
      break;
    default:
      return -1;
  }
  // A target past the end is refused, but the end itself is allowed. With size 100 and position
  // 40, SEEK_CUR by 60 succeeds, while 61 returns -1 and leaves the position unchanged.
  if (offset > memory->size - base) return -1;
  memory->position = base + offset;
  return 0;
}

int CloseMemoryStream(voidpf, voidpf) {
  return 0;
}

int MemoryStreamError(voidpf, voidpf) {
  return 0;
}

}  // namespace

// A null password is stored as empty, and Extract treats empty as no password.
ZipReader::ZipReader(const char* password) : password_(password != nullptr ? password : "") {}

ZipReader::~ZipReader() {
  // This runs before members are destroyed, so memory_ is still alive while minizip closes a
  // memory-backed archive.
  if (unzip_ != nullptr) unzClose(unzip_);
}

std::unique_ptr<ZipReader> ZipReader::OpenFile(const char* path, const char* password) {
  if (path == nullptr) return nullptr;
  struct stat info {};
  // Only regular files pass. Their size becomes archiveSize_, which IsPlausible uses as the limit
  // for any entry's compressed size.
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  std::unique_ptr<ZipReader> reader(new ZipReader(password));
  reader->archiveSize_ = static_cast<uint64_t>(info.st_size);
  reader->unzip_ = unzOpen64(path);
  // Returning null destroys the reader, and its destructor closes any handle already opened.
  if (reader->unzip_ == nullptr || !reader->ReadDirectory()) return nullptr;
  return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(const void* bytes, size_t size,
                                                 const char* password) {
  if (bytes == nullptr || size == 0) return nullptr;
  std::unique_ptr<ZipReader> reader(new ZipReader(password));
  reader->archiveSize_ = size;
  // The stream lives on the heap and is owned by the reader, so the opaque pointer given to
  // minizip stays valid as long as the reader does.
  reader->memory_.reset(new ZipMemoryStream{static_cast<const unsigned char*>(bytes), size, 0});
  zlib_filefunc64_def functions{OpenMemoryStream,  ReadMemoryStream,     WriteMemoryStream,
                                TellMemoryStream,  SeekMemoryStream,     CloseMemoryStream,
                                MemoryStreamError, reader->memory_.get()};
  reader->unzip_ = unzOpen2_64("memory", &functions);
  if (reader->unzip_ == nullptr || !reader->ReadDirectory()) return nullptr;
  return reader;
}

// Indexes every entry of the central directory once, so lookups need no walk.
bool ZipReader::ReadDirectory() {
  std::vector<char> name(kMaxNameBytes + 1);
  int status = unzGoToFirstFile(unzip_);
  while (status == UNZ_OK) {
    unz_file_info64 info{};
    unz64_file_pos position{};
    if (unzGetCurrentFileInfo64(unzip_, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        unzGetFilePos64(unzip_, &position) != UNZ_OK) {
      return false;
    }
    size_t nameLength = std::min<size_t>(info.size_filename, kMaxNameBytes);
    std::wstring key = FoldAsciiCase(DecodeEntryName({name.data(), nameLength}, info.flag));
    // The value is the index the record is about to take in entries_. emplace keeps an existing
    // key, so when several names fold alike, the first entry is the one found by name.
    entriesByName_.emplace(std::move(key), entries_.size());
    entries_.push_back({position.pos_in_zip_directory, position.num_of_file, info.compressed_size,
                        info.uncompressed_size, info.compression_method, info.flag,
                        static_cast<uint32_t>(info.crc), static_cast<uint32_t>(info.dosDate)});
    status = unzGoToNextFile(unzip_);
  }
  // Any minizip error during the walk makes the open fail; only a clean end of the list succeeds.
  return status == UNZ_END_OF_LIST_OF_FILE;
}

// Sizes a damaged or hostile directory could claim, checked before anyone allocates them.
bool ZipReader::IsPlausible(const EntryRecord& record) const {
  if (record.compressedSize > archiveSize_ || record.compressedSize > kMaxEntrySize ||
      record.size > kMaxEntrySize) {
    return false;
  }
  uint64_t data = record.compressedSize;
  if ((record.flags & kEncryptedFlag) != 0) {
    // The 12 header bytes count in the compressed size. For example, an encrypted stored entry of
    // compressed size 112 must have size 100.
    if (data < kEncryptionHeaderSize) return false;
    data -= kEncryptionHeaderSize;
  }
  if (record.method == kStored) return record.size == data;
  // A deflated entry of size 1032000 needs at least 1000 compressed bytes; 999 fails. Every other
  // method fails here, so later code sees only stored or deflated data.
  if (record.method == kDeflated) return record.size / kMaxDeflateRatio <= data;
  return false;
}

ZipResult ZipReader::FindEntry(const UIChar* name, ZipEntry* entry) const {
  if (name == nullptr) return ZipResult::NotFound;
  auto found = entriesByName_.find(FoldAsciiCase(name));
  if (found == entriesByName_.end()) return ZipResult::NotFound;
  const EntryRecord& record = entries_[found->second];
  if (!IsPlausible(record)) return ZipResult::BadEntry;
  // entry is written only on success, and it may be null when the caller only wants to test a
  // name.
  if (entry != nullptr) *entry = {found->second, record.size};
  return ZipResult::Ok;
}

ZipResult ZipReader::Extract(const ZipEntry& entry, void* buffer, size_t bufferSize) {
  if (entry.index >= entries_.size()) return ZipResult::NotFound;
  const EntryRecord& record = entries_[entry.index];
  if (!IsPlausible(record)) return ZipResult::BadEntry;
  // These checks come before any data is read, so a small buffer or a missing password costs no
  // I/O.
  if (bufferSize < record.size) return ZipResult::BufferTooSmall;
  const bool encrypted = (record.flags & kEncryptedFlag) != 0;
  if (encrypted && password_.empty()) return ZipResult::PasswordNeeded;
  std::vector<unsigned char> raw;
  if (!ReadRaw(record, raw)) return ZipResult::DataError;
  if (encrypted && !Decrypt(record, raw)) return ZipResult::DataError;
  const size_t skip = encrypted ? kEncryptionHeaderSize : 0;
  // An empty entry has nothing to copy, and its buffer (and stored data) may be null.
  unsigned char nothing = 0;
  auto* out = record.size == 0 ? &nothing : static_cast<unsigned char*>(buffer);
  if (record.method == kStored) {
    if (record.size != 0) std::memcpy(out, raw.data() + skip, record.size);
  } else if (!Inflate(raw.data() + skip, raw.size() - skip, out, record.size)) {
    return ZipResult::DataError;
  }
  // For an empty entry zero bytes are hashed, which gives zero, so only a recorded checksum of
  // zero passes.
  uLong crc = crc32(crc32(0, nullptr, 0), out, static_cast<uInt>(record.size));
  return crc == record.crc ? ZipResult::Ok : ZipResult::DataError;
}

bool ZipReader::ReadRaw(const EntryRecord& record, std::vector<unsigned char>& raw) {
  try {
    // If allocating a large claimed size fails, the result is false instead of an exception.
    raw.resize(record.compressedSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  unz64_file_pos position{record.directoryOffset, record.fileNumber};
  int method = 0;
  int level = 0;
  if (unzGoToFilePos64(unzip_, &position) != UNZ_OK ||
      unzOpenCurrentFile2(unzip_, &method, &level, 1) != UNZ_OK) {
    return false;
  }
  int read =
      raw.empty() ? 0 : unzReadCurrentFile(unzip_, raw.data(), static_cast<unsigned>(raw.size()));
  unzCloseCurrentFile(unzip_);
  return static_cast<uint64_t>(read) == raw.size();
}

// The 12-byte header ends in a check byte: the top byte of the checksum, or of the
// modification time when the sizes follow the data.
bool ZipReader::Decrypt(const EntryRecord& record, std::vector<unsigned char>& raw) const {
  TraditionalDecryptor decryptor(password_);
  for (unsigned char& c : raw)
    c = decryptor.Decrypt(c);
  const unsigned char check = (record.flags & kDataDescriptorFlag) != 0
                                  ? static_cast<unsigned char>(record.dosDateTime >> 8)
                                  : static_cast<unsigned char>(record.crc >> 24);
  // Only one byte is compared, so a wrong password can still pass here; the CRC comparison in
  // Extract then returns DataError.
  return raw[kEncryptionHeaderSize - 1] == check;
}

}  // namespace Nimbo
