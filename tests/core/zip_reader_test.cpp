/*
 * Tests ZipReader against a six-entry archive that WriteZip builds in a temporary folder, and
 * against an encrypted fixture archive. The same archive is opened from its file and from the
 * bytes read back into memory. The tests check that names are found regardless of case and that
 * empty entries, short buffers, wrong or missing passwords, non-archives and every one-byte damage
 * or truncation end in a defined result. Extracted turns each failure into a marker string, so one
 * EXPECT_EQ compares content and outcome at once.
 */
#include "ui/core/zip_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/core_test_support.h"
#include "ui/base/module_resources.h"

namespace Nimbo {
namespace {

// Text that deflate cannot shrink much.
std::string Noise(size_t size) {
  // The fixed seed makes every call return the same text, so a test can compare against a fresh
  // Noise(3000) instead of keeping a copy.
  std::string text(size, '\0');
  uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1103515245 + 12345;
    // A linear congruential step; letters come from the bits above 15 because the low bits of such
    // a step repeat after a short cycle.
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  return text;
}

// Sizes the buffer exactly from entry.size. It returns "(not found)" or "(failed)" in place of
// content, which no entry here holds.
std::string Extracted(ZipReader& zip, const UIChar* name) {
  ZipEntry entry;
  if (zip.FindEntry(name, &entry) != ZipResult::Ok) return "(not found)";
  std::string bytes(entry.size, '\0');
  if (zip.Extract(entry, bytes.data(), bytes.size()) != ZipResult::Ok) return "(failed)";
  return bytes;
}

class ZipReading : public testing::Test {
 protected:
  void SetUp() override {
    const std::string big = Noise(3000);
    // Main.XML and MAIN.xml differ only in case, so a lookup has two candidates. big.txt makes the
    // compressed data larger than a trivial stream. The two empty entries differ in the last flag,
    // which the null-buffer test uses.
    ASSERT_TRUE(WriteZip(folder_.NativePath("skin.zip"),
                         {{"sysbtn/btn_Skin_normal.png", "deflated picture"},
                          {"Main.XML", "<Window/>", false},
                          {"big.txt", big},
                          {"empty.txt", ""},
                          {"MAIN.xml", "a second entry of the same name"},
                          {"stored-empty.txt", "", false}}));
    // Kept so the memory-based tests and the damage test all read the very archive written above.
    bytes_ = ReadFileBytes(folder_.NativePath("skin.zip"));
  }

  TempFolder folder_;
  std::string bytes_;
};

TEST_F(ZipReading, FromFileAndMemoryFindingNamesIgnoringCase) {
  // Both readers go through identical checks, so file and memory opening must agree.
  std::unique_ptr<ZipReader> readers[] = {
      ZipReader::OpenFile(folder_.NativePath("skin.zip").c_str(), nullptr),
      ZipReader::OpenMemory(bytes_.data(), bytes_.size(), nullptr)};
  for (auto& zip : readers) {
    ASSERT_NE(zip, nullptr);
    // The duplicate name still counts as its own entry.
    EXPECT_EQ(zip->EntryCount(), 6u);
    EXPECT_EQ(Extracted(*zip, L"sysbtn/btn_skin_normal.png"), "deflated picture");
    EXPECT_EQ(Extracted(*zip, L"SYSBTN/BTN_SKIN_NORMAL.PNG"), "deflated picture");
    EXPECT_EQ(Extracted(*zip, L"main.xml"), "<Window/>");  // the first of two
    EXPECT_EQ(Extracted(*zip, L"big.txt"), Noise(3000));
    EXPECT_EQ(Extracted(*zip, L"empty.txt"), "");
    // A backslash is not taken as a path separator.
    EXPECT_EQ(Extracted(*zip, L"sysbtn\\btn_skin_normal.png"), "(not found)");
    EXPECT_EQ(Extracted(*zip, L"missing"), "(not found)");
    // A null name with a null output gives NotFound rather than a dereference.
    EXPECT_EQ(zip->FindEntry(nullptr, nullptr), ZipResult::NotFound);
  }
}

// Made by Info-ZIP's zip at build time, so the decryption meets another implementation.
class EncryptedZipReading : public testing::Test {
 protected:
  std::unique_ptr<ZipReader> Open(const char* password) {
    return ZipReader::OpenMemory(bytes_.data(), bytes_.size(), password);
  }

  // The plaintext files are what the archive was made from, so each extraction is compared with
  // its source.
  const std::string bytes_ = ReadFileBytes(LUMO_ENCRYPTED_ZIP);
  const std::string secret_ =
      ReadFileBytes(LUMO_SOURCE_DIR "/tests/core/fixtures/Locked/Secret.xml");
  const std::string stored_ =
      ReadFileBytes(LUMO_SOURCE_DIR "/tests/core/fixtures/Locked/Stored.txt");
};

TEST_F(EncryptedZipReading, RightPasswordOpensDeflatedAndStoredEntries) {
  auto zip = Open("pa55");
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(Extracted(*zip, L"locked/secret.xml"), secret_);
  EXPECT_EQ(Extracted(*zip, L"LOCKED/STORED.TXT"), stored_);
}

TEST_F(EncryptedZipReading, WrongOrMissingPasswordFails) {
  // One password is a character short and one is a character long, so a prefix match is not
  // enough. Opening succeeds with any password; the failure only shows at Extract.
  for (const char* password : {"wrong", "pa5", "pa555"}) {
    auto zip = Open(password);
    EXPECT_EQ(Extracted(*zip, L"locked/secret.xml"), "(failed)") << password;
    EXPECT_EQ(Extracted(*zip, L"locked/stored.txt"), "(failed)") << password;
  }
  // Null and empty both count as no password. They give PasswordNeeded, not a failed decryption.
  for (const char* password : {static_cast<const char*>(nullptr), ""}) {
    auto zip = Open(password);
    ZipEntry entry;
    ASSERT_EQ(zip->FindEntry(L"locked/secret.xml", &entry), ZipResult::Ok);
    std::string buffer(entry.size, '\0');
    EXPECT_EQ(zip->Extract(entry, buffer.data(), buffer.size()), ZipResult::PasswordNeeded);
  }
}

// An empty entry needs no buffer at all: a null one (as an empty vector hands out) must
// not reach memcpy or inflate.
TEST_F(ZipReading, EmptyEntriesExtractIntoNoBuffer) {
  auto zip = ZipReader::OpenMemory(bytes_.data(), bytes_.size(), nullptr);
  ASSERT_NE(zip, nullptr);
  for (const UIChar* name : {L"empty.txt", L"stored-empty.txt"}) {
    ZipEntry entry;
    ASSERT_EQ(zip->FindEntry(name, &entry), ZipResult::Ok) << Printable(name);
    EXPECT_EQ(entry.size, 0u);
    std::vector<char> none;
    EXPECT_EQ(zip->Extract(entry, none.data(), none.size()), ZipResult::Ok) << Printable(name);
  }
}

TEST_F(ZipReading, BufferSmallerThanTheEntryIsRefused) {
  auto zip = ZipReader::OpenMemory(bytes_.data(), bytes_.size(), nullptr);
  ZipEntry entry;
  ASSERT_EQ(zip->FindEntry(L"big.txt", &entry), ZipResult::Ok);
  // big.txt holds 3000 bytes, so this buffer has 2999.
  std::vector<char> buffer(entry.size - 1);
  EXPECT_EQ(zip->Extract(entry, buffer.data(), buffer.size()), ZipResult::BufferTooSmall);
  // An entry built by hand that matches nothing in the archive is refused as NotFound.
  EXPECT_EQ(zip->Extract(ZipEntry{99, 1}, buffer.data(), buffer.size()), ZipResult::NotFound);
}

TEST_F(ZipReading, WhatIsNotAnArchiveDoesNotOpen) {
  // A missing file, the folder path itself, and null data with a nonzero size all yield no reader.
  EXPECT_EQ(ZipReader::OpenFile(folder_.NativePath("missing.zip").c_str(), nullptr), nullptr);
  EXPECT_EQ(ZipReader::OpenFile(folder_.NativePath("").c_str(), nullptr), nullptr);
  EXPECT_EQ(ZipReader::OpenMemory(nullptr, 10, nullptr), nullptr);
  const std::string text = "just some text, no archive";
  EXPECT_EQ(ZipReader::OpenMemory(text.data(), text.size(), nullptr), nullptr);
  // Without its end the archive has no directory.
  EXPECT_EQ(ZipReader::OpenMemory(bytes_.data(), bytes_.size() - 30, nullptr), nullptr);
}

// Every single damaged byte, and every truncation, ends in a clean result: the sanitizer
// build turns any read or write outside a buffer into a failure here.
TEST_F(ZipReading, DamagedArchivesFailCleanly) {
  const wchar_t* names[] = {L"sysbtn/btn_skin_normal.png",
                            L"main.xml",
                            L"big.txt",
                            L"secret.txt",
                            L"empty.txt",
                            L"stored-empty.txt"};
  auto readAll = [&](const std::string& archive) {
    auto zip = ZipReader::OpenMemory(archive.data(), archive.size(), "pa55");
    if (zip == nullptr) return;
    for (const wchar_t* name : names) {
      ZipEntry entry;
      if (zip->FindEntry(name, &entry) != ZipResult::Ok) continue;
      // entry.size may come from damaged bytes. The results are ignored because only out-of-bounds
      // access would fail the test.
      std::vector<char> buffer(entry.size);
      zip->Extract(entry, buffer.data(), buffer.size());
    }
  };
  for (const std::string& archive : {bytes_, ReadFileBytes(LUMO_ENCRYPTED_ZIP)}) {
    for (size_t i = 0; i < archive.size(); ++i) {
      std::string damaged = archive;
      // XOR with 0x5A always changes the byte; for example 0x00 becomes 0x5A and 0x5A becomes
      // 0x00.
      damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
      readAll(damaged);
      // Over the loop this covers every prefix, from empty to one byte short of the whole.
      readAll(archive.substr(0, i));
    }
  }
}

TEST(ZipReadingSkin, EmbeddedSkinZipHoldsTheIndex) {
  // The skin archive is embedded in the test module as a resource; the ASSERT relies on
  // ModuleResource testing false when nothing is found.
  ModuleResource skin = FindModuleResource(GetModuleHandle(), L"IDR_ZIPRES", L"ZIPRES");
  ASSERT_TRUE(skin);
  auto zip = ZipReader::OpenMemory(skin.data, skin.size, nullptr);
  ASSERT_NE(zip, nullptr);
  // The upper-case name relies on the case-insensitive lookup.
  std::string index = Extracted(*zip, L"RES.XML");
  EXPECT_NE(index.find("<Res>"), std::string::npos);
}

}  // namespace
}  // namespace Nimbo
