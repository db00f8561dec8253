/*
 * Registers private fonts with fontconfig as application fonts, with handles in the style of the
 * Windows font calls. Memory fonts are first written as numbered files in a private temporary
 * folder, and path fonts are used in place. Each registration is a FontResourceObject owned by the
 * PrivateFonts singleton, and its address is the handle. Every add or remove tells the calling
 * thread's Pango font map to reload. The singleton's destructor deletes the copies and the folder
 * at exit.
 */
#include "ui/platform/private_fonts.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/base/scoped_ref.h"
#include "ui/base/text_encoding.h"

struct Nimbo::FontResourceObject {
  std::string path;
  // Only copies are unlinked on removal, on failed registration and at exit; FindFile never
  // matches them, so path calls cannot reach a memory font.
  bool ownsFile = false;  // a copy of font data in the private folder
  std::vector<std::wstring> families;
};

namespace Nimbo {

namespace {

// Every live registration, and the private folder the copies of font data live in.
class PrivateFonts {
 public:
  ~PrivateFonts() {
    for (const auto& font : fonts_) {
      if (font->ownsFile) unlink(font->path.c_str());
    }
    // rmdir succeeds only on an empty folder; every copy still recorded was unlinked just above.
    if (!folder_.empty()) rmdir(folder_.c_str());
  }

  // The faces of a font file with their families; 0 faces when it holds no font.
  static int Query(const std::string& path, std::vector<std::wstring>* families) {
    const UniqueFreed<FcFontSet, FcFontSetDestroy> set(FcFontSetCreate());
    // Face index -1 makes fontconfig scan every face in the file. Families are deduplicated, so a
    // regular and a bold face of one family give one name.
    const unsigned faces = FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1,
                                              nullptr, nullptr, set.get());
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      std::wstring name = Utf8ToWide(reinterpret_cast<const char*>(family));
      if (std::find(families->begin(), families->end(), name) == families->end())
        families->push_back(std::move(name));
    }
    return static_cast<int>(faces);
  }

  HFONTRESOURCE Add(std::string path, bool ownsFile, DWORD* faceCount) {
    auto font = std::make_unique<FontResourceObject>();
    const int faces = Query(path, &font->families);
    if (faceCount) *faceCount = static_cast<DWORD>(faces);
    // A file with no faces, or one fontconfig refuses, makes no record; an owned copy is deleted
    // here because nothing else would delete it.
    if (faces <= 0 ||
        !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
      if (ownsFile) unlink(path.c_str());
      if (faceCount) *faceCount = 0;
      return nullptr;
    }
    font->path = std::move(path);
    font->ownsFile = ownsFile;
    fonts_.push_back(std::move(font));
    TellPango();
    // The handle is the record's heap address, which stays put when the vector of unique_ptrs
    // grows.
    return fonts_.back().get();
  }

  bool Remove(HFONTRESOURCE font) {
    auto found = std::find_if(fonts_.begin(), fonts_.end(),
                              [font](const auto& entry) { return entry.get() == font; });
    if (found == fonts_.end()) return false;
    if ((*found)->ownsFile) unlink((*found)->path.c_str());
    fonts_.erase(found);
    // fontconfig forgets application fonts only all at once: add back the others.
    FcConfigAppFontClear(nullptr);
    for (const auto& other : fonts_)
      FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(other->path.c_str()));
    TellPango();
    return true;
  }

  // Compares the UTF-8 path bytes exactly, so two spellings of one file count as different
  // registrations.
  HFONTRESOURCE FindFile(const std::string& path) const {
    for (const auto& font : fonts_) {
      if (!font->ownsFile && font->path == path) return font.get();
    }
    return nullptr;
  }

  bool Contains(HFONTRESOURCE font) const {
    return std::any_of(fonts_.begin(), fonts_.end(),
                       [font](const auto& entry) { return entry.get() == font; });
  }

  // A new file of the private folder holding `bytes`; empty when it cannot be written.
  std::string WriteCopy(const void* bytes, size_t size) {
    if (folder_.empty()) {
      const char* base = std::getenv("TMPDIR");
      // mkdtemp fills in the XXXXXX in place and creates the folder once, on the first copy; later
      // copies reuse folder_.
      std::string pattern = std::string(base && *base ? base : "/tmp") + "/nimbo-fonts-XXXXXX";
      if (!mkdtemp(pattern.data())) return {};
      folder_ = pattern;
    }
    // Names run font-1, font-2, and so on. O_EXCL makes the open fail rather than overwrite an
    // existing file.
    const std::string path = folder_ + "/font-" + std::to_string(++copies_);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) return {};
    const auto* data = static_cast<const char*>(bytes);
    size_t written = 0;
    while (written < size) {
      const ssize_t step = write(file, data + written, size - written);
      // A failed write or one that writes nothing ends the loop; the short file is then unlinked
      // below.
      if (step <= 0) break;
      written += static_cast<size_t>(step);
    }
    close(file);
    if (written != size) {
      unlink(path.c_str());
      return {};
    }
    return path;
  }

 private:
  // Pango caches what fontconfig knew; the calling thread's font map must look again.
  static void TellPango() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  }

  std::vector<std::unique_ptr<FontResourceObject>> fonts_;
  std::string folder_;
  int copies_ = 0;
};

PrivateFonts& Fonts() {
  // A function-local static, so its destructor cleans up the copies when the process exits
  // normally.
  static PrivateFonts fonts;
  return fonts;
}

}  // namespace

HFONTRESOURCE AddFontMemResourceEx(const void* bytes, DWORD size, void*, DWORD* faceCount) {
  // Zeroed before any early return, so a caller always reads a defined count.
  if (faceCount) *faceCount = 0;
  if (!bytes || size == 0) return nullptr;
  std::string path = Fonts().WriteCopy(bytes, size);
  if (path.empty()) return nullptr;
  // Add owns the copy from here on and unlinks it if registration fails.
  return Fonts().Add(std::move(path), true, faceCount);
}

BOOL RemoveFontMemResourceEx(HFONTRESOURCE font) {
  return font && Fonts().Remove(font) ? 1 : 0;
}

int AddFontResourceExW(const wchar_t* path, DWORD, void*) {
  if (!path || !*path) return 0;
  std::string file = WideToUtf8(path);
  // A path already registered answers 0, the failure value, instead of registering it a second
  // time.
  if (Fonts().FindFile(file)) return 0;
  DWORD faces = 0;
  return Fonts().Add(std::move(file), false, &faces) ? static_cast<int>(faces) : 0;
}

BOOL RemoveFontResourceExW(const wchar_t* path, DWORD, void*) {
  if (!path) return 0;
  HFONTRESOURCE font = Fonts().FindFile(WideToUtf8(path));
  return font && Fonts().Remove(font) ? 1 : 0;
}

std::vector<std::wstring> FontResourceFamilies(HFONTRESOURCE font) {
  // Checking membership first means a removed or unknown handle yields an empty list without
  // dereferencing it.
  if (!font || !Fonts().Contains(font)) return {};
  return font->families;
}

}  // namespace Nimbo
