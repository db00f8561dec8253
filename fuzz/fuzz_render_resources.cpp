/*
 * Answers the render engine's resource queries from memory for the fuzz targets. The constructor
 * fills font ids 0 and 1 and two solid-colour images. Fonts that markup text asks for pile up in
 * variants_, and parsed image descriptions in descriptions_; TrimFonts cuts both back between
 * inputs. Image lookups only search the fixed map, so any other name gives null.
 */
#include "fuzz/fuzz_render_resources.h"

#include <cairo.h>

#include <cstdint>

#include "ui/render/renderer.h"

namespace lumo::fuzz {
namespace {

// Limit on registered variants; past it, TrimFonts drops every one rather than some.
constexpr size_t kMaxKeptFonts = 64;

std::unique_ptr<Nimbo::ImageInfo> SolidImage(int width, int height, uint32_t premultiplied) {
  auto image = std::make_unique<Nimbo::ImageInfo>();
  uint32_t* pixels = nullptr;
  image->bitmap = Nimbo::CRenderer::CreateDib32(width, height, &pixels);
  image->width = width;
  image->height = height;
  // Cairo rows may be padded, so the stride in bytes divided by 4 gives pixels per row, and rows
  // are addressed by it rather than by width.
  const int stride = cairo_image_surface_get_stride(image->bitmap.get()) / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels[y * stride + x] = premultiplied;
  }
  // The pixels were written directly, so cairo must be told before the surface is drawn from.
  cairo_surface_mark_dirty(image->bitmap.get());
  // A top byte below 0xFF means transparency: 0xFF336699 gives an opaque image, 0x80402010 a
  // translucent one.
  image->hasAlpha = (premultiplied >> 24) != 0xFF;
  return image;
}

}  // namespace

FuzzRenderResources::FuzzRenderResources()
    : defaultFont_(Nimbo::FontInfo::Create(Nimbo::kDefaultFontFace, Nimbo::kDefaultFontSize, false,
                                           false, false)) {
  fonts_[0] = Nimbo::FontInfo::Create(Nimbo::kDefaultFontFace, 14, true, false, false);
  fonts_[1] = Nimbo::FontInfo::Create(L"DejaVu Sans", 9, false, true, true);
  images_[L"a.png"] = SolidImage(12, 10, 0xFF336699);
  images_[L"b.png"] = SolidImage(5, 7, 0x80402010);
}

// Description pointers handed out earlier, and variant pointers once the limit is passed, no
// longer point at live objects after this.
void FuzzRenderResources::TrimFonts() {
  if (variants_.size() > kMaxKeptFonts) variants_.clear();
  descriptions_.clear();
}

// Any id but 0 and 1, such as -1, falls back to the default font.
const Nimbo::FontInfo* FuzzRenderResources::FontInfoById(int id) {
  auto found = fonts_.find(id);
  return found == fonts_.end() ? defaultFont_.get() : found->second.get();
}

const Nimbo::FontInfo* FuzzRenderResources::FindOrRegisterFont(const Nimbo::UIChar* face, int size,
                                                               bool bold, bool underline,
                                                               bool italic) {
  // All five attributes must match; a match returns the kept font, so repeated requests share one
  // object.
  for (const auto& font : variants_) {
    if (font->face == face && font->size == size && font->bold == bold &&
        font->underline == underline && font->italic == italic)
      return font.get();
  }
  std::unique_ptr<Nimbo::FontInfo> font =
      Nimbo::FontInfo::Create(face, size, bold, underline, italic);
  // A failed Create is not kept, so the same request tries again next time.
  if (font == nullptr) return nullptr;
  variants_.push_back(std::move(font));
  return variants_.back().get();
}

const Nimbo::ImageInfo* FuzzRenderResources::ImageByNameOrLoad(const Nimbo::UIChar* name,
                                                               const Nimbo::UIChar*, Nimbo::DWORD,
                                                               Nimbo::HMODULE) {
  if (name == nullptr) return nullptr;
  auto found = images_.find(name);
  return found == images_.end() ? nullptr : found->second.get();
}

const Nimbo::ImageDescription* FuzzRenderResources::DrawDescriptionFor(
    const Nimbo::UIChar* description, const Nimbo::UIChar* modifier) {
  // Both parts null or empty leave the key as the single newline, which gives null.
  std::wstring key = description != nullptr ? description : L"";
  key += L'\n';
  key += modifier != nullptr ? modifier : L"";
  if (key.size() == 1) return nullptr;
  auto& slot = descriptions_[key];
  // Each description and modifier pair is parsed once and then reused until TrimFonts clears the
  // map.
  if (slot == nullptr) {
    slot = std::make_unique<Nimbo::ImageDescription>();
    Nimbo::CRenderer::ParseImageDescription(*slot, description, modifier);
  }
  return slot.get();
}

}  // namespace lumo::fuzz
