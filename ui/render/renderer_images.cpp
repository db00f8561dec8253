// Image loading and drawing described images.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ui/base/canvas.h"
#include "ui/base/scoped_ref.h"
#include "ui/core/resource_index.h"
#include "ui/core/skin_files.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/renderer.h"

namespace Nimbo {

namespace {

// The callers below treat an all-zero rectangle as one that was not given.
bool IsZeroRect(const RECT& r) {
  return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// Skin lengths as pixels of a picture with `percent` pixels to 100 of them.
int32_t InPixels(int32_t length, int32_t percent) {
  // At 100 percent the length passes through unchanged; otherwise it is scaled, rounded to the
  // nearest pixel and saturated to 32 bits. For example, 7 at 150 percent is 10.5, which llround
  // makes 11.
  return percent == 100 ? length
                        : ClampToInt32(std::llround(static_cast<double>(length) * percent / 100));
}

RECT InPixels(const RECT& r, int32_t percent) {
  return {InPixels(r.left, percent), InPixels(r.top, percent), InPixels(r.right, percent),
          InPixels(r.bottom, percent)};
}

// A failed read gives null before any decoding is tried.
std::unique_ptr<ImageInfo> DecodeBytes(const SkinFileBytes& file, DWORD mask) {
  if (!file) return nullptr;
  return ImageInfo::Decode(file.bytes.data(), file.bytes.size(), mask);
}

}  // namespace

// A null or empty name fails as OpenFailed without consulting any reader. A non-empty type selects
// module resources. Otherwise the resource index maps an image id to its path, and a name it does
// not know is read as a path itself.
SkinFileBytes CRenderer::ReadImageBytes(const UIChar* name, const UIChar* type, HMODULE module) {
  if (name == nullptr || *name == 0) return SkinFileBytes{{}, SkinFileError::OpenFailed};
  if (type != nullptr && *type != 0) return ReadSkinResourceBytes(name, type, module);
  const UIChar* path = ResourceIndex::Instance().ImagePathFor(name);
  return ReadSkinFileBytes(path != nullptr ? path : name, SkinFileReader::ImageFile);
}

SkinFileBytes CRenderer::ReadDoubleScaleImageBytes(const UIChar* name, const UIChar* type) {
  if (name == nullptr || *name == 0 || (type != nullptr && *type != 0))
    return SkinFileBytes{{}, SkinFileError::OpenFailed};
  const UIChar* path = ResourceIndex::Instance().ImagePathFor(name);
  std::wstring doubled = path != nullptr ? path : name;
  const size_t folderEnd = doubled.find_last_of(L"/\\");
  const size_t dot = doubled.rfind(L'.');
  const bool hasExtension =
      dot != std::wstring::npos && (folderEnd == std::wstring::npos || dot > folderEnd);
  doubled.insert(hasExtension ? dot : doubled.size(), L"@2x");
  return ReadSkinFileBytes(doubled.c_str(), SkinFileReader::ImageFile);
}

std::unique_ptr<ImageInfo> CRenderer::DecodeImage(const UIChar* name, const UIChar* type,
                                                  DWORD mask, HMODULE module) {
  if (name == nullptr || *name == 0) return nullptr;
  return DecodeBytes(ReadImageBytes(name, type, module), mask);
}

std::unique_ptr<ImageInfo> CRenderer::DecodeImageById(int id, const UIChar* type, DWORD mask,
                                                      HMODULE module) {
  // Without a type there is no resource kind to look the id up under, so the result is null.
  if (type == nullptr || *type == 0) return nullptr;
  return DecodeBytes(ReadSkinResourceBytes(id, type, module), mask);
}

bool CRenderer::DrawImageRecord(Canvas& dc, IRenderResources& resources, const RECT& item,
                                const RECT& paint, const ImageDescription& image, const RECT& dest,
                                HMODULE module) {
  if (image.imageName.IsEmpty()) return false;
  const UIChar* type = image.resType.IsEmpty() ? nullptr : image.resType.Data();
  const ImageInfo* info =
      resources.ScreenImageByNameOrLoad(image.imageName.Data(), type, image.mask, module);
  if (info == nullptr) return false;

  // The source is scaled into the picture's pixels, and a zero source means the whole picture. Its
  // right and bottom are then capped at the picture's width and height.
  RECT source = InPixels(image.source, info->pixelPercent);
  if (IsZeroRect(source)) source = {0, 0, info->width, info->height};
  source.right = std::min(source.right, info->width);
  source.bottom = std::min(source.bottom, info->height);
  // This check comes after the load, so a missing image still reports false even when the
  // destination is off screen. A destination that misses the item or the paint area counts as
  // success with nothing drawn.
  if (!RectsMeet(dest, item) || !RectsMeet(dest, paint)) return true;

  NineGrid grid;
  grid.source = source;
  grid.corner = InPixels(image.corner, info->pixelPercent);
  // A layered window blends even an image without alpha.
  grid.alpha = resources.IsLayered() || info->hasAlpha;
  grid.fade = image.fade;
  grid.hole = image.hole;
  grid.xtiled = image.xtiled;
  grid.ytiled = image.ytiled;
  DrawNineGrid(dc, info->bitmap.get(), dest, paint, grid);
  return true;
}

bool CRenderer::DrawDescription(Canvas* dc, IRenderResources* resources, const RECT& item,
                                const RECT& paint, const ImageDescription* description,
                                HMODULE module) {
  if (dc == nullptr || resources == nullptr || description == nullptr) return false;
  RECT dest = item;
  const RECT& offset = description->dest;
  // A zero offset leaves the destination equal to the item. Otherwise all four offsets count from
  // the item's left and top, and right and bottom are capped at the item's edges. For example,
  // item {10,20,110,60} with offset {5,5,50,30} gives {15,25,60,50}.
  if (!IsZeroRect(offset)) {
    // Offsets from the skin may be anything; the sums saturate instead of wrapping.
    auto add = [](int32_t base, int32_t offset) { return ClampToInt32(int64_t{base} + offset); };
    dest = {add(item.left, offset.left), add(item.top, offset.top),
            std::min(add(item.left, offset.right), item.right),
            std::min(add(item.top, offset.bottom), item.bottom)};
  }
  return DrawImageRecord(*dc, *resources, item, paint, *description, dest, module);
}

bool CRenderer::DrawDescriptionText(Canvas* dc, IRenderResources* resources, const RECT& item,
                                    const RECT& paint, const UIChar* text, const UIChar* modifier,
                                    HMODULE module) {
  if (dc == nullptr || resources == nullptr) return false;
  // An empty key parses to null, which DrawDescription turns into false.
  return DrawDescription(dc, resources, item, paint, resources->DrawDescriptionFor(text, modifier),
                         module);
}

CairoSurfacePtr CRenderer::CreateDib32(int width, int height, uint32_t** pixels) {
  // The pixel pointer is cleared first, so every failing return leaves it null.
  if (pixels != nullptr) *pixels = nullptr;
  if (width <= 0 || height <= 0) return {};
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports a failed creation through an error surface rather than null, so the status
  // decides success.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  if (pixels != nullptr)
    *pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface.get()));
  return surface;
}

}  // namespace Nimbo
