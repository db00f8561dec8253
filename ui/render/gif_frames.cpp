/*
 * Decodes an in-memory GIF with giflib, reading from a byte cursor. Every frame is composed onto a
 * full-size screen, so each output frame is a complete ARGB cairo surface. The record loop
 * collects graphics control extensions, applies the previous frame's disposal, draws the new image
 * row by row (in interlace order when needed) and snapshots the screen. A read error, unknown
 * record, missing colour map, out-of-screen frame or exceeded limit abandons the whole decode and
 * yields nothing.
 */
#include "ui/render/gif_frames.h"

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Nimbo {

namespace {

struct ByteSource {
  const uint8_t* bytes;
  size_t size;
  size_t offset = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<ByteSource*>(gif->UserData);
  // Gives at most what remains; a shorter count tells giflib the data ran out.
  const size_t taken =
      std::min(static_cast<size_t>(std::max(count, 0)), source->size - source->offset);
  std::memcpy(out, source->bytes + source->offset, taken);
  source->offset += taken;
  return static_cast<int>(taken);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFilePtr = std::unique_ptr<GifFileType, GifCloser>;

// The rows of an interlaced image in the order they are stored.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y)
      rows.push_back(y);
    return rows;
  }
  // Interlaced rows come in four passes; for height 10 the order is 0, 8, then 4, then 2, 6, then
  // 1, 3, 5, 7, 9.
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass])
      rows.push_back(y);
  }
  return rows;
}

// The composed screen, premultiplied ARGB; GIF pixels are opaque or transparent.
class Screen {
 public:
  Screen(int width, int height) : width_(width), pixels_(static_cast<size_t>(width) * height, 0u) {}

  // Only areas that passed InsideScreen reach here, so the fill stays in bounds.
  void Clear(const GifImageDesc& area) {
    for (int y = area.Top; y < area.Top + area.Height; ++y) {
      std::fill_n(&pixels_[static_cast<size_t>(y) * width_ + area.Left], area.Width, 0u);
    }
  }
  // Draws one row of palette indices at row y of the frame `area`.
  void DrawRow(const GifImageDesc& area, int y, const std::vector<GifPixelType>& row,
               const ColorMapObject& colors, int transparent) {
    uint32_t* out = &pixels_[static_cast<size_t>(area.Top + y) * width_ + area.Left];
    for (int x = 0; x < area.Width; ++x) {
      const int index = row[static_cast<size_t>(x)];
      // Indices past the colour map are left transparent, as the transparent one is.
      if (index == transparent || index >= colors.ColorCount) continue;
      const GifColorType& c = colors.Colors[index];
      // Drawn pixels are opaque, so straight and premultiplied values match.
      out[x] = 0xFF000000u | static_cast<uint32_t>(c.Red) << 16 |
               static_cast<uint32_t>(c.Green) << 8 | c.Blue;
    }
  }
  CairoSurfacePtr Snapshot(int height) const {
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height));
    // An empty pointer on failure makes the caller give up the decode.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return CairoSurfacePtr();
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Copied row by row because the surface stride can exceed width*4.
    for (int y = 0; y < height; ++y) {
      std::memcpy(rows + static_cast<size_t>(y) * stride, &pixels_[static_cast<size_t>(y) * width_],
                  static_cast<size_t>(width_) * 4);
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
  }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  void Restore(const std::vector<uint32_t>& saved) { pixels_ = saved; }

 private:
  int width_;
  std::vector<uint32_t> pixels_;
};

bool InsideScreen(const GifImageDesc& area, int width, int height) {
  // Comparing Left with width - Width keeps the test from overflowing int on large offsets.
  return area.Left >= 0 && area.Top >= 0 && area.Width > 0 && area.Height > 0 &&
         area.Left <= width - area.Width && area.Top <= height - area.Height;
}

}  // namespace

std::optional<GifFrames> DecodeGifFrames(const uint8_t* bytes, size_t size,
                                         const GifLimits& limits) {
  if (bytes == nullptr || size == 0) return std::nullopt;
  ByteSource source{bytes, size};
  int error = 0;
  GifFilePtr gif(DGifOpen(&source, &ReadBytes, &error));
  if (!gif) return std::nullopt;
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide) {
    return std::nullopt;
  }
  const size_t frameBytes = static_cast<size_t>(width) * height * 4;

  GifFrames result;
  result.width = width;
  result.height = height;
  Screen screen(width, height);
  // What the previous frame asked to be done with its area before the next one.
  int pendingDisposal = DISPOSAL_UNSPECIFIED;
  GifImageDesc pendingArea{};
  std::vector<uint32_t> beforePrevious;
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::vector<GifPixelType> row;

  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return std::nullopt;
    if (record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return std::nullopt;
      // block[0] is the sub-block length; a graphics control block needs 4 bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        DGifExtensionToGCB(4, block + 1, &control);
      }
      // The remaining sub-blocks must be read to reach the next record.
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return std::nullopt;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return std::nullopt;

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;
    const GifImageDesc area = gif->Image;
    const ColorMapObject* colors = area.ColorMap != nullptr ? area.ColorMap : gif->SColorMap;
    if (colors == nullptr || !InsideScreen(area, width, height)) return std::nullopt;
    // Checked before decoding, so a frame that would pass a limit is never drawn; e.g. at 100x100
    // each frame is 40000 bytes, so a 1,000,000-byte budget allows 25 frames.
    if (static_cast<int>(result.frames.size()) >= limits.maxFrames ||
        (result.frames.size() + 1) * frameBytes > limits.maxPixelBytes) {
      return std::nullopt;
    }

    // The previous frame's disposal is done now, before this one draws: background clears its area
    // to transparent, and previous brings back the saved screen.
    if (pendingDisposal == DISPOSE_BACKGROUND) {
      screen.Clear(pendingArea);
    } else if (pendingDisposal == DISPOSE_PREVIOUS && !beforePrevious.empty()) {
      screen.Restore(beforePrevious);
    }
    // Saved before drawing, so the next frame can undo this one.
    if (control.DisposalMode == DISPOSE_PREVIOUS) {
      beforePrevious = screen.Pixels();
    }
    row.resize(static_cast<size_t>(area.Width));
    for (int y : RowOrder(area.Height, area.Interlace)) {
      if (DGifGetLine(gif.get(), row.data(), area.Width) == GIF_ERROR) return std::nullopt;
      screen.DrawRow(area, y, row, *colors, control.TransparentColor);
    }
    CairoSurfacePtr frame = screen.Snapshot(height);
    if (!frame) return std::nullopt;
    result.frames.push_back(std::move(frame));
    // Delay is in hundredths of a second, turned into milliseconds; 10 ms or less (a value of 0 or
    // 1) gets kGifDefaultDelay, while 2 gives 20.
    const int delay = control.DelayTime * 10;
    result.delays.push_back(delay > 10 ? delay : kGifDefaultDelay);

    pendingDisposal = control.DisposalMode;
    pendingArea = area;
    // A control block applies only to the image that follows it.
    control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
  // A file with no image yields nothing.
  if (result.frames.empty()) return std::nullopt;
  return result;
}

}  // namespace Nimbo
