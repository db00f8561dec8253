// CPaintManagerUI, resources: fonts, images, draw descriptions, default attribute lists,
// styles, colours and option groups, per window and shared by the process.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "ui/base/gdi_fonts.h"
#include "ui/core/skin_files.h"
#include "ui/engine/control.h"
#include "ui/engine/paint_manager.h"
#include "ui/engine/paint_manager_tables.h"
#include "ui/platform/private_fonts.h"
#include "ui/platform/window_api.h"
#include "ui/render/canvas_pixels.h"
#include "ui/render/renderer.h"

namespace Nimbo {
namespace {

// Fixed font id under which FindOrRegisterFont keeps its single per-window font for combinations
// not already registered.
constexpr int kMarkupFontId = 30000;
// Face names are cut to 31 characters, which leaves room for the terminator in a 32-character
// LOGFONT face field.
constexpr int kMaxFaceLength = 31;

// Process-wide colour shift shared by every manager; these defaults stand until SetHsl is called.
struct HslShift {
  bool used = false;
  short hue = 180;
  short saturation = 100;
  short lightness = 100;
};

HslShift& Hsl() {
  static HslShift shift;
  return shift;
}

CUIString FontKey(int id) {
  CUIString key;
  key.Format(L"%d", id);
  return key;
}

// Shifted pixels are always written from the kept original, so a new shift replaces the old one
// instead of stacking on it; entries without an original are left alone.
void ApplyHsl(ImageEntry& entry) {
  const HslShift& shift = Hsl();
  if (!shift.used || entry.original.empty()) return;
  WriteHslShifted(*entry.image, entry.original, shift.hue, shift.saturation, shift.lightness);
}

// A decoded picture as the image tables keep it; one the colour shift applies to keeps
// its original pixels, which every later shift starts from.
std::unique_ptr<ImageEntry> MakeImageEntry(std::unique_ptr<ImageInfo> image, DWORD mask,
                                           const UIChar* type, bool shiftColours) {
  image->mask = mask;
  if (type) image->resType = type;
  auto entry = std::make_unique<ImageEntry>();
  entry->image = std::move(image);
  if (shiftColours) {
    entry->image->useHsl = true;
    entry->original = CopyPixels(*entry->image);
    ApplyHsl(*entry);
  }
  return entry;
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------

CPaintManagerUI::SharedResources::SharedResources()
    : colors{0xFFA7A6AA, 0xFF000000, 0xFF0000FF, 0xFFD3215F, 0xFFBAE4FF} {
  // The stock GUI font's face and size, the character set left to the face.
  LOGFONTW stock;
  // lfHeight is negative when the stock font states character height, so only its magnitude is
  // kept; a weight of 700 or more counts as bold.
  GetObjectW(GetStockFont(DEFAULT_GUI_FONT), sizeof(stock), &stock);
  const int size = stock.lfHeight < 0 ? -stock.lfHeight : stock.lfHeight;
  defaultFont = FontInfo::Create(stock.lfFaceName, size, stock.lfWeight >= 700,
                                 stock.lfUnderline != 0, stock.lfItalic != 0);
}

CPaintManagerUI::SharedResources& CPaintManagerUI::Shared() {
  static SharedResources shared;
  return shared;
}

CPaintManagerUI::ResourceTables& CPaintManagerUI::TablesFor(bool shared) {
  // With forceShared_ set, even per-window requests read and write the process tables.
  return (shared || forceShared_) ? Shared().tables : *tables_;
}

// ---- Fonts ----------------------------------------------------------------------------

std::unique_ptr<FontInfo> CPaintManagerUI::MakeFont(const UIChar* face, int size, bool bold,
                                                    bool underline, bool italic) {
  CUIString faceName;
  // A null or empty face leaves the name empty, and a longer one is truncated: a 40-character face
  // keeps its first 31.
  if (face && *face) {
    faceName.Assign(face, std::min(kMaxFaceLength, static_cast<int>(std::wcslen(face))));
  }
  auto font = FontInfo::Create(faceName.Data(), size, bold, underline, italic,
                               DpiScaleHelper()->Scale(size));
  // If any part is missing the whole font fails, and callers then keep what they had.
  if (!font || !font->description || !font->handle) return nullptr;
  return font;
}

void CPaintManagerUI::SetWindowDefaultFont(const UIChar* face, int size, bool bold, bool underline,
                                           bool italic, bool shared) {
  std::unique_ptr<FontInfo> font = MakeFont(face, size, bold, underline, italic);
  if (!font) return;
  std::unique_ptr<FontInfo>& target = shared ? Shared().defaultFont : defaultFont_;
  // Text being painted may still hold the old default's record.
  if (target) retiredFonts_.push_back(std::move(target));
  target = std::move(font);
}

const FontInfo* CPaintManagerUI::StoreFont(int id, const UIChar* face, int size, bool bold,
                                           bool underline, bool italic, bool shared) {
  std::unique_ptr<FontInfo> font = MakeFont(face, size, bold, underline, italic);
  if (!font) return nullptr;
  // Fonts are keyed by the decimal text of their id, so id 12 is stored under "12"; Replace
  // overwrites any font already under that key in the chosen table.
  return TablesFor(shared).fonts.Replace(FontKey(id).Data(), std::move(font));
}

HFONT CPaintManagerUI::RegisterFont(int id, const UIChar* face, int size, bool bold, bool underline,
                                    bool italic, bool shared) {
  const FontInfo* record = StoreFont(id, face, size, bold, underline, italic, shared);
  return record ? record->handle.get() : nullptr;
}

FontInfo* CPaintManagerUI::FontEntryById(int id) {
  // Negative ids are never looked up. The per-window table is searched before the shared one, so a
  // window can shadow a shared id.
  if (id < 0) return nullptr;
  const CUIString key = FontKey(id);
  if (FontInfo* font = tables_->fonts.Lookup(key.Data())) return font;
  return Shared().tables.fonts.Lookup(key.Data());
}

HFONT CPaintManagerUI::FontById(int id) {
  if (FontInfo* font = FontEntryById(id)) return font->handle.get();
  // An unknown id yields the default font instead of null, unless no default exists.
  const FontInfo* fallback = DefaultFontInfo();
  return fallback ? fallback->handle.get() : nullptr;
}

const FontInfo* CPaintManagerUI::FontInfoById(int id) {
  if (FontInfo* font = FontEntryById(id)) return font;
  return DefaultFontInfo();
}

template <typename Match>
const FontInfo* CPaintManagerUI::FirstFont(Match match) {
  // Per-window fonts are tried before shared ones; KeyAt returning null ends the walk of each
  // table.
  for (OwningStringMap<FontInfo>* table : {&tables_->fonts, &Shared().tables.fonts}) {
    for (int i = 0; const UIChar* key = table->KeyAt(i); ++i) {
      const FontInfo* font = table->Lookup(key, false);
      if (font && match(*font)) return font;
    }
  }
  return nullptr;
}

const FontInfo* CPaintManagerUI::FontInfoByHandle(HFONT handle) {
  const FontInfo* found =
      handle ? FirstFont([handle](const FontInfo& font) { return font.handle.get() == handle; })
             : nullptr;
  // A null or unregistered handle falls back to the default font info.
  return found ? found : DefaultFontInfo();
}

const FontInfo* CPaintManagerUI::DefaultFontInfo() {
  // A per-window default counts only when it has a face; otherwise the shared default is used.
  if (defaultFont_ && !defaultFont_->face.IsEmpty()) return defaultFont_.get();
  return Shared().defaultFont.get();
}

const FontInfo* CPaintManagerUI::MatchingFont(const UIChar* face, int size, bool bold,
                                              bool underline, bool italic) {
  // A null face matches only fonts whose face is empty.
  if (!face) face = L"";
  return FirstFont([&](const FontInfo& font) {
    return font.face == face && font.size == size && font.bold == bold &&
           font.underline == underline && font.italic == italic;
  });
}

HFONT CPaintManagerUI::FindFont(const UIChar* face, int size, bool bold, bool underline,
                                bool italic) {
  const FontInfo* font = MatchingFont(face, size, bold, underline, italic);
  return font ? font->handle.get() : nullptr;
}

const FontInfo* CPaintManagerUI::FindOrRegisterFont(const UIChar* face, int size, bool bold,
                                                    bool underline, bool italic) {
  // Any exact match in either table is reused, so repeated requests for the same combination
  // create nothing new.
  if (const FontInfo* found = MatchingFont(face, size, bold, underline, italic)) return found;
  // Text being laid out still holds the variant registered before: retire it instead of
  // freeing it.
  if (std::unique_ptr<FontInfo> old = tables_->fonts.Take(FontKey(kMarkupFontId).Data())) {
    retiredFonts_.push_back(std::move(old));
  }
  // Only one such font lives per window: a second unmatched combination replaces the first in the
  // kMarkupFontId slot.
  return StoreFont(kMarkupFontId, face, size, bold, underline, italic, false);
}

void CPaintManagerUI::RemakeFontsAtScale() {
  const auto remade = [this](const FontInfo& old) {
    return MakeFont(old.face.Data(), old.size, old.bold, old.underline, old.italic);
  };
  for (OwningStringMap<FontInfo>* table : {&tables_->fonts, &Shared().tables.fonts}) {
    // The keys are copied first because Take and Insert change the table that the index walk
    // reads.
    std::vector<CUIString> keys;
    for (int i = 0; const UIChar* key = table->KeyAt(i); ++i)
      keys.emplace_back(key);
    for (const CUIString& key : keys) {
      // The lookup cannot miss, since the key came from this table; a font that fails to rebuild
      // keeps its old record.
      std::unique_ptr<FontInfo> font = remade(*table->Lookup(key.Data(), false));
      if (!font) continue;
      // The old record is retired rather than freed, because text may still hold it.
      retiredFonts_.push_back(table->Take(key.Data()));
      table->Insert(key.Data(), std::move(font));
    }
  }
  for (std::unique_ptr<FontInfo>* target : {&defaultFont_, &Shared().defaultFont}) {
    // Defaults without a face are skipped, just as DefaultFontInfo ignores them.
    if (!*target || (*target)->face.IsEmpty()) continue;
    std::unique_ptr<FontInfo> font = remade(**target);
    if (!font) continue;
    retiredFonts_.push_back(std::move(*target));
    *target = std::move(font);
  }
}

void CPaintManagerUI::ClearFonts(bool shared) {
  TablesFor(shared).fonts.Clear();
}

bool CPaintManagerUI::LoadFontFile(const UIChar* path) {
  if (!path || !*path) return false;
  const SkinFileBytes file = ReadSkinFileBytes(path, SkinFileReader::FontFile);
  // An unreadable file still leaves its (empty) registration, as a failed one did.
  HFONTRESOURCE font = AddFontMemResourceEx(
      file.bytes.data(), static_cast<DWORD>(file.bytes.size()), nullptr, nullptr);
  // The handle is kept even when null, and the return value alone tells whether the font
  // registered. Fonts added this way are private to the process.
  privateFonts_.push_back(font);
  return font != nullptr;
}

// ---- Images ---------------------------------------------------------------------------

const ImageInfo* CPaintManagerUI::ImageByName(const UIChar* name) {
  if (!name) return nullptr;
  // A per-window entry shadows a shared one of the same name.
  ImageEntry* entry = tables_->images.Lookup(name);
  if (!entry) entry = Shared().tables.images.Lookup(name);
  return entry ? entry->image.get() : nullptr;
}

const ImageInfo* CPaintManagerUI::RegisterImage(const UIChar* name, const UIChar* type, DWORD mask,
                                                bool keepOriginal, bool shared, HMODULE module) {
  if (!name || !*name) return nullptr;
  std::unique_ptr<ImageInfo> image;
  if (type && *type) {
    // With a type, the name is a resource id and must start with a digit; wcstol reads only the
    // leading digits, so "105" and "105px" both give 105.
    if (!std::iswdigit(static_cast<wint_t>(name[0]))) return nullptr;
    image = CRenderer::DecodeImageById(static_cast<int>(std::wcstol(name, nullptr, 10)), type, mask,
                                       module);
  } else {
    // Without a type, the name itself is handed to the decoder.
    image = CRenderer::DecodeImage(name, nullptr, mask, module);
  }
  if (!image) return nullptr;
  // A later registration under the same name replaces the earlier entry in that table.
  const ImageEntry* stored = TablesFor(shared).images.Replace(
      name, MakeImageEntry(std::move(image), mask, type, keepOriginal));
  return stored ? stored->image.get() : nullptr;
}

const ImageInfo* CPaintManagerUI::ImageByNameOrLoad(const UIChar* name, const UIChar* type,
                                                    DWORD mask, bool keepOriginal, HMODULE module) {
  if (const ImageInfo* image = ImageByName(name)) return image;
  // Loading always goes into the per-window table; the second lookup returns null when decoding
  // failed.
  RegisterImage(name, type, mask, keepOriginal, false, module);
  return ImageByName(name);
}

const ImageInfo* CPaintManagerUI::ImageByNameOrLoad(const UIChar* name, const UIChar* type,
                                                    DWORD mask, HMODULE module) {
  return ImageByNameOrLoad(name, type, mask, false, module);
}

namespace {

// Where the image at a scale other than 100 % is kept, beside the image itself.
CUIString ScreenImageKey(const UIChar* name, int percent) {
  // For example, "btn.png" at 150 % is kept under "btn.png@150%".
  CUIString key = name;
  key += L"@";
  key += std::to_wstring(percent).c_str();
  key += L"%";
  return key;
}

}  // namespace

const ImageInfo* CPaintManagerUI::ScreenImageByNameOrLoad(const UIChar* name, const UIChar* type,
                                                          DWORD mask, HMODULE module) {
  const int percent = DpiScaleHelper()->Percent();
  // At 100 %, or with no name, the plain image is used directly.
  if (percent == 100 || !name || !*name) return ImageByNameOrLoad(name, type, mask, module);
  const CUIString key = ScreenImageKey(name, percent);
  if (const ImageInfo* image = ImageByName(key.Data())) return image;

  std::unique_ptr<ImageInfo> doubled;
  // Above 100 % a dedicated double-scale picture is preferred and marked as drawn for 200 %; below
  // 100 %, or when there is none, the plain picture is scaled instead.
  if (percent > 100) {
    const SkinFileBytes bytes = CRenderer::ReadDoubleScaleImageBytes(name, type);
    if (bytes) doubled = ImageInfo::Decode(bytes.bytes.data(), bytes.bytes.size(), mask);
    if (doubled) doubled->pixelPercent = 200;
  }
  const ImageInfo* picture = doubled ? doubled.get() : ImageByNameOrLoad(name, type, mask, module);
  if (!picture) return nullptr;
  // A picture registered to follow the colour shift has its 2× twin follow it too; one
  // scaled from the picture itself is shifted already.
  const ImageInfo* registered = ImageByName(name);
  const bool shiftColours = doubled && registered != nullptr && registered->useHsl;
  std::unique_ptr<ImageInfo> scaled;
  // At 200 % the twin already matches, so it is stored as decoded.
  if (percent == picture->pixelPercent) {
    scaled = std::move(doubled);
  } else {
    const auto atScale = [&](int32_t pixels) {
      // Each side is scaled by percent over the picture's own scale, with a minimum of 1 pixel: a
      // 64×32 twin at 150 % becomes MulDiv(64,150,200) = 48 by 24.
      return std::max(1, MulDiv(pixels, percent, picture->pixelPercent));
    };
    scaled = picture->Resampled(atScale(picture->width), atScale(picture->height));
    if (!scaled) return nullptr;
    scaled->pixelPercent = percent;
  }
  // The scaled copy always goes into the per-window table, under the key that carries the scale.
  const ImageEntry* stored = tables_->images.Replace(
      key.Data(), MakeImageEntry(std::move(scaled), mask, type, shiftColours));
  return stored ? stored->image.get() : nullptr;
}

void CPaintManagerUI::UnregisterImage(const UIChar* name, bool shared) {
  if (!name) return;
  TablesFor(shared).images.Take(name);
  // Only the entry for the current scale is removed along with the plain one; copies made at other
  // scales stay.
  TablesFor(shared).images.Take(ScreenImageKey(name, DpiScaleHelper()->Percent()).Data());
}

void CPaintManagerUI::ClearImages(bool shared) {
  TablesFor(shared).images.Clear();
}

const ImageDescription* CPaintManagerUI::DrawDescriptionFor(const UIChar* image,
                                                            const UIChar* modify) {
  // The cache key joins the image and modifier text, so the same image with different modifiers
  // gets separate descriptions, and each is parsed only once per window. With neither text,
  // nothing is parsed.
  CUIString key = image ? image : L"";
  if (modify) key += modify;
  if (key.IsEmpty()) return nullptr;
  if (const ImageDescription* found = tables_->drawDescriptions.Lookup(key.Data())) return found;
  auto description = std::make_unique<ImageDescription>();
  CRenderer::ParseImageDescription(*description, image, modify);
  return tables_->drawDescriptions.Insert(key.Data(), std::move(description));
}

void CPaintManagerUI::ClearDrawDescriptions() {
  tables_->drawDescriptions.Clear();
}

// ---- Default attribute lists and styles -----------------------------------------------

const UIChar* CPaintManagerUI::DefaultAttributes(const UIChar* markupName) {
  if (!markupName) return nullptr;
  // Per-window lists shadow shared ones.
  const CUIString* list = tables_->defaultAttributes.Lookup(markupName);
  if (!list) list = Shared().tables.defaultAttributes.Lookup(markupName);
  return list ? list->Data() : nullptr;
}

void CPaintManagerUI::SetDefaultAttributes(const UIChar* markupName, const UIChar* list,
                                           bool shared) {
  if (!markupName || !list) return;
  // Replaces any list already set for this markup name.
  TablesFor(shared).defaultAttributes.Replace(markupName, std::make_unique<CUIString>(list));
}

void CPaintManagerUI::ClearDefaultAttributes(bool shared) {
  TablesFor(shared).defaultAttributes.Clear();
}

const UIChar* CPaintManagerUI::StyleAttributes(const UIChar* name) {
  if (!name) return nullptr;
  const CUIString* list = tables_->styles.Lookup(name);
  if (!list) list = Shared().tables.styles.Lookup(name);
  return list ? list->Data() : nullptr;
}

void CPaintManagerUI::AddStyle(const UIChar* name, const UIChar* list, bool shared) {
  if (!name || !list) return;
  OwningStringMap<CUIString>& styles = TablesFor(shared).styles;
  // The first style registered under a name wins, and later ones with that name in the same table
  // are ignored, unlike SetDefaultAttributes, which replaces.
  if (styles.Lookup(name, false)) return;
  styles.Insert(name, std::make_unique<CUIString>(list));
}

void CPaintManagerUI::ClearStyles(bool shared) {
  TablesFor(shared).styles.Clear();
}

// ---- Colours --------------------------------------------------------------------------

void CPaintManagerUI::SetColor(int index, DWORD color, bool shared) {
  if (shared) {
    DWORD& sharedColor = Shared().colors[index];
    // A shared colour change reaches this window only where the window still uses the old shared
    // value: if both held the same value, both take the new one, while a window colour set apart
    // keeps its own.
    if (colors_[index] == sharedColor) colors_[index] = color;
    sharedColor = color;
  } else {
    colors_[index] = color;
  }
}

void CPaintManagerUI::SetHsl(bool use, short hue, short saturation, short lightness) {
  // Only the stored values change here; ApplyHsl reads them whenever an image entry is made, and
  // every manager sees the same shift.
  Hsl() = HslShift{use, hue, saturation, lightness};
}

bool CPaintManagerUI::IsHslUsed() {
  return Hsl().used;
}

void CPaintManagerUI::GetHsl(short* hue, short* saturation, short* lightness) {
  // Null out-pointers are skipped, so callers may ask for any subset.
  if (hue) *hue = Hsl().hue;
  if (saturation) *saturation = Hsl().saturation;
  if (lightness) *lightness = Hsl().lightness;
}

// ---- Option groups --------------------------------------------------------------------

bool CPaintManagerUI::AddToOptionGroup(const UIChar* group, CControlUI* control) {
  if (!group) return false;
  if (CPtrVector* members = optionGroups_.Lookup(group)) {
    // A control already in the group is not added twice, and false is returned.
    if (members->IndexOf(control) >= 0) return false;
    members->Add(control);
    return true;
  }
  // A group is created with its first member.
  auto members = std::make_unique<CPtrVector>(6);
  members->Add(control);
  return optionGroups_.Insert(group, std::move(members)) != nullptr;
}

CPtrVector* CPaintManagerUI::OptionGroup(const UIChar* group) {
  return group ? optionGroups_.Lookup(group) : nullptr;
}

void CPaintManagerUI::RemoveFromOptionGroup(const UIChar* group, CControlUI* control) {
  CPtrVector* members = OptionGroup(group);
  if (!members) return;
  const int index = members->IndexOf(control);
  if (index >= 0) members->RemoveAt(index);
  // The group is dropped once it is empty, so OptionGroup then returns null for it.
  if (members->IsEmpty()) optionGroups_.Take(group);
}

void CPaintManagerUI::ClearOptionGroups() {
  optionGroups_.Clear();
}

}  // namespace Nimbo
