// The zip reader over archives from memory, opened with or without a password (the
// first byte's low bit): entries are found by name and extracted into buffers of exactly
// their size, and by position into a larger one.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ui/core/zip_reader.h"

namespace {

constexpr uint64_t kMaxEntrySize = 1 << 20;
constexpr size_t kMaxEntriesByIndex = 16;

// The names of the seed archives (fuzz/corpus/zip_reader).
const Nimbo::UIChar* const kNames[] = {L"main.xml", L"skin/Button.png", L"Locked/Secret.xml",
                                       L"Locked/Stored.txt", L"empty.txt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzz::FuzzInput input(data, size);
  const char* password = (input.TakeByte() & 1) != 0 ? "pa55" : nullptr;
  std::unique_ptr<Nimbo::ZipReader> reader =
      Nimbo::ZipReader::OpenMemory(input.RestData(), input.RestSize(), password);
  if (reader == nullptr) return 0;

  for (const Nimbo::UIChar* name : kNames) {
    Nimbo::ZipEntry entry;
    if (reader->FindEntry(name, &entry) != Nimbo::ZipResult::Ok || entry.size > kMaxEntrySize)
      continue;
    // Exactly the entry's size (none at all for an empty entry), so overruns are caught.
    std::unique_ptr<unsigned char[]> exact(entry.size > 0 ? new unsigned char[entry.size]
                                                          : nullptr);
    reader->Extract(entry, exact.get(), entry.size);
  }

  std::vector<unsigned char> scratch(64 * 1024);
  for (size_t i = 0; i < reader->EntryCount() && i < kMaxEntriesByIndex; ++i) {
    Nimbo::ZipEntry entry;
    entry.index = i;
    reader->Extract(entry, scratch.data(), scratch.size());
  }
  return 0;
}
