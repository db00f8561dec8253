/*
 * Turns ImageMagick's binary PPM output into a packed RGB buffer: each capture runs import or
 * convert to stdout, FromPpm parses it, and any failure gives an empty Screenshot (width 0). All
 * queries read through Pixel, which gives 0 outside the image, so boxes reaching past the screen
 * see black there. The box queries scan row by row, top to bottom.
 */
#include "tests/e2e/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "tests/e2e/child_process.h"

namespace lumo::e2e {
namespace {

// A binary PPM ("P6", maximum 255) as import writes it.
bool ReadPpm(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgb) {
  int maximum = 0;
  int consumed = 0;
  // `%n` records how many bytes the header took, e.g. "P6\n1000 700\n255" is 15.
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 ||
      maximum != 255 || width <= 0 || height <= 0) {
    return false;
  }
  // Pixel data may start with a byte that looks like white space, so only the single separator is
  // skipped, not scanned past.
  const size_t start = static_cast<size_t>(consumed) + 1;  // one white space after the header
  // For 1000x700 that is 2,100,000 bytes.
  const size_t size = static_cast<size_t>(width) * height * 3;
  // Output cut short is refused; bytes past the pixels are ignored.
  if (bytes.size() < start + size) return false;
  rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
             bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
  return true;
}

}  // namespace

Screenshot Screenshot::OfScreen() {
  return FromPpm(RunCommand({"import", "-window", "root", "-depth", "8", "ppm:-"}, 20000));
}

Screenshot Screenshot::OfScreen(const std::string& pngPath) {
  // One moment of the screen for both: the file, then its pixels.
  if (RunCommand({"import", "-window", "root", pngPath}, 20000).exitCode != 0) return {};
  return FromPpm(RunCommand({"convert", pngPath, "-depth", "8", "ppm:-"}, 20000));
}

Screenshot Screenshot::OfPicture(const std::string& path, const std::string& background) {
  // `-flatten` lays the picture's transparent parts onto `background`, as a page would.
  return FromPpm(RunCommand(
      {"convert", path, "-background", background, "-flatten", "-depth", "8", "ppm:-"}, 20000));
}

Screenshot Screenshot::FromPpm(const CommandOutput& ppm) {
  Screenshot shot;
  if (!ppm.finished || ppm.exitCode != 0 ||
      !ReadPpm(ppm.output, shot.width_, shot.height_, shot.rgb_)) {
    // A fresh object, since ReadPpm may have set the size before failing.
    return Screenshot();
  }
  return shot;
}

uint32_t Screenshot::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
  return (uint32_t{rgb_[at]} << 16) | (uint32_t{rgb_[at + 1]} << 8) | rgb_[at + 2];
}

int Screenshot::ColourCount(const Box& box, int limit) const {
  std::set<uint32_t> colours;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      colours.insert(Pixel(x, y));
      // Stops as soon as `limit` colours are seen; the result never exceeds `limit`.
      if (static_cast<int>(colours.size()) >= limit) return limit;
    }
  }
  return static_cast<int>(colours.size());
}

int Screenshot::PixelsOf(const Box& box, uint32_t colour) const {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x)
      count += Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

Box Screenshot::BoundsOf(uint32_t colour, const Box& within, int minRun) const {
  // Starts inverted so the first matching run sets every edge; with no run it stays empty.
  Box found{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right;) {
      int end = x;
      while (end < within.right && Pixel(end, y) == colour)
        ++end;
      // A `minRun` of 0 or less acts as 1. With `minRun` 3, a run at x 10 to 12 gives `end` 13 and
      // counts.
      if (end - x >= std::max(minRun, 1)) {
        found.left = std::min(found.left, x);
        found.top = std::min(found.top, y);
        found.right = std::max(found.right, end);
        found.bottom = std::max(found.bottom, y + 1);
      }
      // Jumps past a run; where no pixel matched, `end` equals `x` and the scan moves on by one.
      x = std::max(end, x + 1);
    }
  }
  return found.IsEmpty() ? Box{} : found;
}

double Screenshot::MeanDifference(const Screenshot& other, const Box& box) const {
  if (box.IsEmpty()) return 0;
  double sum = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t a = Pixel(x, y);
      const uint32_t b = other.Pixel(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
  }
  // Three channels per pixel: a 10x10 box off by 255 in one channel everywhere gives 255*100/300 =
  // 85.
  return sum / (3.0 * box.Width() * box.Height());
}

Box Screenshot::Find(const Screenshot& picture, const Box& corners, int tolerance) const {
  auto close = [tolerance](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int difference =
          static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      // Every channel must be within `tolerance` on its own, not in total.
      if (std::abs(difference) > tolerance) return false;
    }
    return true;
  };
  for (int top = corners.top; top < corners.bottom; ++top) {
    for (int left = corners.left; left < corners.right; ++left) {
      bool matches = true;
      // Stops at the first pixel that differs; parts of `picture` beyond this image compare
      // against 0.
      for (int y = 0; y < picture.height_ && matches; ++y) {
        for (int x = 0; x < picture.width_ && matches; ++x)
          matches = close(Pixel(left + x, top + y), picture.Pixel(x, y));
      }
      // The first match in row order, topmost then leftmost.
      if (matches) return Box{left, top, left + picture.width_, top + picture.height_};
    }
  }
  return Box{};
}

}  // namespace lumo::e2e
