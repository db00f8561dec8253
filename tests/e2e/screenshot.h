// What the desktop shows, read back from the X server with ImageMagick's import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumo::e2e {

struct CommandOutput;

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  int CenterX() const { return (left + right) / 2; }
  int CenterY() const { return (top + bottom) / 2; }
};

class Screenshot {
 public:
  // The whole screen; empty when import fails.
  static Screenshot OfScreen();
  // Also writes the screen to `pngPath`, for a person to look at.
  static Screenshot OfScreen(const std::string& pngPath);
  // A picture file as a page shows it on a background of `background` (e.g. "#f4f4f4").
  static Screenshot OfPicture(const std::string& path, const std::string& background);

  bool IsEmpty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB; 0 outside the screen.
  uint32_t Pixel(int x, int y) const;
  // How many different colours `box` holds, counting at most `limit`.
  int ColourCount(const Box& box, int limit = 64) const;
  // How many pixels of `box` have exactly `colour`.
  int PixelsOf(const Box& box, uint32_t colour) const;
  // The smallest box holding every pixel of `colour` inside `within` that is part of a
  // row of at least `minRun` such pixels (so solid areas count, not specks); empty when
  // none.
  Box BoundsOf(uint32_t colour, const Box& within, int minRun = 1) const;
  // The mean difference of the channels of `box` here and in `other`, 0 to 255.
  double MeanDifference(const Screenshot& other, const Box& box) const;
  // Where `picture` is shown with its top-left corner inside `corners`, each channel
  // within `tolerance`; an empty box when nowhere.
  Box Find(const Screenshot& picture, const Box& corners, int tolerance = 8) const;

 private:
  static Screenshot FromPpm(const CommandOutput& ppm);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgb_;
};

}  // namespace lumo::e2e
