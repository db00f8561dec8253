/*
 * Implements the render-test helpers: a resource registry that owns every font, image and parsed
 * description it hands out in its own maps and vectors, builders that write premultiplied pixels
 * straight into cairo surfaces, pixel comparisons, and in-memory PNG and GIF encoders. The PNG
 * path deflates rows with zlib and frames each chunk with a CRC. The GIF path streams through
 * giflib into a byte vector that the write callback appends to.
 */
#include "tests/render/render_test_support.h"

#include <gif_lib.h>
#include <zlib.h>

#include <cstdlib>

namespace Nimbo::testing {

// The default font is what FontInfoById returns for negative or unknown ids.
TestResources::TestResources()
    : defaultFont_(FontInfo::Create(kDefaultFontFace, kDefaultFontSize, false, false, false)) {}

const FontInfo* TestResources::AddFont(int id, const UIChar* face, int size, bool bold,
                                       bool underline, bool italic) {
  // Adding an id again replaces its FontInfo, destroying the one handed out before for that id.
  fonts_[id] = FontInfo::Create(face, size, bold, underline, italic);
  return fonts_[id].get();
}

const ImageInfo* TestResources::AddImage(const UIChar* name, std::unique_ptr<ImageInfo> image) {
  // operator[] makes an empty slot for a new name; an existing name has its image replaced.
  auto& slot = images_[name];
  slot = std::move(image);
  return slot.get();
}

const FontInfo* TestResources::FontInfoById(int id) {
  auto found = fonts_.find(id);
  // A negative id always falls back to the default, even if a font was added under it.
  return (id < 0 || found == fonts_.end()) ? defaultFont_.get() : found->second.get();
}

const FontInfo* TestResources::FindOrRegisterFont(const UIChar* face, int size, bool bold,
                                                  bool underline, bool italic) {
  auto same = [&](const FontInfo& font) {
    return font.face == face && font.size == size && font.bold == bold &&
           font.underline == underline && font.italic == italic;
  };
  // Registered fonts are searched before variants, so a matching AddFont entry wins; a miss
  // creates a variant the registry keeps, so asking again returns the same pointer.
  for (const auto& [id, font] : fonts_) {
    if (same(*font)) return font.get();
  }
  for (const auto& font : variants_) {
    if (same(*font)) return font.get();
  }
  variants_.push_back(FontInfo::Create(face, size, bold, underline, italic));
  return variants_.back().get();
}

const ImageInfo* TestResources::ImageByNameOrLoad(const UIChar* name, const UIChar* type,
                                                  DWORD mask, HMODULE module) {
  auto found = images_.find(name);
  if (found != images_.end()) return found->second.get();
  // Only names already registered skip decoding; a failed decode is not stored, so it is retried
  // on every call and leaves imageLoads unchanged.
  std::unique_ptr<ImageInfo> image = CRenderer::DecodeImage(name, type, mask, module);
  if (image == nullptr) return nullptr;
  ++imageLoads;
  return AddImage(name, std::move(image));
}

const ImageDescription* TestResources::DrawDescriptionFor(const UIChar* description,
                                                          const UIChar* modifier) {
  // The key is description and modifier joined, so only both being null or empty yields nullptr;
  // each distinct key is parsed once and then reused.
  std::wstring key = description != nullptr ? description : L"";
  key += modifier != nullptr ? modifier : L"";
  if (key.empty()) return nullptr;
  auto& slot = descriptions_[key];
  if (slot == nullptr) {
    slot = std::make_unique<ImageDescription>();
    CRenderer::ParseImageDescription(*slot, description, modifier);
  }
  return slot.get();
}

std::unique_ptr<Canvas> MakeCanvas(int width, int height, uint32_t fill) {
  std::unique_ptr<Canvas> canvas = Canvas::CreateOffscreen(width, height);
  // Flush before touching raw memory and MarkDirty after, so cairo neither overwrites nor ignores
  // the direct writes.
  canvas->Flush();
  uint32_t* pixels = canvas->Pixels();
  // Stride is in bytes; dividing by 4 gives pixels per row, e.g. 256 bytes → 64 pixels, which may
  // exceed width.
  const int stride = canvas->Stride() / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels[y * stride + x] = fill;
  }
  canvas->MarkDirty();
  return canvas;
}

std::unique_ptr<ImageInfo> MakeImage(int width, int height,
                                     const std::function<uint32_t(int x, int y)>& pixel) {
  auto image = std::make_unique<ImageInfo>();
  image->bitmap = CRenderer::CreateDib32(width, height, nullptr);
  image->width = width;
  image->height = height;
  auto* rows = cairo_image_surface_get_data(image->bitmap.get());
  const int stride = cairo_image_surface_get_stride(image->bitmap.get());
  for (int y = 0; y < height; ++y) {
    // Rows are addressed by byte stride because a surface row can be padded beyond width × 4.
    auto* row = reinterpret_cast<uint32_t*>(rows + y * stride);
    for (int x = 0; x < width; ++x) {
      row[x] = pixel(x, y);
      // Any pixel with alpha below 0xFF marks the whole image as having alpha.
      if ((row[x] >> 24) != 0xFF) image->hasAlpha = true;
    }
  }
  cairo_surface_mark_dirty(image->bitmap.get());
  return image;
}

std::unique_ptr<ImageInfo> MakeSolidImage(int width, int height, uint32_t color) {
  return MakeImage(width, height, [color](int, int) { return color; });
}

uint32_t Premultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  // E.g. 0x80FF4000: a = 128, red 255·128/255 = 128, green 64·128/255 = 32 → 0x80802000.
  auto channel = [&](int shift) { return (((argb >> shift) & 0xFF) * a / 255) << shift; };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

int DifferentPixels(const Canvas& a, const Canvas& b) {
  int count = 0;
  // Iterates over a's size, so b must be at least as large.
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x)
      count += a.PixelAt(x, y) != b.PixelAt(x, y);
  }
  return count;
}

namespace {

void AppendBigEndian(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendChunk(std::vector<unsigned char>& out, const char* type,
                 const std::vector<unsigned char>& data) {
  // A PNG chunk is length, four-byte type, data, then a CRC covering type and data but not the
  // length.
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<Rgba>& pixels) {
  std::vector<unsigned char> raw;
  for (int y = 0; y < height; ++y) {
    // Each scanline starts with its filter-type byte; pixels must hold width × height entries.
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const Rgba& p = pixels[y * width + x];
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  std::vector<unsigned char> packed(compressBound(raw.size()));
  uLongf packedSize = packed.size();
  compress(packed.data(), &packedSize, raw.data(), raw.size());
  packed.resize(packedSize);

  std::vector<unsigned char> header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace methods all 0.
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace

  // The eight-byte PNG signature must precede the first chunk.
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

std::vector<uint32_t> PixelsIn(const Canvas& canvas, const RECT& rect) {
  std::vector<uint32_t> pixels;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x)
      pixels.push_back(canvas.PixelAt(x, y));
  }
  return pixels;
}

bool PixelNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (actual >> shift) & 0xFF;
    const int e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

namespace {

int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<unsigned char>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  // Returning the full count tells giflib every byte was written.
  return count;
}

// Rows of a frame in the order a GIF stores them.
std::vector<int> StoredRows(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y)
      rows.push_back(y);
    return rows;
  }
  // E.g. height 10 interlaced gives rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  const int start[] = {0, 4, 2, 1};
  const int step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = start[pass]; y < height; y += step[pass])
      rows.push_back(y);
  }
  return rows;
}

}  // namespace

std::vector<unsigned char> EncodeGif(int width, int height, const std::vector<uint32_t>& palette,
                                     const std::vector<GifFrameSpec>& frames) {
  std::vector<unsigned char> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, &AppendGifBytes, &error);
  if (gif == nullptr) return {};
  // Asks for GIF89a, the version that carries graphics control extensions.
  EGifSetGifVersion(gif, true);
  std::vector<GifColorType> colors;
  for (uint32_t rgb : palette) {
    colors.push_back(GifColorType{static_cast<GifByteType>(rgb >> 16 & 0xFF),
                                  static_cast<GifByteType>(rgb >> 8 & 0xFF),
                                  static_cast<GifByteType>(rgb & 0xFF)});
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
  // ok chains every step: once one giflib call fails, later frames and rows are skipped.
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  for (const GifFrameSpec& frame : frames) {
    if (!ok) break;
    // Fields follow GraphicsControlBlock order: disposal, no user input, delay, transparent index.
    GraphicsControlBlock control{frame.disposal, false, frame.delayCentiseconds, frame.transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                          nullptr) == GIF_OK;
    for (int y : StoredRows(frame.height, frame.interlaced)) {
      if (!ok) break;
      // Rows are copied from indices in stored order, so an interlaced frame is written pass by
      // pass.
      std::vector<GifPixelType> row(frame.indices.begin() + y * frame.width,
                                    frame.indices.begin() + (y + 1) * frame.width);
      ok = EGifPutLine(gif, row.data(), frame.width) == GIF_OK;
    }
  }
  // The map is freed and the file closed on every path; any failure returns an empty vector rather
  // than partial bytes.
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return ok ? bytes : std::vector<unsigned char>{};
}

}  // namespace Nimbo::testing
