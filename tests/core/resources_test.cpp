/*
 * Exercises the skin file readers through the shared ResourceSettings singleton: files from a skin
 * folder, from zip archives on disk or in memory, cached or opened for each read, with or without
 * a password, and from module resources, plus the resource index that maps image and markup ids to
 * paths. SkinFiles gives each test a scratch folder as the skin folder and clears the zip, and
 * TearDown resets both because the singleton outlives the test. SkinZip adds an archive written
 * into that folder, and ResourceIndexLoading adds an index to load.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <string>

#include "tests/core/core_test_support.h"
#include "ui/base/module_resources.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"
#include "ui/core/skin_files.h"
#include "ui/core/xml.h"

namespace Nimbo {
namespace {

std::string AsText(const SkinFileBytes& file) {
  // A failed read is written as its error number, so comparisons show which failure occurred.
  if (!file) return "(error " + std::to_string(static_cast<int>(file.error)) + ")";
  return {file.bytes.begin(), file.bytes.end()};
}

std::wstring Text(const UIChar* text) {
  return text != nullptr ? text : L"(null)";
}

// Each test starts from a skin folder of its own and no zip.
class SkinFiles : public testing::Test {
 protected:
  void SetUp() override {
    settings_.SetSkinZipFile(L"", false);
    settings_.SetSkinFolder(Utf8ToWide(folder_.Path()).c_str());
  }
  void TearDown() override {
    settings_.SetSkinZipFile(L"", false);
    settings_.SetSkinFolder(L"");
  }

  std::string Read(const UIChar* name, SkinFileReader reader = SkinFileReader::ImageFile) {
    return AsText(ReadSkinFileBytes(name, reader));
  }

  // Loads name as markup and returns the root name or the error message.
  std::wstring LoadMarkup(const UIChar* name) {
    CXmlDocument document;
    if (!document.LoadFromFile(name)) {
      // On a failure no error location is expected, only a message.
      EXPECT_EQ(Text(document.LastErrorLocation()), L"");
      return Text(document.LastErrorMessage());
    }
    return Text(document.Root().Name());
  }

  ResourceSettings& settings_ = ResourceSettings::Instance();
  TempFolder folder_;
};

// A separator is added only when the path does not already end in one, and an empty path stays
// empty.
TEST_F(SkinFiles, SkinFolderGetsASeparator) {
  struct {
    const wchar_t* path;
    const wchar_t* stored;
  } cases[] = {{L"skin", L"skin\\"}, {L"skin/", L"skin/"}, {L"skin\\", L"skin\\"}, {L"", L""}};
  for (const auto& c : cases) {
    settings_.SetSkinFolder(c.path);
    EXPECT_EQ(settings_.SkinFolder(), c.stored);
  }
}

TEST_F(SkinFiles, ModuleFolderIsTheExecutablesFolder) {
  settings_.SetModuleInstance(nullptr);
  EXPECT_TRUE(settings_.ModuleFolder().IsEmpty());
  settings_.SetModuleInstance(GetModuleHandle());
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  ASSERT_GT(length, 0);
  std::string executable(path, length);
  // The expected folder keeps the executable's path up to and including its last slash.
  std::string expected = executable.substr(0, executable.rfind('/') + 1);
  EXPECT_EQ(settings_.ModuleFolder(), Utf8ToWide(expected).c_str());
  EXPECT_EQ(settings_.ResourceModule(), GetModuleHandle());
  settings_.SetResourceKind(ResourceKind::ZipResource);
  EXPECT_EQ(settings_.CurrentResourceKind(), ResourceKind::ZipResource);
}

TEST_F(SkinFiles, FolderFilesAndTheirFailures) {
  folder_.Write("main.xml", "<Window/>");
  folder_.Write("sub/pic.png", "picture");
  folder_.Write("empty.xml", "");
  EXPECT_EQ(Read(L"main.xml"), "<Window/>");
  EXPECT_EQ(Read(L"sub\\pic.png"), "picture");  // "\" separates like "/"
  EXPECT_EQ(LoadMarkup(L"main.xml"), L"Window");
  // A missing file and a folder both fail to open, and a zero-byte file is refused as empty.
  EXPECT_EQ(LoadMarkup(L"missing.xml"), L"Error opening file");
  EXPECT_EQ(LoadMarkup(L"sub"), L"Error opening file");
  EXPECT_EQ(LoadMarkup(L"empty.xml"), L"File is empty");
}

TEST_F(SkinFiles, MarkupFilesUpToFourMebibytes) {
  const std::string head = "<a v=\"";
  const std::string tail = "\"/>";
  // 4194304 bytes is exactly four mebibytes; the head and tail are counted in, so limit.xml has
  // that size and over.xml one byte more.
  folder_.Write("limit.xml", head + std::string(4194304 - head.size() - tail.size(), 'x') + tail);
  folder_.Write("over.xml", head + std::string(4194305 - head.size() - tail.size(), 'x') + tail);
  EXPECT_EQ(LoadMarkup(L"limit.xml"), L"a");
  EXPECT_EQ(LoadMarkup(L"over.xml"), L"File too large");
  EXPECT_EQ(Read(L"over.xml").size(), 4194305u);  // images and fonts have no limit
}

TEST_F(SkinFiles, ImagesAndFontsFallBackToThePathItself) {
  TempFolder elsewhere;
  elsewhere.Write("logo.png", "logo");
  std::wstring path = Utf8ToWide(elsewhere.Path()) + L"logo.png";
  // A full path outside the skin folder is still read for images and fonts, but the markup reader
  // reports OpenFailed for it.
  EXPECT_EQ(Read(path.c_str(), SkinFileReader::ImageFile), "logo");
  EXPECT_EQ(Read(path.c_str(), SkinFileReader::FontFile), "logo");
  EXPECT_EQ(Read(path.c_str(), SkinFileReader::MarkupFile),
            "(error " + std::to_string(static_cast<int>(SkinFileError::OpenFailed)) + ")");
}

class SkinZip : public SkinFiles {
 protected:
  void SetUp() override {
    SkinFiles::SetUp();
    const std::string head = "<a v=\"";
    // huge.xml is one byte over the four-mebibyte markup limit; the 3 is the length of its closing
    // quote and tag.
    ASSERT_TRUE(
        WriteZip(folder_.NativePath("skin.zip"),
                 {{"main.xml", "<Window/>"},
                  {"sysbtn/btn_Skin_normal.png", "skin button"},
                  {"empty.xml", ""},
                  {"huge.xml", head + std::string(4194305 - head.size() - 3, 'x') + "\"/>"}}));
    // The archive's bytes are kept for the memory-zip tests and for writing the same zip
    // elsewhere.
    bytes_ = ReadFileBytes(folder_.NativePath("skin.zip"));
  }

  std::string bytes_;
};

TEST_F(SkinZip, EntriesFoundWithBackslashesAndOtherCase) {
  // Entry names match regardless of letter case and with backslashes for slashes, whether the zip
  // is cached or not.
  for (bool cached : {false, true}) {
    settings_.SetSkinZipFile(L"skin.zip", cached);
    EXPECT_EQ(settings_.CachedSkinZip() != nullptr, cached);
    EXPECT_EQ(Read(L"SYSBTN\\btn_skin_normal.png"), "skin button");
    EXPECT_EQ(LoadMarkup(L"Main.xml"), L"Window");
    EXPECT_EQ(LoadMarkup(L"missing.xml"), L"Could not find ziped file");
    EXPECT_EQ(LoadMarkup(L"empty.xml"), L"File is empty");
    EXPECT_EQ(LoadMarkup(L"huge.xml"), L"File too large");
  }
}

TEST_F(SkinZip, PasswordOpensEncryptedEntries) {
  const std::string encrypted = ReadFileBytes(LUMO_ENCRYPTED_ZIP);
  folder_.Write("locked.zip", encrypted);
  settings_.SetSkinZipFile(L"locked.zip", false);
  // Without a password the encrypted entry is found but cannot be unzipped.
  EXPECT_EQ(LoadMarkup(L"Locked\\Secret.xml"), L"Could not unzip file");
  settings_.SetSkinZipFile(L"locked.zip", true, L"pa55");
  EXPECT_EQ(LoadMarkup(L"Locked\\Secret.xml"), L"Locked");
  // A zip held in memory takes the password the same way.
  settings_.SetSkinZipMemory(encrypted.data(), encrypted.size(), L"pa55");
  EXPECT_EQ(LoadMarkup(L"locked/secret.xml"), L"Locked");
}

TEST_F(SkinZip, MissingZipFails) {
  settings_.SetSkinZipFile(L"missing.zip", false);
  EXPECT_EQ(LoadMarkup(L"main.xml"), L"Error opening zip file");
  // A cached zip that failed to open stays missing.
  settings_.SetSkinZipFile(L"missing.zip", true);
  EXPECT_EQ(settings_.CachedSkinZip(), nullptr);
  folder_.Write("missing.zip", bytes_);
  // The archive now exists, but the cached failure is kept; only a new uncached setting opens it.
  EXPECT_EQ(LoadMarkup(L"main.xml"), L"Error opening zip file");
  settings_.SetSkinZipFile(L"missing.zip", false);
  EXPECT_EQ(LoadMarkup(L"main.xml"), L"Window");
}

TEST_F(SkinZip, UncachedZipIsOpenedForEachRead) {
  settings_.SetSkinZipFile(L"skin.zip", false);
  EXPECT_EQ(Read(L"main.xml"), "<Window/>");
  // Rewriting the archive between reads shows that the next read opens it again.
  ASSERT_TRUE(WriteZip(folder_.NativePath("skin.zip"), {{"main.xml", "<Changed/>"}}));
  EXPECT_EQ(Read(L"main.xml"), "<Changed/>");
}

TEST_F(SkinZip, SameZipSettingsDoNotReopen) {
  settings_.SetSkinZipFile(L"skin.zip", true);
  ZipReader* opened = settings_.CachedSkinZip();
  ASSERT_NE(opened, nullptr);
  // The same name and caching keep the open archive, and the new password is not taken up.
  settings_.SetSkinZipFile(L"skin.zip", true, L"other password");
  EXPECT_EQ(settings_.CachedSkinZip(), opened);
  EXPECT_EQ(settings_.SkinZipPassword(), L"");
}

TEST_F(SkinZip, FirstMemoryZipStays) {
  settings_.SetSkinZipMemory(bytes_.data(), bytes_.size());
  EXPECT_EQ(settings_.SkinZipName(), L"membuffer");
  EXPECT_TRUE(settings_.IsSkinZipCached());
  ZipReader* first = settings_.CachedSkinZip();
  ASSERT_NE(first, nullptr);

  const std::string other = ReadFileBytes(folder_.NativePath("skin.zip"));
  // While the first memory zip is set, a second one is ignored and the same reader stays.
  settings_.SetSkinZipMemory(other.data(), other.size());
  EXPECT_EQ(settings_.CachedSkinZip(), first);
  EXPECT_EQ(Read(L"main.xml"), "<Window/>");

  // Another zip setting ends it; then a memory zip may be set again.
  settings_.SetSkinZipFile(L"", false);
  settings_.SetSkinZipMemory(other.data(), other.size());
  EXPECT_NE(settings_.CachedSkinZip(), nullptr);
}

TEST_F(SkinZip, ResourceReaderUsesModuleResourcesThenPlainPaths) {
  // Resource 7 of type xml is found both by number and by the "#7" string form; a name that is not
  // a resource is read as a plain path, and a missing id gives a failed result.
  EXPECT_EQ(AsText(ReadSkinResourceBytes(7, L"xml")).find("<Res>"), 0u);
  EXPECT_EQ(AsText(ReadSkinResourceBytes(L"#7", L"XML")).find("<Res>"), 0u);
  std::wstring path = Utf8ToWide(folder_.Path()) + L"skin.zip";
  EXPECT_EQ(AsText(ReadSkinResourceBytes(path.c_str(), L"PNG")), bytes_);
  EXPECT_FALSE(ReadSkinResourceBytes(8, L"xml"));
}

class ResourceIndexLoading : public SkinFiles {
 protected:
  ResourceIndex index_;
};

TEST_F(ResourceIndexLoading, RegistersImagesAndMarkupFirstPathWinning) {
  // Across elements the first registration of an id stays, while within one element the last path
  // attribute wins. Images are found at any depth, an Image with an Image child registers only the
  // child, and elements without a path, Font elements and Xml ids give no image path.
  ASSERT_TRUE(index_.LoadIndex(
      L"<Res>\n"
      L"  <Image id=\"close\" path=\"sysbtn/close.png\" />\n"
      L"  <image ID=\"close\" PATH=\"other/close.png\" />\n"
      L"  <Image id=\"twice\" path=\"first.png\" path=\"last.png\" />\n"
      L"  <Image id=\"no_path\" />\n"
      L"  <Group><Deeper><Image id=\"nested\" path=\"nested.png\"/></Deeper></Group>\n"
      L"  <Image id=\"parent\" path=\"parent.png\"><Image id=\"child\" "
      L"path=\"child.png\"/></Image>\n"
      L"  <Xml id=\"XML_MAIN\" path=\"main.xml\" />\n"
      L"  <Font id=\"font\" path=\"ignored.ttf\" />\n"
      L"</Res>"));
  EXPECT_EQ(Text(index_.ImagePathFor(L"close")), L"sysbtn/close.png");
  EXPECT_EQ(Text(index_.ImagePathFor(L"twice")), L"last.png");
  EXPECT_EQ(index_.ImagePathFor(L"no_path"), nullptr);
  EXPECT_EQ(Text(index_.ImagePathFor(L"nested")), L"nested.png");
  EXPECT_EQ(index_.ImagePathFor(L"parent"), nullptr);
  EXPECT_EQ(Text(index_.ImagePathFor(L"child")), L"child.png");
  EXPECT_EQ(index_.ImagePathFor(L"font"), nullptr);
  EXPECT_EQ(index_.ImagePathFor(L"XML_MAIN"), nullptr);
  EXPECT_EQ(Text(index_.XmlPathFor(L"XML_MAIN")), L"main.xml");
  EXPECT_EQ(index_.XmlPathFor(L"xml_main"), nullptr);  // ids are case-sensitive

  // A failed load keeps what is registered; a later one adds without replacing.
  EXPECT_FALSE(index_.LoadIndex(L"<Res><Image id=\"broken\" path=\"x\"></Res>"));
  // A name that is neither markup text nor a skin file also fails.
  EXPECT_FALSE(index_.LoadIndex(L"missing.xml"));
  EXPECT_EQ(Text(index_.ImagePathFor(L"close")), L"sysbtn/close.png");
  ASSERT_TRUE(index_.LoadIndex(L"<Res><Image id=\"close\" path=\"new.png\"/></Res>"));
  EXPECT_EQ(Text(index_.ImagePathFor(L"close")), L"sysbtn/close.png");
}

TEST_F(ResourceIndexLoading, FromModuleResourceAndSkinFile) {
  ASSERT_TRUE(index_.LoadIndex(7, L"xml"));
  EXPECT_EQ(Text(index_.ImagePathFor(L"from_resource")), L"images/resource.png");
  // Resource 7 has type xml only, so asking for png finds nothing.
  EXPECT_FALSE(index_.LoadIndex(7, L"png"));

  folder_.Write("res.xml", "<Res><Xml id=\"from_file\" path=\"file.xml\"/></Res>");
  ASSERT_TRUE(index_.LoadIndex(L"res.xml"));
  EXPECT_EQ(Text(index_.XmlPathFor(L"from_file")), L"file.xml");
}

TEST_F(ResourceIndexLoading, TextForGivesTheIdItself) {
  EXPECT_EQ(index_.TextFor(L"caption"), L"caption");
  EXPECT_TRUE(index_.TextFor(nullptr).IsEmpty());
}

// The program's own skin: its zip held in memory, its index naming an entry whose letter
// case differs from the index.
TEST_F(ResourceIndexLoading, ShippedSkinZipFromMemory) {
  ModuleResource skin = FindModuleResource(GetModuleHandle(), L"IDR_ZIPRES", L"ZIPRES");
  ASSERT_TRUE(skin);
  settings_.SetSkinZipMemory(skin.data, skin.size);
  ASSERT_TRUE(index_.LoadIndex(L"res.xml"));
  EXPECT_EQ(Text(index_.ImagePathFor(L"sysbtn_skin_normal")), L"sysbtn/btn_Skin_normal.png");
  EXPECT_EQ(Text(index_.XmlPathFor(L"XML_MAIN")), L"main.xml");
}

}  // namespace
}  // namespace Nimbo
