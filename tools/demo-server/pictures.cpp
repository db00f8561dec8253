/*
 * Renders a repeatable picture for each product. The goods id is hashed to a seed, a xorshift
 * generator draws the hue offset, shape, position, size and stripe spacing, and each pixel gets a
 * vertical gradient, diagonal stripes and one filled shape. stb_image_write then encodes the
 * pixels as JPEG into a string through AppendBytes, so the same id and category give the same
 * picture on every run.
 */
#include "tools/demo-server/pictures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumo_demo {
namespace {

constexpr int kJpegQuality = 85;

struct Rgb {
  double r, g, b;
};

// hue in degrees, saturation and value in [0, 1]
Rgb FromHsv(double hue, double saturation, double value) {
  double c = value * saturation;
  // h falls in [0, 6) for a non-negative hue. Example: hue 90 gives h 1.5, x = 0.5c and sector 1,
  // {x, c, 0}.
  double h = std::fmod(hue, 360.0) / 60.0;
  double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  std::array<Rgb, 6> sectors = {{{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}}};
  Rgb rgb = sectors[static_cast<size_t>(h) % 6];
  double m = value - c;
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(double v) {
  // Clamped, then rounded: 0.5 gives lround(127.5), which is 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Signed distance-like tests of the product's shape, centred on (cx, cy) with radius r.
bool InShape(int shape, double x, double y, double cx, double cy, double r) {
  double dx = x - cx, dy = y - cy;
  switch (shape) {
    case 0:
      return dx * dx + dy * dy <= r * r;
    case 1:
      // A square with half-side 0.85r; case 2 is a diamond, and the default is a ring whose hole
      // is 0.55r.
      return std::fabs(dx) <= r * 0.85 && std::fabs(dy) <= r * 0.85;
    case 2:
      return std::fabs(dx) + std::fabs(dy) <= r;
    default: {
      double ring = std::sqrt(dx * dx + dy * dy);
      return ring <= r && ring >= r * 0.55;
    }
  }
}

// FNV-1a: the same value on every build, unlike std::hash.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

}  // namespace

std::string ProductPictureJpeg(const SampleProduct& product) {
  // Every product gets its own mix of the numbers below from its id.
  uint64_t seed = Fnv1a(product.goodsId) | 1;
  // Each call advances a 64-bit xorshift with shifts 13, 7 and 17, then reduces the state modulo
  // the bound.
  auto take = [&seed](int bound) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<int>(seed % static_cast<uint64_t>(bound));
  };
  // The category sets the base hue and the id adds 0 to 23. Example: cateId 2 gives hues 66 to 89.
  double hue = product.cateId * 33.0 + take(24);
  Rgb top = FromHsv(hue, 0.25, 0.98);
  Rgb bottom = FromHsv(hue + 20, 0.45, 0.85);
  Rgb shapeColour = FromHsv(hue + 150 + take(60), 0.7, 0.8);
  Rgb stripeColour = FromHsv(hue, 0.35, 0.92);
  int shape = take(4);
  // The centre falls in 70..164 on each axis and the radius in 40..74.
  double cx = 70 + take(95), cy = 70 + take(95), radius = 40 + take(35);
  int stripeEvery = 12 + take(20);

  std::vector<uint8_t> pixels(static_cast<size_t>(kPictureSize) * kPictureSize * 3);
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      Rgb colour = Mix(top, bottom, static_cast<double>(y) / kPictureSize);
      // Diagonal stripes 3 pixels wide, repeating every 12 to 31 pixels.
      if ((x + y) % stripeEvery < 3) colour = Mix(colour, stripeColour, 0.6);
      // The shape paints over both the gradient and the stripes.
      if (InShape(shape, x, y, cx, cy, radius)) colour = shapeColour;
      uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kPictureSize + x) * 3];
      pixel[0] = Byte(colour.r);
      pixel[1] = Byte(colour.g);
      pixel[2] = Byte(colour.b);
    }
  }
  std::string jpeg;
  stbi_write_jpg_to_func(AppendBytes, &jpeg, kPictureSize, kPictureSize, 3, pixels.data(),
                         kJpegQuality);
  return jpeg;
}

}  // namespace lumo_demo
