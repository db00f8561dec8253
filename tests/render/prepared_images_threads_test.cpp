// The prepared pictures are shared by every thread that draws: threads drawing, and
// images going while others draw, must not race (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/render/render_test_support.h"
#include "ui/render/prepared_images.h"

namespace Nimbo {
namespace {

TEST(PreparedImagesOnThreads, ThreadsDrawAndDropTheirImagesTogether) {
  auto work = [](int seed) {
    auto canvas = testing::MakeCanvas(48, 48);
    for (int round = 0; round < 40; ++round) {
      // A new image every few rounds: the old one's pictures go with it.
      auto image = testing::MakeSolidImage(6, 6, 0x80402010u + static_cast<uint32_t>(seed));
      NineGrid grid;
      grid.source = {0, 0, 6, 6};
      grid.corner = {2, 2, 2, 2};
      grid.alpha = true;
      for (int paint = 0; paint < 6; ++paint) {
        const int size = 20 + paint % 3 * 8;
        CRenderer::DrawNineGrid(*canvas, image->bitmap.get(), {0, 0, size, size}, {0, 0, 48, 48},
                                grid);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int seed = 0; seed < 3; ++seed)
    threads.emplace_back(work, seed);
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_LE(PreparedImageCache::Shared().Bytes(), size_t{32} << 20);
}

}  // namespace
}  // namespace Nimbo
